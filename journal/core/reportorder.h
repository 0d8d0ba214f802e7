// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCollator>
#include <QSortFilterProxyModel>

// The rows of TReportTable as the teacher orders them: names in the Ukrainian alphabet's order, file
// names with their numbers read as numbers ("2.rtf" before "10.rtf"). Rows that tie stand in one
// order every time: by pupil, then class, a pupil's reports newest first, then by file name, whichever
// way the column is sorted.
class TReportOrder : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit TReportOrder(QObject* parent = nullptr);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    int compare(int column, int left, int right) const;

    QCollator names;
    QCollator fileNames;
};
