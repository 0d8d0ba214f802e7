// SPDX-License-Identifier: GPL-3.0-or-later
// The pupil's windows with the classroom network behind them: whether no journal is found, the journal
// fails, does not answer or stores the report, the pupil sees the same windows and no box more; the
// report is the attempt's, waits while not stored, and the journal is told where the pupil is, never
// what was answered.
#include "windowsupport.h"

#include "classnetwork.h"
#include "correctanswers.h"
#include "questionbank.h"
#include "testjournal.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

constexpr int Ceiling = 60'000;
constexpr TJournalLink::Timing Quick{3000, 50, 300};

QSet<QWidget*> visibleWindows()
{
    QSet<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            shown << w;
    return shown;
}

// Every text a state could give an answer away by: each option of each question, and the correct
// answers the results window folds out.
QStringList answerTexts()
{
    TQuestionBank bank;
    bank.fill();
    QStringList texts;
    for (const QString& line : correctAnswersList())
        if (!line.trimmed().isEmpty())
            texts << line.trimmed();
    for (int n = 1; n <= bank.count(); ++n)
        for (const QString& option : bank.question(n).options)
            texts << option;
    return texts;
}

bool toldQuestion(const TTestJournal& journal, int n)
{
    const QList<TTestJournal::Request> states = journal.states();
    return std::any_of(states.cbegin(), states.cend(), [n](const TTestJournal::Request& r) {
        return r.message() && r.message()->stage == Message::Stage::Test && r.message()->question == n;
    });
}

} // namespace

class TestClassNetwork : public QObject
{
    Q_OBJECT

private slots:
    void thePupilSeesNothingOfTheNetwork_data()
    {
        QTest::addColumn<int>("answer"); // the journal's to every request; -1: no journal found
        QTest::newRow("no journal") << -1;
        QTest::newRow("the journal fails") << 500;
        QTest::newRow("the journal does not answer") << 0;
        QTest::newRow("the journal stores it") << 201;
    }
    void thePupilSeesNothingOfTheNetwork()
    {
        QFETCH(int, answer);
        // An outbox of this row's own.
        const QTemporaryDir state;
        qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
        Windows windows;
        std::optional<TTestJournal> journal;
        if (answer >= 0)
            journal.emplace(QList<int>{}, answer);
        TClassNetwork network({false, TOutbox(), Quick});
        if (journal)
            QMetaObject::invokeMethod(network.link(), [link = network.link(), found = journal->journal()] {
                link->journalFound(found);
                link->listed();
            });

        fillInTheTestPupil();
        QSet<QWidget*> shownWithTheResults;
        QString attempt;
        whenModal(test, [&] {
            whenModal(succ, [&] {
                attempt = test->attempt.id();
                // What the network does with the report is done: stored, or failed and tried again.
                if (journal)
                    QTRY_VERIFY_WITH_TIMEOUT(journal->reports().size() >= (answer == 201 ? 1 : 2), Ceiling);
                else
                    QTRY_COMPARE_WITH_TIMEOUT(TOutbox().waiting().size(), 1, Ceiling);
                shownWithTheResults = visibleWindows();
                succ->BitBtn3->click();
            });
            for (int n = 1; n <= 2; ++n)
                test->Image3->click();
            // On question 3 the journal is told so within 5 s, with no window shown anew.
            if (journal)
                QTRY_VERIFY_WITH_TIMEOUT(toldQuestion(*journal, 3), Ceiling);
            for (int n = 3; n <= 12; ++n)
                test->Image3->click();
            test->close();
        });
        const QStringList boxes = answeringBoxes([] { logi->BitBtn2->click(); },
                                                 [](QMessageBox* box) { press(box, QMessageBox::Ok); });
        QCOMPARE(boxes.size(), 1); // the greeting, and nothing more
        QVERIFY(boxes.first().contains(u"Увага, Шевченко Тарас!"_s));
        QCOMPARE(shownWithTheResults, QSet<QWidget*>{succ});
        QVERIFY(!attempt.isEmpty());

        const QStringList waiting = TOutbox().waiting();
        QCOMPARE(waiting.size(), answer == 201 ? 0 : 1);
        for (const QString& entry : waiting)
            QCOMPARE(TOutbox::read(entry)->id, attempt);
        if (!journal)
            return;
        for (const TTestJournal::Request& request : journal->reports())
            QCOMPARE(request.message()->attempt, QUuid(attempt));

        const QStringList answers = answerTexts();
        QList<Message::Stage> stages;
        for (const TTestJournal::Request& request : journal->states()) {
            const auto message = request.message();
            QVERIFY2(message, request.body.constData());
            QCOMPARE(message->attempt, QUuid(attempt));
            stages << message->stage;
            const QString body = QString::fromUtf8(request.body);
            for (const QString& text : answers)
                QVERIFY2(!body.contains(text), qPrintable(body));
        }
        QCOMPARE(stages.mid(0, 2), (QList<Message::Stage>{Message::Stage::Login, Message::Stage::Test}));
        QVERIFY(stages.contains(Message::Stage::Results));
    }
};

WINDOW_TEST_MAIN(TestClassNetwork)
#include "tst_classnetwork.moc"
