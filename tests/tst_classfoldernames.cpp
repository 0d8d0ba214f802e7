// SPDX-License-Identifier: GPL-3.0-or-later
// Saving in the class folder: the name offered is one no report there has, a name chosen that is taken
// is asked about, and a folder out of reach is told in words that name it.
#include "classfolder.h"
#include "report.h"
#include "enginesupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Creates the entries in the folder: a name ending in "/" is a folder, one ending in "@" a link to
// nowhere (without the "@"), any other an empty file.
void create(const QString& folder, const QStringList& entries)
{
    // QVERIFY leaves through a bare return, so this helper has to return void, and a failure here
    // ends the helper but not the test that called it.
    const QDir dir(folder);
    for (const QString& entry : entries) {
        // The marker is chopped off before the entry is made: "Шевченко Тарас.rtf@" becomes a link
        // called "Шевченко Тарас.rtf". Its target "nowhere" is in none of the rows, so the link
        // dangles. The temporary QFile closes at the end of its statement and leaves an empty
        // file.
        if (entry.endsWith(u'/'))
            QVERIFY(dir.mkdir(entry.chopped(1)));
        else if (entry.endsWith(u'@'))
            QVERIFY(QFile::link(dir.filePath(u"nowhere"_s), dir.filePath(entry.chopped(1))));
        else
            QVERIFY(QFile(dir.filePath(entry)).open(QIODevice::WriteOnly));
    }
}

} // namespace

// Each test runs once per row of its _data function and builds its own temporary folder, so no row
// sees entries left by another. The three tests cover the name proposed, the write under the name
// chosen, and the message about the folder.
class TestClassFolderNames : public QObject
{
    Q_OBJECT

private slots:
    void offersANameNoReportHas_data()
    {
        // QFETCH looks columns up by name and type, so both must agree with the test function
        // below.
        QTest::addColumn<QStringList>("there");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("givenName");
        QTest::addColumn<QString>("offered"); // in the folder; the report is saved as it with ".rtf"

        const QString taras = u"Шевченко Тарас"_s;
        QTest::newRow("empty folder") << QStringList() << u"Шевченко"_s << u"Тарас"_s << taras;
        QTest::newRow("another pupil's report")
            << QStringList{u"Косач Леся.rtf"_s} << u"Шевченко"_s << u"Тарас"_s << taras;
        QTest::newRow("own report: a retake")
            << QStringList{u"Шевченко Тарас.rtf"_s} << u"Шевченко"_s << u"Тарас"_s << u"Шевченко Тарас 2"_s;
        QTest::newRow("two before") << QStringList{u"Шевченко Тарас.rtf"_s, u"Шевченко Тарас 2.rtf"_s}
                                    << u"Шевченко"_s << u"Тарас"_s << u"Шевченко Тарас 3"_s;
        // Numbers are not counted on from the highest: with the plain name and 3 taken, the gap at
        // 2 is offered.
        QTest::newRow("the first free number")
            << QStringList{u"Шевченко Тарас.rtf"_s, u"Шевченко Тарас 3.rtf"_s} << u"Шевченко"_s << u"Тарас"_s
            << u"Шевченко Тарас 2"_s;
        QTest::newRow("only a second report left")
            << QStringList{u"Шевченко Тарас 2.rtf"_s} << u"Шевченко"_s << u"Тарас"_s << taras;
        // Name and extension both differ in case here, so an exact lookup on a case-sensitive file
        // system would miss this report.
        QTest::newRow("other case, as copied from a Windows share")
            << QStringList{u"шевченко тарас.RTF"_s} << u"Шевченко"_s << u"Тарас"_s << u"Шевченко Тарас 2"_s;
        // On disk the letter й is U+0438 followed by the combining breve U+0306. Compared code
        // unit by code unit it differs from the single letter U+0439, yet it has to count as the
        // same name.
        QTest::newRow("letters decomposed on disk")
            << QStringList{u"Мак\u0438\u0306 Андрій.rtf"_s} << u"Макй"_s << u"Андрій"_s << u"Макй Андрій 2"_s;
        // QFileInfo::exists() follows links and is false for a dangling one, so the entry itself
        // has to count as taken.
        QTest::newRow("a link to nowhere")
            << QStringList{u"Шевченко Тарас.rtf@"_s} << u"Шевченко"_s << u"Тарас"_s << u"Шевченко Тарас 2"_s;
        QTest::newRow("a folder of the report's name")
            << QStringList{u"Шевченко Тарас.rtf/"_s} << u"Шевченко"_s << u"Тарас"_s << u"Шевченко Тарас 2"_s;
        // This folder has no ".rtf", so it would not clash with the report's file, but its name is
        // still passed over.
        QTest::newRow("a folder of the name typed")
            << QStringList{u"Шевченко Тарас/"_s} << u"Шевченко"_s << u"Тарас"_s << u"Шевченко Тарас 2"_s;
        QTest::newRow("a file without the extension does not count")
            << QStringList{u"Шевченко Тарас 2"_s, u"Шевченко Тарас.rtf"_s} << u"Шевченко"_s << u"Тарас"_s
            << u"Шевченко Тарас 3"_s;
        QTest::newRow("a namesake's report")
            << QStringList{u"Бойко Ірина.rtf"_s} << u"Бойко"_s << u"Ірина"_s << u"Бойко Ірина 2"_s;
        // The slash would split the path, so it turns into a hyphen and the line break into a
        // space. The cleaned name is the one checked against the folder, hence the 2.
        QTest::newRow("slash and line break in the name")
            << QStringList{u"Дем’ян А-Б В.rtf"_s} << u"Дем’ян"_s << u"А/Б\nВ"_s << u"Дем’ян А-Б В 2"_s;
    }
    void offersANameNoReportHas()
    {
        QFETCH(QStringList, there);
        QFETCH(QString, surname);
        QFETCH(QString, givenName);
        QFETCH(QString, offered);
        QTemporaryDir folder;
        create(folder.path(), there);
        // The result is a full path inside the folder, still without ".rtf".
        QCOMPARE(ClassFolder::offeredName(folder.path(), surname, givenName),
                 QDir(folder.path()).filePath(offered));
    }

    // The dialog's name gets ".rtf", so a name chosen would replace a report when that name with ".rtf" is
    // taken; a report under a fresh name is then not written, and the pupil is asked.
    void asksBeforeReplacing_data()
    {
        QTest::addColumn<QStringList>("there");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("replaces");

        QTest::newRow("nothing there") << QStringList() << u"Шевченко Тарас"_s << false;
        QTest::newRow("that report") << QStringList{u"Шевченко Тарас.rtf"_s} << u"Шевченко Тарас"_s << true;
        QTest::newRow("another report")
            << QStringList{u"Шевченко Тарас.rtf"_s} << u"Шевченко Тарас 2"_s << false;
        // The extension is added even to a name that has it, so the path written is "Шевченко
        // Тарас.rtf.rtf", which is free.
        QTest::newRow("the file name picked: .rtf.rtf is written")
            << QStringList{u"Шевченко Тарас.rtf"_s} << u"Шевченко Тарас.rtf"_s << false;
        QTest::newRow("that name without the extension")
            << QStringList{u"Шевченко Тарас"_s} << u"Шевченко Тарас"_s << false;
        // A dangling link counts as taken, so nothing is written through it to its target.
        QTest::newRow("a link to nowhere")
            << QStringList{u"Шевченко Тарас.rtf@"_s} << u"Шевченко Тарас"_s << true;
    }
    void asksBeforeReplacing()
    {
        QFETCH(QStringList, there);
        QFETCH(QString, chosen);
        QFETCH(bool, replaces);
        QTemporaryDir folder;
        create(folder.path(), there);
        const QString path = Report::fileName(QDir(folder.path()).filePath(chosen));
        // writeNew() returns false when it declines to write, so its negated result is compared
        // with the expected clash.
        QCOMPARE(!Report::writeNew(path, "new\r\n"), replaces);
        // The entries start out empty, so finding the new text would mean one was overwritten. A
        // link is tested first, since it has no target to read; that it is still a link shows it
        // was not replaced by a file.
        if (replaces)
            QVERIFY(QFileInfo(path).isSymLink() || readFile(path) != "new\r\n");
    }

    void aFolderOutOfReachIsNamed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why"); // empty: within reach

        QTest::newRow("a folder") << u"folder"_s << QString();
        QTest::newRow("missing") << u"missing"_s << u"її немає"_s;
        QTest::newRow("a file") << u"file"_s << u"це не папка"_s;
        QTest::newRow("read-only") << u"read-only"_s << u"у неї не можна записувати"_s;
    }
    void aFolderOutOfReachIsNamed()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        QTemporaryDir base;
        const QString folder = base.filePath(u"7-А"_s);
        // Both "folder" and "read-only" reach the mkdir branch, while "missing" creates nothing.
        if (kind == u"file")
            QVERIFY(QFile(folder).open(QIODevice::WriteOnly));
        else if (kind != u"missing")
            QVERIFY(QDir(base.path()).mkdir(u"7-А"_s));
        // Filled for the read-only row alone, as && stops before emplace() for the others.
        // Declared after base, it is destroyed first, before the temporary folder is removed.
        std::optional<TReadOnlyFolder> readOnly;
        if (kind == u"read-only" && !readOnly.emplace(folder).holds())
            QSKIP("root without the right to mount: no folder root could not write in");
        // An empty answer means the folder can be used. Otherwise the whole sentence is compared,
        // with the folder's full path and the reason filled in by one arg() call, so a "%"
        // sequence in the path is not taken for a placeholder.
        const QString said = ClassFolder::outOfReach(folder);
        if (why.isEmpty())
            QCOMPARE(said, QString());
        else
            QCOMPARE(said, u"Папка для звітів класу %1 недоступна: %2. Покличте, будь ласка, вчителя."_s.arg(
                               folder, why));
    }
};

// No window is opened, so a QCoreApplication is enough and the tests run without a display.
QTEST_GUILESS_MAIN(TestClassFolderNames)
#include "tst_classfoldernames.moc"
