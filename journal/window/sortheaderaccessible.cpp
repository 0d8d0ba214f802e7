// SPDX-License-Identifier: GPL-3.0-or-later
#include "sortheaderaccessible.h"

#include "sortheader.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// One column of the header, by its logical index.
class TColumnAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    TColumnAccessible(TSortHeader* header, int column) : header(header), column(column) {}

    // The QPointer turns null once the header is destroyed, and the column count may shrink while
    // a client still holds this interface, so both are checked: with three columns, 2 is valid and
    // 3 is not.
    bool isValid() const override { return header && column < header->count(); }
    // A column has no QObject of its own, so its interface is kept by the id TSortHeaderAccessible
    // registers it under.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return header ? header->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(header); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text kind) const override
    {
        // Only the name is given; a description, a value or any other kind of text comes back
        // empty.
        if (!isValid() || kind != QAccessible::Name)
            return {};
        QString name =
            header->model() ? header->model()->headerData(column, Qt::Horizontal).toString() : QString();
        // The direction is added only to the column that carries a visible sort indicator, so the
        // other columns are read by their plain header text.
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == column)
            name += header->sortIndicatorOrder() == Qt::AscendingOrder ? u", сортування за зростанням"_s
                                                                       : u", сортування за спаданням"_s;
        return name;
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // The section's position is in viewport coordinates and moves as the header scrolls, so
        // the rectangle is worked out at each call. Only its corner is mapped: a section at x 100
        // in a viewport whose left edge is at 300 on the screen starts at 400, its width
        // unchanged.
        const QRect local(header->sectionViewportPosition(column), 0, header->sectionSize(column),
                          header->height());
        return QRect(header->viewport()->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        state.invisible = !isValid() || header->isSectionHidden(column);
        state.focused = isValid() && header->hasFocus() && header->currentColumn() == column;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters because the result travels as void*: the action interface is the second
        // base, and its address within the object differs from that of the first.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction() && isValid())
            header->sortBy(column);
    }

private:
    QPointer<TSortHeader> header;
    int column;
};

// The header: its columns in the order shown.
class TSortHeaderAccessible : public QAccessibleWidget
{
public:
    explicit TSortHeaderAccessible(TSortHeader* header) : QAccessibleWidget(header, QAccessible::Pane) {}
    ~TSortHeaderAccessible() override
    {
        // Once registered, the column interfaces belong to Qt's accessibility cache, so they are
        // deleted there by id and not with delete.
        for (const QAccessible::Id id : std::as_const(columns))
            QAccessible::deleteAccessibleInterface(id);
    }

    // Hidden columns are counted too; state() marks them invisible.
    int childCount() const override { return header()->count(); }

    QAccessibleInterface* child(int visual) const override
    {
        // Children are numbered as shown, interfaces are kept by logical index. If column 2 is
        // dragged to the front, child(0) gives column 2; a position out of range gives -1 and so
        // null.
        const int column = header()->logicalIndex(visual);
        if (column < 0)
            return nullptr;
        // A column not asked for before gets 0 here, which is no valid id, and its interface is
        // made at that first request.
        QAccessible::Id& id = columns[column];
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(new TColumnAccessible(header(), column));
        return QAccessible::accessibleInterface(id);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Only interfaces already made are searched; the answer is the visual position, so that it
        // agrees with child().
        for (auto it = columns.cbegin(); it != columns.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return header()->visualIndex(it.key());
        return -1;
    }

    QAccessibleInterface* focusChild() const override
    {
        if (!header()->hasFocus() || header()->currentColumn() < 0)
            return nullptr;
        return child(header()->visualIndex(header()->currentColumn()));
    }

    void renew(int column)
    {
        // take() gives 0 for a column that has no interface, and then nothing is deleted.
        // Otherwise the next child() call makes a new interface under the same logical index.
        if (const QAccessible::Id id = columns.take(column))
            QAccessible::deleteAccessibleInterface(id);
    }

private:
    TSortHeader* header() const { return static_cast<TSortHeader*>(widget()); }

    mutable QHash<int, QAccessible::Id> columns; // logical index → the column's interface
};

} // namespace

QAccessibleInterface* accessibleSortHeader(const QString& className, QObject* object)
{
    if (className == u"TSortHeader"_s)
        if (auto* header = qobject_cast<TSortHeader*>(object))
            return new TSortHeaderAccessible(header);
    return nullptr;
}

void renewAccessibleColumn(TSortHeader& header, int column)
{
    // The cast gives null when the header has no interface or one of another class, and the call
    // then does nothing.
    if (auto* iface = dynamic_cast<TSortHeaderAccessible*>(QAccessible::queryAccessibleInterface(&header)))
        iface->renew(column);
}
