// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowsupport.h"

#include "gauge.h"
#include "jpeg.h"
#include "pictures.h"

#include <QBackingStore>
#include <QStyleOption>

// The four windows on a screen at 200 %: twice as many pixels each way, and every picture and glyph
// drawn from its own 2x file rather than the 1x one stretched.

using namespace Qt::StringLiterals;

namespace {

// Has to agree with the QT_SCALE_FACTOR set in main: the tests multiply logical sizes and
// positions by it to get device pixels.
constexpr qreal Scale = 2;

// The map is built anew on each call, so it holds the window pointers as they are at that moment;
// every caller declares its Windows object first. A name not in the map gives a null pointer.
QWidget* window(const QString& name)
{
    const QHash<QString, QWidget*> windows{
        {u"login"_s, logi}, {u"test"_s, test}, {u"failure"_s, error_v}, {u"results"_s, succ}};
    return windows.value(name);
}

// The window's pixels as painted for the screen: its backing store, the image that the platform puts
// on the screen.
QImage onScreen(QWidget* window)
{
    window->show();
    // A window that is not exposed in time gives a null image. Callers either test isNull() or
    // compare the size, which is then 0 x 0 and fails.
    if (!QTest::qWaitForWindowExposed(window))
        return {};
    // The cast succeeds only where the backing store paints into a QImage, as raster painting
    // does; with another paint device the result is again a null image.
    const auto* painted = dynamic_cast<const QImage*>(window->backingStore()->paintDevice());
    if (!painted)
        return {};
    // In RGB32 every pixel reads back with alpha 255, so it can equal an opaque ARGB32 pixel in
    // containsGlyph. QImage's == also compares formats, which is why drawnAt2x gives JPEG pictures
    // in RGB32 too.
    QImage pixels = painted->convertToFormat(QImage::Format_RGB32);
    pixels.setDevicePixelRatio(1); // compared pixel for pixel with the files
    return pixels;
}

// The 2x file itself, read past the program's own choice of file.
QImage drawnAt2x(const QString& name)
{
    const QString path = u":/images/"_s + QString(name).replace(u'.', u"@2x."_s);
    return name.endsWith(u".jpg"_s) ? jpegPicture(path).toImage().convertToFormat(QImage::Format_RGB32)
                                    : QImage(path).convertToFormat(QImage::Format_ARGB32);
}

// Whether every opaque pixel of the glyph stands unchanged at one place in the image (the rest is
// blended with the button).
bool containsGlyph(const QImage& image, const QImage& glyph)
{
    // Tries each place where the glyph fits whole: a glyph 32 pixels wide in an image 150 wide is
    // tried at left 0 to 118. A glyph larger than the image is never found, and one without opaque
    // pixels matches at the first place.
    for (int top = 0; top + glyph.height() <= image.height(); ++top) {
        for (int left = 0; left + glyph.width() <= image.width(); ++left) {
            bool all = true;
            // Both loops test the flag, so the first differing pixel ends the comparison at this
            // place.
            for (int y = 0; all && y < glyph.height(); ++y)
                for (int x = 0; all && x < glyph.width(); ++x)
                    all = qAlpha(glyph.pixel(x, y)) < 255 ||
                          image.pixel(left + x, top + y) == glyph.pixel(x, y);
            if (all)
                return true;
        }
    }
    return false;
}

// The largest part of the widget that no sibling stacked above it covers, in its own coordinates.
QRect uncovered(QWidget* widget)
{
    QRegion region(widget->rect());
    // Qt keeps child widgets in stacking order, the lowest first, so only the siblings after this
    // one can cover it. Hidden ones are passed over, so the window must already be shown when this
    // is called.
    const QObjectList& siblings = widget->parentWidget()->children();
    for (qsizetype i = siblings.indexOf(widget) + 1; i < siblings.size(); ++i)
        if (auto* above = qobject_cast<QWidget*>(siblings[i]); above && above->isVisible())
            region -= above->geometry().translated(-widget->pos());
    const auto area = [](const QRect& r) { return r.width() * r.height(); };
    // The region is a set of rectangles that do not overlap, and the one with the largest area is
    // taken. Some part of the widget must be uncovered, since an empty region has no element to
    // dereference.
    return *std::ranges::max_element(region, {}, area);
}

} // namespace

// Qt Test runs each function once per row of its _data function, and each row that needs windows
// builds its own Windows, so nothing shown in one row carries over to the next.
class TestHighDpi : public QObject
{
    Q_OBJECT

private slots:
    void windowsHaveTwiceTheirPixels_data()
    {
        QTest::addColumn<QString>("window");
        for (const QString& name : {u"login"_s, u"test"_s, u"failure"_s, u"results"_s})
            QTest::newRow(qPrintable(name)) << name;
    }
    void windowsHaveTwiceTheirPixels()
    {
        QFETCH(QString, window);
        Windows windows;
        // The fetched variable hides the function of the same name, hence the leading colons.
        QWidget* shown = ::window(window);
        QCOMPARE(onScreen(shown).size(), shown->size() * Scale);
    }

    void picturesAreDrawnFromTheir2xFiles_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        QTest::newRow("pencil") << u"login"_s << u"Image1"_s << u"pencil.jpg"_s << QSize(105, 105);
        QTest::newRow("change pupil") << u"test"_s << u"Image1"_s << u"change_pupil.jpg"_s << QSize(72, 72);
        QTest::newRow("retake") << u"test"_s << u"Image2"_s << u"retake.jpg"_s << QSize(72, 72);
        QTest::newRow("next") << u"test"_s << u"Image3"_s << u"next.jpg"_s << QSize(72, 72);
    }
    void picturesAreDrawnFromTheir2xFiles()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, file);
        QFETCH(QSize, size);
        Windows windows;
        QWidget* shown = ::window(window);
        auto* image = shown->findChild<TImage*>(control);
        QVERIFY(image);
        const QImage screen = onScreen(shown);
        QVERIFY(!screen.isNull());

        const QPixmap& picture = image->shownPicture();
        QCOMPARE(picture.devicePixelRatio(), Scale);
        QCOMPARE(picture.deviceIndependentSize(), QSizeF(size));
        // Positions and sizes are logical until scaled: a 105 x 105 picture at (20, 30) covers 210
        // x 210 pixels from (40, 60) on the screen.
        const QRect area(image->mapTo(shown, QPoint(0, 0)) * Scale, size * Scale);
        QCOMPARE(screen.copy(area), drawnAt2x(file));
    }

    void glyphsAreDrawnFromTheir2xFiles_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        QTest::newRow("retry") << u"login"_s << u"BitBtn1"_s << u"retry.png"_s << QSize(16, 16);
        QTest::newRow("all, disabled") << u"login"_s << u"BitBtn2"_s << u"all.png"_s << QSize(16, 16);
        QTest::newRow("abort") << u"failure"_s << u"BitBtn1"_s << u"abort.png"_s << QSize(16, 16);
        QTest::newRow("save") << u"results"_s << u"BitBtn1"_s << u"save.png"_s << QSize(16, 16);
        QTest::newRow("details") << u"results"_s << u"BitBtn2"_s << u"details.png"_s << QSize(16, 16);
        QTest::newRow("exit") << u"results"_s << u"BitBtn3"_s << u"exit.png"_s << QSize(13, 13);
    }
    void glyphsAreDrawnFromTheir2xFiles()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, file);
        QFETCH(QSize, size);
        Windows windows;
        QWidget* shown = ::window(window);
        auto* button = shown->findChild<TBitBtn*>(control);
        QVERIFY(button);
        const QImage screen = onScreen(shown);
        QVERIFY(!screen.isNull());

        const QPixmap& glyph = button->shownGlyph();
        QCOMPARE(glyph.devicePixelRatio(), Scale);
        QCOMPARE(glyph.deviceIndependentSize(), QSizeF(size));
        QImage expected = drawnAt2x(file);
        // A disabled button shows its glyph as the style greys it, so the expected image goes
        // through the same style step. It is turned back to ARGB32 to keep the alpha that
        // containsGlyph reads.
        if (!button->isEnabled()) {
            QStyleOption option;
            option.initFrom(button);
            expected = button->style()
                           ->generatedIconPixmap(QIcon::Disabled, QPixmap::fromImage(expected), &option)
                           .toImage()
                           .convertToFormat(QImage::Format_ARGB32);
        }
        // The whole button is searched, because the glyph's place beside the caption is not known
        // here.
        const QRect area(button->mapTo(shown, QPoint(0, 0)) * Scale, button->size() * Scale);
        QVERIFY(containsGlyph(screen.copy(area), expected));
    }

    // The gauges are drawn rather than loaded, in the screen's own pixels too.
    void gaugesAreDrawnInScreenPixels_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("test progress") << u"test"_s;
        QTest::newRow("results pie") << u"results"_s;
    }
    void gaugesAreDrawnInScreenPixels()
    {
        QFETCH(QString, window);
        Windows windows;
        QWidget* shown = ::window(window);
        auto* gauge = shown->findChild<TGauge*>();
        QVERIFY(gauge);
        const QImage screen = onScreen(shown);
        QVERIFY(!screen.isNull());

        QImage drawn = gauge->render();
        QCOMPARE(drawn.size(), gauge->size() * Scale);
        drawn.setDevicePixelRatio(1);
        // Other widgets may lie over the gauge, and their pixels would differ from the gauge's own
        // drawing, so only an uncovered part is compared. This comes after onScreen, which makes
        // the siblings visible.
        const QRect part = uncovered(gauge);
        const QRect area(gauge->mapTo(shown, part.topLeft()) * Scale, part.size() * Scale);
        // One part, two origins: for a gauge at (10, 20) and a part at (0, 5), the screen is read
        // from (20, 50) and the gauge's drawing from (0, 10).
        QCOMPARE(screen.copy(area), drawn.copy(QRect(part.topLeft() * Scale, part.size() * Scale)));
    }

    // A screen between the drawn scales takes the next sharper picture; one past them, the sharpest.
    void pictureForARatio_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QSize>("size");
        QTest::newRow("100 %") << u"save.png"_s << 1.0 << 1.0 << QSize(16, 16);
        QTest::newRow("125 %") << u"save.png"_s << 1.25 << 1.5 << QSize(16, 16);
        QTest::newRow("150 %") << u"save.png"_s << 1.5 << 1.5 << QSize(16, 16);
        QTest::newRow("175 %") << u"next.jpg"_s << 1.75 << 2.0 << QSize(72, 72);
        QTest::newRow("300 %") << u"next.jpg"_s << 3.0 << 2.0 << QSize(72, 72);
        // odd sizes at 150 % take one pixel more and still show at their own size
        QTest::newRow("pencil at 150 %") << u"pencil.jpg"_s << 1.5 << 1.5 << QSize(105, 105);
        // 13 x 1.5 is 19.5, so the file is 20 pixels wide; 20 / 1.5 is 13.33, which rounds back to
        // 13.
        QTest::newRow("exit at 150 %") << u"exit.png"_s << 1.5 << 1.5 << QSize(13, 13);
    }
    void pictureForARatio()
    {
        QFETCH(QString, file);
        QFETCH(qreal, ratio);
        QFETCH(qreal, scale);
        QFETCH(QSize, size);
        // The ratio is passed in directly, so these rows do not depend on the 200 % set for the
        // windows.
        const QPixmap pixmap = picture(file, ratio);
        QCOMPARE(pixmap.devicePixelRatio(), scale);
        QCOMPARE(pixmap.deviceIndependentSize().toSize(), size);
        // Rounded up, as a half pixel cannot be stored: 105 x 1.5 is 157.5, giving 158.
        QCOMPARE(pixmap.width(), qCeil(size.width() * scale));
    }
};

// The exit code is what qExec returns, the number of failed tests, so 0 means that all passed.
int main(int argc, char** argv)
{
    // Set before the application reads it: every window at 200 %.
    qputenv("QT_SCALE_FACTOR", "2");
    TApplication app(argc, argv);
    TestHighDpi tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_highdpi.moc"
