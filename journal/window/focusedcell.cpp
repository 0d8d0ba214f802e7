// SPDX-License-Identifier: GPL-3.0-or-later
#include "focusedcell.h"

#include <QAbstractItemView>
#include <QAccessible>

// Filters the table's events and, on focus-in with accessibility active, queues tell(), which
// announces the current cell. By the time the queued call runs the focus may have moved on, so
// tell() checks it again. The table is also the parent, so it owns this object.
TFocusedCell::TFocusedCell(QAbstractItemView* table) : QObject(table), view(table)
{
    view->installEventFilter(this);
}

bool TFocusedCell::eventFilter(QObject* watched, QEvent* event)
{
    // Queued: the table's own focus news follows its focus-in.
    if (watched == view && event->type() == QEvent::FocusIn && QAccessible::isActive())
        QMetaObject::invokeMethod(this, &TFocusedCell::tell, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void TFocusedCell::tell()
{
    const QModelIndex current = view->currentIndex();
    if (!view->hasFocus() || !current.isValid())
        return;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
    QAccessibleInterface* cell = cells ? cells->cellAt(current.row(), current.column()) : nullptr;
    if (!cell)
        return;
    QAccessibleEvent focus(view, QAccessible::Focus);
    // The event is raised for the table, with the child index picking out the cell.
    focus.setChild(table->indexOfChild(cell));
    QAccessible::updateAccessibility(&focus);
}
