// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

// How the journal's table draws and explains a cell: the mark a pupil's name carries
// (TReportTable::MarkRole) as the style's own icon, and a cell whose text is cut short shows the whole
// text in its tooltip, above what the table tells of it. Cut short is measured as the style draws the
// cell: in its own font (bold for the report that counts) and beside its icon.
class TReportDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Whether the cell's text is wider than the room the style gives it in `option`'s rectangle.
    bool cutShort(const QStyleOptionViewItem& option, const QModelIndex& index) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
