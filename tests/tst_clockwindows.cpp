// SPDX-License-Identifier: GPL-3.0-or-later
// The date and time where the windows write them, the status bar's clock and the report's last line,
// run under a pinned locale (LANG and LC_ALL, which Qt reads whether or not the system has that locale
// installed). The shapes expected here are written out for each locale, not taken from the program.

#include "windowsupport.h"

#include "statusbar.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// How a pinned locale writes a date and a time, as patterns for the C locale, and the AM and PM
// designators of a 12-hour locale.
struct Shape {
    QString date;
    QString time;
    QString am;
    QString pm;
};

// Dates and times follow LC_ALL, or else LANG; LC_NUMERIC alone changes only the digits, which stay
// 0-9 here.
std::optional<Shape> pinnedShape()
{
    const QByteArray locale = qEnvironmentVariableIsEmpty("LC_ALL") ? qgetenv("LANG") : qgetenv("LC_ALL");
    if (locale.startsWith("uk_UA")) // day.month.year of two digits; 24 hours with a leading zero
        return Shape{u"dd.MM.yy"_s, u"HH:mm:ss"_s, {}, {}};
    if (locale.startsWith("en_US")) // month/day/year of two digits; 12 hours without one, then AM or PM
        return Shape{u"M/d/yy"_s, u"h:mm:ss"_s, u"AM"_s, u"PM"_s};
    if (locale.startsWith("ar_EG")) // day/month/year, 12 hours, in Arabic-Indic digits on its own
        return Shape{u"d/M/yyyy"_s, u"h:mm:ss"_s, u"ص"_s, u"م"_s};
    return std::nullopt;
}

// The texts `compose` gives for every date and time the clock may have shown between `from` and `to`
// (both whole seconds), date and time read apart.
QStringList textsBetween(const QDateTime& from, const QDateTime& to,
                         const std::function<QString(const QString&, const QString&)>& compose)
{
    const Shape shape = *pinnedShape();
    const QLocale c = QLocale::c();
    QStringList texts;
    for (QDateTime date = from; date <= to; date = date.addSecs(1))
        for (QDateTime time = from; time <= to; time = time.addSecs(1)) {
            QString timeText;
            if (shape.am.isEmpty()) {
                timeText = c.toString(time.time(), shape.time);
            } else { // the C locale counts 12 hours only with a designator in the pattern
                const QTime hour12 = time.time().addSecs(time.time().hour() >= 12 ? -12 * 3600 : 0);
                timeText = c.toString(hour12.hour() == 0 ? hour12.addSecs(12 * 3600) : hour12, shape.time) +
                           u' ' + (time.time().hour() < 12 ? shape.am : shape.pm);
            }
            texts << compose(c.toString(date.date(), shape.date), timeText);
        }
    texts.removeDuplicates();
    return texts;
}

QDateTime now()
{
    QDateTime moment = QDateTime::currentDateTime();
    return moment.addMSecs(-moment.time().msec());
}

} // namespace

class TestClockWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!pinnedShape())
            QSKIP("runs with LC_ALL or LANG set to uk_UA, en_US or ar_EG (see tests/CMakeLists.txt)");
    }

    void statusBarClock()
    {
        Windows windows;
        const QDateTime from = now();
        test->Timer2Timer();
        const QString shown = test->StatusBar1->panelText(2);
        const QStringList expected = textsBetween(
            from, now(), [](const QString& date, const QString& time) { return date + u" - "_s + time; });
        QVERIFY2(expected.contains(shown), qPrintable(shown + u" is none of: "_s + expected.join(u" | "_s)));
    }

    void reportLastLine()
    {
        Windows windows;
        QTemporaryDir dir;
        fillInTheTestPupil();
        succ->showResult(7);
        const QString chosen = dir.filePath(u"звіт"_s);
        succ->SaveDialog1 = [&](const QString&) { return chosen; };
        const QDateTime from = now();
        succ->BitBtn1->click();
        const QDateTime to = now();
        const QList<QByteArray> lines = readFile(chosen + u".rtf"_s).split('\n');
        QCOMPARE(lines.size(), 6);
        const QStringList expected = textsBetween(from, to, [](const QString& date, const QString& time) {
            return u"Тест пройдено: "_s + date + u" в "_s + time;
        });
        QList<QByteArray> expectedBytes;
        for (const QString& line : expected)
            expectedBytes << Report::toWindows1251(line) + '\r';
        QVERIFY2(expectedBytes.contains(lines[4]), qPrintable(QString::fromLatin1(lines[4].trimmed()) +
                                                              u" is none of: "_s + expected.join(u" | "_s)));
    }
};

WINDOW_TEST_MAIN(TestClockWindows)
#include "tst_clockwindows.moc"
