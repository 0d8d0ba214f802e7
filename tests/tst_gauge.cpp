// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowsupport.h"

#include "gauge.h"

#include <QtMath>

using namespace Qt::StringLiterals;

namespace {

constexpr QRgb black = 0x000000;
constexpr QRgb red = 0xff0000;
constexpr QRgb green = 0x008000;
constexpr QRgb cream = 0xfffbf0;
// The text over red and over green: the inverse of the colour beneath.
constexpr QRgb textOnRed = 0x00ffff;
constexpr QRgb textOnGreen = 0xff7fff;

QRgb rgbAt(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xffffffu;
}

QString hex(QRgb rgb)
{
    return u'#' + QString::number(rgb, 16).rightJustified(6, u'0');
}

QRgb inverse(QRgb rgb)
{
    return ~rgb & 0xffffffu;
}

} // namespace

class TestGauge : public QObject
{
    Q_OBJECT

private slots:
    void progressIsClampedAndShownAsPercent_data();
    void progressIsClampedAndShownAsPercent();
    void framedBar_data();
    void framedBar();
    void pie_data();
    void pie();
    void aChangedPercentIsShownAtOnce_data();
    void aChangedPercentIsShownAtOnce();
};

// A new progress or a new maximum that changes the percentage repaints the gauge at once (and, in the
// same step, tells a screen reader the new value: Qt's offscreen platform has no accessibility bus to
// watch it on); one that leaves the percentage as it was does not.
void TestGauge::aChangedPercentIsShownAtOnce_data()
{
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("percent"); // after; the gauge stands at 6 of 12 (50 %) before
    QTest::addColumn<bool>("changed");
    QTest::newRow("progress 9: 75 %") << 9 << 12 << 75 << true;
    QTest::newRow("progress 6 again") << 6 << 12 << 50 << false;
    QTest::newRow("maximum 24: 25 %") << 6 << 24 << 25 << true;
    QTest::newRow("maximum 3: progress 3 of 3, 100 %") << 6 << 3 << 100 << true;
    QTest::newRow("maximum 12 again") << 6 << 12 << 50 << false;
}

void TestGauge::aChangedPercentIsShownAtOnce()
{
    QFETCH(int, progress);
    QFETCH(int, maximum);
    QFETCH(int, percent);
    QFETCH(bool, changed);

    TGauge gauge(TGauge::Kind::HorizontalBar);
    gauge.resize(100, 20);
    gauge.setMaxValue(12);
    gauge.setProgress(6);
    gauge.show();
    QVERIFY(QTest::qWaitForWindowExposed(&gauge));
    QCoreApplication::processEvents();

    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    gauge.installEventFilter(&counter);
    gauge.setMaxValue(maximum);
    gauge.setProgress(progress);
    QCOMPARE(gauge.percent(), percent);
    QCOMPARE(counter.paints > 0, changed); // painted before the call returns, not later
}

void TestGauge::progressIsClampedAndShownAsPercent_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("percent");

    const int percents[] = {0, 8, 16, 25, 33, 41, 50, 58, 66, 75, 83, 91, 100};
    for (int p = 0; p <= TQuestionBank::Size; ++p)
        QTest::addRow("%d", p) << p << p << percents[p];
    QTest::newRow("-1 clamped") << -1 << 0 << 0;
    QTest::newRow("-3 clamped") << -3 << 0 << 0;
    QTest::newRow("13 clamped") << 13 << 12 << 100;
    QTest::newRow("20 clamped") << 20 << 12 << 100;
}

void TestGauge::progressIsClampedAndShownAsPercent()
{
    QFETCH(int, set);
    QFETCH(int, progress);
    QFETCH(int, percent);

    TGauge gauge(TGauge::Kind::HorizontalBar);
    gauge.setMaxValue(TQuestionBank::Size);
    gauge.setProgress(7); // a value to move away from, so clamping to 0 is not mistaken for "unchanged"
    gauge.setProgress(set);
    QCOMPARE(gauge.progress(), progress);
    QCOMPARE(gauge.percent(), percent);
}

void TestGauge::framedBar_data()
{
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("greenWidth"); // percent × 696 div 100, at most the 695 pixels inside the frame
    QTest::addColumn<bool>("textOverRed");
    QTest::addColumn<bool>("textOverGreen");

    QTest::newRow("0%") << 0 << 0 << true << false;
    QTest::newRow("8%") << 1 << 55 << true << false;
    QTest::newRow("50%") << 6 << 348 << true << true;
    QTest::newRow("91%") << 11 << 633 << false << true;
    QTest::newRow("100%") << 12 << 695 << false << true;
}

// A 1-px black frame, red inside, a green block from the left, and the percentage centred with every
// text pixel the inverse of what lies beneath it.
void TestGauge::framedBar()
{
    QFETCH(int, progress);
    QFETCH(int, greenWidth);
    QFETCH(bool, textOverRed);
    QFETCH(bool, textOverGreen);

    TGauge gauge(TGauge::Kind::HorizontalBar);
    gauge.setMaxValue(TQuestionBank::Size);
    gauge.setFramed(true);
    gauge.resize(697, 25);
    gauge.setProgress(progress);
    const QImage image = gauge.render();
    QCOMPARE(image.size(), QSize(697, 25));

    for (int x = 0; x < 697; ++x) {
        QCOMPARE(rgbAt(image, x, 0), black);
        QCOMPARE(rgbAt(image, x, 24), black);
    }
    for (int y = 0; y < 25; ++y) {
        QCOMPARE(rgbAt(image, 0, y), black);
        QCOMPARE(rgbAt(image, 696, y), black);
    }

    QRect text;
    int onRed = 0;
    int onGreen = 0;
    for (int y = 1; y < 24; ++y) {
        for (int x = 1; x < 696; ++x) {
            const QRgb beneath = x < 1 + greenWidth ? green : red;
            const QRgb seen = rgbAt(image, x, y);
            if (seen == beneath)
                continue;
            if (seen != inverse(beneath))
                QFAIL(
                    qPrintable(u"pixel (%1, %2) is %3 over %4"_s.arg(x).arg(y).arg(hex(seen), hex(beneath))));
            text |= QRect(x, y, 1, 1);
            ++(beneath == red ? onRed : onGreen);
        }
    }
    QCOMPARE(onRed > 0, textOverRed);
    QCOMPARE(onGreen > 0, textOverGreen);

    // The text is "p%", centred.
    QVERIFY(!text.isEmpty());
    const QString label = QString::number(gauge.percent()) + u'%';
    const int advance = QFontMetrics(gauge.font()).horizontalAdvance(label);
    QVERIFY2(text.width() <= advance + 2 && text.width() * 3 >= advance * 2,
             qPrintable(u"text %1 px wide, \"%2\" is %3"_s.arg(text.width()).arg(label).arg(advance)));
    QVERIFY2(qAbs(text.center().x() - 348) <= 3, qPrintable(u"text centre x %1"_s.arg(text.center().x())));
    QVERIFY2(qAbs(text.center().y() - 12) <= 3, qPrintable(u"text centre y %1"_s.arg(text.center().y())));

    // What render() gives is what the screen shows.
    QCOMPARE(gauge.grab().toImage().convertToFormat(QImage::Format_RGB32), image);
}

void TestGauge::pie_data()
{
    QTest::addColumn<int>("progress");
    // The colour at 15°, 45°, 135°, 225°, 315° and 345° clockwise from 12 o'clock: g green, r red.
    QTest::addColumn<QString>("colours");

    QTest::newRow("0%") << 0 << u"rrrrrr"_s;
    QTest::newRow("8%") << 1 << u"grrrrr"_s;
    QTest::newRow("25%") << 3 << u"ggrrrr"_s;
    QTest::newRow("50%") << 6 << u"gggrrr"_s;
    QTest::newRow("75%") << 9 << u"ggggrr"_s;
    QTest::newRow("91%") << 11 << u"gggggr"_s;
    QTest::newRow("100%") << 12 << u"gggggg"_s;
}

// A red disc with a green wedge clockwise from 12 o'clock, on the parent's background.
void TestGauge::pie()
{
    QFETCH(int, progress);
    QFETCH(QString, colours);

    QWidget parent;
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(cream));
    parent.setPalette(palette);
    auto* gauge = new TGauge(TGauge::Kind::Pie, &parent);
    gauge->setMaxValue(TQuestionBank::Size);
    gauge->resize(249, 249);
    gauge->setProgress(progress);
    const QImage image = gauge->render();
    QCOMPARE(image.size(), QSize(249, 249));

    for (const QPoint corner :
         {QPoint(0, 0), QPoint(248, 0), QPoint(0, 248), QPoint(248, 248), QPoint(10, 10)})
        QCOMPARE(rgbAt(image, corner.x(), corner.y()), cream);

    const int angles[] = {15, 45, 135, 225, 315, 345};
    for (int i = 0; i < 6; ++i) {
        const double a = qDegreesToRadians(double(angles[i]));
        const int x = qRound(124 + 90 * std::sin(a));
        const int y = qRound(124 - 90 * std::cos(a));
        const QRgb expected = colours[i] == u'g' ? green : red;
        QVERIFY2(rgbAt(image, x, y) == expected,
                 qPrintable(u"at %1°: %2"_s.arg(angles[i]).arg(hex(rgbAt(image, x, y)))));
    }

    // The percentage sits in the middle in the inverse colours.
    int textPixels = 0;
    for (int y = 0; y < 249; ++y) {
        for (int x = 0; x < 249; ++x) {
            const QRgb seen = rgbAt(image, x, y);
            if (seen != textOnRed && seen != textOnGreen)
                continue;
            ++textPixels;
            QVERIFY2(qAbs(x - 124) < 40 && qAbs(y - 124) < 20,
                     qPrintable(u"text pixel at (%1, %2)"_s.arg(x).arg(y)));
        }
    }
    QVERIFY(textPixels > 0);
}

WINDOW_TEST_MAIN(TestGauge)
#include "tst_gauge.moc"
