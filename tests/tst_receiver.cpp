// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's receiver on 127.0.0.1: what a pupil's machine may send is stored once and answered, and
// anything else, however it is sent, is refused without a file, a path or a flood reaching the disk.
#include "enginesupport.h"
#include "localnetwork.h"
#include "message.h"
#include "receiving.h"

#include <QDir>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The upper bound on every blocking or polling wait here. Each wait ends as soon as its condition
// holds, so a large value costs time only when a test is failing.
constexpr int CeilingMs = 60'000; // a busy machine, never a guess at how long an answer takes
// A QSignalSpy takes a signal the moment it is sent, on the receiver's thread, maybe before the test
// waits: so the tests wait for the spy to hold it, not for another emission.

QUuid attempt(int n)
{
    // Pads n with zeros to twelve decimal digits, so 1 gives ...-000000000001. Decimal digits are
    // also valid hex digits, so the text parses as a UUID, and the same n gives the same attempt:
    // that is how a test resends a report.
    return QUuid::fromString(u"5f0e3c2a-9b1d-4c7e-8a2f-%1"_s.arg(n, 12, 10, QChar(u'0')));
}

// Only the surname varies. The counts 7 and 5 are ones the journal accepts; the "wrong counts" row
// below swaps in 9 and 5 to be refused.
QByteArray report(const QString& surname = u"Шевченко"_s)
{
    return Report::compose({surname, u"Тарас"_s, u"7"_s, u"5"_s, u"15.12.26"_s, u"09:05:03"_s});
}

// The attempt comes from n and the content from bytes, independently, so a test can send different
// content under an attempt already stored.
QByteArray reportMessage(int n, const QByteArray& bytes = report())
{
    Message::TMessage m;
    m.kind = Message::Kind::Report;
    m.attempt = attempt(n);
    m.machine = u"kl3-pc07"_s;
    m.report = bytes;
    return Message::compose(m);
}

// The kind is left at the default of TMessage. The tests that post this to /state and expect 204
// depend on that default being a state.
QByteArray stateMessage(int n)
{
    Message::TMessage m;
    m.attempt = attempt(n);
    m.machine = u"kl3-pc07"_s;
    m.stage = Message::Stage::Test;
    m.pupil = u"Коваленко Іван"_s;
    m.question = 3;
    m.secondsLeft = 245;
    return Message::compose(m);
}

QByteArray post(const QByteArray& target, const QByteArray& body)
{
    // The length is taken from the encoded body, in bytes: a Cyrillic letter is two bytes in
    // UTF-8, so a count of characters would come out too small. It is measured here, so a body
    // altered by the caller still gets a matching length.
    return "POST " + target + " HTTP/1.1\r\nHost: journal\r\nContent-Type: text/plain; charset=utf-8\r\n"
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Sends the bytes and waits for the answer's status, until the journal closes the connection.
int exchange(quint16 port, const QByteArray& request)
{
    // Each call opens a connection of its own. The socket is driven by blocking waits, which works
    // because the receiver answers on another thread.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(CeilingMs))
        return -1;
    socket.write(request);
    QByteArray answer;
    // Stops at the blank line that ends the answer's head, since only the status is wanted. A wait
    // also fails when the other side closes, so the break covers both a timeout and an early
    // close.
    while (socket.state() == QAbstractSocket::ConnectedState && !answer.contains("\r\n\r\n")) {
        if (!socket.waitForReadyRead(CeilingMs))
            break;
        answer += socket.readAll();
    }
    // Picks up bytes that arrived together with the close and are still in the socket's buffer
    // after the loop has ended.
    answer += socket.readAll();
    // "HTTP/1.1 " is 9 characters and the status 3 more, so a shorter answer cannot hold one. The
    // -1 matches no status a test expects, so a failed exchange fails its comparison.
    if (!answer.startsWith("HTTP/1.1 ") || answer.size() < 12)
        return -1;
    return answer.mid(9, 3).toInt();
}

// A receiver into a folder of its own, listening on 127.0.0.1.
struct Journal {
    // Declared before the receiver so that it is destroyed after it: the folder is removed only
    // when the receiver is gone.
    QTemporaryDir dir;
    TReceiving receiving;
    // Stays 0 when the receiver never reports that it is listening.
    quint16 port = 0;

    explicit Journal(TReceiver::Limits limits = {})
    {
        // The spy has to exist before start(), or the signal carrying the port could be sent with
        // nothing to record it.
        QSignalSpy listening(&receiving, &TReceiving::listening);
        // Port 0 lets the system pick a free one, so tests do not collide with each other or with
        // a running journal. The real number comes back in the signal.
        receiving.start(dir.path(), limits, QHostAddress::LocalHost, 0);
        if (listening.wait(CeilingMs))
            port = listening.first().first().value<quint16>();
    }
    QStringList reports() const { return QDir(dir.path()).entryList({u"*.rtf"_s}, QDir::Files); }
    // Hidden and system files count too, so a leftover that is not an .rtf also shows up.
    QStringList everything() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
};

} // namespace

class TestReceiver : public QObject
{
    Q_OBJECT

private slots:
    void storesAReportOnceUnderItsAttempt()
    {
        Journal journal;
        QVERIFY(journal.port != 0);
        // Set up before the report is posted, for the same reason as the spy in Journal.
        QSignalSpy stored(&journal.receiving, &TReceiving::reportStored);
        const QByteArray bytes = report();
        QCOMPARE(exchange(journal.port, post("/report", reportMessage(1, bytes))), 201);
        // The file is named after the attempt, not the pupil or the machine. That is what lets a
        // resend be recognised.
        const QString name = u"5f0e3c2a-9b1d-4c7e-8a2f-000000000001.rtf"_s;
        QCOMPARE(journal.reports(), QStringList{name});
        QCOMPARE(readFile(QDir(journal.dir.path()).filePath(name)), bytes);
        // The answer and the signal travel separately: a 201 in hand does not mean that the spy
        // already holds the signal.
        QTRY_VERIFY_WITH_TIMEOUT(!stored.isEmpty(), CeilingMs);
        QCOMPARE(stored.first().first().toString(), name);
        const auto received = stored.first().at(1).value<QList<TReceived>>();
        QCOMPARE(received.size(), 1);
        // The three fields have three sources: the machine is what the message claims, the address
        // is that of the connection, and the pupil is surname and first name joined from the
        // report.
        QCOMPARE(received.first().machine, u"kl3-pc07"_s);
        QCOMPARE(received.first().address, u"127.0.0.1"_s);
        QCOMPARE(received.first().pupil, u"Шевченко Тарас"_s);

        // Sent again (the quiz did not hear the answer): taken as stored, no second copy, nothing replaced.
        QCOMPARE(exchange(journal.port, post("/report", reportMessage(1, report(u"Бойко"_s)))), 200);
        QCOMPARE(journal.reports(), QStringList{name});
        // The resend carried another surname, so an overwrite would show here even though the file
        // name and the count of files stay the same.
        QCOMPARE(readFile(QDir(journal.dir.path()).filePath(name)), bytes);
    }

    void takesAState()
    {
        Journal journal;
        QSignalSpy states(&journal.receiving, &TReceiving::stateReceived);
        QCOMPARE(exchange(journal.port, post("/state", stateMessage(1))), 204);
        QTRY_VERIFY_WITH_TIMEOUT(!states.isEmpty(), CeilingMs);
        const auto state = states.first().first().value<Message::TMessage>();
        QCOMPARE(state.pupil, u"Коваленко Іван"_s);
        QCOMPARE(states.first().at(1).toString(), u"127.0.0.1"_s);
        // A state is passed on by signal only and leaves no report in the folder.
        QVERIFY(journal.reports().isEmpty());
    }

    // Each row is a complete raw request and the status it must get. Most are a valid request with
    // one thing spoiled, so that the status points at that one check.
    void refusesWhatIsNotARequestOfTheForm_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        const QByteArray good = reportMessage(1);
        // Ends after a header line, not after the blank line: each row adds its own headers and
        // closes the head itself.
        const QByteArray head = "POST /report HTTP/1.1\r\nHost: journal\r\n";

        // Only the head is sent: answered without waiting for a body it will never read.
        QTest::newRow("body too large, unread") << head + "Content-Length: 100000000\r\n\r\n" << 413;
        QTest::newRow("body one over") << head + "Content-Length: 4097\r\n\r\n" << 413;
        // One digit more than the first row's style of oversized length changes the answer:
        // 100000000 is read as a number and is too large (413), while 9999999999, which does not
        // fit in 32 bits, is refused as malformed (400).
        QTest::newRow("length of ten digits") << head + "Content-Length: 9999999999\r\n\r\n" << 400;
        QTest::newRow("no length") << head + "\r\n" + good << 411;
        // The two lengths agree and match the body, yet the request is refused: a repeat is
        // enough, whatever the values.
        QTest::newRow("two lengths") << head + "Content-Length: 5\r\nContent-Length: 5\r\n\r\nhello" << 400;
        QTest::newRow("negative length") << head + "Content-Length: -5\r\n\r\n" << 400;
        // The Content-Length is right for the body, so the refusal is due to Transfer-Encoding
        // alone.
        QTest::newRow("chunked") << head + "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\nhello" << 400;
        QTest::newRow("header without colon") << head + "Content-Length 5\r\n\r\nhello" << 400;
        QTest::newRow("header folded") << head + "Content-Length: 5\r\n x\r\n\r\nhello" << 400;
        // This head is complete but has no Content-Length. The answer is 400 and not the 411 of
        // the "no length" row, so the size of the head is judged first.
        QTest::newRow("head endless") << head + "X-Pad: " + QByteArray(5000, 'a') + "\r\n\r\n" << 400;
        QTest::newRow("LF line ends") << QByteArray(post("/report", good)).replace("\r\n", "\n") << 400;
        QTest::newRow("request line short") << "POST /report\r\nContent-Length: 0\r\n\r\n"_ba << 400;
        QTest::newRow("HTTP/2") << QByteArray(post("/report", good)).replace("HTTP/1.1", "HTTP/2") << 400;
        QTest::newRow("GET") << "GET /report HTTP/1.1\r\nContent-Length: 0\r\n\r\n"_ba << 405;
        // The message is valid, so the 404 comes from the target alone.
        QTest::newRow("a path") << post("/../../home/teacher/.bashrc", good) << 404;
        QTest::newRow("another resource") << post("/report/x.rtf", good) << 404;
        // Five bytes are announced and fourteen sent. The surplus is refused rather than cut off
        // and the first five taken.
        QTest::newRow("body longer than told") << head + "Content-Length: 5\r\n\r\nhello, teacher" << 400;
        QTest::newRow("not a message") << post("/report", "hello") << 400;
        // A valid message is not enough: its kind must also match the resource it is posted to.
        // This row and the next try both mismatches.
        QTest::newRow("a state sent as a report") << post("/report", stateMessage(1)) << 400;
        QTest::newRow("a report sent as a state") << post("/state", good) << 400;
        QTest::newRow("wrong counts")
            << post("/report", reportMessage(1, Report::compose({u"Шевченко"_s, u"Тарас"_s, u"9"_s, u"5"_s,
                                                                  u"15.12.26"_s, u"09:05:03"_s})))
            << 400;
        // The replacement works on a copy of good, and post() then measures the new body, so only
        // the attempt is wrong. It depends on compose() writing the attempt in exactly this form;
        // otherwise the message would stay valid and be stored with 201.
        QTest::newRow("attempt a path")
            << post("/report", QByteArray(good).replace("5f0e3c2a-9b1d-4c7e-8a2f-000000000001", "../../../x"))
            << 400;
    }
    void refusesWhatIsNotARequestOfTheForm()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        Journal journal;
        QCOMPARE(exchange(journal.port, request), status);
        QVERIFY(journal.everything().isEmpty());
    }

    // One machine sending as fast as it can gets its bucket's worth and then 429, told once to the window.
    void boundsAFlood()
    {
        TReceiver::Limits limits;
        // The 5 is what the eight states below run into: five get 204 and the sixth is the first
        // to get 429.
        limits.rate = {5, 0.001, 4096};
        Journal journal(limits);
        QSignalSpy flooded(&journal.receiving, &TReceiving::flooded);
        QList<int> statuses;
        for (int n = 1; n <= 8; ++n)
            statuses << exchange(journal.port, post("/state", stateMessage(n)));
        QCOMPARE(statuses, (QList<int>{204, 204, 204, 204, 204, 429, 429, 429}));
        QTRY_VERIFY_WITH_TIMEOUT(!flooded.isEmpty(), CeilingMs);
        // The address alone is named here, whereas the cap on reports below names the machine as
        // well.
        QCOMPARE(flooded.first().first().toString(), u"127.0.0.1"_s);
        // States and reports draw on the same allowance: the states have used it up, so a first
        // report is refused too.
        QCOMPARE(exchange(journal.port, post("/report", reportMessage(1))), 429);
        QVERIFY(journal.reports().isEmpty());
    }

    // At most a day's reports of one machine reach the disk; a resend of one stored is still answered.
    void capsTheReportsOfAMachine()
    {
        TReceiver::Limits limits;
        limits.reportsPerDay = 3;
        Journal journal(limits);
        QSignalSpy flooded(&journal.receiving, &TReceiving::flooded);
        QList<int> statuses;
        for (int n = 1; n <= 6; ++n)
            statuses << exchange(journal.port, post("/report", reportMessage(n, report(u"Учень%1"_s.arg(n)))));
        QCOMPARE(statuses, (QList<int>{201, 201, 201, 429, 429, 429}));
        QCOMPARE(journal.reports().size(), 3);
        // Attempt 1 is already stored, so it gets 200 although the cap is reached. A quiz that
        // missed its answer can therefore still learn that its report arrived.
        QCOMPARE(exchange(journal.port, post("/report", reportMessage(1))), 200);
        QCOMPARE(journal.reports().size(), 3);
        QTRY_VERIFY_WITH_TIMEOUT(!flooded.isEmpty(), CeilingMs);
        QCOMPARE(flooded.first().first().toString(), u"kl3-pc07 (127.0.0.1)"_s);
        // Three reports were refused, but the signal came once.
        QCOMPARE(flooded.size(), 1);
    }

    void localNetwork_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("local");
        QTest::newRow("loopback") << u"127.0.0.1"_s << true;
        QTest::newRow("loopback 127/8") << u"127.255.0.9"_s << true;
        QTest::newRow("10/8") << u"10.20.30.40"_s << true;
        // The private block runs from 172.16 to 172.31. These two rows stand at its ends, and the
        // next two just outside, at 172.15 and 172.32.
        QTest::newRow("172.16") << u"172.16.0.1"_s << true;
        QTest::newRow("172.31") << u"172.31.255.254"_s << true;
        QTest::newRow("172.15") << u"172.15.255.255"_s << false;
        QTest::newRow("172.32") << u"172.32.0.1"_s << false;
        QTest::newRow("192.168") << u"192.168.1.7"_s << true;
        QTest::newRow("192.169") << u"192.169.1.7"_s << false;
        QTest::newRow("link-local") << u"169.254.3.4"_s << true;
        QTest::newRow("public") << u"8.8.8.8"_s << false;
        QTest::newRow("carrier NAT") << u"100.64.0.1"_s << false;
        QTest::newRow("11/8") << u"11.0.0.1"_s << false;
        QTest::newRow("IPv6 loopback") << u"::1"_s << true;
        QTest::newRow("IPv6 link-local") << u"fe80::1"_s << true;
        // The link-local prefix is ten bits long, so it covers fe80 to febf; fec0 in the next row
        // is the first beyond it.
        QTest::newRow("IPv6 febf") << u"febf::1"_s << true;
        QTest::newRow("IPv6 fec0") << u"fec0::1"_s << false;
        QTest::newRow("IPv6 unique local fd") << u"fd12:3456::1"_s << true;
        QTest::newRow("IPv6 unique local fc") << u"fc00::1"_s << true;
        QTest::newRow("IPv6 global") << u"2001:db8::1"_s << false;
        // A mapped address is judged by the IPv4 address inside it, so the same prefix gives true
        // here and false in the next row.
        QTest::newRow("IPv4 mapped private") << u"::ffff:192.168.1.7"_s << true;
        QTest::newRow("IPv4 mapped public") << u"::ffff:8.8.8.8"_s << false;
        QTest::newRow("unspecified") << u"0.0.0.0"_s << false;
        QTest::newRow("none") << QString() << false;
    }
    void localNetwork()
    {
        QFETCH(QString, address);
        QFETCH(bool, local);
        QCOMPARE(isLocalNetwork(QHostAddress(address)), local);
    }

    // Two pupils' reports from one machine within a lesson are both marked; a retake, another machine or
    // another lesson are not.
    void marksTwoPupilsFromOneMachine_data()
    {
        QTest::addColumn<QString>("secondPupil");
        QTest::addColumn<QString>("secondAddress");
        QTest::addColumn<int>("minutesLater");
        QTest::addColumn<bool>("marked");
        QTest::newRow("classmate, 10 minutes") << u"Бойко Ірина"_s << u"10.0.0.7"_s << 10 << true;
        // The 44 and 50 minute rows bracket the length of a lesson; the exact limit is not pinned
        // down here.
        QTest::newRow("classmate, 44 minutes") << u"Бойко Ірина"_s << u"10.0.0.7"_s << 44 << true;
        QTest::newRow("classmate, next lesson") << u"Бойко Ірина"_s << u"10.0.0.7"_s << 50 << false;
        // The same pupil in lower case and with two spaces: names are compared without regard to
        // case or extra spaces, or every retake typed carelessly would be marked.
        QTest::newRow("a retake") << u"шевченко  тарас"_s << u"10.0.0.7"_s << 10 << false;
        // Both reports carry the machine name kl3-pc07, so it is the address that tells these
        // machines apart.
        QTest::newRow("another machine") << u"Бойко Ірина"_s << u"10.0.0.8"_s << 10 << false;
    }
    void marksTwoPupilsFromOneMachine()
    {
        QFETCH(QString, secondPupil);
        QFETCH(QString, secondAddress);
        QFETCH(int, minutesLater);
        QFETCH(bool, marked);
        // Fixed times keep the result independent of the clock and of the hour at which the test
        // runs.
        const QDateTime at(QDate(2026, 12, 15), QTime(9, 0));
        const QList<TReceived> received{
            {attempt(1), u"kl3-pc07"_s, u"10.0.0.7"_s, at, u"Шевченко Тарас"_s},
            {attempt(2), u"kl3-pc07"_s, secondAddress, at.addSecs(minutesLater * 60), secondPupil},
        };
        const auto senders = sendersOf(received);
        QCOMPARE(senders.size(), 2);
        for (const TReceived& r : received) {
            // The result is keyed by the report's file name, the same name under which the
            // receiver stores it.
            QCOMPARE(senders.value(r.fileName()).machine, u"kl3-pc07"_s);
            QCOMPARE(!senders.value(r.fileName()).doubt.isEmpty(), marked);
        }
        if (marked) {
            const QString doubt = senders.value(received[0].fileName()).doubt;
            // The text has to name the machine and both pupils with their times. At 10 minutes,
            // for instance, that is 09:00:00 and 09:10:00.
            for (const QString& part : {u"kl3-pc07"_s, u"Шевченко Тарас"_s, u"09:00:00"_s, secondPupil,
                                         at.addSecs(minutesLater * 60).toString(u"HH:mm:ss"_s)})
                QVERIFY2(doubt.contains(part), qPrintable(doubt));
        }
    }
};

// No window is needed, so the test runs without a display; it still has the event loop that the
// waits on spies use.
QTEST_GUILESS_MAIN(TestReceiver)
#include "tst_receiver.moc"
