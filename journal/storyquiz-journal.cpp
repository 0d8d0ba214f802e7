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
#include "displaycheck.h"
#include "fatalsignals.h"
#include "folderwatch.h"
#include "heldkeys.h"
#include "journalfolder.h"
#include "journalwindow.h"
#include "quitsignals.h"
#include "receiver.h"
#include "receptionpanel.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {

// Qt's own dialogs (folder, file, print) and the words of the help speak Ukrainian, whatever the locale.
void speakUkrainian(QTranslator& qtTexts)
{
    if (qtTexts.load(u"qtbase_uk"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
}

// The help and version options are the journal's own: Qt's describe themselves, and the --help-all
// they bring, in English (qtbase_uk.qm has no words for Qt 6's).
struct TOptions {
    QCommandLineOption help{{u"h"_s, u"help"_s}, u"Показати цю довідку й вийти."_s};
    QCommandLineOption version{{u"v"_s, u"version"_s}, u"Показати версію програми й вийти."_s};
    QCommandLineOption poll{
        u"poll"_s,
        u"Шукати нові звіти %1, а змінені — %2, а не чекати на повідомлення про зміни (для "
        u"спільних папок, які про зміни не повідомляють)."_s.arg(
            everyText(TFolderWatch::Intervals().listMs), everyText(TFolderWatch::Intervals().sweepMs))};
    QCommandLineOption receive{
        u"receive"_s, u"Приймати звіти з мережі класу (порт %1), як \"Клас → Приймати звіти з мережі\"."_s.arg(
                          TReceiver::DefaultPort)};
    QCommandLineOption receptionFolder{u"reception-folder"_s,
                                       u"Папка, куди записувати звіти з мережі (запам’ятовується)."_s, u"папка"_s};
    QCommandLineOption name{u"name"_s, u"Ім’я журналу в мережі; без нього — ім’я комп’ютера (запам’ятовується)."_s,
                            u"ім’я"_s};
};

struct TCommandLine {
    bool poll = false;
    QString folder;
    bool receive = false;
    QString receptionFolder;
    QString name;
};

// Reads the command line; prints the help or the version, or what is wrong, and ends the program.
TCommandLine read(const QCoreApplication& app)
{
    const TOptions options;
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Журнал результатів: звіти учнів з однієї папки в одній таблиці."_s);
    parser.addOptions({options.help, options.version, options.poll, options.receive, options.receptionFolder,
                       options.name});
    parser.addPositionalArgument(
        u"папка"_s, u"Папка зі звітами; без неї — остання відкрита або папка класу."_s, u"[папка]"_s);
    parser.process(app);
    if (parser.isSet(options.help))
        parser.showHelp(0);
    if (parser.isSet(options.version))
        parser.showVersion();
    return {parser.isSet(options.poll), parser.positionalArguments().value(0), parser.isSet(options.receive),
            parser.value(options.receptionFolder), parser.value(options.name)};
}

// The help and the version need no display: they are answered before one is opened, under an
// application object without one. Anything else waits for the full application, which first takes
// Qt's own options (-platform, -style) off the command line.
void answerWithoutDisplay(int& argc, char** argv)
{
    const TOptions options;
    QCommandLineParser probe;
    probe.addOptions({options.help, options.version});
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    probe.parse(arguments);
    if (!probe.isSet(options.help) && !probe.isSet(options.version))
        return;
    const QCoreApplication app(argc, argv);
    QTranslator qtTexts;
    speakUkrainian(qtTexts);
    read(app);
}

} // namespace

int main(int argc, char** argv)
{
    FatalSignals::install(argv[0]);
#ifndef Q_OS_WIN
    // Without TZ, glibc looks at the zone file again for every local time it converts: tens of
    // thousands of times when a large folder is read. (Windows' C library would take it for a zone.)
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
#endif
    QCoreApplication::setApplicationName(u"storyquiz-journal"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(STORYQUIZ_VERSION));
    answerWithoutDisplay(argc, argv);
    TQuitSignals quitting;

    TDisplayCheck display(argv[0]);
    QApplication app(argc, argv);
    display.opened();
    QGuiApplication::setDesktopFileName(u"org.storyquiz.StoryQuiz.Journal"_s);
    HeldKeys::install(app); // a held Space or Enter sorts, or presses, once
    QTranslator qtTexts;
    speakUkrainian(qtTexts);
    const TCommandLine commandLine = read(app);

    QString folder = commandLine.folder;
    if (folder.isEmpty())
        folder = TJournalWindow::lastFolder();
    if (folder.isEmpty())
        folder = ClassFolder::path();
    TJournalWindow window({folder, commandLine.poll});
    if (!commandLine.receptionFolder.isEmpty())
        TReceptionPanel::setFolder(commandLine.receptionFolder);
    if (!commandLine.name.isEmpty())
        TReceptionPanel::setName(commandLine.name);
    if (commandLine.receive || TReceptionPanel::wanted())
        window.reception().setReceiving(true);
    window.show();
    quitting.close(window);
    return app.exec();
}
