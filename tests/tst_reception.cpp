// SPDX-License-Identifier: GPL-3.0-or-later
// The journal receiving reports over the network, as the teacher sees it: each report a row with the
// computer it came from, two pupils from one machine marked, the status line counting the machines, the
// class folder back once receiving is off, and the lesson as the machines tell it. Sent to 127.0.0.1 only.
#include "enginesupport.h"
#include "journalfolder.h"
#include "journalparts.h"
#include "journalwindow.h"
#include "lessonnow.h"
#include "message.h"
#include "reception.h"
#include "receptionpanel.h"
#include "reporttable.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Bounds each wait separately, not a test as a whole; a wait that succeeds ends early.
constexpr int Ceiling = 60'000;

QByteArray reportMessage(int n, const QString& surname)
{
    Message::TMessage m;
    m.kind = Message::Kind::Report;
    m.attempt = QUuid::fromString(u"5f0e3c2a-9b1d-4c7e-8a2f-%1"_s.arg(n, 12, 10, QChar(u'0')));
    m.machine = u"kl3-pc07"_s;
    // Only the surname varies, so the journal shows the pupil as that surname followed by Тарас.
    // The date is today's, while the time is fixed.
    m.report = Report::compose({surname, u"Тарас"_s, u"7"_s, u"5"_s,
                                QDate::currentDate().toString(u"dd.MM.yy"_s), u"09:05:03"_s});
    return Message::compose(m);
}

// Sends the message and waits for the status of the answer.
int post(quint16 port, const QByteArray& target, const QByteArray& body)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(Ceiling))
        return -1;
    // The smallest request the receiver accepts: a request line, a length in bytes and the body,
    // with no Host header.
    socket.write("POST " + target + " HTTP/1.1\r\nContent-Length: " + QByteArray::number(body.size()) +
                 "\r\n\r\n" + body);
    QByteArray answer;
    // The answer is checked before waiting, so a complete head is never followed by another wait.
    // A timeout or a close ends the loop, and whatever was read by then is judged below.
    while (!answer.contains("\r\n\r\n") && socket.waitForReadyRead(Ceiling))
        answer += socket.readAll();
    return answer.startsWith("HTTP/1.1 ") ? answer.mid(9, 3).toInt() : -1;
}

// The cells of the column in the rows shown whose pupil is the one given.
QVariant cell(const TJournalWindow& journal, const QString& pupil, int column, int role = Qt::DisplayRole)
{
    // Looks the row up by the pupil's text in the rows as shown, so a test does not depend on the
    // order in which reports are listed. The first match wins.
    const QAbstractItemModel& rows = journal.shownRows();
    for (int row = 0; row < rows.rowCount(); ++row)
        if (rows.index(row, TReportTable::Pupil).data().toString() == pupil)
            return rows.index(row, column).data(role);
    // With no such row the value is invalid and reads as empty text, which lets a test poll for a
    // report that has not reached the table yet.
    return {};
}

// A journal on its class folder, receiving into a folder of its own.
struct Receiving {
    // Both folders are declared before the window, so they outlive it when the members are
    // destroyed in reverse order.
    QTemporaryDir classFolder;
    QTemporaryDir receptionFolder;
    TJournalWindow journal;
    quint16 port = 0;

    Receiving()
    {
        // Set on the class itself and before receiving is switched on, so that the reports go to
        // the temporary folder.
        TReceptionPanel::setFolder(receptionFolder.path());
        // Opened first so that there is a class folder to come back to when receiving is switched
        // off.
        journal.openFolder(classFolder.path());
        QSignalSpy listening(&journal.reception().reception(), &TReception::listening);
        // The action is a toggle: this first trigger turns receiving on, and a second one turns it
        // off. The spy is already in place to catch the port.
        journal.reception().receiveAction()->trigger();
        if (listening.wait(Ceiling))
            port = listening.first().first().value<quint16>();
    }
};

} // namespace

class TestReception : public QObject
{
    Q_OBJECT

private slots:
    void aReportArrivesAsARowWithItsComputer()
    {
        Receiving r;
        QVERIFY(r.port != 0);
        // While receiving is on, the window shows the reception folder in place of the class
        // folder.
        QCOMPARE(r.journal.folder(), QDir(r.receptionFolder.path()).absolutePath());
        QVERIFY(!table(r.journal)->isColumnHidden(TReportTable::Machine));
        QCOMPARE(r.journal.shownRows().headerData(TReportTable::Machine, Qt::Horizontal).toString(), u"Комп’ютер"_s);

        QCOMPARE(post(r.port, "/report", reportMessage(1, u"Шевченко"_s)), 201);
        // post() returns when the receiver has answered, which may be before the window has the
        // row. Polling lets the window's events run in the meantime.
        QTRY_COMPARE_WITH_TIMEOUT(cell(r.journal, u"Шевченко Тарас"_s, TReportTable::Machine).toString(),
                                  u"kl3-pc07"_s, Ceiling);
        QCOMPARE(cell(r.journal, u"Шевченко Тарас"_s, TReportTable::File).toString(),
                 u"5f0e3c2a-9b1d-4c7e-8a2f-000000000001.rtf"_s);
        // A lone report must not be marked. The check has meaning only because the row was found
        // just above; a missing row would give a default value instead.
        QVERIFY(cell(r.journal, u"Шевченко Тарас"_s, TReportTable::Machine, TReportTable::MarkRole)
                    .value<TReportTable::NameMark>() == TReportTable::NameMark::None);
        // Both phrases are tested in one condition, so the wait lasts until a single text of the
        // label holds them together.
        QTRY_VERIFY_WITH_TIMEOUT(
            stateLabel(r.journal)->text().contains(u"Приймаю звіти з мережі"_s) &&
                stateLabel(r.journal)->text().contains(u"сьогодні звітував 1 комп’ютер"_s),
            Ceiling);

        // Off: the class folder again, as it was, and no computer column.
        r.journal.reception().receiveAction()->trigger();
        // Checked at once, without polling: switching off has to take effect before trigger()
        // returns.
        QCOMPARE(r.journal.folder(), QDir(r.classFolder.path()).absolutePath());
        QVERIFY(table(r.journal)->isColumnHidden(TReportTable::Machine));
        QVERIFY(!stateLabel(r.journal)->text().contains(u"Приймаю"_s));
        // The reception folder must not be remembered as the last one opened, or the next start
        // would lead to it instead of the class.
        QCOMPARE(TJournalWindow::lastFolder(), QDir(r.classFolder.path()).absolutePath());
    }

    // One machine sending the reports of two pupils within a lesson: both rows marked, the tooltip naming
    // the machine, both pupils and when each was sent.
    void twoPupilsFromOneMachineAreMarked()
    {
        Receiving r;
        QVERIFY(r.port != 0);
        // The two reports differ in attempt and surname but share the machine name and the
        // address, which is what raises the doubt.
        QCOMPARE(post(r.port, "/report", reportMessage(1, u"Шевченко"_s)), 201);
        QCOMPARE(post(r.port, "/report", reportMessage(2, u"Бойко"_s)), 201);
        for (const QString& pupil : {u"Шевченко Тарас"_s, u"Бойко Тарас"_s}) {
            // The first report has nothing to be compared with until the second arrives, so its
            // row gains the mark later and has to be waited for.
            QTRY_VERIFY_WITH_TIMEOUT(
                cell(r.journal, pupil, TReportTable::Machine, TReportTable::MarkRole)
                        .value<TReportTable::NameMark>() == TReportTable::NameMark::Warning,
                Ceiling);
            const QString tip = cell(r.journal, pupil, TReportTable::Machine, Qt::ToolTipRole).toString();
            // Each of the two tooltips must name both pupils, not just the other one. The moment
            // of arrival comes from the clock, so only its date is checked.
            for (const QString& part : {u"kl3-pc07"_s, u"127.0.0.1"_s, u"Шевченко Тарас"_s, u"Бойко Тарас"_s,
                                         QDate::currentDate().toString(u"dd.MM.yyyy"_s)})
                QVERIFY2(tip.contains(part), qPrintable(tip));
        }
    }

    void theLessonShowsEachMachine()
    {
        Receiving r;
        QVERIFY(r.port != 0);
        QAction* lessonNow = r.journal.reception().lessonDock()->toggleViewAction();
        // The ampersand marks a keyboard mnemonic in the action's text and is not part of the
        // wording.
        QCOMPARE(lessonNow->text().remove(u'&'), u"Урок зараз"_s);
        Message::TMessage m;
        m.attempt = QUuid::createUuid();
        m.machine = u"kl3-pc07"_s;
        m.stage = Message::Stage::Test;
        m.pupil = u"Коваленко Іван"_s;
        m.question = 3;
        m.secondsLeft = 245;
        QCOMPARE(post(r.port, "/state", Message::compose(m)), 204);
        const QAbstractItemModel* lesson = r.journal.reception().lessonTable()->model();
        QTRY_COMPARE_WITH_TIMEOUT(lesson->rowCount(), 1, Ceiling);
        QStringList cells;
        // Stops before the Heard column, whose text depends on when the state arrived. The loop
        // relies on the five columns compared below standing ahead of it in the enum.
        for (int column = 0; column < TLessonNow::Heard; ++column)
            cells << lesson->index(0, column).data().toString();
        // The 245 seconds left are shown as 4 minutes and 5 seconds, with the seconds padded to
        // two digits. The message sets only question 3; the total of 12 is added by the table.
        QCOMPARE(cells, (QStringList{u"kl3-pc07"_s, u"Коваленко Іван"_s, u"тест"_s, u"питання 3 з 12"_s, u"4:05"_s}));
    }

    // A machine not heard for 15 s is greyed as not answering; after an hour it is gone.
    void aSilentMachineIsGreyedThenForgotten()
    {
        // The model is driven directly with times passed in by hand, so an hour of silence takes
        // no real time.
        TLessonNow lesson;
        Message::TMessage m;
        m.machine = u"kl3-pc07"_s;
        m.stage = Message::Stage::Results;
        m.pupil = u"Коваленко Іван"_s;
        const QDateTime heard(QDate(2026, 12, 15), QTime(9, 5, 3));
        lesson.take(m, u"10.0.0.7"_s, heard);
        QCOMPARE(lesson.index(0, TLessonNow::Stage).data().toString(), u"результати"_s);
        // At the results stage there is no current question, so the cell is empty instead of
        // showing a number.
        QCOMPARE(lesson.index(0, TLessonNow::Question).data().toString(), QString());
        lesson.tick(heard.addSecs(14));
        QVERIFY(!lesson.index(0, 0).data(TLessonNow::SilentRole).toBool());
        QCOMPARE(lesson.index(0, TLessonNow::Heard).data().toString(), u"09:05:03"_s);
        // The limit is inclusive: 14 seconds of silence still counts as answering and 15 does not.
        lesson.tick(heard.addSecs(15));
        QVERIFY(lesson.index(0, 0).data(TLessonNow::SilentRole).toBool());
        QVERIFY(lesson.index(0, TLessonNow::Heard).data().toString().startsWith(u"не відповідає"_s));
        QVERIFY(lesson.index(0, 0).data(Qt::ForegroundRole).isValid());
        // A new state clears the silence by itself, without waiting for the next tick.
        lesson.take(m, u"10.0.0.7"_s, heard.addSecs(20)); // heard again
        QVERIFY(!lesson.index(0, 0).data(TLessonNow::SilentRole).toBool());
        // The hour is counted from the last state, taken at 20 seconds, and not from the first. At
        // 3621 seconds the machine has been silent for 3601, just over the limit.
        lesson.tick(heard.addSecs(20 + 3601));
        QCOMPARE(lesson.rowCount(), 0);
    }

    void stageWords_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<QString>("word");
        QTest::newRow("login") << int(Message::Stage::Login) << u"вхід"_s;
        QTest::newRow("test") << int(Message::Stage::Test) << u"тест"_s;
        QTest::newRow("results") << int(Message::Stage::Results) << u"результати"_s;
        QTest::newRow("timeout") << int(Message::Stage::Timeout) << u"час вийшов"_s;
        QTest::newRow("closed") << int(Message::Stage::Closed) << u"закрито"_s;
    }
    void stageWords()
    {
        QFETCH(int, stage);
        QFETCH(QString, word);
        // The stage travels through the data table as an int and is cast back here. These are the
        // words that appear in the Stage column.
        QCOMPARE(TLessonNow::stageText(Message::Stage(stage)), word);
    }
};

// The journal is made of widgets, so this test needs a full QApplication, unlike the receiver's
// own test.
QTEST_MAIN(TestReception)
#include "tst_reception.moc"
