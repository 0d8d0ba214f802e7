// SPDX-License-Identifier: GPL-3.0-or-later
#include "reportorder.h"

#include "reporttable.h"

namespace {

template <typename T>
int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

} // namespace

TReportOrder::TReportOrder(QObject* parent)
    : QSortFilterProxyModel(parent), names(QLocale(QLocale::Ukrainian, QLocale::Ukraine)),
      fileNames(names.locale())
{
    fileNames.setNumericMode(true);
    fileNames.setCaseSensitivity(Qt::CaseInsensitive);
    setSortRole(TReportTable::SortRole);
}

int TReportOrder::compare(int column, int left, int right) const
{
    const QAbstractItemModel& rows = *sourceModel();
    const QVariant a = rows.index(left, column).data(TReportTable::SortRole);
    const QVariant b = rows.index(right, column).data(TReportTable::SortRole);
    switch (column) {
    case TReportTable::Pupil:
    case TReportTable::Class:
    case TReportTable::Machine:
        return names.compare(a.toString(), b.toString());
    case TReportTable::File:
        if (const int c = fileNames.compare(a.toString(), b.toString()))
            return c;
        return threeWay(a.toString(), b.toString()); // "а.rtf" and "А.rtf" are two files
    default:
        const QPartialOrdering order = QVariant::compare(a, b);
        return order == QPartialOrdering::Less ? -1 : order == QPartialOrdering::Greater ? 1 : 0;
    }
}

bool TReportOrder::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const int l = left.row(), r = right.row();
    if (const int c = compare(left.column(), l, r))
        return c < 0;
    // The view turns the order around for a descending sort; the ties keep theirs.
    const int keep = sortOrder() == Qt::AscendingOrder ? 1 : -1;
    for (const int column : {TReportTable::Pupil, TReportTable::Class})
        if (left.column() != column)
            if (const int c = compare(column, l, r))
                return c * keep < 0;
    if (const int c = compare(TReportTable::Date, r, l)) // newest first
        return c * keep < 0;
    return compare(TReportTable::File, l, r) * keep < 0;
}
