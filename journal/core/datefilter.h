// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QSortFilterProxyModel>

class QLocale;

// The days whose reports are shown: all, today, this week (from the first day of the week where the
// teacher lives: Monday in Ukraine) or a range of days, each day whole, from midnight to midnight.
struct TDateRange {
    enum class Period { All, Today, ThisWeek, Range };

    Period period = Period::All;
    QDate first; // the first and the last day shown; both null for All
    QDate last;

    // `from` and `to` matter for a Range only, either way round.
    static TDateRange of(Period period, QDate today, const QLocale& locale, QDate from = {}, QDate to = {});

    bool contains(qint64 momentMs) const;
    bool operator==(const TDateRange&) const = default;
};

// The rows of TReportTable (or of a view on it) of the days chosen, by the moment of each report (the
// Date column's SortRole).
class TDateFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit TDateFilter(QObject* parent = nullptr);

    const TDateRange& range() const { return days; }
    void setRange(const TDateRange& range);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    TDateRange days;
};
