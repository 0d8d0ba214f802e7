// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pupilname.h"
#include "reportfolder.h"
#include "receptionfolder.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QHash>
#include <QList>
#include <QSet>

#include <array>
#include <functional>
#include <memory>

struct TSortKeys;
class TSortKeyMaker;

// The reports of the folder, one row each. A pupil with several reports has them all, and the one that
// counts for the pupil is marked: the last, the first or the best (setCounting). A pupil is the name in
// the report within a class, the subfolder it lies in: namesakes of 7-А and 7-Б are two pupils.
class TReportTable : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Class, the subfolder, is last so that the other columns keep their places; the view shows it first.
    // Machine, the computer a report came from over the network, is known only of reports received.
    enum Column { Pupil, Correct, Wrong, Grade, Date, Time, File, Class, Machine, ColumnCount };
    enum Role {
        SortRole = Qt::UserRole, // what the column sorts by
        FilterRole,              // the pupil, folded for finding (TPupilName::fold)
        CountedRole,       // bool: the report that counts for its pupil (every report of a pupil with one)
        PupilsReportsRole, // int: how many reports its pupil has
        DateDoubtfulRole,  // bool: dated after its file or in the future, so counted only when alone
        GradeRole,         // int
        PupilKeyRole,      // pupilKey(): the class and the pupil, folded, for telling pupils apart
        PathRole,
        ExportRole, // the cell as a spreadsheet takes it: a number for the counts and the grade
        MarkRole,   // NameMark, of the pupil's cell: the view shows its icon
        SortKeysRole, // std::shared_ptr<const TSortKeys>: the row's SortRole in every column, made once
    };
    // What the pupil's cell is marked with, as the view draws it in the style's own icon.
    enum class NameMark { None, Warning };
    Q_ENUM(NameMark)

    // Which of a pupil's reports counts. The time is the moment written in the report, or the file's time
    // when that cannot be read. Best: the most right answers, and of equal ones the last.
    enum class Counting { Last, First, Best };

    explicit TReportTable(QObject* parent = nullptr);
    ~TReportTable() override;

    Counting counting() const { return rule; }
    void setCounting(Counting counting);
    // "last", "first", "best": as the journal's settings keep it; anything else reads as the default.
    static QString settingName(Counting counting);
    static Counting countingNamed(const QString& name);
    // "останній", "перший", "найкращий" (звіт)
    static QString countingWord(Counting counting);

    // The files as read (the reports among them become the rows).
    void reset(const QList<TFolderFile>& files);
    void apply(const TReportFolder::Changes& changes);
    // Rows of a folder out of reach are shown as they were, greyed.
    void setReachable(bool reachable);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // What tells a pupil apart (PupilKeyRole): the class and the name, each folded (TPupilName::fold).
    static QString pupilKey(const QString& foldedClass, const QString& foldedPupil);

    // Reports written under a name the teacher took for a pupil of the class list are that pupil's:
    // the name written, folded → the name listed.
    void setAliases(const QHash<QString, QString>& aliases);

    // Who sent the reports received over the network, by file name (TReceptionFolder's index).
    void setSenders(const QHash<QString, TSender>& senders);

private:
    struct Row {
        QString path;
        QString fileName;
        Report::TReadReport report;
        qint64 momentMs = 0;     // the moment written in it, or the file's time: for sorting and the newest
        qint64 timeOfDayKey = 0; // the time of day first, then the day
        QString className;       // the subfolder, empty for a report in the folder itself
        QString foldedPupil;
        QString pupilKey;          // class and pupil
        QString shownPupil; // without what could hide or reorder it; as listed for a name taken for it
        QString pupilWarning;      // what was found in the name; empty when nothing
        bool takenFor = false;     // written under a name the teacher took for a listed pupil
        bool dateDoubtful = false; // counts only for a pupil with no other report
        bool counted = true;
        int pupilsReports = 1;
        std::shared_ptr<const TSortKeys> sortKeys;
    };

    QVariant sortValue(const Row& row, int column) const;
    Row rowFor(const TFolderFile& file);
    void name(Row& row);
    bool countsBefore(const Row& a, const Row& b) const;
    // Every pupil's reports grouped and marked anew.
    void markCounted(bool notify);
    // Only these pupils' reports marked anew: a batch costs what it changed.
    void markCounted(const QSet<QString>& pupils, bool notify);
    void join(const Row& row);
    void leave(const Row& row);
    void remove(const QStringList& paths, QSet<QString>& touched);

    QList<Row> rows;
    QHash<QString, int> rowOfPath;
    QHash<QString, QStringList> pathsOfPupil; // by pupil key
    QHash<QString, QString> aliases;
    QHash<QString, TSender> senders;
    QHash<QString, TPupilName> namesRead; // by the name as written
    bool reachable = true;
    Counting rule = Counting::Last;
    std::unique_ptr<TSortKeyMaker> sortKeyMaker;
};

// What a row sorts by in each column (its TReportTable::SortRole), worked out once when the row is made:
// the texts as collation keys (names in the Ukrainian alphabet's order, file names with their numbers
// read as numbers), so that sorting many rows compares bytes rather than collating two texts each time.
struct TSortKeys {
    QString pupil; // folded, as the filter finds it
    QCollatorSortKey pupilKey;
    QCollatorSortKey classKey;
    QCollatorSortKey machineKey;
    QCollatorSortKey fileKey;
    QString fileName; // "а.rtf" and "А.rtf", which the collation ties, are two files
    std::array<qint64, TReportTable::ColumnCount> numbers{}; // the columns that are no texts

    // As the collation compares the texts: < 0 when this sorts before `other` in the column.
    int compare(int column, const TSortKeys& other) const;
};

// Makes the keys, each name's once: a folder's pupils have many reports, a class many pupils.
class TSortKeyMaker
{
public:
    TSortKeyMaker();
    // `sortValue(column)`: the row's SortRole in that column.
    std::shared_ptr<const TSortKeys> keys(const std::function<QVariant(int column)>& sortValue);

private:
    QCollatorSortKey nameKey(const QString& folded);

    QCollator names;
    QCollator fileNames;
    QHash<QString, QCollatorSortKey> known;
};
