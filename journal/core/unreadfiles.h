// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reportfolder.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

// The files of the folder that are not reports, each with the reason, changed row by row as files
// come and go (a large folder of other files costs only its changes).
class TUnreadFiles : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { File, Reason, ColumnCount };

    explicit TUnreadFiles(QObject* parent = nullptr);

    void clear();
    void apply(const TReportFolder::Changes& changes);
    // Rows of a folder out of reach are shown as they were, greyed.
    void setReachable(bool reachable);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Row {
        QString path;
        QString name;
        QString reason;
    };
    void remove(const QString& path);

    QList<Row> rows;
    QHash<QString, int> rowOfPath;
    bool reachable = true;
};
