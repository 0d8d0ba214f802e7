// SPDX-License-Identifier: GPL-3.0-or-later
// The class folder a teacher may set in the system's storyquiz.conf: the results window's save dialog
// opens there with the pupil's name; without it the dialog offers what it always did.
#include "windowsupport.h"

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// The system configuration folder of this test run ($XDG_CONFIG_DIRS, set before Qt reads it).
QString configFolder()
{
    return qEnvironmentVariable("XDG_CONFIG_DIRS");
}

void setClassFolder(const QString& folder)
{
    QDir(configFolder()).mkpath(u"storyquiz"_s);
    QFile conf(configFolder() + u"/storyquiz/storyquiz.conf"_s);
    QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
    conf.write("[reports]\nfolder=" + folder.toUtf8() + "\n");
}

void removeClassFolder()
{
    QFile::remove(configFolder() + u"/storyquiz/storyquiz.conf"_s);
}

// Saves the shown result as `surname` `givenName`, choosing `chosen` in the dialog; returns the name
// the dialog was offered.
QString saveAs(const QString& surname, const QString& givenName, const QString& chosen)
{
    logi->Edit1->setText(surname);
    logi->Edit2->setText(givenName);
    QString offered = u"<no dialog>"_s;
    succ->SaveDialog1 = [&](const QString& name) {
        offered = name;
        return chosen;
    };
    succ->saveReport();
    return offered;
}

} // namespace

class TestClassFolder : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { removeClassFolder(); }

    void withoutAClassFolderTheLastNameIsOffered()
    {
        Windows windows;
        QTemporaryDir dir;
        succ->showResult(7);
        const QString first = dir.filePath(u"перший"_s);
        const QString second = dir.filePath(u"другий"_s);
        QCOMPARE(saveAs(u"Шевченко"_s, u"Тарас"_s, first), QString());
        QCOMPARE(saveAs(u"Шевченко"_s, u"Тарас"_s, second), first);
        QCOMPARE(saveAs(u"Косач"_s, u"Леся"_s, first), second); // another pupil too
        QVERIFY(QFile::exists(first + u".rtf"_s));
        QVERIFY(QFile::exists(second + u".rtf"_s));
    }

    void aClassFolderOffersEachPupilsNameThere()
    {
        Windows windows;
        QTemporaryDir classFolder;
        setClassFolder(classFolder.path());
        succ->showResult(7);
        const QDir folder(classFolder.path());
        const QString taras = folder.filePath(u"Шевченко Тарас"_s);
        QCOMPARE(saveAs(u"Шевченко"_s, u"Тарас"_s, taras), taras);
        QVERIFY(QFile::exists(taras + u".rtf"_s));
        // The same pupil again (a retake) is offered the name chosen, wherever it was.
        const QString elsewhere = folder.filePath(u"Тарас ще раз"_s);
        QCOMPARE(saveAs(u"Шевченко"_s, u"Тарас"_s, elsewhere), taras);
        QCOMPARE(saveAs(u"Шевченко"_s, u"Тарас"_s, QString()), elsewhere);
        // The next pupil at this machine is offered a name of her own.
        QCOMPARE(saveAs(u"Косач"_s, u"Леся"_s, QString()), folder.filePath(u"Косач Леся"_s));
        QCOMPARE(saveAs(u"Дем’ян"_s, u"А/Б\nВ"_s, QString()), folder.filePath(u"Дем’ян А-Б В"_s));
    }

    // Qt's own save dialog opens in the class folder with the pupil's name in its file name field.
    void theDialogOpensInTheClassFolder()
    {
        Windows windows;
        QTemporaryDir classFolder;
        setClassFolder(classFolder.path());
        logi->Edit1->setText(u"Шевченко"_s);
        logi->Edit2->setText(u"Тарас"_s);
        succ->showResult(7);
        succ->SaveDialog1 = Tsucc().SaveDialog1; // the real dialog, which the fixture replaces
        QString shownFolder, shownName;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
                    poll.stop();
                    shownFolder = dialog->directory().absolutePath();
                    if (auto* edit = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s))
                        shownName = edit->text();
                    dialog->reject();
                }
        });
        poll.start(10);
        succ->saveReport();
        QCOMPARE(shownFolder, QDir(classFolder.path()).absolutePath());
        QCOMPARE(shownName, u"Шевченко Тарас"_s);
        QVERIFY(QDir(classFolder.path()).isEmpty()); // cancelled: nothing written
    }
};

int main(int argc, char** argv)
{
    // Qt reads the configuration folders once, when settings are first used.
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(config.path()));
    TApplication app(argc, argv);
    TestClassFolder tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_classfolder.moc"
