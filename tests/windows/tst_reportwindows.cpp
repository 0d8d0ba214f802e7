// SPDX-License-Identifier: GPL-3.0-or-later
// Writing reports on Windows, where a file that is open cannot be moved or replaced: a report under a
// fresh name is placed whole or refused when the name was taken meanwhile; a report is replaced in one
// step, and one that another program holds open, or that is read-only, stays as it was. Nothing
// unfinished is left beside it.
#include "enginesupport.h"
#include "report.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QByteArray Earlier = "someone else's\r\n";

QByteArray report()
{
    return Report::compose({u"Шевченко"_s, u"Тарас"_s, u"7"_s, u"5"_s, u"15.12.26"_s, u"09:05:03"_s});
}

} // namespace

class TestReportWindows : public QObject
{
    Q_OBJECT

private slots:
    void aNewReportIsPlacedOrRefused_data()
    {
        QTest::addColumn<bool>("nameTaken");
        QTest::addColumn<QString>("expected"); // "written", "taken", or the error
        QTest::newRow("a free name") << false << u"written"_s;
        QTest::newRow("taken a moment ago") << true << u"taken"_s;
    }
    void aNewReportIsPlacedOrRefused()
    {
        QFETCH(bool, nameTaken);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Бойко Ірина.rtf"_s);
        if (nameTaken)
            Report::write(path, Earlier);
        QString outcome;
        try {
            outcome = Report::writeNew(path, report()) ? u"written"_s : u"taken"_s;
        } catch (const TQuizError& error) {
            outcome = error.message();
        }
        QCOMPARE(outcome, expected);
        QCOMPARE(readFile(path), nameTaken ? Earlier : report());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"Бойко Ірина.rtf"_s});
    }

    void aReportIsReplacedOrKept_data()
    {
        QTest::addColumn<QString>("earlierHeld"); // "closed", "open in a reader", "read-only"
        QTest::addColumn<QString>("error");       // empty: replaced
        QTest::newRow("closed") << u"closed"_s << QString();
        QTest::newRow("open in a reader") << u"open in a reader"_s << u"Stream write error"_s;
        QTest::newRow("read-only") << u"read-only"_s << u"Cannot create file "_s;
    }
    void aReportIsReplacedOrKept()
    {
        QFETCH(QString, earlierHeld);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"звіт.rtf"_s);
        Report::write(path, Earlier);
        // Qt opens a file as most programs do, sharing it for reading and writing, not for its removal.
        std::optional<QFile> reader;
        if (earlierHeld == u"open in a reader"_s) {
            reader.emplace(path);
            QVERIFY(reader->open(QIODevice::ReadOnly));
        }
        if (earlierHeld == u"read-only"_s)
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadOther));
        const QString written = writeError(path, report());
        QVERIFY2(error.isEmpty() ? written.isEmpty() : written.startsWith(error), qPrintable(written));
        reader.reset();
        QCOMPARE(readFile(path), error.isEmpty() ? report() : Earlier);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"звіт.rtf"_s});
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
};

QTEST_GUILESS_MAIN(TestReportWindows)
#include "tst_reportwindows.moc"
