// SPDX-License-Identifier: GPL-3.0-or-later
#include "reporttable.h"

#include "classsummary.h"
#include "pupilname.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFont>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Time of day first, then the day: the time column sorts by the clock.
qint64 timeOfDayKey(const QDateTime& moment)
{
    // The day stays below the factor, so it only orders rows with the same clock time. 08:30 is
    // 30,600,000 ms, and on Julian day 2,451,545 the key is 306,000,002,451,545. The largest time
    // of day, 86,399,999 ms, still leaves the product far inside qint64.
    return qint64(moment.time().msecsSinceStartOfDay()) * 10'000'000 +
           moment.date().toJulianDay() % 10'000'000;
}

// What is worked out of a name is kept for the next report of the same pupil or class; a folder of
// ever new names starts the store afresh rather than let it grow without end.
constexpr qsizetype NamesKept = 10'000;

// A strict order: a report is not later than itself, and two reports of the same moment are told
// apart by path, the greater path being the later one. As paths differ between rows, there is one
// winner in a group.
bool isLater(qint64 a, const QString& pathA, qint64 b, const QString& pathB)
{
    return a != b ? a > b : pathA > pathB;
}

} // namespace

TReportTable::TReportTable(QObject* parent)
    : QAbstractTableModel(parent), sortKeyMaker(std::make_unique<TSortKeyMaker>())
{
}

// Defined here because the unique_ptr to TSortKeyMaker needs the complete type to delete it, and
// the header only declares that type ahead of this class.
TReportTable::~TReportTable() = default;

QString TReportTable::settingName(Counting counting)
{
    switch (counting) {
    case Counting::First:
        return u"first"_s;
    case Counting::Best:
        return u"best"_s;
    case Counting::Last:
        break;
    }
    return u"last"_s;
}

TReportTable::Counting TReportTable::countingNamed(const QString& name)
{
    // The names are compared through settingName, so the spelling lives in one place. A rule added
    // to Counting must join this list as well, or its saved name reads back as Last.
    for (const Counting counting : {Counting::First, Counting::Best})
        if (name == settingName(counting))
            return counting;
    return Counting::Last;
}

QString TReportTable::countingWord(Counting counting)
{
    switch (counting) {
    case Counting::First:
        return u"перший"_s;
    case Counting::Best:
        return u"найкращий"_s;
    case Counting::Last:
        break;
    }
    return u"останній"_s;
}

void TReportTable::setCounting(Counting counting)
{
    if (counting == rule)
        return;
    rule = counting;
    // The rule can move the mark in any group, so all groups are looked at, yet only the rows
    // whose mark really changes send dataChanged.
    markCounted(true);
}

QString TReportTable::pupilKey(const QString& foldedClass, const QString& foldedPupil)
{
    // The separator keeps the boundary between the two parts: without it, class "7" with pupil
    // "1x" and class "71" with pupil "x" would share the key "71x".
    return foldedClass + u'\n' + foldedPupil;
}

void TReportTable::setAliases(const QHash<QString, QString>& taken)
{
    if (taken == aliases)
        return;
    // An alias changes a row's shown name, filter text, pupil key and sort keys together, so the
    // views are told to read everything again rather than given a signal for each row.
    beginResetModel();
    aliases = taken;
    for (Row& row : rows)
        name(row);
    // name() has just replaced the pupil keys, so the groups in pathsOfPupil are still filed under
    // the old ones and must be rebuilt whole. No dataChanged is needed inside a reset.
    markCounted(false);
    endResetModel();
}

void TReportTable::name(Row& row)
{
    // A folder holds many reports of each pupil: each name written is worked out once.
    auto written = namesRead.constFind(row.report.pupil);
    if (written == namesRead.cend()) {
        // The store is emptied only before an insert, never after it, so `written` points at a
        // live entry for the rest of the method.
        if (namesRead.size() >= NamesKept)
            namesRead.clear();
        written = namesRead.insert(row.report.pupil, TPupilName::of(row.report.pupil));
    }
    // Aliases are looked up by the folded form of the written name. The listed name is folded in
    // turn, so the report gets the same pupil key as those written under the listed name and is
    // counted together with them. The warning still speaks of the name as written.
    const auto alias = aliases.constFind(written->key);
    row.takenFor = alias != aliases.cend();
    row.foldedPupil = row.takenFor ? TPupilName::fold(*alias) : written->key;
    row.shownPupil = row.takenFor ? *alias : written->shown;
    row.pupilWarning = written->warning;
    row.pupilKey = pupilKey(TPupilName::fold(row.className), row.foldedPupil);
    // This must come last, because sortValue reads the folded pupil set above, and also the class,
    // times, counts and file name, which rowFor has to fill before it calls name(). The lambda's
    // reference to the row is used only during this call.
    row.sortKeys = sortKeyMaker->keys([this, &row](int column) { return sortValue(row, column); });
}

TReportTable::Row TReportTable::rowFor(const TFolderFile& file)
{
    Row row;
    row.path = file.path;
    row.fileName = file.name;
    row.report = *file.report;
    // A report whose own moment cannot be read takes the file's modification time, so each row can
    // be sorted and compared by time. The date and time cells still show the report's own texts.
    const QDateTime moment =
        row.report.moment.isValid() ? row.report.moment : QDateTime::fromMSecsSinceEpoch(file.modifiedMs);
    row.momentMs = moment.toMSecsSinceEpoch();
    row.dateDoubtful = row.report.dateDoubtful;
    row.timeOfDayKey = timeOfDayKey(moment);
    // For "7-А/2.rtf" the path is "7-А", which becomes the class. For a bare "2.rtf" Qt gives ".",
    // which is turned into an empty class.
    const QString folder = QFileInfo(file.name).path();
    row.className = folder == u"."_s ? QString() : folder;
    name(row);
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
            // The number is taken before the row is appended, so it equals the row's index. Files
            // without a report get neither a row nor a number.
            rowOfPath.insert(file.path, int(rows.size()));
            rows << rowFor(file);
        }
    markCounted(false);
    reachable = true;
    endResetModel();
}

// A batch of changes costs what it changes: new rows go in at once (a sorting view places them in one
// pass), the rows removed leave in runs, and only the pupils whose reports changed are counted anew.
// Rows only ever change places in remove(), so a row number taken before it holds until then.
void TReportTable::apply(const TReportFolder::Changes& changes)
{
    QSet<QString> touched;
    // Removal comes first, so a path listed both as removed and as added loses its old row and
    // returns as a new one at the end.
    remove(changes.removed, touched);
    QSet<QString> gone; // no longer reports
    QList<Row> added;
    QHash<QString, qsizetype> addedAt;
    for (const TFolderFile& file : changes.added) {
        const auto at = rowOfPath.constFind(file.path);
        const auto waiting = addedAt.constFind(file.path);
        if (!file.report) {
            if (at != rowOfPath.cend())
                gone.insert(file.path);
            // The waiting row is blanked, not erased, so that the positions in addedAt stay right.
            // Should the same path come again as a report, the row is made anew in its place;
            // otherwise removeIf drops it below.
            if (waiting != addedAt.cend())
                added[*waiting].path.clear();
        } else if (at != rowOfPath.cend()) {
            // The last word on a path within a batch wins: a report that follows a non-report of
            // the same path cancels the pending removal.
            gone.remove(file.path);
            Row& row = rows[*at];
            // The old row must leave its group while it still has its old pupil key. Both the old
            // and the new key go into `touched`, since a rewritten report may pass from one pupil
            // to another and change the count of both.
            leave(row);
            touched.insert(row.pupilKey);
            row = rowFor(file);
            join(row);
            touched.insert(row.pupilKey);
            emit dataChanged(index(*at, 0), index(*at, ColumnCount - 1));
        } else if (waiting != addedAt.cend()) {
            added[*waiting] = rowFor(file);
        } else {
            addedAt.insert(file.path, added.size());
            added << rowFor(file);
        }
    }
    added.removeIf([](const Row& row) { return row.path.isEmpty(); });
    if (!added.isEmpty()) {
        // The range is inclusive: with 5 rows and 3 added it is 5 to 7. Below, each row's number,
        // group and key are recorded before the move, which leaves the source row's strings
        // unspecified.
        beginInsertRows({}, int(rows.size()), int(rows.size() + added.size() - 1));
        for (Row& row : added) {
            rowOfPath.insert(row.path, int(rows.size()));
            join(row);
            touched.insert(row.pupilKey);
            rows.append(std::move(row));
        }
        endInsertRows();
    }
    // Rows that ceased to be reports go only now, since removing them earlier would shift the
    // numbers used in the loop above.
    remove(QStringList(gone.cbegin(), gone.cend()), touched);
    // Marking comes last, when rowOfPath and the groups agree again and the indexes it signals are
    // final. New rows start as counted and alone, so a pupil's single new report needs no further
    // signal.
    markCounted(touched, true);
}

void TReportTable::join(const Row& row)
{
    pathsOfPupil[row.pupilKey] << row.path;
}

void TReportTable::leave(const Row& row)
{
    const auto group = pathsOfPupil.find(row.pupilKey);
    if (group == pathsOfPupil.end())
        return;
    group->removeOne(row.path);
    // Empty groups are dropped, so the keys of pathsOfPupil are just the pupils who have reports.
    if (group->isEmpty())
        pathsOfPupil.erase(group);
}

// The rows go in runs from the last, each run one signal; a table emptied whole goes in one. Only the
// rows after the first removed are numbered anew.
void TReportTable::remove(const QStringList& paths, QSet<QString>& touched)
{
    QList<int> doomed;
    doomed.reserve(paths.size());
    for (const QString& path : paths) {
        const auto at = rowOfPath.constFind(path);
        // Unknown paths are passed over. A path given twice is found once, because its entry is
        // erased below, so `doomed` holds no number twice.
        if (at == rowOfPath.cend())
            continue;
        doomed << *at;
        leave(rows[*at]);
        touched.insert(rows[*at].pupilKey);
        rowOfPath.erase(at);
    }
    if (doomed.isEmpty())
        return;
    std::sort(doomed.begin(), doomed.end());
    for (qsizetype end = doomed.size(); end > 0;) {
        qsizetype begin = end - 1;
        // With 2, 3, 7, 8, 9 doomed, the first pass takes rows 7 to 9 and the second 2 to 3. Going
        // from the end keeps the numbers still waiting valid.
        while (begin > 0 && doomed[begin - 1] == doomed[begin] - 1)
            --begin;
        beginRemoveRows({}, doomed[begin], doomed[end - 1]);
        rows.remove(doomed[begin], end - begin);
        endRemoveRows();
        end = begin;
    }
    // Until this loop has run, rowOfPath has old numbers for the rows that moved. data() does not
    // use it, so a view may read cells while the removal signals are sent.
    for (int i = doomed.front(); i < rows.size(); ++i)
        rowOfPath[rows[i].path] = i;
}

void TReportTable::setReachable(bool now)
{
    if (reachable == now)
        return;
    reachable = now;
    // flags() has changed for all the rows, and dataChanged is how the views learn to ask again.
    // An empty table has no valid corner indexes to send.
    if (!rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(rows.size()) - 1, ColumnCount - 1));
}

Qt::ItemFlags TReportTable::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    return reachable ? flags : flags & ~Qt::ItemIsEnabled; // greyed: the folder is out of reach
}

// Whether report a counts rather than report b of the same pupil. Ties of the time go by the path, so
// that the choice never depends on the order the files were read in.
bool TReportTable::countsBefore(const Row& a, const Row& b) const
{
    switch (rule) {
    case Counting::First:
        // The arguments are swapped, so the earlier report wins, and of two with one moment the
        // smaller path, the mirror of Last.
        return isLater(b.momentMs, b.path, a.momentMs, a.path);
    case Counting::Best:
        if (a.report.correct != b.report.correct)
            return a.report.correct > b.report.correct;
        // Equal scores fall through to the time: of two reports with 18 right answers, the later
        // one counts.
        break;
    case Counting::Last:
        break;
    }
    return isLater(a.momentMs, a.path, b.momentMs, b.path);
}

void TReportTable::markCounted(bool notify)
{
    pathsOfPupil.clear();
    for (const Row& row : std::as_const(rows))
        join(row);
    markCounted(QSet<QString>(pathsOfPupil.keyBegin(), pathsOfPupil.keyEnd()), notify);
}

void TReportTable::markCounted(const QSet<QString>& pupils, bool notify)
{
    // What the count changes is how a row looks and reads, never where it sorts or whether it shows.
    static const QList<int> roles{Qt::FontRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole, CountedRole,
                                  PupilsReportsRole};
    for (const QString& pupil : pupils) {
        // A pupil whose last report was removed has no group any more; the empty list makes both
        // loops below do nothing.
        const QStringList paths = pathsOfPupil.value(pupil);
        // A doubtful date counts only for a pupil who has no other report.
        int counted = -1;
        int doubtful = -1;
        for (const QString& path : paths) {
            // value() gives 0 for an unknown path, which would mark the wrong row, so each path in
            // a group must have its entry in rowOfPath.
            const int i = rowOfPath.value(path);
            // Doubtful and ordinary reports compete separately; the reference picks which of the
            // two winners this report may replace.
            int& pick = rows[i].dateDoubtful ? doubtful : counted;
            if (pick < 0 || countsBefore(rows[i], rows[pick]))
                pick = i;
        }
        if (counted < 0)
            counted = doubtful;
        for (const QString& path : paths) {
            const int i = rowOfPath.value(path);
            Row& row = rows[i];
            const bool isCounted = i == counted;
            // Rows already right are skipped. When a third report arrives, all of the pupil's rows
            // are signalled, since each one's total changes; when only the rule changes, just the
            // rows that gain or lose the mark are.
            if (row.counted == isCounted && row.pupilsReports == paths.size())
                continue;
            row.counted = isCounted;
            row.pupilsReports = int(paths.size());
            if (notify)
                emit dataChanged(index(i, 0), index(i, ColumnCount - 1), roles);
        }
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
            return row.shownPupil;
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
        case Class:
            return row.className;
        case Machine:
            return senders.value(row.fileName).machine;
        }
        break;
    case ExportRole:
        // The grade is shown as text made from the number of right answers, and exported as that
        // number. The other columns export what they show.
        if (index.column() == Grade)
            return r.correct;
        return data(index, Qt::DisplayRole);
    case SortRole:
        return sortValue(row, index.column());
    case SortKeysRole:
        return QVariant::fromValue(row.sortKeys);
    case MarkRole:
        if (index.column() == Machine)
            return QVariant::fromValue(senders.value(row.fileName).doubt.isEmpty() ? NameMark::None
                                                                                    : NameMark::Warning);
        if (index.column() == Pupil)
            return QVariant::fromValue(row.pupilWarning.isEmpty() ? NameMark::None : NameMark::Warning);
        break;
    case Qt::TextAlignmentRole:
        if (index.column() == Correct || index.column() == Wrong)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case Qt::FontRole:
        // Italics mark a date with a note and must be combined here with the bold of a counted
        // report, as only one font is returned. A pupil's sole report is not bold, though it
        // counts.
        if ((index.column() == Date || index.column() == Time) && !r.dateNote.isEmpty()) {
            QFont marked;
            marked.setItalic(true);
            marked.setBold(row.counted && row.pupilsReports > 1);
            return marked;
        }
        if (row.counted && row.pupilsReports > 1) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        break;
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        if (index.column() == Pupil) {
            QStringList tips;
            if (row.takenFor)
                tips << u"У звіті: "_s + r.pupil;
            if (!row.pupilWarning.isEmpty())
                tips << row.pupilWarning;
            // The reason for passing over a doubtful report takes the place of the general line
            // that another one was counted. A doubtful report that does count gets the ordinary
            // text.
            if (row.dateDoubtful && !row.counted)
                tips << u"Не береться за найновіший звіт: "_s + r.dateNote.toLower();
            else if (row.pupilsReports > 1)
                tips << (row.counted
                             ? u"Цей звіт учня зараховано (усього звітів: %1)"_s.arg(row.pupilsReports)
                             : u"Зараховано інший звіт цього учня"_s);
            if (!tips.isEmpty())
                return tips.join(u'\n');
        }
        if ((index.column() == Date || index.column() == Time) && !r.dateNote.isEmpty())
            return r.dateNote;
        if (index.column() == Machine && !senders.value(row.fileName).doubt.isEmpty())
            return senders.value(row.fileName).doubt;
        break;
    case FilterRole:
        return row.foldedPupil;
    case CountedRole:
        return row.counted;
    case DateDoubtfulRole:
        return row.dateDoubtful;
    case PupilsReportsRole:
        return row.pupilsReports;
    case GradeRole:
        return r.correct;
    case PupilKeyRole:
        return row.pupilKey;
    case PathRole:
        return row.path;
    }
    return {};
}

// TSortKeys collates the texts.
QVariant TReportTable::sortValue(const Row& row, int column) const
{
    switch (column) {
    case Pupil:
        return row.foldedPupil;
    case Correct:
    // The grade is ordered by the number of right answers, not by its text.
    case Grade:
        return row.report.correct;
    case Wrong:
        return row.report.wrong;
    case Date:
        return row.momentMs;
    case Time:
        return row.timeOfDayKey;
    case File:
        return row.fileName;
    case Class:
        return TPupilName::fold(row.className);
    case Machine:
        return senders.value(row.fileName).machine;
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
        return u"Невірних"_s;
    case Grade:
        return u"Оцінка"_s;
    case Date:
        return u"Дата"_s;
    case Time:
        return u"Час"_s;
    case File:
        return u"Файл"_s;
    case Class:
        return u"Клас"_s;
    case Machine:
        return u"Комп’ютер"_s;
    }
    return {};
}

void TReportTable::setSenders(const QHash<QString, TSender>& sent)
{
    // The rows whose computer changed sort anew by it; the others keep their keys.
    const QHash<QString, TSender> before = std::exchange(senders, sent);
    for (Row& row : rows)
        if (before.value(row.fileName).machine != senders.value(row.fileName).machine)
            row.sortKeys = sortKeyMaker->keys([this, &row](int column) { return sortValue(row, column); });
    // No roles are named, so a sorting view also learns that SortKeysRole may have changed. Keys
    // it already holds stay valid, as new ones are made beside them, not written over.
    if (!rows.isEmpty())
        emit dataChanged(index(0, Machine), index(int(rows.size()) - 1, Machine));
}

namespace {

template <typename T>
int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

} // namespace

int TSortKeys::compare(int column, const TSortKeys& other) const
{
    switch (column) {
    case TReportTable::Pupil:
        return pupilKey.compare(other.pupilKey);
    case TReportTable::Class:
        return classKey.compare(other.classKey);
    case TReportTable::Machine:
        return machineKey.compare(other.machineKey);
    case TReportTable::File:
        if (const int c = fileKey.compare(other.fileKey))
            return c;
        return threeWay(fileName, other.fileName);
    default:
        // `column` must lie between 0 and ColumnCount - 1; an unsorted column of -1 must not get
        // here.
        return threeWay(numbers[column], other.numbers[column]);
    }
}

// `fileNames` takes its locale from `names`, which relies on `names` being declared first. Sort
// keys compare properly only when made by collators set alike, so the settings are fixed here,
// before any key is made.
TSortKeyMaker::TSortKeyMaker() : names(QLocale(QLocale::Ukrainian, QLocale::Ukraine)), fileNames(names.locale())
{
    fileNames.setNumericMode(true);
    fileNames.setCaseSensitivity(Qt::CaseInsensitive);
}

QCollatorSortKey TSortKeyMaker::nameKey(const QString& folded)
{
    const auto at = known.constFind(folded);
    if (at != known.cend())
        return *at;
    if (known.size() >= NamesKept)
        known.clear();
    // Keys are returned by value, so clearing the store does not disturb those already handed out.
    // Pupils, classes and computers share it, as one collator makes them all.
    return *known.insert(folded, names.sortKey(folded));
}

std::shared_ptr<const TSortKeys> TSortKeyMaker::keys(const std::function<QVariant(int column)>& sortValue)
{
    const QString pupil = sortValue(TReportTable::Pupil).toString();
    const QString fileName = sortValue(TReportTable::File).toString();
    TSortKeys keys{pupil,
                   nameKey(pupil),
                   nameKey(sortValue(TReportTable::Class).toString()),
                   nameKey(sortValue(TReportTable::Machine).toString()),
                   fileNames.sortKey(fileName),
                   fileName,
                   {}};
    // Text columns keep 0 in `numbers`. This list must match the cases in TSortKeys::compare: a
    // text column missing from both would be compared as a number.
    constexpr std::array texts{TReportTable::Pupil, TReportTable::Class, TReportTable::Machine, TReportTable::File};
    for (int column = 0; column < TReportTable::ColumnCount; ++column)
        if (std::find(texts.begin(), texts.end(), column) == texts.end())
            keys.numbers[column] = sortValue(column).toLongLong();
    return std::make_shared<const TSortKeys>(std::move(keys));
}
