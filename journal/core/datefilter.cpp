// SPDX-License-Identifier: GPL-3.0-or-later
#include "datefilter.h"

#include "reporttable.h"

#include <QDateTime>
#include <QLocale>

// Turns a chosen period into first and last days, then keeps the rows whose report moment falls
// between them. A range lacking a valid end falls through to the default, which shows all days,
// and reversed ends are swapped.
TDateRange TDateRange::of(Period period, QDate today, const QLocale& locale, QDate from, QDate to)
{
    switch (period) {
    case Period::All:
        break;
    case Period::Today:
        return {period, today, today};
    case Period::ThisWeek: {
        // Days are numbered 1 (Monday) to 7 (Sunday); adding 7 keeps the remainder from going
        // negative. On a Wednesday with weeks starting on Sunday, (3 - 7 + 7) % 7 = 3 days back.
        const int sinceStart = (today.dayOfWeek() - int(locale.firstDayOfWeek()) + 7) % 7;
        const QDate start = today.addDays(-sinceStart);
        return {period, start, start.addDays(6)};
    }
    case Period::Range:
        if (from.isValid() && to.isValid())
            return {period, std::min(from, to), std::max(from, to)};
        break;
    }
    return {};
}

bool TDateRange::contains(qint64 momentMs) const
{
    if (period == Period::All)
        return true;
    // Midnight by the local clock, as the reports' moments are read: a day of 23 or 25 hours stays whole.
    return momentMs >= first.startOfDay().toMSecsSinceEpoch() &&
           momentMs < last.addDays(1).startOfDay().toMSecsSinceEpoch();
}

TDateFilter::TDateFilter(QObject* parent) : QSortFilterProxyModel(parent)
{
}

void TDateFilter::setRange(const TDateRange& range)
{
    // Setting the same range again costs no refiltering.
    if (range == days)
        return;
    days = range;
    invalidateRowsFilter();
}

bool TDateFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QModelIndex date = sourceModel()->index(sourceRow, TReportTable::Date, sourceParent);
    return days.contains(date.data(TReportTable::SortRole).toLongLong());
}
