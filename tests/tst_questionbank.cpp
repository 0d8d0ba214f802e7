#include "questionbank.h"

#include <QTest>

using namespace Qt::StringLiterals;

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
