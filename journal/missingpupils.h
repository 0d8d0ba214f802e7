// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classlist.h"

#include <QAbstractTableModel>
#include <QPointer>

// The pupils of the class list with no report among the rows of a model (TReportTable's, or a view on it
// such as the days shown): one row "не здано" each, with TReportTable's columns and roles, to stand among
// the reports (QConcatenateTablesProxyModel) so that they are sorted, found and read as rows. Counted
// anew by update(), which a change of the rows asks for once the event loop comes round.
class TMissingPupils : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int MissingRole = Qt::UserRole + 100; // bool: a pupil of the list with no report

    // A report under a name close to a missing pupil's: one click takes it for that pupil.
    struct Offer {
        QString reportName;
        QString pupil;
        bool operator==(const Offer&) const = default;
    };

    explicit TMissingPupils(QObject* parent = nullptr);

    void setReports(QAbstractItemModel* reports);
    const TClassList& classList() const { return list; }
    void setClassList(const TClassList& classList);

    // The counts of the list: "здали 23 з 25".
    int listed() const { return int(list.size()); }
    int handedIn() const { return listed() - int(missing.size()); }
    const QList<Offer>& offers() const { return offered; }

    void update();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void offersChanged();

private:
    void updateLater();

    QPointer<QAbstractItemModel> reports;
    TClassList list;
    QStringList missing;
    QList<Offer> offered;
    bool due = false;
};
