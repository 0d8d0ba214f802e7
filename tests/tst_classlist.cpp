// SPDX-License-Identifier: GPL-3.0-or-later
// The class list of the teacher's journal: names read from a paste or a file, kept for each folder,
// reports' names matched or offered for listed pupils, and the pupils with no report as rows.
#include "classlist.h"
#include "classsummary.h"
#include "codepage.h"
#include "missingpupils.h"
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
    }
    void offersLatinLookAlikes()
    {
        QFETCH(QString, written);
        QFETCH(QString, listed);
        const Match match = TClassList::compare(written, listed);
        QVERIFY2(match != Match::None, qPrintable(written));
        QCOMPARE(match == Match::Matched, TClassList::key(written) == TClassList::key(listed));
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
    }
    void findsTheListedPupil()
    {
        QFETCH(QString, written);
        QFETCH(Match, match);
        QFETCH(QString, pupil);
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

    // A text file as a teacher has one: UTF-8, or Windows-1251 from an old Windows program.
    void readsAFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        const QString text = u"Шевченко Тарас\r\nДем’яненко Марія\r\n"_s;
        QTest::newRow("UTF-8") << text.toUtf8() << QString();
        QTest::newRow("UTF-8 with a byte-order mark") << "\xEF\xBB\xBF" + text.toUtf8() << QString();
        QTest::newRow("Windows-1251")
            << CodePage::encode(u"Шевченко Тарас\r\nДем'яненко Марія\r\n"_s, "WINDOWS-1251") << QString();
        QTest::newRow("empty") << QByteArray() << u"У файлі немає жодного імені."_s;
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
        QCOMPARE(problem, error);
        if (error.isEmpty()) {
            QCOMPARE(list.size(), 2);
            QCOMPARE(list.find(u"Дем’яненко Марія"_s).match, Match::Matched);
        }
        QString missing;
        QVERIFY(TClassList::read(dir.filePath(u"немає.txt"_s), missing).isEmpty());
        QVERIFY(!missing.isEmpty());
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
        shown.setFilterRole(TReportTable::FilterRole);
        shown.setFilterKeyColumn(TReportTable::Pupil);
        shown.setDynamicSortFilter(true);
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

        shown.setFilterFixedString(TReportTable::folded(u"ФРАН"_s));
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
