// SPDX-License-Identifier: GPL-3.0-or-later
// A pupil's name as the journal tells pupils apart, finds them and shows them: whatever a pupil hid in
// a name or faked in it, a name that looks like another is the same pupil, and the teacher is told.
#include "enginesupport.h"
#include "pupilname.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

// Runs names through TPupilName::of(), which yields the text to show, a folded key and a warning,
// and through TPupilName::fold(), which yields the key alone. Slots ending in _data build the rows
// for the slot of the same name, whose body fetches the columns by name and compares. Checks that
// need letters of one alphabet folded to another are skipped when foldsLookAlikes() is false. The
// slots share no state, so their order does not matter.
class TestPupilName : public QObject
{
    Q_OBJECT

private slots:
    void foldsWhatLooksAlike_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("found");   // part of the warning; empty: no warning at all
        QTest::addColumn<bool>("lookAlikes"); // whether the key comes of letters that look alike
        // Most rows below are spellings of this one pupil, so they must all end in the same key.
        const QString taras = u"Шевченко Тарас"_s, tarasKey = u"шевченко тарас"_s;
        QTest::newRow("plain") << taras << taras << tarasKey << QString() << false;
        QTest::newRow("a zero-width space after")
            << taras + u"\u200B"_s << taras << tarasKey << u"U+200B"_s << false;
        QTest::newRow("a soft hyphen inside")
            << u"Шев\u00ADченко Тарас"_s << taras << tarasKey << u"U+00AD"_s << false;
        // The warning must list the five hidden characters in the order they stand in the name,
        // since the expected text is one joined string.
        QTest::newRow("joiners, a mark and a filler")
            << u"\u2060Шевченко\u200D \uFEFFТа\u034Fрас\u3164"_s << taras << tarasKey
            << u"U+2060, U+200D, U+FEFF, U+034F, U+3164"_s << false;
        // The letters are stored backwards and the override makes them read forwards, so the shown
        // text is the stored one turned round.
        QTest::newRow("reversed under a right-to-left override")
            << u"\u202EсараТ окнечвеШ"_s << taras << tarasKey << u"U+202E"_s << false;
        // U+202C ends the override: only the surname is turned round, and the given name after it
        // keeps its order.
        QTest::newRow("an override ended inside the name")
            << u"\u202EокнечвеШ\u202C Тарас"_s << taras << tarasKey << u"U+202E"_s << false;
        // Reversing character by character would move the breve from и to і. The mark has to
        // travel with its base letter, and the key then composes the two into й.
        QTest::newRow("an override with a combining mark")
            << u"\u202Eи\u0306ірднА"_s << u"Андріи\u0306"_s << u"андрій"_s << u"справа наліво"_s << false;
        // These controls are dropped without turning the letters round, unlike an override.
        QTest::newRow("embeddings and isolates left out")
            << u"\u202BШевченко\u202C \u2067Тарас\u2069\u200F"_s << taras << tarasKey << u"U+202B"_s << false;
        // The shown name keeps its Latin letters and only the key becomes Cyrillic. Latin a occurs
        // twice but is listed once.
        QTest::newRow("Latin a and c in a Cyrillic word")
            << u"Шевченко Тaрac"_s << u"Шевченко Тaрac"_s << tarasKey
            << u"латинські літери серед кириличних (a, c)"_s << true;
        QTest::newRow("Latin I") << u"Коваленко Iван"_s << u"Коваленко Iван"_s << u"коваленко іван"_s
                                 << u"(I)"_s << true;
        // The replace makes the expected key "сергїй": the Latin ï becomes Cyrillic ї and keeps
        // its dots, so it does not merge with і.
        QTest::newRow("Latin i with diaeresis")
            << u"Сергïй"_s << u"Сергïй"_s << u"сергій"_s.replace(u'і', u'ї') << u"(ï)"_s << true;
        QTest::newRow("all Latin stays Latin")
            << u"Smith John"_s << u"Smith John"_s << u"smith john"_s << QString() << false;
        // Three of the five letters in the first word are Latin, yet it folds to Cyrillic, so a
        // majority does not decide. The key keeps the word order: "тарас шевченко".
        QTest::newRow("mostly Latin look-alikes")
            << u"Тaрac Шевченкo"_s << u"Тaрac Шевченкo"_s << tarasKey.section(u' ', 1) + u" шевченко"_s
            << u"(a, c, o)"_s << true;
        QTest::newRow("a Cyrillic a in a Latin word") << u"Smith Jаne"_s << u"Smith Jаne"_s << u"smith jane"_s
                                                      << u"кириличні літери серед латинських (а)"_s << true;
        QTest::newRow("case, spaces and a tab")
            << u"  шевченко \t ТАРАС "_s << u"  шевченко \t ТАРАС "_s << tarasKey << QString() << false;
        QTest::newRow("a typewriter apostrophe")
            << u"Дем'яненко Мар'ян"_s << u"Дем'яненко Мар'ян"_s << u"демяненко марян"_s << QString() << false;
        QTest::newRow("a modifier apostrophe")
            << u"Демʼяненко Марʼян"_s << u"Демʼяненко Марʼян"_s << u"демяненко марян"_s << QString() << false;
        QTest::newRow("a typographic apostrophe")
            << u"Дем’яненко Мар’ян"_s << u"Дем’яненко Мар’ян"_s << u"демяненко марян"_s << QString() << false;
        QTest::newRow("a decomposed letter")
            << u"Андріи\u0306"_s << u"Андріи\u0306"_s << u"андрій"_s << QString() << false;
        QTest::newRow("a lower-case Latin i in a Cyrillic word")
            << u"Мiхайло"_s << u"Мiхайло"_s << u"міхайло"_s << u"латинські літери серед кириличних (i)"_s
            << true;
        // The replace leaves "(ο)", so the omicron alone is expected in the warning.
        QTest::newRow("Greek kappa and omicron in a Cyrillic word")
            << u"Петренкο Іван"_s << u"Петренкο Іван"_s << u"петренко іван"_s
            << u"грецькі літери серед кириличних (κ, ο)"_s.replace(u"κ, "_s, QString()) << true;
        QTest::newRow("a Cyrillic Dze in a Latin word")
            << u"Ѕmith John"_s << u"Ѕmith John"_s << u"smith john"_s
            << u"кириличні літери серед латинських (Ѕ)"_s << true;
        QTest::newRow("Greek Rho and omicron in a Latin word")
            << u"Ρetrenkο Ivan"_s << u"Ρetrenkο Ivan"_s << u"petrenko ivan"_s
            << u"грецькі літери серед латинських (Ρ, ο)"_s << true;
        // The apostrophe does not split the word: Cyrillic е is judged together with the Latin
        // letters on both sides and becomes Latin.
        QTest::newRow("an apostrophe inside a mixed word")
            << u"Pе'ko"_s << u"Pе'ko"_s << u"peko"_s << u"кириличні літери серед латинських (е)"_s << true;
        // No single alphabet has look-alikes for every letter here, so the key is only lower-cased
        // and stays mixed. The warning quotes the whole word instead of single letters.
        QTest::newRow("a word no one script can write")
            << u"Петрenko"_s << u"Петрenko"_s << u"петрenko"_s
            << u"літери різних абеток в одному слові (Петрenko)"_s << false;
        QTest::newRow("all Greek stays Greek")
            << u"Παπαδόπουλος Νίκος"_s << u"Παπαδόπουλος Νίκος"_s << u"παπαδόπουλοσ νίκοσ"_s << QString()
            << false; // case folding ends a final sigma too
        // Each letter has a Cyrillic double, but a word written in one alphabet is left alone, so
        // this is not the pupil "тарас".
        QTest::newRow("all Latin look-alikes stay Latin")
            << u"Tapac"_s << u"Tapac"_s << u"tapac"_s << QString() << false;
        QTest::newRow("dashes alike") << u"Квітка\u2013Основ’яненко"_s << u"Квітка\u2013Основ’яненко"_s
                                      << u"квітка-основяненко"_s << QString() << false;
    }
    void foldsWhatLooksAlike()
    {
        QFETCH(QString, written);
        QFETCH(QString, shown);
        QFETCH(QString, key);
        QFETCH(QString, found);
        QFETCH(bool, lookAlikes);
        // QSKIP in a data-driven test skips the current row only, so rows that do not need
        // look-alikes still run.
        if (lookAlikes && !foldsLookAlikes())
            QSKIP(NoLookAlikes);
        const TPupilName name = TPupilName::of(written);
        QCOMPARE(name.shown, shown);
        QCOMPARE(name.key, key);
        QCOMPARE(TPupilName::fold(written), key);
        // An empty text needs its own branch, because contains() is true for an empty string and
        // would let an unwanted warning pass.
        if (found.isEmpty())
            QCOMPARE(name.warning, QString());
        else
            QVERIFY2(name.warning.contains(found), qPrintable(name.warning));
    }

    // A name that looks like another is that pupil: of these sixteen names a reader sees thirteen pupils.
    void looksAlikeIsOnePupil()
    {
        if (!foldsLookAlikes())
            QSKIP(NoLookAlikes);
        const QStringList names{
            u"Петренко Іван"_s,  u"Петренкο Іван"_s, // Greek κ, ο
            u"Smith John"_s,     u"Ѕmith John"_s,    // Cyrillic Ѕ
            u"Petrenko Ivan"_s,  u"Ρetrenkο Ivan"_s, // Greek Ρ, ο
            u"Коваль Оля"_s,     u"Бойко Яна"_s,     u"Бойко Ян"_s,      u"Шевченко Тарас"_s,
            u"Мельник Ірина"_s,  u"Гнатюк Ганна"_s,  u"Лисенко Марко"_s, u"Ткаченко Ніна"_s,
            u"Tapac Шевченко"_s, u"Бондар Олег"_s, // a Latin word stays Latin
        };
        QSet<QString> pupils;
        for (const QString& name : names)
            pupils.insert(TPupilName::of(name).key);
        // The first three lines of the list are pairs that share a key, and the other ten names
        // differ: 3 + 10 = 13.
        QCOMPARE(pupils.size(), 13);
    }

    // Folding a folded name changes nothing, whatever the name holds.
    void foldingTwiceChangesNothing_data()
    {
        QTest::addColumn<QString>("written");
        QTest::newRow("an apostrophe between scripts") << u"Pе'ko"_s;
        QTest::newRow("a ligature and a sharp s") << u"Ǆurić ﬁnn Straße"_s;
        QTest::newRow("a capital that folds to a look-alike") << u"КIТ"_s;
        QTest::newRow("Greek final sigma") << u"ΟΔΥΣΣΕΥΣ"_s;
        // Latin i and U+0308 compose into ï, so composing marks and replacing look-alikes affect
        // each other here.
        QTest::newRow("a mark on a mixed word") << u"Сергi\u0308й"_s;
        QTest::newRow("a fraction and a circled letter") << u"½ Ⓐнна"_s;
        // An override left in the key would turn the letters round again on the second fold.
        QTest::newRow("hidden and reversed") << u"\u202EсараТ\u200B Kоваль"_s;
    }
    void foldingTwiceChangesNothing()
    {
        QFETCH(QString, written);
        const QString key = TPupilName::fold(written);
        QCOMPARE(TPupilName::fold(key), key);
        QCOMPARE(TPupilName::of(key).key, key);
    }

    // Nothing that can reorder how a name is shown is left in what is shown.
    void noDirectionalControlIsShown()
    {
        // Marks, embeddings, overrides and isolates, with the characters that close them.
        for (char32_t c : {0x200E, 0x200F, 0x061C, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067,
                           0x2068, 0x2069}) {
            const QString control = QString::fromUcs4(&c, 1);
            // The second control stands at the end, with nothing after it. Overrides may change
            // the letter order, so only the absence of the control is checked.
            const QString shown = TPupilName::of(u"Шевченко"_s + control + u" Тарас"_s + control).shown;
            QVERIFY2(!shown.contains(control), qPrintable(QString::number(uint(c), 16)));
            // A name made of nothing but a control must still be reported.
            QVERIFY(!TPupilName::of(control).warning.isEmpty());
        }
    }

    // A search is folded as the names are: a part typed without apostrophes, or with look-alikes, finds.
    void aSearchIsFoldedAlike_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::newRow("марян") << u"марян"_s << u"Мар’ян Дем’яненко"_s;
        QTest::newRow("демяненко") << u"демяненко"_s << u"Демʼяненко Олег"_s;
        QTest::newRow("an apostrophe of another kind") << u"мар'ян"_s << u"Марʼян Іванів"_s;
        QTest::newRow("a Latin I typed") << u"Iван"_s << u"Коваленко Іван"_s; // a look-alike
        QTest::newRow("a reversed name") << u"тарас"_s << u"\u202EсараТ окнечвеШ"_s;
    }
    void aSearchIsFoldedAlike()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        // The row is recognised by its tag, so renaming it above without changing this text would
        // stop the skip.
        if (QByteArrayView(QTest::currentDataTag()) == "a Latin I typed" && !foldsLookAlikes())
            QSKIP(NoLookAlikes);
        // The typed text may be any part of the key: "марян" is found in "марян демяненко".
        QVERIFY2(TPupilName::of(name).key.contains(TPupilName::fold(typed)),
                 qPrintable(TPupilName::of(name).key + u" / "_s + TPupilName::fold(typed)));
    }
};

// Runs on QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestPupilName)
#include "tst_pupilname.moc"
