// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's journal: every report the quiz saved into a folder, in one table, kept current.
//
// The engine (quiz/) reads each file: a report's fields, or why it is not a report. TJournalFolder looks
// at the folder on a worker thread (TReportFolder: a look reads only the files that changed) whenever
// TFolderWatch says so (file system events, or on network shares a listing every second and a look at
// every file now and then), and keeps the reports (TReportTable) and the files that are not reports
// (TUnreadFiles) as models, changed batch by batch. The window shows them through a sorting and
// filtering proxy, with the summary and the chart of the rows shown, and exports those rows as CSV,
// print or PDF. Nothing is ever written into the folder.

#include "classfolder.h"
#include "folderwatch.h"
#include "heldkeys.h"
#include "journalfolder.h"
#include "journalwindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    // Without TZ, glibc looks at the zone file again for every local time it converts: tens of
    // thousands of times when a large folder is read.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"storyquiz-journal"_s);
    QApplication::setApplicationVersion(QStringLiteral(STORYQUIZ_VERSION));
    QGuiApplication::setDesktopFileName(u"org.storyquiz.StoryQuiz.Journal"_s);
    HeldKeys::install(app); // a held Space or Enter sorts, or presses, once
    // Qt's own dialogs (folder, file, print) and the help below speak Ukrainian, whatever the locale.
    QTranslator qtTexts;
    if (qtTexts.load(u"qtbase_uk"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Журнал результатів: звіти учнів з однієї папки в одній таблиці."_s);
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption poll(
        u"poll"_s, u"Шукати нові звіти %1, а змінені — %2, а не чекати на повідомлення про зміни (для "
                   u"спільних папок, які про зміни не повідомляють)."_s
                       .arg(everyText(TFolderWatch::ListMs), everyText(TFolderWatch::SweepMs)));
    parser.addOption(poll);
    parser.addPositionalArgument(u"папка"_s, u"Папка зі звітами; без неї — остання відкрита або папка класу."_s,
                                 u"[папка]"_s);
    parser.process(app);

    TJournalWindow window;
    window.setAlwaysReread(parser.isSet(poll));
    QString folder = parser.positionalArguments().value(0);
    if (folder.isEmpty())
        folder = TJournalWindow::lastFolder();
    if (folder.isEmpty())
        folder = ClassFolder::path();
    if (!folder.isEmpty())
        window.openFolder(folder);
    window.show();
    return app.exec();
}
