// SPDX-License-Identifier: GPL-3.0-or-later
#include "unreadfiles.h"

using namespace Qt::StringLiterals;

TUnreadFiles::TUnreadFiles(QObject* parent) : QAbstractTableModel(parent)
{
}

void TUnreadFiles::clear()
{
    // The path map goes together with the rows, since an entry left behind would point at a row
    // that is gone.
    beginResetModel();
    rows.clear();
    rowOfPath.clear();
    // Set inside the reset, so views ask for the flags afresh and no dataChanged is needed.
    reachable = true;
    endResetModel();
}

// Rows only ever leave `rows` while the batch is gone through; the new ones wait in `added`, with
// their places among themselves, and take their row numbers once they go in together.
void TUnreadFiles::apply(const TReportFolder::Changes& changes)
{
    // Removals go first: an unreadable file both removed and added in one batch ends up as a new
    // row at the end.
    for (const QString& path : changes.removed)
        remove(path);
    QList<Row> added;
    QHash<QString, qsizetype> addedAt;
    for (const TFolderFile& file : changes.added) {
        // Both places are looked up because a path may already have a row or come twice in one
        // batch; its later entry wins.
        const auto at = rowOfPath.constFind(file.path);
        const auto waiting = addedAt.constFind(file.path);
        if (file.report) {
            remove(file.path); // a report now
            if (waiting != addedAt.cend())
                added[*waiting].path.clear();
        } else if (at != rowOfPath.cend()) {
            rows[*at].reason = file.reason;
            emit dataChanged(index(*at, 0), index(*at, ColumnCount - 1));
        } else if (waiting != addedAt.cend()) {
            added[*waiting] = {file.path, file.name, file.reason};
        } else {
            addedAt.insert(file.path, added.size());
            added.append({file.path, file.name, file.reason});
        }
    }
    // An empty path marks a waiting file that became a report. It keeps its place until now, since
    // dropping it at once would shift the positions held in addedAt.
    added.removeIf([](const Row& row) { return row.path.isEmpty(); });
    if (added.isEmpty())
        return;
    // Both ends are inclusive: with 3 rows and 2 waiting, rows 3 to 4 are announced.
    beginInsertRows({}, int(rows.size()), int(rows.size() + added.size() - 1));
    for (Row& row : added) {
        rowOfPath.insert(row.path, int(rows.size()));
        rows.append(std::move(row));
    }
    endInsertRows();
}

// The last row takes the place of the one removed: no other row moves.
void TUnreadFiles::remove(const QString& path)
{
    const auto at = rowOfPath.constFind(path);
    if (at == rowOfPath.cend())
        return;
    const int row = *at;
    const int last = int(rows.size()) - 1;
    rowOfPath.erase(at);
    if (row != last) {
        // Of 5 rows, removing row 1 moves row 4 into its place, points that path at row 1 and then
        // drops row 4. If the row is itself the last, only the drop remains.
        rows[row] = std::move(rows[last]);
        rowOfPath[rows[row].path] = row;
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    }
    beginRemoveRows({}, last, last);
    rows.removeLast();
    endRemoveRows();
}

void TUnreadFiles::setReachable(bool now)
{
    if (reachable == now)
        return;
    reachable = now;
    // The grey comes from flags(), which has no signal of its own; dataChanged makes the views ask
    // again.
    if (!rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(rows.size()) - 1, ColumnCount - 1));
}

int TUnreadFiles::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell of this flat table, and a cell has no children.
    return parent.isValid() ? 0 : int(rows.size());
}

int TUnreadFiles::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TUnreadFiles::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const Row& row = rows[index.row()];
    return index.column() == File ? row.name : row.reason;
}

QVariant TUnreadFiles::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return section == File ? u"Файл"_s : u"Причина"_s;
}

Qt::ItemFlags TUnreadFiles::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    return reachable ? flags : flags & ~Qt::ItemIsEnabled;
}
