// SPDX-License-Identifier: GPL-3.0-or-later
// The class folder a teacher may set in the system's storyquiz.conf: the results window's save dialog
// opens there with a name no report has, asks before a report is replaced, and tells of a folder out of
// reach; with autosave every attempt's report is written there. Without it the dialog offers what it
// always did.
#include "windowsupport.h"

#include <QDir>
#include <QFileDialog>
#include <QSettings>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

#ifdef Q_OS_WIN
// The system's settings on Windows are the registry's (HKEY_LOCAL_MACHINE\Software\storyquiz), which
// every suite of one Wine prefix shares: each change here replaces all of it.
void setClassFolder(const QString& folder, bool autosave = false)
{
    QSettings settings(QSettings::NativeFormat, QSettings::SystemScope, u"storyquiz"_s, u"storyquiz"_s);
    settings.clear();
    settings.setValue(u"reports/folder"_s, folder);
    if (autosave)
        settings.setValue(u"reports/autosave"_s, true);
    settings.sync();
    QCOMPARE(settings.status(), QSettings::NoError);
}

void removeClassFolder()
{
    QSettings(QSettings::NativeFormat, QSettings::SystemScope, u"storyquiz"_s, u"storyquiz"_s).clear();
}
#else
// The system configuration folder of this test run ($XDG_CONFIG_DIRS, set before Qt reads it).
QString configFolder()
{
    return qEnvironmentVariable("XDG_CONFIG_DIRS");
}

void setClassFolder(const QString& folder, bool autosave = false)
{
    QDir(configFolder()).mkpath(u"storyquiz"_s);
    QFile conf(configFolder() + u"/storyquiz/storyquiz.conf"_s);
    QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
    conf.write("[reports]\nfolder=" + folder.toUtf8() + "\n");
    if (autosave)
        conf.write("autosave=true\n");
}

void removeClassFolder()
{
    QFile::remove(configFolder() + u"/storyquiz/storyquiz.conf"_s);
}
#endif

// Saves the shown result as `surname` `givenName`, choosing `chosen` in the dialog (and cancelling it
// if it opens again); returns the names the dialog was offered, each time it opened.
QStringList saveAs(const QString& surname, const QString& givenName, const QString& chosen)
{
    logi->Edit1->setText(surname);
    logi->Edit2->setText(givenName);
    QStringList offered;
    succ->SaveDialog1 = [&](const QString& name) {
        offered << name;
        return offered.size() == 1 ? chosen : QString();
    };
    succ->saveReport();
    return offered;
}

#ifdef Q_OS_WIN
// A folder's rights on Windows are its access list, which Wine does not keep: no folder is read-only here.
struct TReadOnlyFolder {
    explicit TReadOnlyFolder(const QString&) {}
    bool holds() const { return false; }
};
#endif

// The name of a folder that cannot take reports: missing, a file, or read-only (`readOnly` keeps it so).
QString outOfReach(const QTemporaryDir& base, const QString& kind, std::optional<TReadOnlyFolder>& readOnly)
{
    const QString folder = base.filePath(u"7-А"_s);
    if (kind == u"a file")
        QFile(folder).open(QIODevice::WriteOnly);
    else if (kind == u"read-only" && QDir(base.path()).mkdir(u"7-А"_s) && !readOnly.emplace(folder).holds())
        return {};
    return folder;
}

void addOutOfReachRows()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("missing") << u"missing"_s << u"її немає"_s;
    QTest::newRow("a file") << u"a file"_s << u"це не папка"_s;
    QTest::newRow("read-only") << u"read-only"_s << u"у неї не можна записувати"_s;
}

QString outOfReachBox(const QString& folder, const QString& why)
{
    return TApplication::title() + u'|' +
           u"Папка для звітів класу %1 недоступна: %2. Покличте, будь ласка, вчителя."_s.arg(
               QDir::toNativeSeparators(folder), why);
}

// The pupil and the counts a report holds.
QString reportIn(const QString& path)
{
    const Report::TReadResult read = Report::read(path);
    return read.report
               ? u"%1 %2/%3"_s.arg(read.report->pupil).arg(read.report->correct).arg(read.report->wrong)
               : read.reason;
}

// Shows the results of `score` as the test window does at the end of an attempt, runs `inside` while
// they are on screen, and closes them.
void showResults(int score, const std::function<void()>& inside)
{
    succ->showResult(score);
    whenModal(succ, [inside] {
        inside();
        succ->close();
    });
    succ->showModal();
}

} // namespace

class TestClassFolder : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { removeClassFolder(); }

    // No class folder: the dialog offers the name chosen last, whoever chose it, and replaces a report
    // without asking.
    void withoutAClassFolderTheLastNameIsOffered()
    {
        Windows windows;
        QTemporaryDir dir;
        succ->showResult(7);
        const QString first = dir.filePath(u"перший"_s);
        const QString second = dir.filePath(u"другий"_s);
        const QStringList boxes = answeringBoxes(
            [&] {
                QCOMPARE(saveAs(u"Шевченко"_s, u"Тарас"_s, first), QStringList{QString()});
                QCOMPARE(saveAs(u"Шевченко"_s, u"Тарас"_s, second), QStringList{first});
                QCOMPARE(saveAs(u"Косач"_s, u"Леся"_s, first), QStringList{second}); // another pupil too
            },
            [](QMessageBox* box) { press(box, QMessageBox::No); });
        QCOMPARE(boxes, QStringList());
        QCOMPARE(reportIn(first + u".rtf"_s), u"Косач Леся 7/5"_s);
        QCOMPARE(reportIn(second + u".rtf"_s), u"Шевченко Тарас 7/5"_s);
    }

    // In the class folder every save is offered a name no report there has, whatever was chosen before.
    void aClassFolderOffersANameOfItsOwn_data()
    {
        QTest::addColumn<QStringList>("there");    // reports in the folder before
        QTest::addColumn<QString>("pupilBefore");  // who saved at this machine before, as "S|G"
        QTest::addColumn<QString>("chosenBefore"); // and the name chosen then, in the folder
        QTest::addColumn<QString>("offered");      // to Шевченко Тарас now

        QTest::newRow("the first report") << QStringList() << QString() << QString() << u"Шевченко Тарас"_s;
        QTest::newRow("a retake, saved under the name offered")
            << QStringList() << u"Шевченко|Тарас"_s << u"Шевченко Тарас"_s << u"Шевченко Тарас 2"_s;
        QTest::newRow("a retake, saved under a name of one's own")
            << QStringList() << u"Шевченко|Тарас"_s << u"Тарас ще раз"_s << u"Шевченко Тарас"_s;
        QTest::newRow("a third attempt") << QStringList{u"Шевченко Тарас.rtf"_s} << u"Шевченко|Тарас"_s
                                         << u"Шевченко Тарас 2"_s << u"Шевченко Тарас 3"_s;
        QTest::newRow("a namesake saved at another machine")
            << QStringList{u"Шевченко Тарас.rtf"_s} << QString() << QString() << u"Шевченко Тарас 2"_s;
        QTest::newRow("another pupil saved before")
            << QStringList() << u"Косач|Леся"_s << u"Косач Леся"_s << u"Шевченко Тарас"_s;
    }
    void aClassFolderOffersANameOfItsOwn()
    {
        QFETCH(QStringList, there);
        QFETCH(QString, pupilBefore);
        QFETCH(QString, chosenBefore);
        QFETCH(QString, offered);
        Windows windows;
        QTemporaryDir classFolder;
        const QDir folder(classFolder.path());
        setClassFolder(classFolder.path());
        for (const QString& file : there)
            Report::write(folder.filePath(file), "earlier\r\n");
        succ->showResult(7);
        if (!pupilBefore.isEmpty())
            saveAs(pupilBefore.section(u'|', 0, 0), pupilBefore.section(u'|', 1),
                   folder.filePath(chosenBefore));
        QCOMPARE(saveAs(u"Шевченко"_s, u"Тарас"_s, QString()), QStringList{folder.filePath(offered)});
        for (const QString& file : there)
            QCOMPARE(readFile(folder.filePath(file)), QByteArray("earlier\r\n"));
    }

    // A pupil who picks a report's name on purpose is asked; "No" opens the dialog again with a name of
    // its own, "Так" replaces the report.
    void aReportIsReplacedOnlyWhenThePupilSaysSo_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void aReportIsReplacedOnlyWhenThePupilSaysSo()
    {
        QFETCH(bool, yes);
        Windows windows;
        QTemporaryDir classFolder;
        const QDir folder(classFolder.path());
        setClassFolder(classFolder.path());
        Report::write(folder.filePath(u"Шевченко Тарас.rtf"_s), "earlier\r\n");
        succ->showResult(9);
        QStringList offered;
        const QStringList boxes = answeringBoxes(
            [&] { offered = saveAs(u"Шевченко"_s, u"Тарас"_s, folder.filePath(u"Шевченко Тарас"_s)); },
            [yes](QMessageBox* box) { press(box, yes ? QMessageBox::Yes : QMessageBox::No); });
        QCOMPARE(boxes,
                 QStringList{TApplication::title() + u"|Звіт «Шевченко Тарас.rtf» уже є. Замінити його?"_s});
        if (yes) {
            QCOMPARE(offered, QStringList{folder.filePath(u"Шевченко Тарас 2"_s)});
            QCOMPARE(reportIn(folder.filePath(u"Шевченко Тарас.rtf"_s)), u"Шевченко Тарас 9/3"_s);
        } else {
            QCOMPARE(offered, QStringList({folder.filePath(u"Шевченко Тарас 2"_s),
                                           folder.filePath(u"Шевченко Тарас 2"_s)}));
            QCOMPARE(readFile(folder.filePath(u"Шевченко Тарас.rtf"_s)), QByteArray("earlier\r\n"));
        }
        QCOMPARE(folder.entryList(QDir::Files), QStringList{u"Шевченко Тарас.rtf"_s});
    }

    // Another machine saves under the name offered while this pupil's dialog is open: the pupil who
    // takes the offered name is asked, as for any report there, and "no" keeps the other report.
    void aNameTakenWhileTheDialogIsOpenIsNotReplaced_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void aNameTakenWhileTheDialogIsOpenIsNotReplaced()
    {
        QFETCH(bool, yes);
        Windows windows;
        QTemporaryDir classFolder;
        const QDir folder(classFolder.path());
        setClassFolder(classFolder.path());
        logi->Edit1->setText(u"Шевченко"_s);
        logi->Edit2->setText(u"Тарас"_s);
        succ->showResult(9);
        QStringList offered;
        succ->SaveDialog1 = [&](const QString& name) {
            offered << name;
            if (offered.size() > 1)
                return QString();
            Report::write(Report::fileName(name), "the namesake's\r\n");
            return name;
        };
        const QStringList boxes = answeringBoxes(
            [] { succ->saveReport(); },
            [yes](QMessageBox* box) { press(box, yes ? QMessageBox::Yes : QMessageBox::No); });
        QCOMPARE(boxes,
                 QStringList{TApplication::title() + u"|Звіт «Шевченко Тарас.rtf» уже є. Замінити його?"_s});
        if (yes)
            QCOMPARE(reportIn(folder.filePath(u"Шевченко Тарас.rtf"_s)), u"Шевченко Тарас 9/3"_s);
        else
            QCOMPARE(readFile(folder.filePath(u"Шевченко Тарас.rtf"_s)), QByteArray("the namesake's\r\n"));
        QCOMPARE(folder.entryList(QDir::Files), QStringList{u"Шевченко Тарас.rtf"_s});
    }

    // Qt's own save dialog opens in the class folder with a fresh name in its file name field.
    void theDialogOpensInTheClassFolder()
    {
        Windows windows;
        QTemporaryDir classFolder;
        setClassFolder(classFolder.path());
        Report::write(QDir(classFolder.path()).filePath(u"Шевченко Тарас.rtf"_s), "earlier\r\n");
        QCOMPARE(realDialogShows(),
                 QStringList({QDir(classFolder.path()).absolutePath(), u"Шевченко Тарас 2"_s}));
        QCOMPARE(QDir(classFolder.path()).entryList(QDir::Files), QStringList{u"Шевченко Тарас.rtf"_s});
    }

    // A class folder out of reach is told, and the dialog then opens as it does without one.
    void aFolderOutOfReachIsTold_data() { addOutOfReachRows(); }
    void aFolderOutOfReachIsTold()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        Windows windows;
        QTemporaryDir base;
        std::optional<TReadOnlyFolder> readOnly;
        const QString folder = outOfReach(base, kind, readOnly);
        if (folder.isEmpty())
            QSKIP("no read-only folder here: root without the right to mount, or Windows");
        const QStringList withoutAClassFolder = realDialogShows();
        QCOMPARE(withoutAClassFolder.size(), 2);
        setClassFolder(folder);
        QStringList shown;
        const QStringList boxes = answeringBoxes([&] { shown = realDialogShows(); },
                                                 [](QMessageBox* box) { press(box, QMessageBox::Ok); });
        QCOMPARE(boxes, QStringList{outOfReachBox(folder, why)});
        QCOMPARE(shown, withoutAClassFolder);
        QVERIFY(shown.first() != folder);
    }

    // autosave=true: each attempt's report is in the class folder as its results show, under a name of its
    // own, with no dialog; the save button still saves.
    void autosaveKeepsEveryAttempt()
    {
        Windows windows;
        QTemporaryDir classFolder;
        const QDir folder(classFolder.path());
        setClassFolder(classFolder.path(), true);
        int dialogs = 0;
        succ->SaveDialog1 = [&](const QString&) {
            ++dialogs;
            return QString();
        };
        const auto attempt = [&](const QString& surname, const QString& givenName, int score,
                                 const QString& file) {
            logi->Edit1->setText(surname);
            logi->Edit2->setText(givenName);
            showResults(score,
                        [&] { QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.filePath(file)), 10'000); });
        };
        attempt(u"Коваленко"_s, u"Іван"_s, 4, u"Коваленко Іван.rtf"_s);
        attempt(u"Коваленко"_s, u"Іван"_s, 9, u"Коваленко Іван 2.rtf"_s); // a retake
        attempt(u"Шевченко"_s, u"Тарас"_s, 7, u"Шевченко Тарас.rtf"_s);   // the next pupil
        QCOMPARE(dialogs, 0);
        QCOMPARE(reportIn(folder.filePath(u"Коваленко Іван.rtf"_s)), u"Коваленко Іван 4/8"_s);
        QCOMPARE(reportIn(folder.filePath(u"Коваленко Іван 2.rtf"_s)), u"Коваленко Іван 9/3"_s);
        QCOMPARE(reportIn(folder.filePath(u"Шевченко Тарас.rtf"_s)), u"Шевченко Тарас 7/5"_s);
        // Showing the same results again writes nothing more; the save button still saves.
        succ->show();
        QCOMPARE(saveAs(u"Шевченко"_s, u"Тарас"_s, folder.filePath(u"на руках"_s)),
                 QStringList{folder.filePath(u"Шевченко Тарас 2"_s)});
        succ->hide();
        QCOMPARE(folder.entryList(QDir::Files).size(), 4);
        QCOMPARE(reportIn(folder.filePath(u"на руках.rtf"_s)), u"Шевченко Тарас 7/5"_s);
    }

    // A failed autosave is told in the error box; the results stay and can be saved by hand.
    void aFailedAutosaveIsTold_data() { addOutOfReachRows(); }
    void aFailedAutosaveIsTold()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        Windows windows;
        QTemporaryDir base;
        std::optional<TReadOnlyFolder> readOnly;
        const QString folder = outOfReach(base, kind, readOnly);
        if (folder.isEmpty())
            QSKIP("no read-only folder here: root without the right to mount, or Windows");
        setClassFolder(folder, true);
        logi->Edit1->setText(u"Шевченко"_s);
        logi->Edit2->setText(u"Тарас"_s);
        QTemporaryDir elsewhere;
        bool stayed = false;
        const QStringList boxes = answeringBoxes(
            [&] {
                showResults(7, [&] {
                    QTRY_VERIFY_WITH_TIMEOUT(!visibleMessageBox() && stayed, 10'000);
                    saveAs(u"Шевченко"_s, u"Тарас"_s, elsewhere.filePath(u"звіт"_s));
                });
            },
            [&](QMessageBox* box) {
                stayed = succ->isVisible();
                press(box, QMessageBox::Ok);
            });
        QVERIFY(boxes.size() >= 1);
        QCOMPARE(boxes.first(), outOfReachBox(folder, why));
        QCOMPARE(reportIn(elsewhere.filePath(u"звіт.rtf"_s)), u"Шевченко Тарас 7/5"_s);
    }

private:
    // Opens Qt's own save dialog from the results window of the test pupil and cancels it; returns the
    // folder it showed and the name in its file name field.
    static QStringList realDialogShows()
    {
        logi->Edit1->setText(u"Шевченко"_s);
        logi->Edit2->setText(u"Тарас"_s);
        succ->showResult(7);
        succ->SaveDialog1 = Tsucc().SaveDialog1; // the real dialog, which the fixture replaces
        QStringList shown;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
                    poll.stop();
                    shown << dialog->directory().absolutePath();
                    if (auto* edit = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s))
                        shown << edit->text();
                    dialog->reject();
                }
        });
        poll.start(10);
        succ->saveReport();
        return shown;
    }
};

int main(int argc, char** argv)
{
    // Qt reads the configuration folders once, when settings are first used.
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(config.path()));
    // Reports an autosave could not deliver wait in the outbox there, and go with it.
    const QTemporaryDir state;
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    TApplication app(argc, argv);
    TestClassFolder tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_classfolder.moc"
