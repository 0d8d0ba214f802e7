// SPDX-License-Identifier: GPL-3.0-or-later
// The changes a look at the folder hands over, applied to the journal's two models in every order and
// cut into batches at every point: files that stop or start being reports while others come and go,
// as when pupils save in a burst or a file's permissions flip. Whatever the order, the models end as
// the files are, and the report that counts for each pupil is the one a fresh read would count.
#include "reporttable.h"
#include "unreadfiles.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QTest>

#include <algorithm>
#include <map>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// One change: a file as now read ("report PUPIL CORRECT MINUTE" or "unread REASON"), or gone.
struct Change {
    QString path;
    QString what; // empty: removed
};
using Step = QList<Change>;

TFolderFile fileOf(const Change& change)
{
    TFolderFile file;
    file.path = u"/class/"_s + change.path;
    file.name = change.path;
    const QStringList words = change.what.split(u' ');
    if (words[0] == u"report"_s) {
        Report::TReadReport report;
        report.pupil = words[1];
        report.correct = words[2].toInt();
        report.wrong = 12 - report.correct;
        report.moment = QDateTime(QDate(2026, 12, 15), QTime(9, words[3].toInt()));
        report.date = u"15.12.26"_s;
        report.time = report.moment.time().toString(u"HH:mm:ss"_s);
        file.report = report;
    } else {
        file.reason = words[1];
    }
    return file;
}

TReportFolder::Changes batchOf(const Step& step)
{
    TReportFolder::Changes changes;
    for (const Change& change : step)
        if (change.what.isEmpty())
            changes.removed << u"/class/"_s + change.path;
        else
            changes.added << fileOf(change);
    return changes;
}

// "name|reason" of every row, sorted.
QStringList unreadRows(const TUnreadFiles& unread)
{
    QStringList rows;
    for (int row = 0; row < unread.rowCount(); ++row)
        rows << unread.index(row, TUnreadFiles::File).data().toString() + u'|' +
                    unread.index(row, TUnreadFiles::Reason).data().toString();
    rows.sort();
    return rows;
}

// "file|pupil|correct|counted|reports of the pupil" of every row, sorted.
QStringList reportRows(const TReportTable& table)
{
    QStringList rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        const auto cell = [&](int column, int role = Qt::DisplayRole) {
            return table.index(row, column).data(role).toString();
        };
        rows << QStringList{cell(TReportTable::File), cell(TReportTable::Pupil), cell(TReportTable::Correct),
                            cell(0, TReportTable::CountedRole), cell(0, TReportTable::PupilsReportsRole)}
                    .join(u'|');
    }
    rows.sort();
    return rows;
}

// The two models fed batch by batch, watched by Qt's model tester, and the files as they stand.
struct Models {
    TUnreadFiles unread;
    TReportTable reports;
    QAbstractItemModelTester unreadTester{&unread, QAbstractItemModelTester::FailureReportingMode::QtTest};
    QAbstractItemModelTester reportsTester{&reports, QAbstractItemModelTester::FailureReportingMode::QtTest};
    std::map<QString, Change> files;

    void apply(const Step& step)
    {
        const TReportFolder::Changes changes = batchOf(step);
        unread.apply(changes);
        reports.apply(changes);
        for (const Change& change : step)
            if (change.what.isEmpty())
                files.erase(change.path);
            else
                files[change.path] = change;
    }
};

// What a fresh read of the files as they stand shows.
void expectAsRead(const Models& models, const char* order)
{
    QList<TFolderFile> read;
    QStringList unread;
    for (const auto& [path, change] : models.files) {
        read << fileOf(change);
        if (!read.last().report)
            unread << path + u'|' + read.last().reason;
    }
    unread.sort();
    TReportTable fresh;
    fresh.reset(read);
    if (unreadRows(models.unread) != unread || reportRows(models.reports) != reportRows(fresh)) {
        QCOMPARE(unreadRows(models.unread), unread);
        QCOMPARE(reportRows(models.reports), reportRows(fresh));
    }
    if (QTest::currentTestFailed())
        qWarning("after %s", order);
}

} // namespace

Q_DECLARE_METATYPE(Step)

class TestFolderChanges : public QObject
{
    Q_OBJECT

private slots:
    // Each row: the steps the folder goes through, one look each. The step named is applied in every
    // order of its changes, each order cut into two batches at every point; the others as they stand.
    void endsAsTheFilesAre_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<int>("shuffled");
        const Step emptyFiles{{u"u0"_s, u"unread порожній"_s},
                              {u"u1"_s, u"unread порожній"_s},
                              {u"u2"_s, u"unread порожній"_s},
                              {u"u3"_s, u"unread порожній"_s}};
        // Reports written into empty files while new empty files appear, then into those.
        const Step burst{{u"u0"_s, u"report Бойко 7 1"_s}, {u"u1"_s, u"report Гнатюк 8 2"_s},
                         {u"n0"_s, u"unread порожній"_s},  {u"n1"_s, u"unread порожній"_s},
                         {u"n2"_s, u"unread порожній"_s},  {u"u3"_s, {}}};
        const Step burstFilled{{u"n0"_s, u"report Бойко 9 3"_s},
                               {u"n1"_s, u"report Дячук 4 4"_s},
                               {u"n2"_s, u"report Гнатюк 5 5"_s},
                               {u"u2"_s, u"report Єрмак 6 6"_s}};
        for (int shuffled : {1, 2})
            QTest::addRow("reports written in a burst, look %d shuffled", shuffled)
                << QList<Step>{emptyFiles, burst, burstFilled} << shuffled;

        // A report whose permissions flip while another is written over and over.
        const Step reports{{u"r0"_s, u"report Бойко 7 1"_s},
                           {u"r1"_s, u"report Бойко 8 2"_s},
                           {u"r2"_s, u"report Гнатюк 5 3"_s},
                           {u"x0"_s, u"unread чужий"_s}};
        const Step flipped{{u"r0"_s, u"unread дозвіл"_s},    {u"r1"_s, u"report Бойко 9 2"_s},
                           {u"r2"_s, u"report Бойко 3 9"_s}, {u"x0"_s, u"unread інший"_s},
                           {u"n0"_s, u"unread порожній"_s},  {u"n1"_s, u"report Гнатюк 12 4"_s}};
        const Step flippedBack{{u"r0"_s, u"report Бойко 7 1"_s},
                               {u"n0"_s, {}},
                               {u"r1"_s, u"unread дозвіл"_s},
                               {u"x0"_s, u"report Дячук 2 5"_s},
                               {u"n1"_s, {}}};
        for (int shuffled : {1, 2})
            QTest::addRow("permissions flipping, look %d shuffled", shuffled)
                << QList<Step>{reports, flipped, flippedBack} << shuffled;
    }
    void endsAsTheFilesAre()
    {
        QFETCH(QList<Step>, steps);
        QFETCH(int, shuffled);
        const Step& step = steps[shuffled];
        QList<int> order(step.size());
        std::iota(order.begin(), order.end(), 0);
        do {
            for (qsizetype cut = 0; cut <= order.size(); ++cut) {
                Models models;
                for (int s = 0; s < shuffled; ++s)
                    models.apply(steps[s]);
                Step first, second;
                for (qsizetype i = 0; i < order.size(); ++i)
                    (i < cut ? first : second) << step[order[i]];
                models.apply(first);
                models.apply(second);
                for (qsizetype s = shuffled + 1; s < steps.size(); ++s)
                    models.apply(steps[s]);
                QStringList named;
                for (int i : order)
                    named << step[i].path;
                const QByteArray orderText = (named.join(u' ') + u", cut before %1"_s.arg(cut)).toUtf8();
                expectAsRead(models, orderText.constData());
                if (QTest::currentTestFailed())
                    return;
            }
        } while (std::next_permutation(order.begin(), order.end()));
    }
};

QTEST_MAIN(TestFolderChanges)
#include "tst_folderchanges.moc"
