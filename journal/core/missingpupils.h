// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classlist.h"

#include <QAbstractTableModel>
#include <QFutureWatcher>
#include <QHash>
#include <QPointer>

// The pupils of the class list with no report among the rows of a model (TReportTable's, or a view on it
// such as the days shown): one row "не здано" each, with TReportTable's columns and roles, to stand among
// the reports (QConcatenateTablesProxyModel) so that they are sorted, found and read as rows. Counted
// anew by update(), which a change of the rows asks for once the event loop comes round. Each report's
// name is matched against the list once, and kept until the list changes; many names new at once (a
// long list on a large folder) are matched on a worker thread, and the rows follow when it is done.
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
    ~TMissingPupils() override;

    void setReports(QAbstractItemModel* reports);
    const TClassList& classList() const { return list; }
    void setClassList(const TClassList& classList);

    // The counts of the list: "здали 23 з 25".
    int listed() const { return int(list.size()); }
    int handedIn() const { return listed() - int(missing.size()); }
    const QList<Offer>& offers() const { return offered; }

    void update();
    // Whether names are being matched on the worker thread; the rows follow when they are.
    bool matching() const { return aside.isRunning(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

signals:
    void offersChanged();
    void matched(); // the rows and counts are up to date with the reports

private:
    using Matches = QHash<QString, TClassList::Found>;
    struct MatchedAside {
        quint64 list; // the generation of the list they were matched against
        Matches found;
    };

    void updateLater();
    // Matches the names on the worker thread, with copies of the list and names.
    void matchAside(const QStringList& keys);
    void stopMatching();

    QPointer<QAbstractItemModel> reports;
    TClassList list;
    QStringList missing;
    QList<Offer> offered;
    Matches matches;        // folded report name → its listed pupil, for the list as it is
    quint64 generation = 0; // of the list, counted up at each change
    QFutureWatcher<MatchedAside> aside;
    bool due = false;
};
