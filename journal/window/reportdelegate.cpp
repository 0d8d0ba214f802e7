// SPDX-License-Identifier: GPL-3.0-or-later
#include "reportdelegate.h"

#include "reporttable.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

// Adds a warning icon to the cells marked for it and decides when a tooltip must repeat a cell's
// text. Drawing and measuring both go through initStyleOption(), so cutShort() reckons with the
// same icon and font the view paints, and helpEvent() relies on its answer.
void TReportDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.data(TReportTable::MarkRole).value<TReportTable::NameMark>() != TReportTable::NameMark::Warning)
        return;
    const QStyle* style = option->widget ? option->widget->style() : QApplication::style();
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->icon = style->standardIcon(QStyle::SP_MessageBoxWarning, option, option->widget);
    const QIcon::Mode mode = option->state & QStyle::State_Enabled ? QIcon::Normal : QIcon::Disabled;
    // actualSize() may give less than the size asked for, so the text gets the room a smaller icon
    // leaves.
    option->decorationSize = option->icon.actualSize(option->decorationSize, mode);
}

bool TReportDelegate::cutShort(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The view's option comes without the cell's text, font and icon; a copy is filled in.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    if (cell.text.isEmpty())
        return false;
    const QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
    // As the style lays the text out: beside the icon, within the focus frame's margin on either side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &cell, cell.widget) + 1;
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, cell.widget);
    // With a margin of 3, a text rectangle 100 wide has room for 94: a text 95 wide is cut short.
    return QFontMetrics(cell.font).horizontalAdvance(cell.text) > text.width() - 2 * margin;
}

bool TReportDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid() || !cutShort(option, index))
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = index.data().toString();
    const QString tip = index.data(Qt::ToolTipRole).toString();
    QToolTip::showText(event->globalPos(), tip.isEmpty() ? text : text + u'\n' + tip, view);
    return true;
}
