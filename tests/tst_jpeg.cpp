// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG pictures decoded with libjpeg.

#include "windowsupport.h"

#include "jpeg.h"

using namespace Qt::StringLiterals;

// Checks the JPEG decoder from two sides. Bundled pictures must come out in their known size, from
// raw bytes through decodeJpeg and from a path through jpegPicture, and agree pixel by pixel with
// Qt's own reader; bytes that are no whole JPEG must come out as a null image. Qt Test calls the
// slot ending in _data first and then runs the slot of the same name once for each row it added.
class TestJpeg : public QObject
{
    Q_OBJECT

private slots:
    void decodesJpegPictures_data();
    void decodesJpegPictures();
    void brokenJpegGivesNullImage_data();
    void brokenJpegGivesNullImage();
};

void TestJpeg::decodesJpegPictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");

    QTest::newRow("pencil") << u":/images/pencil.jpg"_s << QSize(105, 105);
    QTest::newRow("next") << u":/images/next.jpg"_s << QSize(72, 72);
    // Sizes are in picture pixels, not scaled back by the factor in the name: 105 at 1.5x is
    // 157.5, stored as 158.
    QTest::newRow("pencil at 1.5x") << u":/images/pencil@1.5x.jpg"_s << QSize(158, 158);
    QTest::newRow("next at 2x") << u":/images/next@2x.jpg"_s << QSize(144, 144);
}

void TestJpeg::decodesJpegPictures()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);

    const QByteArray bytes = readFile(path);
    // A picture missing from the resources stops here instead of looking like a decoder fault.
    QVERIFY(!bytes.isEmpty());
    const QImage image = decodeJpeg(bytes);
    QCOMPARE(image.size(), size);
    QCOMPARE(jpegPicture(path).size(), size);

    // Same colours as Qt's own JPEG reader gives, within the rounding of two decoders.
    const QImage reference = QImage::fromData(bytes, "JPG").convertToFormat(QImage::Format_RGB32);
    // The skip comes after the size checks, so those count even without Qt's reader.
    if (reference.isNull())
        QSKIP("Qt's JPEG reader is not installed");
    // Must hold before the loop, which reads both images at the same coordinates.
    QCOMPARE(reference.size(), size);
    int worst = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QRgb a = image.pixel(x, y);
            const QRgb b = reference.pixel(x, y);
            // Keeps the largest difference in a single channel: (10, 20, 30) against (12, 20, 25)
            // gives 5.
            worst = std::max(
                {worst, qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))});
        }
    }
    QVERIFY2(worst <= 8, qPrintable(u"a channel differs by %1"_s.arg(worst)));
}

void TestJpeg::brokenJpegGivesNullImage_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray pencil = readFile(u":/images/pencil.jpg"_s);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("not a picture at all");
    QTest::newRow("PNG") << readFile(u":/images/save.png"_s);
    QTest::newRow("start marker only") << QByteArray("\xff\xd8", 2);
    QTest::newRow("start marker and garbage") << QByteArray("\xff\xd8").append(QByteArray(500, '\x5a'));
    QTest::newRow("header cut") << pencil.left(100);
    // libjpeg by itself merely warns when the data ends early and fills in the rest, so the
    // decoder has to treat that as a failure.
    QTest::newRow("picture cut in half") << pencil.left(pencil.size() / 2);
}

void TestJpeg::brokenJpegGivesNullImage()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(decodeJpeg(bytes).isNull());
}

WINDOW_TEST_MAIN(TestJpeg)
#include "tst_jpeg.moc"
