// SPDX-License-Identifier: GPL-3.0-or-later
// The code pages both ways, as the report and RTF files need them: the same on Linux (iconv) and on
// Windows (its own conversions).
#include "codepage.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestCodePage : public QObject
{
    Q_OBJECT

private slots:
    // A single-byte page byte by byte, a byte the page lacks as U+FFFD; a double-byte page's pairs and
    // a page that composes letters with the marks after them, as whole texts.
    void decodesTexts_data()
    {
        QTest::addColumn<QByteArray>("codePage");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("Windows-1251")
            << QByteArray("WINDOWS-1251")
            << QByteArray("\xC0\xDF\xE0\xFF\xA8\xB8\xB2\xB3\xAA\xBA\xAF\xBF\xA5\xB4\x88 \x98!")
            << u"АЯаяЁёІіЄєЇїҐґ€ \uFFFD!"_s;
        QTest::newRow("Windows-1252") << QByteArray("CP1252") << QByteArray("\x80\x81\xE9") << u"€\uFFFDé"_s;
        QTest::newRow("Shift JIS: pairs of bytes")
            << QByteArray("CP932") << QByteArray("\x93\xFA\x96\x7B\x8C\xEA") << u"日本語"_s;
        QTest::newRow("Hebrew, the last letter too")
            << QByteArray("CP1255") << QByteArray("\xF9\xEC\xE5\xED") << u"שלום"_s;
    }

    void decodesTexts()
    {
        QFETCH(QByteArray, codePage);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(CodePage::decode(bytes, codePage.constData()).value_or(u"(none)"_s), text);
        QCOMPARE(CodePage::decode(bytes.first(2), codePage.constData()).value_or(QString()).size(),
                 codePage == "CP932" ? 1 : 2);
    }

    // Every character Windows-1251 lacks is one "?", whatever its length in UTF-16, and none is written
    // as a look-alike the page has.
    void encodesTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("Ukrainian letters") << u"Ґанна Їжак"_s << QByteArray("\xA5\xE0\xED\xED\xE0 \xAF\xE6\xE0\xEA");
        QTest::newRow("typographic apostrophe") << u"Ім’я"_s << QByteArray("\xB2\xEC\x92\xFF");
        QTest::newRow("emoji is one question mark") << u"a😀b"_s << QByteArray("a?b");
        QTest::newRow("Chinese") << u"李明"_s << QByteArray("??");
        QTest::newRow("Latin with a macron, no look-alike") << u"Māra"_s << QByteArray("M?ra");
        QTest::newRow("Ωмега") << u"Ωмега"_s << QByteArray("?\xEC\xE5\xE3\xE0");
        QTest::newRow("right-to-left") << u"שלום"_s << QByteArray("????");
        QTest::newRow("empty") << QString() << QByteArray();
    }

    void encodesTexts()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(CodePage::encode(text, "WINDOWS-1251"), bytes);
    }

    void aPageNotThereIsSaid()
    {
        QVERIFY(!CodePage::decode("abc", "CP99999"));
    }
};

QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
