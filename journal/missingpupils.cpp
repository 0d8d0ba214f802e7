// SPDX-License-Identifier: GPL-3.0-or-later
#include "missingpupils.h"

#include "reporttable.h"

#include <QFont>
#include <QSet>
#include <QTimer>

using namespace Qt::StringLiterals;

// Compares the names in a model of reports with a class list and keeps one row for each listed
// pupil who has none. setReports() and setClassList() replace one side of the comparison and
// recount at once, while signals from the rows go through updateLater(), which leaves one recount
// to the event loop. update() works out the missing pupils and the offers afresh and touches the
// model only where they differ from what it holds. data() answers from those two lists alone.
TMissingPupils::TMissingPupils(QObject* parent) : QAbstractTableModel(parent)
{
}

void TMissingPupils::setReports(QAbstractItemModel* rows)
{
    // The old model is let go first, or its changes would go on asking for recounts of the new
    // one.
    if (reports)
        disconnect(reports, nullptr, this, nullptr);
    reports = rows;
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(rows, signal, this, &TMissingPupils::updateLater);
    connect(rows, &QAbstractItemModel::modelReset, this, &TMissingPupils::updateLater);
    connect(rows, &QAbstractItemModel::layoutChanged, this, &TMissingPupils::updateLater);
    connect(rows, &QAbstractItemModel::dataChanged, this, &TMissingPupils::updateLater);
    update();
}

void TMissingPupils::setClassList(const TClassList& classList)
{
    list = classList;
    update();
}

void TMissingPupils::updateLater()
{
    // Ten signals in one go start one timer: the flag stays up until update() lowers it.
    if (due)
        return;
    due = true;
    QTimer::singleShot(0, this, &TMissingPupils::update);
}

void TMissingPupils::update()
{
    // Lowered before anything is emitted, so that a change made in answer to the signals below can
    // ask for another recount.
    due = false;
    QSet<QString> handed;
    QStringList unmatched;
    // Without a class list no report is looked at: a large folder's every change would walk them all.
    for (int row = 0; reports && !list.pupils().isEmpty() && row < reports->rowCount(); ++row) {
        const QString name = reports->index(row, TReportTable::Pupil).data().toString();
        const TClassList::Found found = list.find(name);
        if (found.match == TClassList::Match::Matched)
            handed.insert(found.pupil);
        else if (found.match == TClassList::Match::Offered)
            unmatched << name;
    }
    QStringList nowMissing;
    for (const QString& pupil : list.pupils())
        if (!handed.contains(pupil))
            nowMissing << pupil;
    QList<Offer> nowOffered;
    // An offer stands only while its pupil is missing: once a report matches that pupil, the close
    // name is no longer offered. Two reports under the same close name make one offer.
    for (const QString& name : unmatched)
        if (const QString pupil = list.find(name).pupil; nowMissing.contains(pupil)) {
            const Offer offer{name, pupil};
            if (!nowOffered.contains(offer))
                nowOffered << offer;
        }
    if (nowMissing != missing) {
        // Taken out and put in as rows, not reset: a view beside the reports keeps its place.
        if (!missing.isEmpty()) {
            // The last row is inclusive, hence the minus one; an empty list would announce the
            // range 0 to -1, so it is passed over.
            beginRemoveRows({}, 0, int(missing.size()) - 1);
            missing.clear();
            endRemoveRows();
        }
        if (!nowMissing.isEmpty()) {
            beginInsertRows({}, 0, int(nowMissing.size()) - 1);
            missing = nowMissing;
            endInsertRows();
        }
    }
    // Offers show only in the rows' tooltips and descriptions, so the rows already there are
    // announced as changed for views to read them again.
    if (nowOffered != offered) {
        offered = nowOffered;
        emit offersChanged();
        if (!missing.isEmpty())
            emit dataChanged(index(0, 0), index(int(missing.size()) - 1, TReportTable::ColumnCount - 1));
    }
}

int TMissingPupils::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(missing.size());
}

int TMissingPupils::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : TReportTable::ColumnCount;
}

QVariant TMissingPupils::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= missing.size())
        return {};
    const QString& pupil = missing[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == TReportTable::Pupil)
            return pupil;
        if (index.column() == TReportTable::Grade)
            return u"не здано"_s;
        return QString();
    case Qt::FontRole: {
        QFont italic;
        italic.setItalic(true);
        return italic;
    }
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        for (const Offer& offer : offered)
            if (offer.pupil == pupil)
                return u"Можливо, це звіт «%1»"_s.arg(offer.reportName);
        return u"Учень зі списку класу, звіту немає"_s;
    case TReportTable::SortRole:
        // Pupil, Class and File sort by text, the other columns by number. Date and Time give 0,
        // the start of the epoch, which comes before any later report.
        switch (index.column()) {
        case TReportTable::Pupil:
            return TReportTable::folded(pupil);
        case TReportTable::Class:
            return QString(); // no class: first
        case TReportTable::Date:
        case TReportTable::Time:
            return qint64(0);
        case TReportTable::File:
            return QString();
        }
        return -1; // below every count
    case TReportTable::FilterRole:
        return TReportTable::folded(pupil);
    case TReportTable::CountedRole:
        return false;
    case TReportTable::PupilsReportsRole:
        return 0;
    case TReportTable::PupilKeyRole:
        // The leading line break makes this key differ from the folded name alone.
        return u'\n' + TReportTable::folded(pupil);
    case MissingRole:
        return true;
    }
    return {};
}

QVariant TMissingPupils::headerData(int section, Qt::Orientation orientation, int role) const
{
    return QAbstractTableModel::headerData(section, orientation, role); // the reports' headers are shown
}
