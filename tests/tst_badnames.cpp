// SPDX-License-Identifier: GPL-3.0-or-later
// Unusual names, typed or pasted into the login window, through a whole test to the saved report.
//
// A line edit keeps whatever is pasted into it, line breaks and tabs included (it shows a line break
// as a space); typed, those characters never reach the field. A character Windows-1251 lacks comes out
// of the report as "?".

#include "windowsupport.h"

#include "statusbar.h"

#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

enum class Entry { Typed, Pasted };

// Key by key, a character outside the Basic Multilingual Plane in one event, as an input method
// commits it.
void typeCodePoints(QLineEdit* edit, const QString& text)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
        i += n;
    }
}

void enter(QLineEdit* edit, const QString& text, Entry entry)
{
    if (entry == Entry::Typed) {
        typeCodePoints(edit, text);
    } else {
        QGuiApplication::clipboard()->setText(text);
        edit->paste();
    }
}

// Windows-1251 bytes, written out so the expected report does not come from the code under test.
const QByteArray Shevchenko("\xD8\xE5\xE2\xF7\xE5\xED\xEA\xEE");
const QByteArray Taras("\xD2\xE0\xF0\xE0\xF1");
const QByteArray Koval("\xCA\xEE\xE2\xE0\xEB\xFC");
const QByteArray Hanna("\xC3\xE0\xED\xED\xE0");
const QByteArray TestedPupil(
    "\xD2\xE5\xF1\xF2\xF3\xE2\xE0\xED\xED\xFF \xEF\xF0\xEE\xE9\xF8\xEE\xE2 \xF3\xF7\xE5\xED\xFC ");
const QByteArray Results("\xD0\xE5\xE7\xF3\xEB\xFC\xF2\xE0\xF2\xE8 \xF2\xE5\xF1\xF2\xF3:");
const QByteArray RightFour("\xC2\xB3\xF0\xED\xE8\xF5 \xE2\xB3\xE4\xEF\xEE\xE2\xB3\xE4\xE5\xE9 - 4");
const QByteArray WrongEight("\xCD\xE5 \xE2\xB3\xF0\xED\xE8\xF5 \xE2\xB3\xE4\xEF\xEE\xE2\xB3\xE4\xE5\xE9 - 8");

struct Run {
    QStringList boxes;
    QString caption;
    QString statusAtStart;
    QString statusAtEnd;
    bool resultsShown = false;
    QStringList saveBoxes;
};

// Starts the test, answers all twelve questions with the options as they come, saves the report to
// `chosen` from the results window and leaves it.
Run wholeTest(const QString& chosen)
{
    Run run;
    succ->SaveDialog1 = [chosen](const QString&) { return chosen; };
    whenModal(test, [&run] {
        run.caption = test->windowTitle();
        run.statusAtStart = test->StatusBar1->panelText(0);
        whenModal(succ, [&run] {
            run.resultsShown = true;
            run.saveBoxes = answeringBoxes([] { succ->BitBtn1->click(); },
                                           [](QMessageBox* box) { press(box, QMessageBox::Ok); });
            succ->BitBtn3->click();
        });
        for (int n = 1; n <= 12; ++n)
            test->Image3->click();
        run.statusAtEnd = test->StatusBar1->panelText(0);
        test->close();
    });
    run.boxes = answeringBoxes([] { logi->BitBtn2->click(); },
                               [](QMessageBox* box) { press(box, QMessageBox::Ok); }, 1);
    return run;
}

// Five lines, each ended by CR LF, and no CR or LF anywhere else.
bool fiveWholeLines(const QByteArray& bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() != 6 || !lines.last().isEmpty())
        return false;
    for (qsizetype i = 0; i < 5; ++i)
        if (!lines[i].endsWith('\r') || lines[i].count('\r') != 1)
            return false;
    return true;
}

} // namespace

class TestBadNames : public QObject
{
    Q_OBJECT

private slots:
    void nameThroughTheWholeTest_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("givenName");
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<QByteArray>("pupil"); // the name in the report's first line
        QTest::addColumn<bool>("lineBreak");

        QTest::newRow("10,000 characters, pasted") << QString(10000, u'Ж') << u"Тарас"_s << Entry::Pasted
                                                   << QByteArray(10000, '\xC6') + ' ' + Taras << false;
        QTest::newRow("10,000 characters in each field")
            << QString(10000, u'Ж') << QString(10000, u'ї') << Entry::Pasted
            << QByteArray(10000, '\xC6') + ' ' + QByteArray(10000, '\xBF') << false;
        QTest::newRow("emoji, pasted")
            << u"Коваль😀"_s << u"🌻Ганна"_s << Entry::Pasted << Koval + "? ?" + Hanna << false;
        QTest::newRow("emoji, typed")
            << u"Коваль😀"_s << u"🌻Ганна"_s << Entry::Typed << Koval + "? ?" + Hanna << false;
        QTest::newRow("Chinese, pasted")
            << u"李"_s << u"明明"_s << Entry::Pasted << QByteArray("? ??") << false;
        QTest::newRow("Chinese, typed")
            << u"李"_s << u"明明"_s << Entry::Typed << QByteArray("? ??") << false;
        QTest::newRow("right-to-left")
            << u"שלום"_s << u"עולם"_s << Entry::Pasted << QByteArray("???? ????") << false;
        QTest::newRow("direction marks") << u"\u202EШевченко"_s << u"Тарас\u200F"_s << Entry::Typed
                                         << '?' + Shevchenko + ' ' + Taras + '?' << false;
        // A stress mark is left out; a letter and a mark the code page has no letter for are one "?".
        QTest::newRow("combining marks")
            << u"Ко\u0301валь"_s << u"Га\u0308нна"_s << Entry::Typed
            << QByteArray("\xCA\xEE\xE2\xE0\xEB\xFC \xC3?\xED\xED\xE0") << false;
        // The Ukrainian keyboard's apostrophe key types U+02BC: written as the typographic apostrophe.
        QTest::newRow("Марʼяна, U+02BC") << u"Коваль"_s << u"Мар\u02BCяна"_s << Entry::Typed
                                         << Koval + " \xCC\xE0\xF0\x92\xFF\xED\xE0" << false;
        QTest::newRow("Мар'яна, U+0027") << u"Коваль"_s << u"Мар'яна"_s << Entry::Typed
                                         << Koval + " \xCC\xE0\xF0'\xFF\xED\xE0" << false;
        QTest::newRow("Мар’яна, U+2019") << u"Коваль"_s << u"Мар’яна"_s << Entry::Typed
                                         << Koval + " \xCC\xE0\xF0\x92\xFF\xED\xE0" << false;
        // Letters typed as a base and a combining mark are the code page's one letter.
        QTest::newRow("Ковальчук with и + breve, Їжак with І + diaeresis")
            << u"Ковальчук Андрі\u0438\u0306"_s << u"\u0406\u0308жак"_s << Entry::Typed
            << QByteArray("\xCA\xEE\xE2\xE0\xEB\xFC\xF7\xF3\xEA \xC0\xED\xE4\xF0\xB3\xE9 \xAF\xE6\xE0\xEA")
            << false;
        QTest::newRow("Ко́валь, stress mark")
            << u"Ко\u0301валь"_s << u"Ганна"_s << Entry::Typed << Koval + ' ' + Hanna << false;
        QTest::newRow("Ωмега, 😀") << u"Ωмега"_s << u"😀"_s << Entry::Typed
                                   << QByteArray("?\xEC\xE5\xE3\xE0 ?") << false;
        QTest::newRow("only spaces") << u"   "_s << u" "_s << Entry::Typed << QByteArray("     ") << false;
        QTest::newRow("pasted tab") << u"Шевченко\tТарас"_s << u"Тарас"_s << Entry::Pasted
                                    << Shevchenko + '\t' + Taras + ' ' + Taras << false;
        QTest::newRow("pasted line separator") << u"Шевченко\u2028Тарас"_s << u"Тарас"_s << Entry::Pasted
                                               << Shevchenko + ' ' + Taras + ' ' + Taras << true;
        // A line break is kept as the field shows it: as a space.
        QTest::newRow("pasted LF") << u"Шевченко\nТарас"_s << u"Тарас"_s << Entry::Pasted
                                   << Shevchenko + ' ' + Taras + ' ' + Taras << true;
        QTest::newRow("pasted CR LF at the end")
            << u"Шевченко\r\n"_s << u"Тарас"_s << Entry::Pasted << Shevchenko + "   " + Taras << true;
        QTest::newRow("pasted CR") << u"Шевченко"_s << u"\rТарас"_s << Entry::Pasted
                                   << Shevchenko + "  " + Taras << true;
    }
    void nameThroughTheWholeTest()
    {
        QFETCH(QString, surname);
        QFETCH(QString, givenName);
        QFETCH(Entry, entry);
        QFETCH(QByteArray, pupil);
        QFETCH(bool, lineBreak);
        Windows windows;
        QTemporaryDir dir;
        logi->show();
        enter(logi->Edit1, surname, entry);
        enter(logi->Edit2, givenName, entry);
        // The fields hold the name exactly as entered, tabs included; a pasted line break becomes the
        // space the field shows for it.
        if (lineBreak) {
            for (QString* text : {&surname, &givenName})
                for (QChar& c : *text)
                    if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator)
                        c = u' ';
        }
        QCOMPARE(logi->Edit1->text(), surname);
        QCOMPARE(logi->Edit2->text(), givenName);
        QVERIFY(logi->BitBtn2->isEnabled());

        const Run run = wholeTest(dir.filePath(u"звіт"_s));
        const QString name = surname + u' ' + givenName;
        QCOMPARE(run.boxes.size(), 1);
        QVERIFY(run.boxes[0].startsWith(TApplication::title() + u"|Увага, "_s + name + u"!\n"_s));
        QCOMPARE(run.caption, u"Тестується учень "_s + name);
        QCOMPARE(run.statusAtStart, u"Шановний "_s + name + u", ви відповідаєте на питання: 1 з 12"_s);
        QCOMPARE(run.statusAtEnd, u"Шановний "_s + name + u", ви відповіли на всі питання"_s);
        QVERIFY(run.resultsShown);
        QVERIFY(test->attempt.finished());
        QCOMPARE(test->attempt.score(), 4);
        QCOMPARE(run.saveBoxes, QStringList());

        const QByteArray bytes = readFile(dir.filePath(u"звіт.rtf"_s));
        QVERIFY(bytes.endsWith("\r\n"));
        QVERIFY2(fiveWholeLines(bytes), bytes.left(200).toPercentEncoding(" ").constData());
        const QList<QByteArray> lines = bytes.split('\n');
        QCOMPARE(bytes.left(bytes.indexOf("\r\n")), TestedPupil + pupil + '.');
        QCOMPARE(lines.value(lines.size() - 5), Results + '\r');
        QCOMPARE(lines.value(lines.size() - 4), RightFour + '\r');
        QCOMPARE(lines.value(lines.size() - 3), WrongEight + '\r');
        QVERIFY(
            lines.value(lines.size() - 2).startsWith("\xD2\xE5\xF1\xF2 \xEF\xF0\xEE\xE9\xE4\xE5\xED\xEE: "));
    }
};

WINDOW_TEST_MAIN(TestBadNames)
#include "tst_badnames.moc"
