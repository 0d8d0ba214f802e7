// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classsummary.h"

#include <QAbstractProxyModel>

#include <functional>
#include <memory>

struct TSortKeys;
class TSortKeyMaker;

// The rows of TReportTable (or of a view on it, with the missing pupils beside) as the teacher orders
// them: names in the Ukrainian alphabet's order, file names with their numbers read as numbers ("2.rtf"
// before "10.rtf"). Rows that tie stand in one order every time: by pupil, then class, a pupil's reports
// newest first, then by file name, whichever way the column is sorted. Only the rows whose pupil holds
// the text of the filter are shown.
//
// The rows stay in order as they come: each row's keys are made once (TSortKeys), a batch of new rows is
// sorted among itself and placed by binary search, and a large batch reaches the view as rows added at
// the end and moved into place in one step, so that a folder of 100,000 reports read in batches never
// holds the window for long. The summary of the rows shown is kept the same way, by what each row adds.
class TReportOrder : public QAbstractProxyModel
{
    Q_OBJECT

public:
    explicit TReportOrder(QObject* parent = nullptr);
    ~TReportOrder() override;

    void setSourceModel(QAbstractItemModel* source) override;

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return column; }
    Qt::SortOrder sortOrder() const { return order; }
    // The pupil's name folded (TReportTable::FilterRole) holds `text`; every row when it is empty.
    void setFilterFixedString(const QString& text);

    // The rows shown, counted; the class list's counts are not among them.
    const TClassSummary& summary() const { return counts; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Entry {
        std::shared_ptr<const TSortKeys> keys;
        TClassSummary::Share share;
        int at = -1; // its row here; -1 while it is not shown
    };

    Entry entryFor(int sourceRow);
    std::shared_ptr<const TSortKeys> keysOf(int sourceRow);
    bool accepts(const Entry& entry) const;
    bool before(int sourceA, int sourceB) const;
    void numberFrom(int row);
    void show(QList<int> sourceRows);
    void hide(QList<int> sourceRows);
    void rearrange(const std::function<void()>& move);
    void rebuild();

    void sourceRowsInserted(const QModelIndex& parent, int first, int last);
    void sourceRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last);
    void sourceRowsRemoved(const QModelIndex& parent, int first, int last);
    void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);
    void sourceLayoutAboutToBeChanged();
    void sourceLayoutChanged();

    QList<Entry> entries; // by source row
    QList<int> rows;      // the source row of each row here
    int column = -1;
    Qt::SortOrder order = Qt::AscendingOrder;
    QString filter;
    TClassSummary counts;
    std::unique_ptr<TSortKeyMaker> keyMaker; // for a source without TReportTable::SortKeysRole
    QModelIndexList layoutShown; // while the source's layout changes: the indexes kept, and their sources
    QList<QPersistentModelIndex> layoutSources;
    QList<QMetaObject::Connection> sourceConnections;
};
