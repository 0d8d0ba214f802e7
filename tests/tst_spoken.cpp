// SPDX-License-Identifier: GPL-3.0-or-later
#include "questionbank.h"
#include "result.h"
#include "spoken.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Checks the sentences that Spoken builds for reading aloud: shown text with Latin look-alikes
// turned into Cyrillic letters, the time left in words, the countdown's announcements, a question
// with its options, and the result. Each _data method pairs an input with the exact text expected,
// and its test method compares the two row by row. No window is needed; the question test takes
// its texts from a filled TQuestionBank, and the result test passes each score through
// resultFor().
class TestSpoken : public QObject
{
    Q_OBJECT

private slots:
    void readable_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("read");
        // The design's options begin with a Latin "T" or "B"; the letter label is a Latin "A".
        QTest::newRow("Latin T in a Ukrainian word") << u"Tканням килимів"_s << u"Тканням килимів"_s;
        QTest::newRow("Latin B in a Ukrainian word") << u"Bишиванням бісером"_s << u"Вишиванням бісером"_s;
        QTest::newRow("Latin T, question 1") << u"Tоргівлею меблями"_s << u"Торгівлею меблями"_s;
        QTest::newRow("Latin B, question 5") << u"Bідіслати його назад"_s << u"Відіслати його назад"_s;
        // The two strings look the same, but the letter going in is Latin and the one coming out
        // is Cyrillic. A letter standing alone is changed although it has no Cyrillic neighbour.
        QTest::newRow("option letter alone") << u"A)"_s << u"А)"_s;
        // Look-alikes are changed in the middle and at the end of a word too, not just at its
        // start.
        QTest::newRow("inside and at the end") << u"мoлoкo"_s << u"молоко"_s;
        QTest::newRow("lower-case look-alikes") << u"cтaрий ліc"_s << u"старий ліс"_s;
        QTest::newRow("Cyrillic stays") << u"Б) Карлика"_s << u"Б) Карлика"_s;
        // B, o, O and K have Cyrillic look-alikes, yet both words stay because they are Latin
        // throughout and longer than one letter.
        QTest::newRow("an English word stays") << u"Bob сказав OK"_s << u"Bob сказав OK"_s;
        QTest::newRow("a Latin letter with no look-alike") << u"Z)"_s << u"Z)"_s;
        QTest::newRow("digits and signs") << u"2 класу, \"так\"!"_s << u"2 класу, \"так\"!"_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void readable()
    {
        QFETCH(QString, shown);
        QFETCH(QString, read);
        QCOMPARE(Spoken::readable(shown), read);
    }

    void timeLeft_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("words");
        // Whole minutes leave out the seconds: 300 is 5 * 60 with 0 over, while 299 is 4 * 60 + 59
        // and names both parts.
        QTest::newRow("05:00") << 300 << u"5 хвилин"_s;
        QTest::newRow("04:59") << 299 << u"4 хвилини 59 секунд"_s;
        QTest::newRow("04:01") << 241 << u"4 хвилини 1 секунда"_s;
        QTest::newRow("04:00") << 240 << u"4 хвилини"_s;
        QTest::newRow("02:02") << 122 << u"2 хвилини 2 секунди"_s;
        QTest::newRow("01:05") << 65 << u"1 хвилина 5 секунд"_s;
        QTest::newRow("01:00") << 60 << u"1 хвилина"_s;
        QTest::newRow("00:59") << 59 << u"59 секунд"_s;
        // The noun follows the last digit: 52 ends in 2 and takes "секунди", 21 ends in 1 and
        // takes "секунда".
        QTest::newRow("00:52") << 52 << u"52 секунди"_s;
        QTest::newRow("00:21") << 21 << u"21 секунда"_s;
        // 11, 12 and 14 are exceptions to the last-digit rule: they take "секунд", although 21 and
        // 52 do not.
        QTest::newRow("00:14") << 14 << u"14 секунд"_s;
        QTest::newRow("00:12") << 12 << u"12 секунд"_s;
        QTest::newRow("00:11") << 11 << u"11 секунд"_s;
        QTest::newRow("00:03") << 3 << u"3 секунди"_s;
        QTest::newRow("00:01") << 1 << u"1 секунда"_s;
        // With no minutes to name, the seconds are said even when they are 0, so the text is not
        // empty.
        QTest::newRow("00:00") << 0 << u"0 секунд"_s;
    }
    void timeLeft()
    {
        QFETCH(int, seconds);
        QFETCH(QString, words);
        QCOMPARE(Spoken::timeLeft(seconds), words);
    }

    void countdownAnnouncement_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("said");
        // An empty string means that nothing is said. The start is silent although 300 is a whole
        // number of minutes.
        QTest::newRow("start") << 300 << QString();
        QTest::newRow("04:59") << 299 << QString();
        QTest::newRow("04:01") << 241 << QString();
        QTest::newRow("4 minutes") << 240 << u"Залишилось 4 хвилини"_s;
        QTest::newRow("3 minutes") << 180 << u"Залишилось 3 хвилини"_s;
        QTest::newRow("2 minutes") << 120 << u"Залишилось 2 хвилини"_s;
        QTest::newRow("01:30") << 90 << QString();
        // For one minute the verb changes along with the noun: "Залишилась" here, "Залишилось" in
        // the other rows.
        QTest::newRow("1 minute") << 60 << u"Залишилась 1 хвилина"_s;
        QTest::newRow("00:31") << 31 << QString();
        QTest::newRow("half a minute") << 30 << u"Залишилось 30 секунд"_s;
        QTest::newRow("00:29") << 29 << QString();
        // 0 is a multiple of 60 as well, but no minute announcement may come at expiry.
        QTest::newRow("expiry") << 0 << QString();
    }
    void countdownAnnouncement()
    {
        QFETCH(int, seconds);
        QFETCH(QString, said);
        QCOMPARE(Spoken::countdownAnnouncement(seconds), said);
    }

    void question_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("said");
        // The number the text starts with goes; a question that ends without a sign gets a colon before
        // its options; the options are read as Ukrainian, on one line, with single spaces.
        QTest::newRow("1, Latin look-alikes")
            << 1
            << u"Питання 1 з 12. Пані Барлотті займалася: А) Тканням килимів; Б) Вишиванням бісером; В) Торгівлею меблями."_s;
        QTest::newRow("2, no sign at the end")
            << 2
            << u"Питання 2 з 12. Бляшанка, яку принесли пані Барлотті, містила в собі: А) Яловичину; Б) Карлика; В) Срібні ложки."_s;
        // The space at the end is dropped before the colon is added, which gives "хлопчик:" and
        // not "хлопчик :".
        QTest::newRow("4, a space at the end")
            << 4
            << u"Питання 4 з 12. Від пісень, які співала для Конрада пані Барлотті, хлопчик: А) Був у захваті; Б) Сміявся; В) Плакав."_s;
        QTest::newRow("12, a line break in an option")
            << 12
            << u"Питання 12 з 12. Чому люди з фабрики передумали забирати Конрада в пані Берлотті: А) Його заховала Кітті; Б) Люди з фабрики були розчаровані змінами в поведінці хлопчика; В) Пан Егон зумів переконати людей із фабрики в тому, що хлопчик повинен залишитися в нього."_s;
    }
    void question()
    {
        QFETCH(int, number);
        QFETCH(QString, said);
        TQuestionBank bank;
        bank.fill();
        // The number is used twice: to pick the question, counted from 1, and to say its place
        // among the 12.
        QCOMPARE(Spoken::question(number, 12, bank.question(number)), said);
    }

    void result_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<QString>("said");
        // The wrong count is 12 minus the score, and the last word follows the grade: "бал" for 1,
        // "бала" for 3, "балів" for 0, 7 and 12.
        QTest::newRow("0") << 0 << u"Вірних відповідей: 0. Не вірних відповідей: 12. Ваша оцінка: 0 балів."_s;
        QTest::newRow("1") << 1 << u"Вірних відповідей: 1. Не вірних відповідей: 11. Ваша оцінка: 1 бал."_s;
        QTest::newRow("3") << 3 << u"Вірних відповідей: 3. Не вірних відповідей: 9. Ваша оцінка: 3 бала."_s;
        QTest::newRow("7") << 7 << u"Вірних відповідей: 7. Не вірних відповідей: 5. Ваша оцінка: 7 балів."_s;
        QTest::newRow("12") << 12
                            << u"Вірних відповідей: 12. Не вірних відповідей: 0. Ваша оцінка: 12 балів."_s;
    }
    void result()
    {
        QFETCH(int, score);
        QFETCH(QString, said);
        QCOMPARE(Spoken::result(resultFor(score)), said);
    }
};

QTEST_GUILESS_MAIN(TestSpoken)
#include "tst_spoken.moc"
