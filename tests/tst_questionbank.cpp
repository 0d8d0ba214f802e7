// SPDX-License-Identifier: GPL-3.0-or-later
#include "correctanswers.h"
#include "questionbank.h"

#include <QFile>
#include <QHash>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// One question as the fixture holds it, in UTF-8 bytes.
struct FixtureQuestion {
    QByteArray text;
    QList<QByteArray> options;
    QByteArray correct; // the letter
};

// A quoted fixture text with its escapes \" and \n undone; empty and false when it is not one.
std::pair<QByteArray, bool> unquoted(const QByteArray& value)
{
    if (value.size() < 2 || !value.startsWith('"') || !value.endsWith('"'))
        return {{}, false};
    QByteArray text;
    for (qsizetype i = 1; i < value.size() - 1; ++i) {
        if (value[i] == '"')
            return {{}, false};
        if (value[i] != '\\') {
            text += value[i];
            continue;
        }
        const char escaped = ++i < value.size() - 1 ? value[i] : '\0';
        if (escaped != '"' && escaped != 'n')
            return {{}, false};
        text += escaped == 'n' ? '\n' : '"';
    }
    return {text, true};
}

// Reads tests/data/questions.txt: per question the lines "question N: ...", "А: ...", "Б: ...",
// "В: ..." and "correct: <letter>". Returns the questions, or an error naming the line that breaks
// that order.
std::pair<QList<FixtureQuestion>, QString> readQuestionsFixture()
{
    QFile file(QFINDTESTDATA("data/questions.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {{}, u"cannot read data/questions.txt"_s};
    const QList<QByteArray> letters{"А", "Б", "В"};
    QList<FixtureQuestion> questions;
    int field = 0; // 0: the question, 1 … 3: the options, 4: the key
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const qsizetype colon = line.indexOf(": ");
        const QByteArray label = line.left(colon);
        const QByteArray value = line.mid(colon + 2);
        const auto [text, quoted] = unquoted(value);
        const QByteArray expectedLabel = field == 0   ? "question " + QByteArray::number(questions.size() + 1)
                                         : field == 4 ? QByteArray("correct")
                                                      : letters[field - 1];
        if (colon < 0 || label != expectedLabel || quoted == (field == 4))
            return {{}, u"unexpected line: "_s + QString::fromUtf8(line)};
        if (field == 0)
            questions.append({text, {}, {}});
        else if (field == 4)
            questions.last().correct = value;
        else
            questions.last().options << text;
        field = (field + 1) % 5;
    }
    if (field != 0)
        return {{}, u"the last question is incomplete"_s};
    return {questions, {}};
}

// For comparing the answers list with the bank: case, the Latin letters that look Cyrillic, quote marks
// and colons, trailing spaces and where lines were split do not count.
QString folded(const QString& text)
{
    static const QHash<QChar, QChar> cyrillic{
        {u'A', u'А'}, {u'B', u'В'}, {u'C', u'С'}, {u'E', u'Е'}, {u'H', u'Н'}, {u'I', u'І'}, {u'K', u'К'},
        {u'M', u'М'}, {u'O', u'О'}, {u'P', u'Р'}, {u'T', u'Т'}, {u'X', u'Х'}, {u'a', u'а'}, {u'c', u'с'},
        {u'e', u'е'}, {u'i', u'і'}, {u'o', u'о'}, {u'p', u'р'}, {u'x', u'х'}, {u'y', u'у'}};
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        while (line.endsWith(u' '))
            line.chop(1);
    QString result;
    for (QChar c : lines.join(u' '))
        if (!u":\"«»"_s.contains(c))
            result += cyrillic.value(c, c);
    return result.toLower();
}

// The entries of the correct-answers list, each as its lines.
QList<QStringList> answerEntries()
{
    QList<QStringList> entries{{}};
    for (const QString& line : correctAnswersList()) {
        if (line.isEmpty())
            entries.append(QStringList());
        else
            entries.last() << line;
    }
    return entries;
}

} // namespace

class TestQuestionBank : public QObject
{
    Q_OBJECT

private slots:
    void answerKey()
    {
        TQuestionBank bank;
        bank.fill();
        QCOMPARE(bank.count(), 12);
        const int key[] = {1, 2, 2, 3, 1, 3, 1, 3, 2, 3, 1, 2};
        for (int n = 1; n <= 12; ++n) {
            QVERIFY2(bank.question(n).text.startsWith(QString::number(n) + u". "_s),
                     qPrintable(bank.question(n).text));
            QCOMPARE(bank.question(n).correct, key[n - 1]);
        }
    }

    // The bank against the questions, options and key copied once from the design's table, byte for byte.
    void bankMatchesTheTable_data()
    {
        QTest::addColumn<int>("question");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<QByteArray>>("options");
        QTest::addColumn<int>("correct");
        const auto [questions, error] = readQuestionsFixture();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(questions.size(), 12);
        const QList<QByteArray> letters{"А", "Б", "В"};
        for (int n = 1; n <= 12; ++n) {
            const FixtureQuestion& q = questions[n - 1];
            QCOMPARE(q.options.size(), 3);
            QVERIFY2(letters.contains(q.correct), q.correct.constData());
            QTest::addRow("question %d", n)
                << n << q.text << q.options << int(letters.indexOf(q.correct)) + 1;
        }
    }
    void bankMatchesTheTable()
    {
        QFETCH(int, question);
        QFETCH(QByteArray, text);
        QFETCH(QList<QByteArray>, options);
        QFETCH(int, correct);
        TQuestionBank bank;
        bank.fill();
        const TQuestion& q = bank.question(question);
        QCOMPARE(q.text.toUtf8(), text);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(q.options[static_cast<std::size_t>(i)].toUtf8(), options[i]);
        QCOMPARE(q.correct, correct);
    }

    // The results window's list of correct answers is a second source of the key, written apart from the
    // bank: each entry names the bank's question, its letter is the key and its answer the keyed option.
    void answersListAgreesWithTheBank_data()
    {
        QTest::addColumn<int>("question");
        for (int n = 1; n <= 12; ++n)
            QTest::addRow("question %d", n) << n;
    }
    void answersListAgreesWithTheBank()
    {
        QFETCH(int, question);
        TQuestionBank bank;
        bank.fill();
        const TQuestion& q = bank.question(question);
        const QList<QStringList> entries = answerEntries();
        QCOMPARE(entries.size(), 12);
        const QStringList entry = entries[question - 1];

        const auto isAnswerLine = [](const QString& line) { return line.startsWith(u"   "_s); };
        const qsizetype answerLine = std::find_if(entry.begin(), entry.end(), isAnswerLine) - entry.begin();
        QVERIFY2(answerLine > 0 && answerLine < entry.size(), qPrintable(entry.join(u'|')));
        const QString firstAnswerLine = entry[answerLine];
        QVERIFY2(u")/"_s.contains(firstAnswerLine[4]), qPrintable(firstAnswerLine));
        QCOMPARE(u"абв"_s.indexOf(firstAnswerLine[3]) + 1, q.correct);

        const QString answer =
            (QStringList{firstAnswerLine.mid(5).trimmed()} + entry.mid(answerLine + 1)).join(u'\n');
        QCOMPARE(folded(answer), folded(q.options[static_cast<std::size_t>(q.correct - 1)]));
        QCOMPARE(folded(entry.mid(0, answerLine).join(u'\n')), folded(q.text));
    }

    // The texts carry look-alike letters and odd spacing that a retyped copy would lose.
    void textsKeepTheirExactCharacters_data()
    {
        QTest::addColumn<int>("question");
        QTest::addColumn<int>("option"); // 0 = the question itself
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<int>("position"); // -1: at the end

        QTest::newRow("Latin T, question 1 option 1") << 1 << 1 << u"T"_s << 0;
        QTest::newRow("Latin B, question 1 option 2") << 1 << 2 << u"B"_s << 0;
        QTest::newRow("Latin T, question 1 option 3") << 1 << 3 << u"T"_s << 0;
        QTest::newRow("Latin B, question 5 option 1") << 5 << 1 << u"B"_s << 0;
        QTest::newRow("straight quotes, question 3") << 3 << 0 << u"Після \"живильного розчину\" "_s << 3;
        QTest::newRow("trailing space, question 4") << 4 << 0 << u"хлопчик "_s << -1;
        QTest::newRow("double space 1, question 5") << 5 << 0 << u"історії  появи"_s << 60;
        QTest::newRow("double space 2, question 5") << 5 << 0 << u"Конрада  в"_s << 75;
        QTest::newRow("line break, question 12 option 3") << 12 << 3 << u"тому, \nщо"_s << 45;
        QTest::newRow("two trailing spaces, question 12 option 3") << 12 << 3 << u"нього  "_s << -1;
        QTest::newRow("Барлотті") << 1 << 0 << u"Барлотті"_s << 8;
        QTest::newRow("Берлотті") << 10 << 0 << u"Берлотті"_s << 32;
        QTest::newRow("Кіті") << 9 << 2 << u"Кіті Рузік"_s << 0;
        QTest::newRow("Кітті") << 12 << 1 << u"Кітті"_s << -1;
    }
    void textsKeepTheirExactCharacters()
    {
        QFETCH(int, question);
        QFETCH(int, option);
        QFETCH(QString, fragment);
        QFETCH(int, position);
        TQuestionBank bank;
        bank.fill();
        const TQuestion& q = bank.question(question);
        const QString text = option == 0 ? q.text : q.options[static_cast<std::size_t>(option - 1)];
        if (position < 0)
            QVERIFY2(text.endsWith(fragment), qPrintable(text));
        else
            QCOMPARE(text.indexOf(fragment), position);
    }
};

QTEST_GUILESS_MAIN(TestQuestionBank)
#include "tst_questionbank.moc"
