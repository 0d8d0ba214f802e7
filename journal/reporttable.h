// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reportfolder.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

// The reports of the folder, one row each. A pupil with several reports has them all, the newest marked
// (by the moment written in it, or the file's time when that cannot be read).
class TReportTable : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Pupil, Correct, Wrong, Grade, Date, Time, File, ColumnCount };
    enum Role {
        SortRole = Qt::UserRole, // what the column sorts by
        FilterRole,              // the pupil, folded for finding
        NewestRole,              // bool: the pupil's newest report (every report of a pupil with one)
        GradeRole,               // int
        PupilKeyRole,            // the pupil, folded, for telling pupils apart
        PathRole,
    };

    explicit TReportTable(QObject* parent = nullptr);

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

    // A pupil's name as found by the filter: case and apostrophes folded.
    static QString folded(const QString& text);

private:
    struct Row {
        QString path;
        QString fileName;
        Report::TReadReport report;
        qint64 momentMs = 0;     // the moment written in it, or the file's time: for sorting and the newest
        qint64 timeOfDayKey = 0; // the time of day first, then the day
        QString pupilKey;
        QString sortKey;
        bool newest = true;
        int pupilsReports = 1;
    };

    static Row rowFor(const TFolderFile& file);
    void markNewest(bool notify);

    QList<Row> rows;
    QHash<QString, int> rowOfPath;
    bool reachable = true;
};
