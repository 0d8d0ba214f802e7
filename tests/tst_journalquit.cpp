// SPDX-License-Identifier: GPL-3.0-or-later
// The journal left while it reads a large folder. The look's thread is asked to stop and waited for
// before the program's static objects and Qt's are destroyed; where it is stuck in the kernel (a share
// that stopped answering), the program ends without destroying them. Each quit is a journal of its own,
// a child process of this test, closed as the teacher closes its window. Built with the sanitizers
// (cmake --preset sanitize), a use of anything destroyed is reported in the child and fails the test.
#include "enginesupport.h"
#include "journalfolder.h"
#include "journalwindow.h"
#include "slowshare.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Every wait is for a condition; this is only the ceiling, for a busy machine.
constexpr int Ceiling = 120'000;
constexpr int Reports = 10'000;
constexpr const char* QuitWhileReading = "--quit-while-reading";

// The child: the journal on the folder, its window closed once the first reports are in, or with
// "--at-once" as soon as it starts reading (a folder that holds every call shows none).
int quitWhileReading(int argc, char** argv)
{
    QApplication app(argc, argv);
    TJournalWindow window;
    window.show();
    const bool atOnce = argc > 3 && qstrcmp(argv[3], "--at-once") == 0;
    QObject::connect(&window.journalFolder(), &TJournalFolder::readProgress, &window, [&](int done, int) {
        if (done > 0)
            window.close();
    });
    window.openFolder(QString::fromLocal8Bit(argv[2]));
    if (atOnce)
        QTimer::singleShot(0, &window, &QWidget::close);
    return app.exec();
}

// Whether the process's main thread has ended, the process left with threads the kernel holds.
bool mainThreadEnded(qint64 pid)
{
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
}

} // namespace

class TestJournalQuit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(reports.isValid());
        // Written plainly, not through the report writer: ten thousand syncs would take minutes.
        for (int i = 0; i < Reports; ++i) {
            QFile file(reports.filePath(u"%1.rtf"_s.arg(i, 5, 10, QChar(u'0'))));
            const QByteArray bytes = Report::compose(
                {u"Учень"_s, u"Номер%1"_s.arg(i), u"7"_s, u"5"_s, u"15.12.26"_s, u"09:05:00"_s});
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }
    }

    // The journal closed during the read of ten thousand reports: in a local folder, on a share that
    // answers each call late (the thread is mostly in the kernel when asked to stop), and on one that
    // holds every call (it never comes back). Each child ends, with nothing reported.
    void quitWhileReading_data()
    {
        QTest::addColumn<QStringList>("share"); // slowfs.py's options; none: the local folder itself
        QTest::addColumn<int>("times");
        QTest::newRow("a local folder") << QStringList() << 50;
        QTest::newRow("a share answering each call late") << QStringList{u"--delay-ms"_s, u"3"_s} << 10;
        QTest::newRow("a share that stopped answering") << QStringList{u"--hold"_s} << 3;
    }
    void quitWhileReading()
    {
        QFETCH(QStringList, share);
        QFETCH(int, times);
        QTemporaryDir dir;
        QString folder = reports.path();
        std::unique_ptr<TSlowShare> mounted;
        const QString hold = QDir(dir.path()).filePath(u"hold"_s);
        const bool stuck = share.contains(u"--hold"_s);
        if (!share.isEmpty()) {
            if (stuck) {
                share << hold;
                Report::write(hold, "");
            }
            folder = QDir(dir.path()).filePath(u"share"_s);
            QVERIFY(QDir().mkpath(folder));
            mounted = std::make_unique<TSlowShare>(reports.path(), folder, share);
            if (!mounted->mounted())
                QSKIP(qPrintable(mounted->whyNot));
        }
        const auto released = qScopeGuard([&] { QFile::remove(hold); }); // before the share is unmounted

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_CONFIG_HOME"_s, QDir(dir.path()).filePath(u"config"_s));
        environment.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
        environment.insert(u"UBSAN_OPTIONS"_s, u"print_stacktrace=1:halt_on_error=1"_s);
        for (int time = 0; time < times; ++time) {
            QProcess child;
            child.setProcessEnvironment(environment);
            QStringList arguments{QString::fromLatin1(QuitWhileReading), folder};
            if (stuck)
                arguments << u"--at-once"_s;
            child.start(QCoreApplication::applicationFilePath(), arguments);
            if (stuck) {
                // A thread whose call the FUSE server has taken leaves the kernel only once it is
                // answered, even when killed: the program has ended when its main thread has.
                QTRY_VERIFY_WITH_TIMEOUT(mainThreadEnded(child.processId()), Ceiling);
                QVERIFY(QFile::remove(hold));
                QVERIFY(child.waitForFinished(Ceiling));
                Report::write(hold, "");
            } else {
                QVERIFY(child.waitForFinished(Ceiling));
            }
            const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
            const QString which = u"quit %1: %2"_s.arg(time + 1).arg(errors);
            QVERIFY2(!errors.contains(u"Sanitizer"_s) && !errors.contains(u"runtime error"_s),
                     qPrintable(which));
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(which));
        }
    }

private:
    QTemporaryDir reports;
};

int main(int argc, char** argv)
{
    if (argc > 2 && qstrcmp(argv[1], QuitWhileReading) == 0)
        return quitWhileReading(argc, argv);
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QCoreApplication app(argc, argv);
    TestJournalQuit tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_journalquit.moc"
