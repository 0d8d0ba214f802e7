// SPDX-License-Identifier: GPL-3.0-or-later
#include "countdown.h"
#include "enginesupport.h"

#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class TestCountdown : public QObject
{
    Q_OBJECT

private slots:
    void labels_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("label");
        QTest::newRow("full") << 300 << u"05:00"_s;
        QTest::newRow("65") << 65 << u"01:05"_s;
        QTest::newRow("59") << 59 << u"00:59"_s;
        QTest::newRow("zero") << 0 << u"00:00"_s;
    }
    void labels()
    {
        QFETCH(int, seconds);
        QFETCH(QString, label);
        QCOMPARE(TCountdown::labelText(seconds), label);
    }

    void expiresOnThe301stTick()
    {
        QTimer timer;
        TCountdown countdown(timer);
        countdown.startCountdown();
        QVERIFY(timer.isActive());
        for (int k = 1; k <= 300; ++k) {
            const auto tick = countdown.tick();
            QCOMPARE(tick.label, TCountdown::labelText(301 - k));
            QVERIFY(!tick.expired);
        }
        QCOMPARE(countdown.secondsLeft(), 0);
        const auto last = countdown.tick();
        QCOMPARE(last.label, u"00:00"_s);
        QVERIFY(last.expired);
        QVERIFY(!timer.isActive());
    }

    // Over a whole countdown a listening pupil hears the time left five times, each with the label that
    // shows it, and the label is always read as the time it shows.
    void announcementsOverAWholeCountdown()
    {
        QTimer timer;
        TCountdown countdown(timer);
        countdown.startCountdown();
        QStringList heard;
        for (int k = 1; k <= 301; ++k) {
            const auto tick = countdown.tick();
            if (!tick.announcement.isEmpty())
                heard << tick.label + u' ' + tick.announcement;
            if (tick.label == u"02:02"_s)
                QCOMPARE(tick.spoken, u"2 хвилини 2 секунди"_s);
            if (tick.label == u"00:00"_s)
                QCOMPARE(tick.spoken, u"0 секунд"_s);
        }
        const QStringList expected{u"04:00 Залишилось 4 хвилини"_s, u"03:00 Залишилось 3 хвилини"_s,
                                   u"02:00 Залишилось 2 хвилини"_s, u"01:00 Залишилась 1 хвилина"_s,
                                   u"00:30 Залишилось 30 секунд"_s};
        QCOMPARE(heard, expected);
    }

    void startResetStop()
    {
        QTimer timer;
        timer.setInterval(1000);
        TCountdown countdown(timer);
        countdown.startCountdown();
        countdown.tick();
        countdown.tick();
        QCOMPARE(countdown.secondsLeft(), 298);

        countdown.stopCountdown();
        QVERIFY(!timer.isActive());
        QCOMPARE(countdown.secondsLeft(), 298); // stopping keeps the value

        countdown.startCountdown();
        QCOMPARE(countdown.secondsLeft(), 300);
        // A running timer keeps its period. The wait goes past the 5 % a coarse timer may shift its period
        // by, so that a restart could not show as less time left.
        QVERIFY(waitForTimeLeft(timer, 900));
        const int remaining = timer.remainingTime();
        countdown.startCountdown();
        QVERIFY(timer.remainingTime() <= remaining);

        countdown.resetCountdown();
        QCOMPARE(countdown.secondsLeft(), 300);
        QVERIFY(!timer.isActive());
    }
};

QTEST_GUILESS_MAIN(TestCountdown)
#include "tst_countdown.moc"
