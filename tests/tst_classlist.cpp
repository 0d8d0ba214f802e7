// SPDX-License-Identifier: GPL-3.0-or-later
// The class list of the teacher's journal: names read from a paste or a file, kept for each folder,
// reports' names matched or offered for listed pupils, and the pupils with no report as rows.
#include "classlist.h"
#include "enginesupport.h"
#include "classsummary.h"
#include "codepage.h"
#include "missingpupils.h"
#include "pupilname.h"
#include "reportorder.h"
#include "reporttable.h"

#include <QConcatenateTablesProxyModel>
#include <QSettings>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Match = TClassList::Match;

Q_DECLARE_METATYPE(TClassList::Match)

namespace {

// A report as read from a folder, under the name its pupil wrote.
TFolderFile reportOf(const QString& pupil, int correct, const QString& file)
{
    TFolderFile f;
    f.path = u"/class/"_s + file;
    f.name = file;
    f.regular = true;
    Report::TReadReport report;
    report.pupil = pupil;
    report.correct = correct;
    report.wrong = 12 - correct;
    report.moment = QDateTime(QDate(2026, 12, 15), QTime(9, 0).addSecs(60 * correct));
    f.report = report;
    return f;
}

// The pupils of a model's rows, top to bottom, those with no report marked.
QStringList pupilsOf(const QAbstractItemModel& rows)
{
    QStringList pupils;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QModelIndex pupil = rows.index(row, TReportTable::Pupil);
        pupils << pupil.data().toString() +
                      (pupil.data(TMissingPupils::MissingRole).toBool()
                           ? u": "_s + rows.index(row, TReportTable::Grade).data().toString()
                           : QString());
    }
    return pupils;
}

// The text as UTF-16, without a byte-order mark.
QByteArray utf16(const QString& text, bool bigEndian)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        bytes += bigEndian ? QByteArray{&high, 1} + low : QByteArray{&low, 1} + high;
    }
    return bytes;
}

// The lines of the text as paragraphs of an RTF document, its letters as \u escapes.
QByteArray rtfOf(const QString& text)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251 ";
    for (const QChar c : text) {
        if (c == u'\n')
            rtf += "\\par ";
        else if (c.unicode() < 0x80 && c != u'\r')
            rtf += char(c.unicode());
        else if (c != u'\r')
            rtf += "\\u" + QByteArray::number(c.unicode()) + '?';
    }
    return rtf + '}';
}

} // namespace

class TestClassList : public QObject
{
    Q_OBJECT

private slots:
    // A report's name against one listed name: the same once folded, close enough to offer, or another
    // pupil.
    void matchesAListedName_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<Match>("match");
        const QString taras = u"Шевченко Тарас"_s;
        QTest::newRow("the same") << taras << taras << Match::Matched;
        QTest::newRow("case") << u"шевченко ТАРАС"_s << taras << Match::Matched;
        QTest::newRow("spaces") << u"  Шевченко \t Тарас "_s << taras << Match::Matched;
        QTest::newRow("apostrophes") << u"Дем'яненко Мар`яна"_s << u"Дем’яненко Марʼяна"_s << Match::Matched;
        QTest::newRow("zero-width space") << u"Шев\u200Bченко Тарас"_s << taras << Match::Matched;
        QTest::newRow("soft hyphen") << u"Шевчен\u00ADко Тарас"_s << taras << Match::Matched;
        QTest::newRow("a letter off") << u"Шевчинко Тарас"_s << taras << Match::Offered;
        QTest::newRow("a letter left out") << u"Шевченко Тара"_s << taras << Match::Offered;
        QTest::newRow("two letters off") << u"Шевчинко Тарос"_s << taras << Match::Offered;
        QTest::newRow("neighbours swapped") << u"Шевчнеко Тарас"_s << taras << Match::Offered;
        QTest::newRow("three letters off") << u"Шевчинко Торос"_s << taras << Match::None;
        QTest::newRow("name first") << u"Тарас Шевченко"_s << taras << Match::Offered;
        QTest::newRow("name first, a letter off") << u"Тарас Шевчинко"_s << taras << Match::Offered;
        QTest::newRow("another pupil") << u"Петренко Іван"_s << taras << Match::None;
        QTest::newRow("the surname alone") << u"Шевченко"_s << taras << Match::None;
        QTest::newRow("the given name alone") << u"Тарас"_s << taras << Match::None;
        QTest::newRow("nothing written") << QString() << taras << Match::None;
        // A letter is a name apart in a short name: Ян and Яна.
        QTest::newRow("short, a letter off") << u"Ян"_s << u"Яна"_s << Match::None;
        QTest::newRow("mid-length, a letter off") << u"Бойко Ян"_s << u"Бойко Яна"_s << Match::Offered;
        QTest::newRow("mid-length, neighbours swapped") << u"Бйоко Яна"_s << u"Бойко Яна"_s << Match::Offered;
        QTest::newRow("mid-length, two letters off") << u"Бойко Ян"_s << u"Бойко Янина"_s << Match::None;
        QTest::newRow("short, neighbours swapped") << u"Яан"_s << u"Яна"_s << Match::None;
        QTest::newRow("mid-length, neighbours swapped and a letter off")
            << u"Бйоко Ян"_s << u"Бойко Яна"_s << Match::None;
        QTest::newRow("long, two pairs swapped and a letter off")
            << u"Шевчнеко Тасар"_s << u"Шевченко Тарас"_s << Match::None;
        QTest::newRow("lengths two apart") << u"Шевченко Тарасик"_s << u"Шевченко Тарас"_s << Match::Offered;
        QTest::newRow("lengths three apart") << u"Шевченко Тарасика"_s << u"Шевченко Тарас"_s << Match::None;
        QTest::newRow("transliterated") << u"Koval Olia"_s << u"Коваль Оля"_s << Match::None;
    }
    void matchesAListedName()
    {
        QFETCH(QString, written);
        QFETCH(QString, listed);
        QFETCH(Match, match);
        QCOMPARE(TClassList::compare(written, listed), match);
    }

    // Latin letters that look like Cyrillic ones: at least offered, and matched where the journal's
    // folding of names reads them as Cyrillic.
    void offersLatinLookAlikes_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("listed");
        QTest::newRow("K and O") << u"Kоваль Oля"_s << u"Коваль Оля"_s;
        QTest::newRow("a, e, i, o, p, c, x, y") << u"Сaxapчук Єва Ipинa"_s << u"Сахарчук Єва Ірина"_s;
        QTest::newRow("and two letters off") << u"Kовалb Oлx"_s << u"Коваль Оля"_s;
        QTest::newRow("a lower-case Latin i") << u"Мiхайло Бойко"_s << u"Міхайло Бойко"_s;
        QTest::newRow("Greek kappa and omicron") << u"Петренкο Іван"_s << u"Петренко Іван"_s;
    }
    void offersLatinLookAlikes()
    {
        QFETCH(QString, written);
        QFETCH(QString, listed);
        if (!foldsLookAlikes())
            QSKIP(NoLookAlikes);
        const Match match = TClassList::compare(written, listed);
        QVERIFY2(match != Match::None, qPrintable(written));
        QCOMPARE(match == Match::Matched, TPupilName::fold(written) == TPupilName::fold(listed));
    }

    // Of a whole list: a name listed as written is that pupil, however close another listed name is; a
    // close one is offered as the closest listed pupil; a name the teacher took for a pupil is that pupil.
    void findsTheListedPupil_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<Match>("match");
        QTest::addColumn<QString>("pupil");
        QTest::newRow("listed") << u"коваль іванна"_s << Match::Matched << u"Коваль Іванна"_s;
        QTest::newRow("listed, beside a close one") << u"Коваль Іван"_s << Match::Matched << u"Коваль Іван"_s;
        QTest::newRow("closest of two") << u"Коваль Іванно"_s << Match::Offered << u"Коваль Іванна"_s;
        QTest::newRow("offered") << u"Шевчинко Тарас"_s << Match::Offered << u"Шевченко Тарас"_s;
        QTest::newRow("taken for a pupil") << u"Тарасик"_s << Match::Matched << u"Шевченко Тарас"_s;
        QTest::newRow("not listed") << u"Петренко Іван"_s << Match::None << QString();
        QTest::newRow("a Latin i in a listed name")
            << u"коваль iванна"_s << Match::Matched << u"Коваль Іванна"_s;
        QTest::newRow("a Greek omicron in a listed name")
            << u"Кοваль Іван"_s << Match::Matched << u"Коваль Іван"_s;
    }
    void findsTheListedPupil()
    {
        QFETCH(QString, written);
        QFETCH(Match, match);
        QFETCH(QString, pupil);
        const QString tag = QString::fromUtf8(QTest::currentDataTag());
        if ((tag.contains(u"Latin"_s) || tag.contains(u"Greek"_s)) && !foldsLookAlikes())
            QSKIP(NoLookAlikes);
        TClassList list =
            TClassList::fromText(u"Коваль Іван\nКоваль Іванна\nШевченко Тарас\nКовальова Ірина"_s);
        list.accept(u"тарасик"_s, u"Шевченко Тарас"_s);
        const TClassList::Found found = list.find(written);
        QCOMPARE(found.match, match);
        QCOMPARE(found.pupil, pupil);
    }

    // A list pasted from a text, a spreadsheet or a numbered document.
    void readsAList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pupils");
        const QStringList two{u"Шевченко Тарас"_s, u"Українка Леся"_s};
        QTest::newRow("lines") << u"Шевченко Тарас\nУкраїнка Леся\n"_s << two;
        QTest::newRow("CR LF, blank lines, spaces")
            << u"\r\n  Шевченко   Тарас \r\n\r\n\tУкраїнка Леся"_s << two;
        QTest::newRow("numbered") << u"1. Шевченко Тарас\n2) Українка Леся"_s << two;
        QTest::newRow("spreadsheet columns") << u"1\tШевченко\tТарас\n2\tУкраїнка\tЛеся"_s << two;
        QTest::newRow("byte-order mark") << u"\uFEFFШевченко Тарас\nУкраїнка Леся"_s << two;
        QTest::newRow("a repeat once") << u"Шевченко Тарас\nУкраїнка Леся\nшевченко тарас"_s << two;
        QTest::newRow("nothing") << u"\n \n"_s << QStringList();
    }
    void readsAList()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, pupils);
        QCOMPARE(TClassList::fromText(text).pupils(), pupils);
    }

    // A text file as a teacher has one: UTF-8, UTF-16 as Notepad saves "Unicode", Windows-1251 from an
    // old Windows program. Anything else is turned down, saying what it seems to be.
    void readsAFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error"); // part of it; empty: read
        const QString text = u"Шевченко Тарас\r\nДем’яненко Марія\r\n"_s;
        QTest::newRow("UTF-8") << text.toUtf8() << QString();
        QTest::newRow("UTF-8 with a byte-order mark") << "\xEF\xBB\xBF" + text.toUtf8() << QString();
        QTest::newRow("UTF-16 LE with a byte-order mark") << "\xFF\xFE" + utf16(text, false) << QString();
        QTest::newRow("UTF-16 BE with a byte-order mark") << "\xFE\xFF" + utf16(text, true) << QString();
        QTest::newRow("Windows-1251")
            << CodePage::encode(u"Шевченко Тарас\r\nДем'яненко Марія\r\n"_s, "WINDOWS-1251") << QString();
        QTest::newRow("RTF from a word processor") << rtfOf(text) << QString();
        QTest::newRow("empty") << QByteArray() << u"У файлі немає жодного імені."_s;
        QTest::newRow("UTF-16 without a byte-order mark") << utf16(text, false) << u"керівні знаки"_s;
        QTest::newRow("PNG") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) + text.toUtf8()
                             << u"не текст, а зображення PNG"_s;
        QTest::newRow("ELF") << QByteArray("\x7F"
                                           "ELF\x02\x01\x01",
                                           7) +
                                    text.toUtf8()
                             << u"не текст, а програма"_s;
        QTest::newRow("control bytes") << "Шевченко Тарас\x01\x02\r\n"_ba << u"керівні знаки"_s;
        QTest::newRow("no letters") << "1\t2\t3\r\n4\t5\r\n"_ba << u"немає жодної літери"_s;
        QTest::newRow("larger than a list") << QByteArray(TClassList::MaxFileSize + 1, 'a')
                                            << u"Файл завеликий для списку класу: журнал бере до 256 КБ."_s;
    }
    void readsAFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"клас.txt"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QString problem;
        const TClassList list = TClassList::read(path, problem);
        QVERIFY2(error.isEmpty() ? problem.isEmpty() : problem.contains(error), qPrintable(problem));
        if (error.isEmpty()) {
            QCOMPARE(list.size(), 2);
            QCOMPARE(list.pupils().constFirst(), u"Шевченко Тарас"_s);
            QCOMPARE(list.find(u"Дем’яненко Марія"_s).match, Match::Matched);
        } else {
            QVERIFY(list.isEmpty());
        }
        QString missing;
        QVERIFY(TClassList::read(dir.filePath(u"немає.txt"_s), missing).isEmpty());
        QVERIFY(!missing.isEmpty());
    }

    // A class, not a book: a list of more names, or a line longer than a name, is turned down whole,
    // with the reason, before its names are folded.
    void aListHasBounds_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("nameLength");
        QTest::addColumn<QString>("error");
        QTest::newRow("1000 names") << 1000 << 20 << QString();
        QTest::newRow("1001 names") << 1001 << 20
                                    << u"Список класу задовгий: 1001 рядок; журнал бере до 1000."_s;
        QTest::newRow("1003 names") << 1003 << 20
                                    << u"Список класу задовгий: 1003 рядки; журнал бере до 1000."_s;
        QTest::newRow("a pasted book")
            << 100000 << 20 << u"Список класу задовгий: 100000 рядків; журнал бере до 1000."_s;
        QTest::newRow("a name of 200 letters") << 3 << 200 << QString();
        QTest::newRow("a name of 201 letters")
            << 3 << 201 << u"Рядок 1 списку класу задовгий для імені: 201 знак; журнал бере до 200."_s;
    }
    void aListHasBounds()
    {
        QFETCH(int, lines);
        QFETCH(int, nameLength);
        QFETCH(QString, error);
        QString text;
        for (int line = 0; line < lines; ++line) {
            QString name = u"Учень "_s;
            for (int n = line + 1; n > 0; n /= 26)
                name += QChar(u'а' + n % 26);
            text += name.leftJustified(nameLength, u'я') + u"\n\n"_s;
        }
        QString problem;
        const TClassList list = TClassList::fromText(text, &problem);
        QCOMPARE(problem, error);
        QCOMPARE(list.size(), error.isEmpty() ? lines : 0);
        QString read;
        QVERIFY(TClassList::fromBytes(text.toUtf8().left(TClassList::MaxFileSize), read).size() <=
                TClassList::MaxPupils);
    }

    // Each folder has a list of its own, with the names taken for its pupils; a folder's path may hold
    // anything a path can.
    void keepsAListForEachFolder()
    {
        QTemporaryDir dir;
        QSettings settings(dir.filePath(u"journal.conf"_s), QSettings::IniFormat);
        const QString seventh = u"/home/вчителька/Звіти/7-А клас/"_s;
        const QString eighth = u"/home/вчителька/Звіти/8=Б;[1]"_s;
        TClassList list = TClassList::fromText(u"Шевченко Тарас\nУкраїнка Леся"_s);
        list.accept(u"Шевчинко Тарас"_s, u"Шевченко Тарас"_s);
        list.save(settings, seventh);
        TClassList::fromText(u"Франко Іван"_s).save(settings, eighth);
        settings.sync();

        QSettings again(dir.filePath(u"journal.conf"_s), QSettings::IniFormat);
        const TClassList seventhList = TClassList::load(again, seventh);
        QCOMPARE(seventhList.pupils(), list.pupils());
        QCOMPARE(seventhList.find(u"шевчинко тарас"_s).match, Match::Matched);
        QCOMPARE(TClassList::load(again, eighth).pupils(), QStringList{u"Франко Іван"_s});
        QVERIFY(TClassList::load(again, u"/home/вчителька/Звіти"_s).isEmpty());

        // What is saved is what loads: a name that still looks numbered once its numbering is left out.
        const TClassList numbered = TClassList::fromText(u"1. 1. Шевченко Тарас\n2) 12 Українка Леся"_s);
        QCOMPARE(numbered.pupils(), (QStringList{u"1. Шевченко Тарас"_s, u"12 Українка Леся"_s}));
        numbered.save(again, eighth);
        QCOMPARE(TClassList::load(again, eighth).pupils(), numbered.pupils());

        // A list larger than a class, kept by an older journal, is let go and not kept.
        QStringList book;
        for (int i = 0; i < TClassList::MaxPupils + 1; ++i)
            book << u"Учень %1"_s.arg(i);
        again.setValue(u"classLists/L2hvbWUvdmNoeXRlbGth/pupils"_s, book);
        again.setValue(u"classLists/L2hvbWUvdmNoeXRlbGth/folder"_s, u"/home/vchytelka"_s);
        QVERIFY(TClassList::load(again, u"/home/vchytelka"_s).isEmpty());
        QVERIFY(!again.contains(u"classLists/L2hvbWUvdmNoeXRlbGth/pupils"_s));
        TClassList::fromText(u"Франко Іван"_s).save(again, eighth);

        TClassList().save(again, seventh); // an empty list is no list
        QVERIFY(TClassList::load(again, seventh).isEmpty());
        QCOMPARE(TClassList::load(again, eighth).size(), 1);
    }

    // The listed pupils with no report are rows among the reports, sorted and found as they are; a
    // report under a close name is offered for its pupil, and once taken it is that pupil's.
    void showsTheMissingPupils()
    {
        TReportTable reports;
        reports.reset({reportOf(u"Шевченко Тарас"_s, 9, u"1.rtf"_s),
                       reportOf(u"Українка Лесся"_s, 12, u"2.rtf"_s),
                       reportOf(u"Петренко Гість"_s, 5, u"3.rtf"_s)});
        TMissingPupils missing;
        missing.setReports(&reports);
        missing.setClassList(
            TClassList::fromText(u"Шевченко Тарас\nУкраїнка Леся\nФранко Іван\nБондаренко Анна"_s));
        QConcatenateTablesProxyModel both;
        both.addSourceModel(&reports);
        both.addSourceModel(&missing);
        TReportOrder shown;
        shown.setSourceModel(&both);
        shown.sort(TReportTable::Pupil);

        QCOMPARE(pupilsOf(shown), (QStringList{u"Бондаренко Анна: не здано"_s, u"Петренко Гість"_s,
                                               u"Українка Лесся"_s, u"Українка Леся: не здано"_s,
                                               u"Франко Іван: не здано"_s, u"Шевченко Тарас"_s}));
        QCOMPARE(missing.handedIn(), 1);
        QCOMPARE(missing.listed(), 4);
        QCOMPARE(missing.offers(), (QList<TMissingPupils::Offer>{{u"Українка Лесся"_s, u"Українка Леся"_s}}));
        TClassSummary summary = TClassSummary::of(shown);
        summary.listed = missing.listed();
        summary.handedIn = missing.handedIn();
        QCOMPARE(summary.text(), u"Звітів: 3, учнів: 3, середня оцінка: 8,7; здали 1 з 4"_s);

        shown.setFilterFixedString(TPupilName::fold(u"ФРАН"_s));
        QCOMPARE(pupilsOf(shown), QStringList{u"Франко Іван: не здано"_s});
        shown.setFilterFixedString({});

        // Taken: the report is the listed pupil's, and she is no longer missing.
        TClassList list = missing.classList();
        list.accept(u"Українка Лесся"_s, u"Українка Леся"_s);
        missing.setClassList(list);
        reports.setAliases(list.aliases());
        QTRY_COMPARE_WITH_TIMEOUT(missing.handedIn(), 2, 30'000);
        QCOMPARE(pupilsOf(shown),
                 (QStringList{u"Бондаренко Анна: не здано"_s, u"Петренко Гість"_s, u"Українка Леся"_s,
                              u"Франко Іван: не здано"_s, u"Шевченко Тарас"_s}));
        QVERIFY(missing.offers().isEmpty());
        const QModelIndex taken = shown.index(2, TReportTable::Pupil);
        QCOMPARE(taken.data(Qt::ToolTipRole).toString(), u"У звіті: Українка Лесся"_s);

        // A report that comes in takes its pupil off the missing.
        TReportFolder::Changes changes;
        changes.added << reportOf(u"франко іван"_s, 7, u"4.rtf"_s);
        reports.apply(changes);
        QTRY_COMPARE_WITH_TIMEOUT(missing.handedIn(), 3, 30'000);
        QCOMPARE(missing.rowCount(), 1);
    }

    // A long list on many reports is matched on a worker thread; the rows and counts follow, and a
    // report that comes in later is matched at once.
    void matchesALongListAside()
    {
        // Listed names two letters apart at least, so that a letter added makes one close to one pupil.
        const auto pupil = [](int n) {
            QString name = u"Учениця "_s;
            for (int digit = 0; digit < 3; ++digit, n /= 26)
                name += QString(2, QChar(u'а' + n % 26));
            return name;
        };
        QStringList listed;
        for (int n = 0; n < 1000; ++n)
            listed << pupil(n);
        QList<TFolderFile> files;
        for (int n = 0; n < 40; ++n)
            files << reportOf(pupil(n * 7), 9, u"%1.rtf"_s.arg(n));
        for (int n = 0; n < 10; ++n)
            files << reportOf(pupil(500 + n) + u"ю"_s, 9, u"close %1.rtf"_s.arg(n));
        for (int n = 0; n < 10; ++n)
            files << reportOf(u"Гість %1"_s.arg(QChar(u'а' + n)), 9, u"guest %1.rtf"_s.arg(n));
        TReportTable reports;
        reports.reset(files);
        TMissingPupils missing;
        missing.setReports(&reports);
        missing.setClassList(TClassList::fromText(listed.join(u'\n')));
        QVERIFY(missing.matching());
        QTRY_COMPARE_WITH_TIMEOUT(missing.handedIn(), 40, 60'000);
        QCOMPARE(missing.rowCount(), 960);
        QCOMPARE(missing.offers().size(), 10);
        QCOMPARE(missing.offers().constFirst(), (TMissingPupils::Offer{pupil(500) + u"ю"_s, pupil(500)}));

        TReportFolder::Changes changes;
        changes.added << reportOf(pupil(999), 7, u"late.rtf"_s);
        reports.apply(changes);
        QTRY_COMPARE_WITH_TIMEOUT(missing.handedIn(), 41, 30'000);
        QVERIFY(!missing.matching());
    }

    // A pupil's reports under the name written and under one taken for it are one pupil's: one of
    // them counts.
    void aTakenNameIsTheSamePupil()
    {
        TReportTable reports;
        reports.reset(
            {reportOf(u"Шевченко Тарас"_s, 9, u"1.rtf"_s), reportOf(u"Тарас Шевчинко"_s, 11, u"2.rtf"_s)});
        const auto counted = [&] {
            int n = 0;
            for (int row = 0; row < reports.rowCount(); ++row)
                n += reports.index(row, 0).data(TReportTable::CountedRole).toBool();
            return n;
        };
        QCOMPARE(counted(), 2);
        TClassList list = TClassList::fromText(u"Шевченко Тарас"_s);
        list.accept(u"Тарас Шевчинко"_s, u"Шевченко Тарас"_s);
        reports.setAliases(list.aliases());
        QCOMPARE(counted(), 1);
        for (int row = 0; row < reports.rowCount(); ++row) {
            QCOMPARE(reports.index(row, TReportTable::Pupil).data().toString(), u"Шевченко Тарас"_s);
            QCOMPARE(reports.index(row, 0).data(TReportTable::PupilsReportsRole).toInt(), 2);
        }
    }
};

QTEST_MAIN(TestClassList)
#include "tst_classlist.moc"
