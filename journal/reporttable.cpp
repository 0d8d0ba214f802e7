// SPDX-License-Identifier: GPL-3.0-or-later
#include "reporttable.h"

#include "result.h"

#include <QDateTime>
#include <QFont>

using namespace Qt::StringLiterals;

namespace {

// Letters in the order of the Ukrainian alphabet, which Unicode does not keep (є, і, ї, ґ stand apart).
constexpr QStringView Alphabet = u"абвгґдеєжзиіїйклмнопрстуфхцчшщьюя";

// A key whose plain order is the alphabet's: each Ukrainian letter becomes a private character in its
// alphabet's order; the apostrophe is left out, as dictionaries leave it.
QString alphabetKey(const QString& folded)
{
    QString key;
    key.reserve(folded.size());
    for (const QChar c : folded) {
        // The other apostrophe signs in a pupil's name are already this one after folded(), so a
        // name sorts the same with or without it.
        if (c == u'’')
            continue;
        // The alphabet holds lower case, so callers fold case first. г, ґ and д have indexes 3, 4
        // and 5 and become 0xE003, 0xE004 and 0xE005, though Unicode puts ґ after я. A space,
        // digit or Latin letter keeps its own code and sorts before them.
        const qsizetype letter = Alphabet.indexOf(c);
        key += letter >= 0 ? QChar(char16_t(0xE000 + letter)) : c;
    }
    return key;
}

// Time of day first, then the day: the time column sorts by the clock.
qint64 timeOfDayKey(const QDateTime& moment)
{
    // The factor leaves seven digits for the day, whose Julian number is now about 2.46 million,
    // so the day decides between equal clock times. 09:05 is 32,700,000 ms and gives
    // 327,000,000,000,000 plus the day, far inside qint64.
    return qint64(moment.time().msecsSinceStartOfDay()) * 10'000'000 +
           moment.date().toJulianDay() % 10'000'000;
}

bool isLater(qint64 a, const QString& pathA, qint64 b, const QString& pathB)
{
    // Equal moments fall back to the path, so which report is newest does not depend on the order
    // of the rows.
    return a != b ? a > b : pathA > pathB;
}

} // namespace

TReportTable::TReportTable(QObject* parent) : QAbstractTableModel(parent)
{
}

QString TReportTable::folded(const QString& text)
{
    // Outer spaces go and inner runs become one space, so "  Дар'я " and "ДАР’Я" both give "дар’я"
    // and count as one pupil in markNewest().
    QString f = text.simplified().toCaseFolded();
    for (QChar& c : f)
        if (c == u'\'' || c == u'ʼ' || c == u'`' || c == u'‘' || c == u'´')
            c = u'’';
    return f;
}

// file.report must hold a value, as it is dereferenced here; reset() and apply() check that first.
// The row keeps its default marks until markNewest() runs.
TReportTable::Row TReportTable::rowFor(const TFolderFile& file)
{
    Row row;
    row.path = file.path;
    row.fileName = file.name;
    row.report = *file.report;
    // Without a valid moment the file's modification time, in local time, feeds both time keys, so
    // the report still has a place in the order.
    const QDateTime moment =
        row.report.moment.isValid() ? row.report.moment : QDateTime::fromMSecsSinceEpoch(file.modifiedMs);
    row.momentMs = moment.toMSecsSinceEpoch();
    row.timeOfDayKey = timeOfDayKey(moment);
    row.pupilKey = folded(row.report.pupil);
    row.sortKey = alphabetKey(row.pupilKey);
    return row;
}

void TReportTable::reset(const QList<TFolderFile>& files)
{
    beginResetModel();
    rows.clear();
    rowOfPath.clear();
    rows.reserve(files.size());
    for (const TFolderFile& file : files)
        if (file.report) {
            // The index counts the rows kept so far, not the place in `files`: two reports with
            // another file between them get 0 and 1.
            rowOfPath.insert(file.path, int(rows.size()));
            rows << rowFor(file);
        }
    markNewest(false);
    reachable = true;
    endResetModel();
}

// Known rows are replaced, new ones appended, and rows removed last. The order matters: indexes of
// new rows are counted before any removal, so removing first would leave them pointing too far
// down.
void TReportTable::apply(const TReportFolder::Changes& changes)
{
    QStringList gone = changes.removed;
    QList<Row> added;
    for (const TFolderFile& file : changes.added) {
        const auto at = rowOfPath.constFind(file.path);
        if (!file.report) {
            gone << file.path; // no longer a report
        } else if (at != rowOfPath.cend()) {
            // The fresh row has default marks again, and the file may now name another pupil;
            // markNewest() below settles both.
            rows[*at] = rowFor(file);
            emit dataChanged(index(*at, 0), index(*at, ColumnCount - 1));
        } else {
            // With 5 rows, two new files get 5 and 6, the places they take when the batch is
            // appended below.
            rowOfPath.insert(file.path, int(rows.size() + added.size()));
            added << rowFor(file);
        }
    }
    // A batch of new rows goes in at once: a sorting view places them in one pass.
    if (!added.isEmpty()) {
        beginInsertRows({}, int(rows.size()), int(rows.size() + added.size() - 1));
        rows.append(std::move(added));
        endInsertRows();
    }
    for (const QString& path : gone) {
        const auto at = rowOfPath.constFind(path);
        if (at == rowOfPath.cend())
            continue;
        // Copied out because erase() invalidates the iterator. Removing row 2 of 5 then turns
        // indexes 3 and 4 into 2 and 3, so the next path finds its right row.
        const int row = *at;
        beginRemoveRows({}, row, row);
        rows.removeAt(row);
        rowOfPath.erase(at);
        for (auto it = rowOfPath.begin(); it != rowOfPath.end(); ++it)
            if (*it > row)
                --*it;
        endRemoveRows();
    }
    // Runs on the final rows, since removing a report can make an older one the pupil's newest.
    markNewest(true);
}

void TReportTable::setReachable(bool now)
{
    if (reachable == now)
        return;
    reachable = now;
    // Views learn of changed flags through dataChanged, so it covers the whole table; an empty
    // table has no last row to name.
    if (!rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(rows.size()) - 1, ColumnCount - 1));
}

Qt::ItemFlags TReportTable::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    return reachable ? flags : flags & ~Qt::ItemIsEnabled; // greyed: the folder is out of reach
}

// The first pass finds each pupil's newest row and number of reports, the second writes them into
// the rows. With three reports by one pupil, one row is marked newest and all three carry the
// count 3. `notify` is false within a model reset, where views read everything again anyway.
void TReportTable::markNewest(bool notify)
{
    QHash<QString, int> newest;
    QHash<QString, int> reports;
    newest.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        ++reports[row.pupilKey];
        const auto it = newest.find(row.pupilKey);
        if (it == newest.end())
            newest.insert(row.pupilKey, i);
        else if (isLater(row.momentMs, row.path, rows[*it].momentMs, rows[*it].path))
            *it = i;
    }
    for (int i = 0; i < rows.size(); ++i) {
        Row& row = rows[i];
        const bool isNewest = newest.value(row.pupilKey) == i;
        const int count = reports.value(row.pupilKey);
        if (row.newest == isNewest && row.pupilsReports == count)
            continue;
        row.newest = isNewest;
        row.pupilsReports = count;
        if (notify)
            emit dataChanged(index(i, 0), index(i, ColumnCount - 1));
    }
}

int TReportTable::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows.size());
}

int TReportTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TReportTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return {};
    const Row& row = rows[index.row()];
    const Report::TReadReport& r = row.report;
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Pupil:
            return r.pupil;
        case Correct:
            return r.correct;
        case Wrong:
            return r.wrong;
        case Grade:
            return gradeText(r.correct);
        case Date:
            return r.date;
        case Time:
            return r.time;
        case File:
            return row.fileName;
        }
        break;
    case SortRole:
        // Sorts by values rather than the text shown: 9 correct answers come before 10, and dates
        // go by momentMs.
        switch (index.column()) {
        case Pupil:
            return row.sortKey;
        case Correct:
        case Grade:
            return r.correct;
        case Wrong:
            return r.wrong;
        case Date:
            return row.momentMs;
        case Time:
            return row.timeOfDayKey;
        case File:
            return alphabetKey(row.fileName.toCaseFolded());
        }
        break;
    case Qt::TextAlignmentRole:
        if (index.column() == Correct || index.column() == Wrong)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case Qt::FontRole:
        // A pupil's single report is marked newest too, so the count keeps it from turning bold.
        if (row.newest && row.pupilsReports > 1) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        break;
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        if (index.column() == Pupil && row.pupilsReports > 1)
            return row.newest ? u"Найновіший звіт цього учня (усього звітів: %1)"_s.arg(row.pupilsReports)
                              : u"Є новіший звіт цього учня"_s;
        if ((index.column() == Date || index.column() == Time) && !r.moment.isValid())
            return u"Дату й час не вдалося прочитати: звіт стоїть за часом зміни файлу"_s;
        break;
    case FilterRole:
        return row.pupilKey;
    case NewestRole:
        return row.newest;
    case GradeRole:
        return r.correct;
    case PupilKeyRole:
        return row.pupilKey;
    case PathRole:
        return row.path;
    }
    return {};
}

QVariant TReportTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Pupil:
        return u"Учень"_s;
    case Correct:
        return u"Вірних"_s;
    case Wrong:
        return u"Не вірних"_s;
    case Grade:
        return u"Оцінка"_s;
    case Date:
        return u"Дата"_s;
    case Time:
        return u"Час"_s;
    case File:
        return u"Файл"_s;
    }
    return {};
}
