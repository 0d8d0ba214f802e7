// SPDX-License-Identifier: GPL-3.0-or-later
// The message a pupil's machine sends the journal: what is composed reads back the same, and anything
// else is refused, whatever a program on the classroom network may send.
#include "message.h"
#include "report.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Holds the text form of a message to its exact wording, in both directions. Two fixtures, one
// report and one state message, share this attempt and one machine name; compose() turns them into
// bytes that are compared with text written out by hand, read back through parse(), or spoilt in
// one place and expected to be refused with a reason. The size limit and the machine name rule are
// tried on both sides of their bounds. The rows below repeat the fixtures' values as literal text,
// so a change to a fixture has to be made there too.
const QUuid Attempt = QUuid::fromString(u"5f0e3c2a-9b1d-4c7e-8a2f-0d6b7e1c9a34"_s);

// The default counts, 7 right and 5 wrong, add up to the 12 questions of a test; a row below goes
// beyond that on purpose.
QByteArray reportOf(const QString& surname, const QString& correct = u"7"_s, const QString& wrong = u"5"_s)
{
    return Report::compose({surname, u"Тарас"_s, correct, wrong, u"15.12.26"_s, u"09:05:03"_s});
}

Message::TMessage reportMessage(const QByteArray& report = reportOf(u"Шевченко"_s))
{
    Message::TMessage m;
    m.kind = Message::Kind::Report;
    m.attempt = Attempt;
    m.machine = u"kl3-pc07"_s;
    m.report = report;
    return m;
}

Message::TMessage stateMessage(Message::Stage stage = Message::Stage::Test, const QString& pupil = u"Коваленко Іван"_s)
{
    // The kind is not set here, so these tests rely on a new TMessage being a state message; the
    // written form below expects "kind: state".
    Message::TMessage m;
    m.attempt = Attempt;
    m.machine = u"kl3-pc07"_s;
    m.stage = stage;
    m.pupil = pupil;
    // Rows below look for these two values as "question: 3" and "left: 245".
    m.question = 3;
    m.secondsLeft = 245;
    return m;
}

// The good message with one piece of its text changed.
QByteArray changed(const Message::TMessage& good, const QByteArray& from, const QByteArray& to)
{
    QByteArray bytes = Message::compose(good);
    const qsizetype at = bytes.indexOf(from);
    // A row whose piece is no longer in the message would not test what its name says, so the
    // whole run stops and names the piece.
    if (at < 0)
        qFatal("the fixture has no %s", from.constData());
    // Changes the first occurrence alone. The new piece may be longer or shorter, and an empty one
    // takes the old piece out.
    return bytes.replace(at, from.size(), to);
}

// Has no line end, so that it can be found and swapped inside a composed message while the final
// line end stays in place.
QByteArray reportLine(const QByteArray& report)
{
    return "report: " + report.toBase64();
}

} // namespace

class TestMessage : public QObject
{
    Q_OBJECT

private slots:
    // Written out as the journal's side expects it, not as compose() happens to write it.
    void composesTheWrittenForm()
    {
        // The order of the lines belongs to the form, and so does the line end after the last one.
        QCOMPARE(Message::compose(stateMessage()),
                 "storyquiz 1\nkind: state\nattempt: 5f0e3c2a-9b1d-4c7e-8a2f-0d6b7e1c9a34\nmachine: kl3-pc07\n"
                 "state: test\npupil: Коваленко Іван\nquestion: 3\nleft: 245\n"_ba);
        const QByteArray report = reportOf(u"Шевченко"_s);
        // Base64 keeps the report on a single line, whatever line ends it has inside.
        QCOMPARE(Message::compose(reportMessage(report)),
                 "storyquiz 1\nkind: report\nattempt: 5f0e3c2a-9b1d-4c7e-8a2f-0d6b7e1c9a34\nmachine: kl3-pc07\n"
                 "report: "_ba + report.toBase64() + "\n");
    }

    void readsBackWhatIsComposed_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("stage");
        QTest::addColumn<QString>("pupil");
        // The stage and pupil of this row are placeholders: the test builds a report message
        // without them and does not compare them.
        QTest::newRow("report") << int(Message::Kind::Report) << 0 << QString();
        // At login there is no pupil yet, and a name there is refused; a closed program may come
        // with or without one, hence its two rows.
        QTest::newRow("login, nobody yet") << int(Message::Kind::State) << int(Message::Stage::Login) << QString();
        QTest::newRow("test") << int(Message::Kind::State) << int(Message::Stage::Test) << u"Мар’яна Ґудзь"_s;
        QTest::newRow("results") << int(Message::Kind::State) << int(Message::Stage::Results) << u"Ő Ω 😀"_s;
        QTest::newRow("timeout") << int(Message::Kind::State) << int(Message::Stage::Timeout) << u"Бойко Ірина"_s;
        QTest::newRow("closed after a test") << int(Message::Kind::State) << int(Message::Stage::Closed) << u"Бойко Ірина"_s;
        QTest::newRow("closed at login") << int(Message::Kind::State) << int(Message::Stage::Closed) << QString();
        // The limit counts characters, not bytes: these 200 letters take 400 bytes in UTF-8. A row
        // of 201 is refused below.
        QTest::newRow("longest name") << int(Message::Kind::State) << int(Message::Stage::Test) << QString(200, u'Щ');
    }
    void readsBackWhatIsComposed()
    {
        QFETCH(int, kind);
        QFETCH(int, stage);
        QFETCH(QString, pupil);
        const Message::TMessage sent =
            Message::Kind(kind) == Message::Kind::Report ? reportMessage() : stateMessage(Message::Stage(stage), pupil);
        const Message::TParsed read = Message::parse(Message::compose(sent));
        // Leaves the slot when nothing was read, so that the lines after it never look into an
        // empty optional.
        QVERIFY2(read.message, qPrintable(read.reason));
        QCOMPARE(read.message->kind, sent.kind);
        QCOMPARE(read.message->attempt, Attempt);
        QCOMPARE(read.message->machine, u"kl3-pc07"_s);
        QCOMPARE(read.message->report, sent.report);
        // A report message has no lines for these fields, so there is nothing to read back.
        if (sent.kind == Message::Kind::State) {
            QCOMPARE(read.message->stage, sent.stage);
            QCOMPARE(read.message->pupil, pupil);
            QCOMPARE(read.message->question, 3);
            QCOMPARE(read.message->secondsLeft, 245);
        }
    }

    // Around 4096 bytes: a report of a long name is taken up to the limit and refused beyond it.
    void sizeLimitIsExact()
    {
        bool sawBelow = false, sawAbove = false;
        // Base64 grows four characters at a time, and the other text of this message takes 98
        // bytes, so the sizes nearest to 4096 are 4094, taken, and 4098, refused. A surname in a
        // report may be this long; the 200 characters bind the pupil of a state message.
        for (int letters = 2750; letters < 2950; ++letters) {
            const QByteArray bytes = Message::compose(reportMessage(reportOf(QString(letters, u'Ж'))));
            const bool taken = Message::parse(bytes).message.has_value();
            QVERIFY2(taken == (bytes.size() <= Message::MaxSize),
                     qPrintable(u"%1 bytes %2"_s.arg(bytes.size()).arg(taken ? u"taken"_s : u"refused"_s)));
            (taken ? sawBelow : sawAbove) = true;
        }
        // Both outcomes must have come up. If the report's form changes so that the lengths tried
        // fall on one side of the limit, the loop alone would still pass.
        QVERIFY(sawBelow && sawAbove);
    }

    void refusesWhatIsNotTheForm_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const Message::TMessage state = stateMessage();
        const Message::TMessage report = reportMessage();
        const QByteArray good = Message::compose(state);

        // the whole
        QTest::newRow("empty") << QByteArray();
        // Too large whatever the size of the good message, as the tail alone has MaxSize bytes.
        QTest::newRow("too large") << good + QByteArray(Message::MaxSize, 'x');
        // Works on a copy, because replace() changes the array it is called on.
        QTest::newRow("CR LF line ends") << QByteArray(good).replace("\n", "\r\n");
        QTest::newRow("last line unended") << good.chopped(1);
        QTest::newRow("blank line after") << good + "\n";
        QTest::newRow("a line more") << good + "extra: 1\n";
        QTest::newRow("byte-order mark") << "\xEF\xBB\xBF"_ba + good;
        // 0xCA opens a two-byte sequence in UTF-8, and 0xEE cannot continue it.
        QTest::newRow("not UTF-8") << changed(state, "Коваленко", "\xCA\xEE\xE2\xE0\xEB\xE5\xED\xEA\xEE");
        // The _ba literal keeps its full length. As a plain C string it would end at the NUL and
        // leave "kl3", a good machine name.
        QTest::newRow("NUL inside") << changed(state, "kl3-pc07", "kl3\0pc07"_ba);
        QTest::newRow("another version") << changed(state, "storyquiz 1", "storyquiz 2");
        // keys
        QTest::newRow("kind unknown") << changed(state, "kind: state", "kind: report2");
        QTest::newRow("kind in capitals") << changed(state, "kind: state", "kind: State");
        QTest::newRow("key in capitals") << changed(state, "machine:", "Machine:");
        QTest::newRow("no space after colon") << changed(state, "machine: ", "machine:");
        QTest::newRow("two spaces") << changed(state, "machine: ", "machine:  ");
        QTest::newRow("order swapped") << changed(state, "question: 3\nleft: 245", "left: 245\nquestion: 3");
        // The second "question" stands where "left" belongs, so one key is doubled and another is
        // absent.
        QTest::newRow("key twice") << changed(state, "left: 245", "question: 3");
        QTest::newRow("a line missing") << changed(state, "question: 3\n", "");
        // The kind decides which keys may follow; this and the next row set it against the lines
        // that do follow.
        QTest::newRow("report says state") << changed(report, "kind: report", "kind: state");
        QTest::newRow("state says report") << changed(state, "kind: state", "kind: report");
        QTest::newRow("report with a state line") << Message::compose(report) + "state: test\n";
        // attempt
        QTest::newRow("attempt upper-case") << changed(state, "5f0e3c2a", "5F0E3C2A");
        // QUuid::fromString takes braces and capitals too, so reading the id with it is not
        // enough: the text itself must be in the plain lower-case form.
        QTest::newRow("attempt in braces")
            << changed(state, "5f0e3c2a-9b1d-4c7e-8a2f-0d6b7e1c9a34", "{5f0e3c2a-9b1d-4c7e-8a2f-0d6b7e1c9a34}");
        // Well formed, yet refused: a null id names no attempt.
        QTest::newRow("attempt null") << changed(state, "5f0e3c2a-9b1d-4c7e-8a2f-0d6b7e1c9a34",
                                                 "00000000-0000-0000-0000-000000000000");
        QTest::newRow("attempt cut short") << changed(state, "9a34\n", "9a3\n");
        QTest::newRow("attempt a path")
            << changed(state, "5f0e3c2a-9b1d-4c7e-8a2f-0d6b7e1c9a34", "../../.config/autostart/x");
        QTest::newRow("attempt with a slash")
            << changed(state, "5f0e3c2a-9b1d-4c7e-8a2f-0d6b7e1c9a34", "5f0e3c2a/9b1d-4c7e-8a2f-0d6b7e1c9a34");
        // machine
        QTest::newRow("machine empty") << changed(state, "kl3-pc07", "");
        // One more than the 63 characters a machine name may have.
        QTest::newRow("machine of 64") << changed(state, "kl3-pc07", QByteArray(64, 'a'));
        QTest::newRow("machine a path") << changed(state, "kl3-pc07", "../../etc");
        QTest::newRow("machine dot dot") << changed(state, "kl3-pc07", "..");
        QTest::newRow("machine with a slash") << changed(state, "kl3-pc07", "kl3/pc07");
        QTest::newRow("machine with a space") << changed(state, "kl3-pc07", "kl3 pc07");
        QTest::newRow("machine Cyrillic") << changed(state, "kl3-pc07", "клас3");
        QTest::newRow("machine starts with a hyphen") << changed(state, "kl3-pc07", "-pc07");
        // report
        const QByteArray line = reportLine(report.report);
        // By default QByteArray::fromBase64 skips characters outside its alphabet, so the parser
        // has to be stricter than that.
        QTest::newRow("report not base64") << changed(report, line, "report: ***");
        QTest::newRow("report a path") << changed(report, line, "report: /etc/passwd");
        // Base64 comes in groups of four characters; one taken off the end leaves a broken group.
        QTest::newRow("report unpadded") << changed(report, line, reportLine(reportOf(u"Шевченко"_s)).chopped(1));
        // The cut falls after "report: " and 32 characters, eight whole groups, so the first line
        // is good Base64 by itself and the refusal must come from the line that follows.
        QTest::newRow("report base64 broken in lines")
            << changed(report, line, line.first(40) + "\n" + line.sliced(40));
        QTest::newRow("report empty") << changed(report, line, "report: ");
        // Good Base64 from here on: the parser also has to look at what the bytes decode to.
        QTest::newRow("report of other bytes") << changed(report, line, reportLine("hello, teacher\r\n"));
        QTest::newRow("report cut short") << changed(report, line, reportLine(report.report.chopped(20)));
        // 12 right and 5 wrong make 17 answers to 12 questions.
        QTest::newRow("report counts beyond 12")
            << changed(report, line, reportLine(reportOf(u"Шевченко"_s, u"12"_s, u"5"_s)));
        // state
        QTest::newRow("state unknown") << changed(state, "state: test", "state: finished");
        QTest::newRow("state a path") << changed(state, "state: test", "state: /tmp/test");
        QTest::newRow("pupil at login") << changed(state, "state: test", "state: login");
        QTest::newRow("nobody in a test") << changed(state, "Коваленко Іван", "");
        QTest::newRow("pupil a path") << changed(state, "Коваленко Іван", "../../Коваленко");
        QTest::newRow("pupil with a backslash") << changed(state, "Коваленко Іван", "Коваленко\\Іван");
        QTest::newRow("pupil with a tab") << changed(state, "Коваленко Іван", "Коваленко\tІван");
        QTest::newRow("pupil of 201") << changed(state, "Коваленко Іван", QString(201, u'Щ').toUtf8());
        QTest::newRow("question 13") << changed(state, "question: 3", "question: 13");
        QTest::newRow("question negative") << changed(state, "question: 3", "question: -1");
        // A number has one written form. QString::toInt would read "03" and "+3" as 3, and "245 "
        // as 245.
        QTest::newRow("question with a zero before") << changed(state, "question: 3", "question: 03");
        QTest::newRow("question with a plus") << changed(state, "question: 3", "question: +3");
        QTest::newRow("question empty") << changed(state, "question: 3", "question: ");
        // One second more than the five minutes a test lasts.
        QTest::newRow("left 301") << changed(state, "left: 245", "left: 301");
        // This is 2^32 + 245: cut down to 32 bits it would pass for the good 245.
        QTest::newRow("left huge") << changed(state, "left: 245", "left: 4294967541");
        QTest::newRow("left in words") << changed(state, "left: 245", "left: abc");
        QTest::newRow("left with a space after") << changed(state, "left: 245", "left: 245 ");
    }
    void refusesWhatIsNotTheForm()
    {
        QFETCH(QByteArray, bytes);
        const Message::TParsed read = Message::parse(bytes);
        QVERIFY2(!read.message, bytes.constData());
        // A refusal has to say why, whichever rule it comes from.
        QVERIFY(!read.reason.isEmpty());
    }

    void machineNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("taken");
        QTest::newRow("host") << u"kl3-pc07"_s << true;
        // Dots are allowed inside a name, though not as its first character, as the rows further
        // down show.
        QTest::newRow("with domain") << u"pc07.school.lan"_s << true;
        QTest::newRow("underscore") << u"pc_07"_s << true;
        QTest::newRow("one letter") << u"a"_s << true;
        QTest::newRow("63") << QString(63, u'x') << true;
        QTest::newRow("64") << QString(64, u'x') << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("dot") << u"."_s << false;
        QTest::newRow("leading dot") << u".hidden"_s << false;
        QTest::newRow("slash") << u"a/b"_s << false;
        // U+0430 looks just like the Latin letter a, but the rule goes by the character, not its
        // looks.
        QTest::newRow("Cyrillic a") << u"pc\u0430"_s << false;
    }
    void machineNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, taken);
        QCOMPARE(Message::isMachineName(name), taken);
    }
};

// Nothing here needs a window, so the tests run on a QCoreApplication and without a display.
QTEST_GUILESS_MAIN(TestMessage)
#include "tst_message.moc"
