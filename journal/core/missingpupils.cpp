// SPDX-License-Identifier: GPL-3.0-or-later
#include "missingpupils.h"

#include "pupilname.h"
#include "reporttable.h"

#include <QFont>
#include <QSet>
#include <QTimer>
#include <QtConcurrent>

using namespace Qt::StringLiterals;

namespace {

// Names matched on the window's thread as they come: a new report's against any list, or a folder's
// against a short list. Pairs of a name and a listed pupil, some milliseconds' work.
constexpr qsizetype MostAtOnce = 50'000;

} // namespace

// Works out which pupils of a class list have no matching report and shows them as table rows.
// Changes of the reports reach update() through updateLater(); it collects the folded names, has
// the new ones looked up in the list, at once or through matchAside(), and then counts the missing
// and the offers from the matches. A job's result comes back through the watcher, is added to the
// matches, and update() runs again. The job works on copies, so the fields are touched on this
// object's thread only.
TMissingPupils::TMissingPupils(QObject* parent) : QAbstractTableModel(parent)
{
    connect(&aside, &QFutureWatcherBase::finished, this, [this] {
        // A signal of a job cancelled may come after the next has started: only a result is taken.
        if (!aside.isFinished() || aside.isCanceled() || aside.future().resultCount() == 0)
            return;
        const MatchedAside done = aside.result();
        // Names matched against an earlier list could point to pupils the present one lacks.
        if (done.list != generation)
            return;
        matches.insert(done.found);
        // Names that came in while the job ran are found here, and may start a next job.
        update();
    });
}

TMissingPupils::~TMissingPupils()
{
    stopMatching();
}

// The job sees the cancelling only between two names, so this blocks the caller for the rest of
// the lookup in hand.
void TMissingPupils::stopMatching()
{
    aside.cancel();
    aside.waitForFinished();
}

// Matches are kept, as they depend on the name and the list and not on the model. The model is
// held by a QPointer: once destroyed it reads as null, and update() then counts no reports.
void TMissingPupils::setReports(QAbstractItemModel* rows)
{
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

// The order matters: the job is stopped and the old matches are dropped before update(), which
// would otherwise take them for matches in the new list.
void TMissingPupils::setClassList(const TClassList& classList)
{
    stopMatching();
    list = classList;
    ++generation;
    matches.clear();
    update();
}

// Folds a burst of changes into one count: a hundred signals before the event loop comes round set
// one timer, as due stays true until update() clears it.
void TMissingPupils::updateLater()
{
    if (due)
        return;
    due = true;
    QTimer::singleShot(0, this, &TMissingPupils::update);
}

void TMissingPupils::matchAside(const QStringList& keys)
{
    aside.setFuture(
        QtConcurrent::run([classList = list, keys, listed = generation](QPromise<MatchedAside>& promise) {
            MatchedAside done{listed, {}};
            done.found.reserve(keys.size());
            for (const QString& key : keys) {
                // Leaves without a result, so the finished handler adds nothing, not even the
                // names done so far.
                if (promise.isCanceled())
                    return;
                done.found.insert(key, classList.findKey(key));
            }
            promise.addResult(std::move(done));
        }));
}

// Goes over the rows twice: first for names without a match, then for the pupils they belong to.
// The second pass needs a match for every name, so a return in between leaves the rows, counts and
// offers as they were, and matched() is not sent.
void TMissingPupils::update()
{
    due = false;
    // Without a class list no report is looked at: a large folder's every change would walk them all.
    const int rows = reports && !list.isEmpty() ? reports->rowCount() : 0;
    QStringList keys;
    keys.reserve(rows);
    QStringList unmatched;
    QSet<QString> seen;
    for (int row = 0; row < rows; ++row) {
        keys << reports->index(row, TReportTable::Pupil).data(TReportTable::FilterRole).toString();
        // The matches are filled only after this loop, so seen keeps a name that stands on several
        // rows from being looked up more than once.
        if (!matches.contains(keys.constLast()) && !seen.contains(keys.constLast())) {
            seen.insert(keys.constLast());
            unmatched << keys.constLast();
        }
    }
    if (!unmatched.isEmpty() && !list.isEmpty()) {
        // With 30 pupils listed, 1,000 new names make 30,000 pairs and are matched here; 2,000
        // make 60,000 and go to the worker thread.
        if (unmatched.size() * list.size() > MostAtOnce) {
            // While a job runs the new names just wait: its end calls update(), which collects
            // them again.
            if (!aside.isRunning())
                matchAside(unmatched);
            return; // the rows follow when the names are matched
        }
        for (const QString& key : unmatched)
            matches.insert(key, list.findKey(key));
    }

    // A set, so a pupil with several reports counts as handed in once.
    QSet<QString> handed;
    QList<Offer> candidates;
    for (int row = 0; row < rows && !list.isEmpty(); ++row) {
        const TClassList::Found found = matches.value(keys[row]);
        if (found.match == TClassList::Match::Matched)
            handed.insert(found.pupil);
        else if (found.match == TClassList::Match::Offered)
            candidates << Offer{reports->index(row, TReportTable::Pupil).data().toString(), found.pupil};
    }
    QStringList nowMissing;
    for (const QString& pupil : list.pupils())
        if (!handed.contains(pupil))
            nowMissing << pupil;
    const QSet<QString> missingSet(nowMissing.cbegin(), nowMissing.cend());
    QList<Offer> nowOffered;
    QSet<QString> offeredNames;
    // An offer stands only while its pupil is missing; a matched report from that pupil drops it.
    // Several reports of one name make one offer for the pupil. The line break in the key keeps
    // the two names apart, as "ab" with "c" would otherwise equal "a" with "bc".
    for (const Offer& offer : candidates)
        if (missingSet.contains(offer.pupil) &&
            !offeredNames.contains(offer.reportName + u'\n' + offer.pupil)) {
            offeredNames.insert(offer.reportName + u'\n' + offer.pupil);
            nowOffered << offer;
        }
    if (nowMissing != missing) {
        // Taken out and put in as rows, not reset: a view beside the reports keeps its place.
        if (!missing.isEmpty()) {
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
    if (nowOffered != offered) {
        offered = nowOffered;
        emit offersChanged();
        // The tooltips are made from the offers, so rows that stayed in place have to be told as
        // changed too.
        if (!missing.isEmpty())
            emit dataChanged(index(0, 0), index(int(missing.size()) - 1, TReportTable::ColumnCount - 1));
    }
    emit matched();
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
        // With several offers for the pupil, the first one is named.
        for (const Offer& offer : offered)
            if (offer.pupil == pupil)
                return u"Можливо, це звіт «%1»"_s.arg(offer.reportName);
        return u"Учень зі списку класу, звіту немає"_s;
    case TReportTable::SortRole:
        switch (index.column()) {
        case TReportTable::Pupil:
            return TPupilName::fold(pupil);
        case TReportTable::Class:
        case TReportTable::Machine:
            return QString(); // no class: first
        case TReportTable::Date:
        case TReportTable::Time:
            return qint64(0);
        case TReportTable::File:
            return QString();
        }
        return -1; // below every count
    case TReportTable::FilterRole:
        return TPupilName::fold(pupil);
    case TReportTable::CountedRole:
        return false;
    case TReportTable::PupilsReportsRole:
        return 0;
    case TReportTable::PupilKeyRole:
        return TReportTable::pupilKey({}, TPupilName::fold(pupil));
    case MissingRole:
        return true;
    }
    return {};
}
