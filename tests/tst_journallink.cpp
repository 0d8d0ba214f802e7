// SPDX-License-Identifier: GPL-3.0-or-later
// The quiz's end of the classroom network, against journals of the test's own on 127.0.0.1: which
// journal is chosen, a report sent until a journal has stored it and then never again, through a
// journal that fails, does not answer, closes and opens again, and a program started anew; the state,
// sent once and never waiting.
#include "enginesupport.h"
#include "journallink.h"
#include "testjournal.h"

#include <QDir>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

constexpr int Ceiling = 60'000;
// A journal that has not answered in 3 s does not answer; a report that waits is tried again at once.
constexpr TJournalLink::Timing Quick{3000, 50, 3000};

const QString Seventh = u"Журнал 7-А"_s;
const QString Eighth = u"Журнал 8-Б"_s;

TOutboxLetter letterForTheJournal(const QDateTime& created = QDateTime::currentDateTimeUtc())
{
    return {QUuid::createUuid().toString(QUuid::WithoutBraces),
            {},
            u"Коваленко"_s,
            u"Іван"_s,
            created,
            Report::compose({u"Коваленко"_s, u"Іван"_s, u"4"_s, u"8"_s, u"17.12.26"_s, u"16:05:00"_s}),
            {},
            true};
}

// An outbox with one letter waiting for the journal, and the log beside it.
struct Pupil {
    QTemporaryDir base;
    TOutbox outbox{base.filePath(u"outbox"_s)};
    TNetLog log{base.filePath(u"storyquiz.log"_s)};
    TOutboxLetter letter = letterForTheJournal();
    Pupil() { outbox.put(letter); }
    QString logged() const { return QString::fromUtf8(readFile(base.filePath(u"storyquiz.log"_s))); }
};

// The reports a journal was sent are this letter's, whole, from a machine the journal takes.
void checkReports(const TTestJournal& journal, const TOutboxLetter& letter)
{
    for (const TTestJournal::Request& request : journal.reports()) {
        const auto message = request.message();
        QVERIFY2(message, request.body.constData());
        QCOMPARE(message->kind, Message::Kind::Report);
        QCOMPARE(message->attempt, QUuid(letter.id));
        QCOMPARE(message->report, letter.report);
    }
}

int storedAnswers(const TTestJournal& journal)
{
    int stored = 0;
    for (const TTestJournal::Request& request : journal.reports())
        stored += request.answer == 200 || request.answer == 201;
    return stored;
}

// The journal found, and the network's first listing done: the one journal is chosen.
void findOnly(TJournalLink& link, const TJournal& journal)
{
    link.journalFound(journal);
    link.listed();
}

// Runs the link's passes out: what waits has been tried, and nothing more is under way.
void settle(TJournalLink& link)
{
    link.deliverWaiting();
    QTRY_VERIFY_WITH_TIMEOUT(!link.delivering(), Ceiling);
}

void writeNetworkSettings(const QByteArray& text)
{
    const QString folder = qEnvironmentVariable("XDG_CONFIG_DIRS") + u"/storyquiz"_s;
    QDir().mkpath(folder);
    QFile conf(folder + u"/storyquiz.conf"_s);
    QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
    conf.write(text);
}

} // namespace

class TestJournalLink : public QObject
{
    Q_OBJECT

private slots:
    // One journal seen gets the reports; of several only the one storyquiz.conf names, and without a
    // name none (a neighbouring class's journal must never get them), with the reason for the log.
    void theJournalChosen_data()
    {
        QTest::addColumn<QStringList>("seen");
        QTest::addColumn<bool>("send");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("why"); // what the reason names; empty: no reason given
        const QStringList both{Seventh, Eighth};
        QTest::newRow("none") << QStringList() << true << QString() << QString() << QStringList();
        QTest::newRow("one") << QStringList{Seventh} << true << QString() << Seventh << QStringList();
        QTest::newRow("several, no name")
            << both << true << QString() << QString()
            << QStringList{u"кілька журналів"_s, u"«Журнал 7-А», «Журнал 8-Б»"_s, u"journal="_s};
        QTest::newRow("several, one named") << both << true << Eighth << Eighth << QStringList();
        QTest::newRow("one, another named")
            << QStringList{Seventh} << true << Eighth << QString()
            << QStringList{u"«Журнал 8-Б»"_s, u"не знайдено"_s, u"«Журнал 7-А»"_s};
        QTest::newRow("several, the named one absent")
            << both << true << u"Журнал 9-В"_s << QString() << QStringList{u"«Журнал 9-В»"_s, u"не знайдено"_s};
        QTest::newRow("none, one named") << QStringList() << true << Eighth << QString() << QStringList();
        QTest::newRow("one, send=false")
            << QStringList{Seventh} << false << QString() << QString() << QStringList{u"send=false"_s};
        QTest::newRow("several, one named, send=false")
            << both << false << Eighth << QString() << QStringList{u"send=false"_s};
    }
    void theJournalChosen()
    {
        QFETCH(QStringList, seen);
        QFETCH(bool, send);
        QFETCH(QString, named);
        QFETCH(QString, chosen);
        QFETCH(QStringList, why);
        const TJournalChoice choice = chooseJournal(seen, {send, named});
        QCOMPARE(choice.journal, chosen);
        QCOMPARE(choice.why.isEmpty(), why.isEmpty());
        for (const QString& words : why)
            QVERIFY2(choice.why.contains(words), qPrintable(choice.why));
    }

    // The [network] group of the system's storyquiz.conf, as a teacher may write it.
    void theSettingsRead_data()
    {
        QTest::addColumn<QByteArray>("conf");
        QTest::addColumn<bool>("send");
        QTest::addColumn<QString>("journal");
        QTest::newRow("no file") << QByteArray() << true << QString();
        QTest::newRow("reports only") << QByteArray("[reports]\nfolder=/srv/7-A\n") << true << QString();
        QTest::newRow("send=false") << QByteArray("[network]\nsend=false\n") << false << QString();
        QTest::newRow("send=true") << QByteArray("[network]\nsend=true\n") << true << QString();
        QTest::newRow("a name") << QByteArray("[network]\njournal= Журнал 8-Б \n") << true << Eighth;
    }
    void theSettingsRead()
    {
        QFETCH(QByteArray, conf);
        QFETCH(bool, send);
        QFETCH(QString, journal);
        writeNetworkSettings(conf);
        const TNetworkSettings settings = TNetworkSettings::read();
        QCOMPARE(settings.send, send);
        QCOMPARE(settings.journal, journal);
    }

    // A report goes until a journal has stored it (201), or says it had it already (200); after a
    // failure or no answer it waits and goes again; once stored it is never sent again.
    void aReportIsStoredOnce_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::newRow("201") << QList<int>{201};
        QTest::newRow("200: stored before") << QList<int>{200};
        QTest::newRow("500, then 201") << QList<int>{500, 201};
        QTest::newRow("no answer, then 201") << QList<int>{0, 201};
        QTest::newRow("400, 429, 500, no answer, then 200") << QList<int>{400, 429, 500, 0, 200};
    }
    void aReportIsStoredOnce()
    {
        QFETCH(QList<int>, answers);
        Pupil pupil;
        TTestJournal journal(answers, 201);
        TJournalLink link(pupil.outbox, {}, pupil.log, Quick);
        QSignalSpy delivered(&link, &TJournalLink::delivered);
        findOnly(link, journal.journal());
        QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 1, Ceiling);
        QCOMPARE(delivered.first().first().toString(), pupil.letter.id);
        QTRY_VERIFY_WITH_TIMEOUT(!link.delivering(), Ceiling);
        QCOMPARE(pupil.outbox.waiting(), QStringList());
        settle(link);
        QCOMPARE(journal.reports().size(), answers.size());
        QCOMPARE(storedAnswers(journal), 1);
        checkReports(journal, pupil.letter);
        QCOMPARE(delivered.size(), 1);
        const QString logged = pupil.logged();
        QVERIFY2(logged.contains(u"знайдено журнал «Журнал 7-А» (127.0.0.1, порт "_s), qPrintable(logged));
        QVERIFY2(logged.contains(u"звіт спроби %1 доставлено журналу «Журнал 7-А»"_s.arg(pupil.letter.id)),
                 qPrintable(logged));
    }

    // A report put while a pass is under way goes in the pass that follows at once, and so does one
    // that failed in the pass before: neither waits for the retry.
    void aReportPutDuringAPassGoesAtOnce()
    {
        Pupil pupil;
        TTestJournal journal({500}, 201);
        TJournalLink link(pupil.outbox, {}, pupil.log, {Quick.answerMs, 600'000, Quick.closingMs});
        QSignalSpy delivered(&link, &TJournalLink::delivered);
        findOnly(link, journal.journal());
        QVERIFY(link.delivering());
        const TOutboxLetter second = letterForTheJournal();
        pupil.outbox.put(second);
        link.deliverWaiting();
        QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 2, Ceiling);
        QCOMPARE(QSet<QString>({delivered[0].first().toString(), delivered[1].first().toString()}),
                 QSet<QString>({pupil.letter.id, second.id}));
        settle(link);
        QCOMPARE(journal.reports().size(), 3);
        QCOMPARE(storedAnswers(journal), 2);
        QCOMPARE(pupil.outbox.waiting(), QStringList());
    }

    // The network cut: the journal's port refuses, then takes connections again; the report waits and
    // goes by the retry, once.
    void aReportWaitsWhileTheNetworkIsCut()
    {
        Pupil pupil;
        auto journal = std::make_unique<TTestJournal>();
        const TJournal where = journal->journal();
        journal->close();
        TJournalLink link(pupil.outbox, {}, pupil.log, Quick);
        QSignalSpy passes(&link, &TJournalLink::idle);
        findOnly(link, where);
        QTRY_VERIFY_WITH_TIMEOUT(passes.size() >= 2, Ceiling); // tried, and tried again
        QCOMPARE(pupil.outbox.waiting().size(), 1);
        QVERIFY2(pupil.logged().contains(u"журнал «Журнал 7-А» не відповів на звіт"_s), qPrintable(pupil.logged()));

        // Back at the same address, and the link told nothing: its retry finds it.
        journal.reset();
        QSignalSpy delivered(&link, &TJournalLink::delivered);
        TTestJournal again({}, 201, where.port);
        QCOMPARE(again.journal().port, where.port);
        QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 1, Ceiling);
        settle(link);
        QCOMPARE(again.reports().size(), 1);
        QCOMPARE(pupil.outbox.waiting(), QStringList());
    }

    // The journal closed (its announcement gone) and opened again on another port: the report goes there.
    // The program ended while its report waited: the next start sends it.
    void aReportWaitsForTheJournalOrTheNextStart_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::newRow("the journal closed and opened again") << false;
        QTest::newRow("the program started again") << true;
    }
    void aReportWaitsForTheJournalOrTheNextStart()
    {
        QFETCH(bool, restart);
        Pupil pupil;
        TTestJournal failing({}, 500);
        auto link = std::make_unique<TJournalLink>(pupil.outbox, TNetworkSettings{}, pupil.log, Quick);
        findOnly(*link, failing.journal());
        QTRY_VERIFY_WITH_TIMEOUT(!failing.reports().isEmpty(), Ceiling);
        if (restart)
            link = std::make_unique<TJournalLink>(pupil.outbox, TNetworkSettings{}, pupil.log, Quick);
        else
            link->journalLost(Seventh);
        failing.close();
        const int triedBefore = failing.reports().size();

        TTestJournal reopened;
        QSignalSpy delivered(link.get(), &TJournalLink::delivered);
        findOnly(*link, reopened.journal());
        QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 1, Ceiling);
        settle(*link);
        QCOMPARE(reopened.reports().size(), 1);
        checkReports(reopened, pupil.letter);
        QCOMPARE(storedAnswers(failing), 0);
        QCOMPARE(failing.reports().size(), triedBefore); // nothing to the journal that went
        QCOMPARE(pupil.outbox.waiting(), QStringList());
        if (!restart)
            QVERIFY(pupil.logged().contains(u"журнал «Журнал 7-А» зник"_s));
    }

    // Of several journals none gets a report until the choice is clear: the named one comes, or all
    // but one go. The reason is logged once.
    void severalJournalsGetNothingUntilOneIsChosen_data()
    {
        QTest::addColumn<QString>("named");
        QTest::newRow("no name; the other goes") << QString();
        QTest::newRow("one named; it comes") << u"Журнал 9-В"_s;
    }
    void severalJournalsGetNothingUntilOneIsChosen()
    {
        QFETCH(QString, named);
        Pupil pupil;
        TTestJournal seventh, eighth, ninth;
        TJournalLink link(pupil.outbox, {true, named}, pupil.log, Quick);
        QSignalSpy delivered(&link, &TJournalLink::delivered);
        link.journalFound(seventh.journal(Seventh));
        link.journalFound(eighth.journal(Eighth));
        link.listed();
        if (named.isEmpty()) {
            QCOMPARE(link.chosen(), QString());
            link.journalLost(Seventh);
            QCOMPARE(link.chosen(), Eighth);
        } else {
            QCOMPARE(link.chosen(), QString());
            link.journalFound(ninth.journal(named));
            QCOMPARE(link.chosen(), named);
        }
        QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 1, Ceiling);
        settle(link);
        QCOMPARE(seventh.requests.size(), 0);
        QCOMPARE((named.isEmpty() ? eighth : ninth).reports().size(), 1);
        QCOMPARE((named.isEmpty() ? ninth : eighth).requests.size(), 0);
        const QString reason = named.isEmpty() ? u"знайдено кілька журналів"_s : u"не знайдено"_s;
        QVERIFY2(pupil.logged().contains(reason), qPrintable(pupil.logged()));
        // Each line once: not again as nothing changes.
        link.journalFound(named.isEmpty() ? eighth.journal(Eighth) : ninth.journal(named));
        QStringList said = pupil.logged().split(u'\n', Qt::SkipEmptyParts);
        for (QString& line : said)
            line = line.section(u' ', 1); // without its time
        QCOMPARE(QSet<QString>(said.begin(), said.end()).size(), said.size());
    }

    // A state goes once, to the journal chosen then, and never waits: one told before any journal was
    // found goes when one is, the newest only; one the journal does not answer is not sent again. Every
    // one is a message the journal takes, whatever the pupil typed as a name.
    void aStateGoesOnceAndNeverWaits()
    {
        Pupil pupil;
        TTestJournal journal({0}, 204);
        TJournalLink link(pupil.outbox, {}, pupil.log, Quick);
        Message::TMessage state;
        state.attempt = QUuid(pupil.letter.id);
        state.stage = Message::Stage::Login;
        link.tell(state);
        state.stage = Message::Stage::Test;
        state.pupil = u"Коваленко/Іван\\ \u2028"_s + QString(250, u'я');
        state.question = 3;
        state.secondsLeft = 245;
        state.report = "not a state's"; // never carried
        link.tell(state);
        // The first state sent is not answered; the report after it is.
        journal.answers = {0};
        journal.otherwise = 201;
        findOnly(link, journal.journal());
        QTRY_COMPARE_WITH_TIMEOUT(journal.reports().size(), 1, Ceiling);
        settle(link);
        state.question = 4;
        link.tell(state);
        QTRY_COMPARE_WITH_TIMEOUT(journal.states().size(), 2, Ceiling);
        const QList<TTestJournal::Request> states = journal.states();
        for (const TTestJournal::Request& request : states) {
            const auto message = request.message();
            QVERIFY2(message, request.body.constData());
            QCOMPARE(message->kind, Message::Kind::State);
            QCOMPARE(message->stage, Message::Stage::Test);
            QCOMPARE(message->pupil.size(), Message::MaxPupilName);
            QVERIFY(message->pupil.startsWith(u"Коваленко Іван яя"_s));
            QVERIFY(!request.body.contains("not a state's"));
        }
        QCOMPARE(states[0].answer, 0);
        QCOMPARE(states[0].message()->question, 3);
        QCOMPARE(states[1].message()->question, 4);
    }

    // "closed" is said to the chosen journal; the link says it is done once answered, or after a moment
    // when not; at once when no journal is chosen.
    void closingSaysClosed_data()
    {
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("answer");
        QTest::newRow("no journal") << false << 204;
        QTest::newRow("answered") << true << 204;
        QTest::newRow("not answered") << true << 0;
    }
    void closingSaysClosed()
    {
        QFETCH(bool, found);
        QFETCH(int, answer);
        Pupil pupil;
        TTestJournal journal({}, answer);
        TJournalLink link(pupil.outbox, {}, pupil.log, {Quick.answerMs, 60'000, 300});
        if (found)
            findOnly(link, journal.journal());
        QSignalSpy closed(&link, &TJournalLink::closed);
        Message::TMessage state;
        state.attempt = QUuid(pupil.letter.id);
        state.stage = Message::Stage::Closed;
        link.close(state);
        QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, Ceiling);
        if (found) {
            QTRY_VERIFY_WITH_TIMEOUT(!journal.states().isEmpty(), Ceiling);
            QCOMPARE(journal.states().last().message()->stage, Message::Stage::Closed);
        }
    }
};

int main(int argc, char** argv)
{
    // Configuration folders of the run's own, set before Qt first reads settings.
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(config.path()));
    QCoreApplication app(argc, argv);
    TestJournalLink tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_journallink.moc"
