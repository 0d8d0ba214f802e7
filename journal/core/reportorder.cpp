// SPDX-License-Identifier: GPL-3.0-or-later
#include "reportorder.h"

#include "missingpupils.h"
#include "reporttable.h"

#include <algorithm>

namespace {

// New rows in this many places or fewer are told to the view place by place; more go in at the end and
// are moved into place at once, which costs the view one pass over its rows instead of one a place.
constexpr int FewPlaces = 4;

} // namespace

// Three members have to agree. rows gives the source row behind each row shown, entries holds the
// keys, the share and the place (at) of each source row, and counts sums the shares of the rows
// shown. For a shown source row s, rows[entries[s].at] == s; a row the filter leaves out has at ==
// -1. With source rows 0, 1, 2 shown as 2, 0 and row 1 filtered out, rows is {2, 0} and the places
// are 1, -1, 0.
TReportOrder::TReportOrder(QObject* parent)
    : QAbstractProxyModel(parent), keyMaker(std::make_unique<TSortKeyMaker>())
{
}

TReportOrder::~TReportOrder() = default;

void TReportOrder::setSourceModel(QAbstractItemModel* source)
{
    beginResetModel();
    // Just the connections made here are undone, so those the base class keeps with its source
    // stay untouched.
    for (const QMetaObject::Connection& connection : std::as_const(sourceConnections))
        disconnect(connection);
    sourceConnections.clear();
    QAbstractProxyModel::setSourceModel(source);
    if (source) {
        using M = QAbstractItemModel;
        sourceConnections = {
            connect(source, &M::rowsInserted, this, &TReportOrder::sourceRowsInserted),
            connect(source, &M::rowsAboutToBeRemoved, this, &TReportOrder::sourceRowsAboutToBeRemoved),
            connect(source, &M::rowsRemoved, this, &TReportOrder::sourceRowsRemoved),
            connect(source, &M::dataChanged, this, &TReportOrder::sourceDataChanged),
            connect(source, &M::layoutAboutToBeChanged, this, &TReportOrder::sourceLayoutAboutToBeChanged),
            connect(source, &M::layoutChanged, this, &TReportOrder::sourceLayoutChanged),
            connect(source, &M::modelAboutToBeReset, this, [this] { beginResetModel(); }),
            connect(source, &M::modelReset, this,
                    [this] {
                        // The rows are rebuilt between the source's reset and the end of this one,
                        // so that a view asking again on modelReset already gets the new rows.
                        rebuild();
                        endResetModel();
                    }),
            connect(source, &M::headerDataChanged, this, &M::headerDataChanged),
        };
    }
    rebuild();
    endResetModel();
}

// The source's ready keys are taken from column 0 when it has them. Otherwise the key maker asks
// for the sort value of the columns it needs, one at a time.
std::shared_ptr<const TSortKeys> TReportOrder::keysOf(int sourceRow)
{
    const QAbstractItemModel& source = *sourceModel();
    auto keys = source.index(sourceRow, 0).data(TReportTable::SortKeysRole).value<std::shared_ptr<const TSortKeys>>();
    if (keys)
        return keys;
    // Rows such as the missing pupils', few, have their keys made here.
    return keyMaker->keys(
        [&](int column) { return source.index(sourceRow, column).data(TReportTable::SortRole); });
}

// The place starts at -1, not shown; rebuild() or show() gives the row its place afterwards.
TReportOrder::Entry TReportOrder::entryFor(int sourceRow)
{
    return {keysOf(sourceRow), TClassSummary::shareOf(sourceModel()->index(sourceRow, 0)), -1};
}

bool TReportOrder::accepts(const Entry& entry) const
{
    return filter.isEmpty() || entry.keys->pupil.contains(filter);
}

// A strict order over source rows for std::sort and the binary search in show(). Two different
// rows never come out equal, because the last resort is the source row number, so each row has
// exactly one right place. A negative column means the source's own order, whatever the sort
// direction.
bool TReportOrder::before(int sourceA, int sourceB) const
{
    if (column < 0)
        return sourceA < sourceB;
    const TSortKeys& a = *entries[sourceA].keys;
    const TSortKeys& b = *entries[sourceB].keys;
    if (const int c = a.compare(column, b))
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    // The ties keep their order whichever way the column is sorted.
    for (const int tie : {TReportTable::Pupil, TReportTable::Class})
        if (tie != column)
            if (const int c = a.compare(tie, b))
                return c < 0;
    // The operands are swapped to turn the order round: with a from Monday and b from Tuesday,
    // b.compare() is positive, so b goes first.
    if (const int c = b.compare(TReportTable::Date, a)) // newest first
        return c < 0;
    if (const int c = a.compare(TReportTable::File, b))
        return c < 0;
    return sourceA < sourceB;
}

// Rows above the given one must still have their right places. Entries of rows no longer in the
// list are not reached from here, so whoever takes a row out sets its place to -1 itself.
void TReportOrder::numberFrom(int row)
{
    for (int i = row; i < rows.size(); ++i)
        entries[rows[i]].at = i;
}

// Builds everything from the source and tells the view nothing, so callers wrap it in a model
// reset or a layout change. Without a source it leaves the model empty.
void TReportOrder::rebuild()
{
    entries.clear();
    rows.clear();
    counts = {};
    const int count = sourceModel() ? sourceModel()->rowCount() : 0;
    entries.reserve(count);
    for (int row = 0; row < count; ++row) {
        entries << entryFor(row);
        if (accepts(entries.constLast()))
            rows << row;
    }
    std::sort(rows.begin(), rows.end(), [this](int a, int b) { return before(a, b); });
    numberFrom(0);
    for (const int row : std::as_const(rows))
        counts.add(entries[row].share);
}

// Rows change places, and the indexes kept on them (the current cell, the selection) follow.
void TReportOrder::rearrange(const std::function<void()>& move)
{
    // Told before the persistent indexes are read, since a view may make some of its own in answer
    // to this signal.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList kept = persistentIndexList();
    QList<int> sources;
    sources.reserve(kept.size());
    for (const QModelIndex& index : kept)
        sources << rows[index.row()];
    // The move may only permute rows. One dropped here would leave a kept index with a place that
    // is no longer true; adding and removing go through the insert and remove calls instead.
    move();
    numberFrom(0);
    QModelIndexList moved;
    moved.reserve(kept.size());
    for (qsizetype i = 0; i < kept.size(); ++i)
        moved << index(entries[sources[i]].at, kept[i].column());
    changePersistentIndexList(kept, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Puts source rows not shown so far into their sorted places. Their entries must be filled in
// already, and the rows shown must be in order, or the binary search finds wrong places.
void TReportOrder::show(QList<int> sources)
{
    if (sources.isEmpty())
        return;
    std::sort(sources.begin(), sources.end(), [this](int a, int b) { return before(a, b); });
    QList<int> places; // how many rows shown stand before each
    places.reserve(sources.size());
    for (const int source : std::as_const(sources))
        places << int(std::partition_point(rows.cbegin(), rows.cend(), [&](int row) { return before(row, source); }) -
                      rows.cbegin());
    // Both lists are sorted, so equal places stand side by side and counting the changes is
    // enough. The count stops at one past FewPlaces, as more makes no difference.
    qsizetype distinct = 1;
    for (qsizetype i = 1; i < places.size() && distinct <= FewPlaces; ++i)
        distinct += places[i] != places[i - 1];
    if (distinct <= FewPlaces) {
        int added = 0;
        for (qsizetype i = 0; i < sources.size();) {
            qsizetype end = i;
            while (end < sources.size() && places[end] == places[i])
                ++end;
            // Places were counted before anything went in, so the rows added so far shift them.
            // For places {2, 2, 5}, the first two go in at 2 and 3, and the third at 5 + 2 = 7.
            const int at = places[i] + added;
            beginInsertRows({}, at, at + int(end - i) - 1);
            // The zeros only make room and are overwritten by the copy before numberFrom() reads
            // them as source rows.
            rows.insert(at, end - i, 0);
            std::copy(sources.cbegin() + i, sources.cbegin() + end, rows.begin() + at);
            numberFrom(at);
            // Counted before endInsertRows(), so that whoever listens to rowsInserted finds the
            // totals including the new rows.
            for (qsizetype k = i; k < end; ++k)
                counts.add(entries[sources[k]].share);
            endInsertRows();
            added += int(end - i);
            i = end;
        }
        return;
    }
    const int shown = int(rows.size());
    beginInsertRows({}, shown, shown + int(sources.size()) - 1);
    rows.append(sources);
    numberFrom(shown);
    for (const int source : std::as_const(sources))
        counts.add(entries[source].share);
    endInsertRows();
    // Merges the appended rows with the old ones, which are the first shown of rows. With six old
    // rows and places {0, 1, 3, 4, 6}, the result is new, old, new, old, old, new, old, new, old,
    // old, new.
    rearrange([&] {
        QList<int> merged;
        merged.reserve(rows.size());
        int next = 0;
        for (qsizetype i = 0; i < sources.size(); ++i) {
            while (next < places[i])
                merged << rows[next++];
            merged << sources[i];
        }
        while (next < shown)
            merged << rows[next++];
        rows = std::move(merged);
    });
}

// Takes out source rows that are shown now; one with a place of -1 must not be passed. It goes by
// places alone and never compares keys, so it also works while changed keys have left the rows out
// of order.
void TReportOrder::hide(QList<int> sources)
{
    if (sources.isEmpty())
        return;
    QList<int> at;
    at.reserve(sources.size());
    for (const int source : std::as_const(sources))
        at << entries[source].at;
    std::sort(at.begin(), at.end());
    qsizetype runs = 1;
    for (qsizetype i = 1; i < at.size() && runs <= FewPlaces; ++i)
        runs += at[i] != at[i - 1] + 1;
    const auto leave = [this](int first, int last) {
        beginRemoveRows({}, first, last);
        for (int row = first; row <= last; ++row) {
            // The share taken off must be the one that was added, which is why sourceDataChanged()
            // corrects counts whenever it replaces the share of a shown row.
            counts.take(entries[rows[row]].share);
            entries[rows[row]].at = -1;
        }
        rows.remove(first, last - first + 1);
        numberFrom(first);
        endRemoveRows();
    };
    if (runs <= FewPlaces) {
        // Runs go from the last to the first, so that the places still to be removed stay true.
        // For {2, 3, 7}, row 7 goes first, then rows 2 to 3.
        for (qsizetype end = at.size(); end > 0;) {
            qsizetype begin = end - 1;
            while (begin > 0 && at[begin - 1] == at[begin] - 1)
                --begin;
            leave(at[begin], at[end - 1]);
            end = begin;
        }
        return;
    }
    // The rows that stay keep their order; those that go stand after them, and go at once.
    rearrange([&] {
        QList<bool> going(rows.size(), false);
        for (const int row : std::as_const(at))
            going[row] = true;
        QList<int> staying;
        staying.reserve(rows.size());
        for (qsizetype row = 0; row < rows.size(); ++row)
            if (!going[row])
                staying << rows[row];
        for (const int row : std::as_const(at))
            staying << rows[row];
        rows = std::move(staying);
    });
    // With ten rows of which six go, the four that stay are now rows 0 to 3, and rows 4 to 9 leave
    // in one removal.
    leave(int(rows.size() - at.size()), int(rows.size()) - 1);
}

void TReportOrder::sort(int sortColumn, Qt::SortOrder sortOrder)
{
    if (sortColumn == column && sortOrder == order)
        return; // the rows stand in that order already
    column = sortColumn;
    order = sortOrder;
    rearrange([this] { std::sort(rows.begin(), rows.end(), [this](int a, int b) { return before(a, b); }); });
}

void TReportOrder::setFilterFixedString(const QString& text)
{
    if (text == filter)
        return;
    filter = text;
    QList<int> going, coming;
    // Both lists are made before any row moves. Rows whose state the new filter does not change
    // are in neither, so they and the indexes on them remain.
    for (int source = 0; source < entries.size(); ++source) {
        const bool shown = entries[source].at >= 0;
        if (shown != accepts(entries[source]))
            (shown ? going : coming) << source;
    }
    hide(going);
    show(coming);
}

void TReportOrder::sourceRowsInserted(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid())
        return;
    const int count = last - first + 1;
    // The source has already grown, so rows must speak its new numbers before anything is compared
    // or mapped. The places held in entries need no change, as no shown row has moved yet.
    for (int& source : rows)
        if (source >= first)
            source += count;
    entries.insert(first, count, Entry{});
    QList<int> coming;
    // The keys of the whole range are filled in before show(), which compares the new rows with
    // one another.
    for (int source = first; source <= last; ++source) {
        entries[source] = entryFor(source);
        if (accepts(entries[source]))
            coming << source;
    }
    show(coming);
}

// Done while the source still has the rows, so that a view can still map and read them as they
// leave. Their entries stay until sourceRowsRemoved().
void TReportOrder::sourceRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid())
        return;
    QList<int> going;
    for (int source = first; source <= last; ++source)
        if (entries[source].at >= 0)
            going << source;
    hide(going);
}

void TReportOrder::sourceRowsRemoved(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid())
        return;
    const int count = last - first + 1;
    entries.remove(first, count);
    // Only the numbers close up: after source rows 3 to 4 go, source row 7 becomes 5. The order
    // shown stays right, since the shift keeps the source rows' order among themselves.
    for (int& source : rows)
        if (source > last)
            source -= count;
}

// A report written anew may sort elsewhere; one only counted anew stays where it is.
void TReportOrder::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                     const QList<int>& roles)
{
    if (!topLeft.isValid() || topLeft.parent().isValid())
        return;
    // An empty list of roles is Qt's way of saying that anything may have changed.
    const auto any = [&roles](std::initializer_list<int> these) {
        return roles.isEmpty() || std::any_of(these.begin(), these.end(), [&](int role) { return roles.contains(role); });
    };
    const bool keysMayChange = any({Qt::DisplayRole, TReportTable::SortRole, TReportTable::SortKeysRole,
                                    TReportTable::FilterRole});
    const bool shareMayChange = any({TReportTable::CountedRole, TReportTable::GradeRole, TMissingPupils::MissingRole});
    QList<int> changed;
    for (int source = topLeft.row(); source <= bottomRight.row(); ++source) {
        Entry& entry = entries[source];
        if (shareMayChange) {
            const TClassSummary::Share share = TClassSummary::shareOf(sourceModel()->index(source, 0));
            if (share != entry.share && entry.at >= 0) {
                counts.take(entry.share);
                counts.add(share);
            }
            entry.share = share;
        }
        if (keysMayChange) {
            auto keys = keysOf(source);
            // The pointers are compared, not the keys behind them: a new key object counts as a
            // change even if it sorts the same.
            if (keys != entry.keys) {
                entry.keys = std::move(keys);
                changed << source;
            }
        }
    }
    // A row is in place when it sorts between its neighbours, but only while they stay: of several rows
    // changed at once (a computer becoming known for many reports) each is placed anew.
    const auto inPlace = [this, alone = changed.size() == 1](int row) {
        return alone && (row == 0 || before(rows[row - 1], rows[row])) &&
               (row + 1 == rows.size() || before(rows[row], rows[row + 1]));
    };
    QList<int> going, coming;
    for (const int source : std::as_const(changed)) {
        const Entry& entry = entries[source];
        const bool shown = entry.at >= 0;
        const bool wanted = accepts(entry);
        if (shown && (!wanted || !inPlace(entry.at)))
            going << source;
        // A shown row that is out of place is in both lists, so it is taken out and put back. The
        // test of shown comes first because a place of -1 has no neighbours to look at.
        if (wanted && (!shown || !inPlace(entry.at)))
            coming << source;
    }
    // Hiding comes first: it removes the rows whose new keys break the order, and show() can then
    // search a sorted list.
    hide(going);
    show(coming);
    int first = int(rows.size()), last = -1;
    for (int source = topLeft.row(); source <= bottomRight.row(); ++source)
        if (const int at = entries[source].at; at >= 0) {
            first = std::min(first, at);
            last = std::max(last, at);
        }
    // One range spans the shown rows and may take in unchanged ones between them: source rows now
    // at 9 and 4 give rows 4 to 9.
    if (last >= 0)
        emit dataChanged(index(first, topLeft.column()), index(last, bottomRight.column()), roles);
}

void TReportOrder::sourceLayoutAboutToBeChanged()
{
    emit layoutAboutToBeChanged();
    layoutShown = persistentIndexList();
    layoutSources.clear();
    // Remembered as source indexes, because the row numbers here mean nothing once rebuild() has
    // run.
    for (const QModelIndex& index : std::as_const(layoutShown))
        layoutSources << mapToSource(index);
}

void TReportOrder::sourceLayoutChanged()
{
    rebuild();
    QModelIndexList now;
    for (const QPersistentModelIndex& source : std::as_const(layoutSources))
        now << mapFromSource(source);
    // The two lists must match item by item. A row the filter leaves out maps to an invalid index,
    // which drops the index kept on it.
    changePersistentIndexList(layoutShown, now);
    layoutShown.clear();
    layoutSources.clear();
    emit layoutChanged();
}

QModelIndex TReportOrder::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || row >= rows.size() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex TReportOrder::parent(const QModelIndex&) const
{
    return {};
}

bool TReportOrder::hasChildren(const QModelIndex& parent) const
{
    // Answered from the rows shown: the source would still report children when the filter hides
    // them all.
    return !parent.isValid() && !rows.isEmpty();
}

int TReportOrder::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows.size());
}

int TReportOrder::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

QModelIndex TReportOrder::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || proxyIndex.model() != this || proxyIndex.row() >= rows.size())
        return {};
    return sourceModel()->index(rows[proxyIndex.row()], proxyIndex.column());
}

QModelIndex TReportOrder::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.parent().isValid() || sourceIndex.row() >= entries.size())
        return {};
    // A row the filter leaves out has no index here, so callers must expect an invalid one for a
    // valid source row.
    const int at = entries[sourceIndex.row()].at;
    return at < 0 ? QModelIndex() : index(at, sourceIndex.column());
}

QVariant TReportOrder::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The columns are the source's, shown with no row as well.
    if (orientation == Qt::Horizontal && sourceModel())
        return sourceModel()->headerData(section, orientation, role);
    // The base item model numbers the sections itself, so the vertical header counts the rows as
    // shown, 1, 2, 3, and not by their source rows.
    return QAbstractItemModel::headerData(section, orientation, role);
}
