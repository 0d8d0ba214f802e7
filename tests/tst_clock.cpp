// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Checks the clock's date and time texts against literal strings for several locales, then the
// status bar text that joins the two. Each row of the data table gives a locale, a moment and both
// expected texts; the test builds patterns from that locale and formats the moment's date and time
// separately.
class TestClock : public QObject
{
    Q_OBJECT

private slots:
    void texts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        // Day, month, hour, minute and second are all below 10, so a leading zero wrongly added or
        // dropped shows in the text: 07.03.26 in uk_UA but 3/7/26 in en_US.
        const QDateTime morning(QDate(2026, 3, 7), QTime(9, 5, 3));
        const QDateTime evening(QDate(2026, 12, 15), QTime(21, 40, 59));
        const QDateTime midnight(QDate(2026, 1, 1), QTime(0, 0, 7));
        const QDateTime noon(QDate(2026, 1, 1), QTime(12, 30, 0));
        QTest::newRow("uk morning") << u"uk_UA"_s << morning << u"07.03.26"_s << u"09:05:03"_s;
        QTest::newRow("uk evening") << u"uk_UA"_s << evening << u"15.12.26"_s << u"21:40:59"_s;
        QTest::newRow("de morning") << u"de_DE"_s << morning << u"07.03.26"_s << u"09:05:03"_s;
        QTest::newRow("us morning") << u"en_US"_s << morning << u"3/7/26"_s << u"9:05:03 AM"_s;
        QTest::newRow("us evening") << u"en_US"_s << evening << u"12/15/26"_s << u"9:40:59 PM"_s;
        // Hour 0 has to read as 12 AM, and hour 12 in the next row as 12 PM; plain subtraction of
        // 12 would give 0 for both.
        QTest::newRow("us midnight") << u"en_US"_s << midnight << u"1/1/26"_s << u"12:00:07 AM"_s;
        QTest::newRow("us noon") << u"en_US"_s << noon << u"1/1/26"_s << u"12:30:00 PM"_s;
        QTest::newRow("fi separator") << u"fi_FI"_s << evening << u"15.12.2026"_s << u"21.40.59"_s;
        QTest::newRow("ko designator first")
            << u"ko_KR"_s << evening << u"26. 12. 15."_s << u"오후 9:40:59"_s;
        // Locales that count in other digits: the texts still use 0-9, and a right-to-left pattern's
        // invisible direction marks are left out, its separators kept.
        QTest::newRow("ar Arabic-Indic digits")
            << u"ar_EG"_s << evening << u"15/12/2026"_s << u"9:40:59 م"_s;
        QTest::newRow("ar morning") << u"ar_EG"_s << morning << u"7/3/2026"_s << u"9:05:03 ص"_s;
        QTest::newRow("fa Persian digits") << u"fa_IR"_s << evening << u"2026/12/15"_s << u"21:40:59"_s;
        QTest::newRow("bn Bengali digits") << u"bn_BD"_s << morning << u"7/3/26"_s << u"9:05:03 AM"_s;
        QTest::newRow("my Myanmar digits") << u"my_MM"_s << evening << u"15-12-26"_s << u"21:40:59"_s;
    }
    void texts()
    {
        QFETCH(QString, locale);
        QFETCH(QDateTime, moment);
        QFETCH(QString, date);
        QFETCH(QString, time);
        // The locale is named explicitly, so the expected texts do not depend on the language
        // settings of the machine running the test.
        const auto patterns = TClockPatterns::fromLocale(QLocale(locale));
        QCOMPARE(patterns.dateText(moment.date()), date);
        QCOMPARE(patterns.timeText(moment.time()), time);
    }

    // Takes texts already formatted, so only the order and the separator between them are tested
    // here.
    void statusBarPanel()
    {
        QCOMPARE(clockPanelText({u"15.12.26"_s, u"21:40:59"_s}), u"15.12.26 - 21:40:59"_s);
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
