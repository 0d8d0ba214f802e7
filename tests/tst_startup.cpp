// SPDX-License-Identifier: GPL-3.0-or-later
// What ends a program at start-up leaves a clear why on stderr. While the application object is made,
// Qt's messages wait, and a fatal one ends the program with one line and status 1 instead of an abort;
// once the display is open, what waited is passed on. A program that dies of a signal, or of an
// exception no one caught, names it and its call stack before it dies of it as before.

#include "displaycheck.h"
#include "fatalsignals.h"

#include <QStringList>
#include <QTest>

#include <csignal>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// What reached the handler installed before the check (Qt's own, in the program).
QStringList& passedOn()
{
    static QStringList messages;
    return messages;
}

void record(QtMsgType, const QMessageLogContext&, const QString& text)
{
    passedOn() << text;
}

struct TEnded {
    int status = -1; // the exit status, or -1 when it did not exit by itself (an abort, say)
    int signal = 0;  // the signal it died of
    QString stderrText;
};

// Runs `body` in a child process with its stderr caught.
template <class Body>
TEnded endOfChild(Body body)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        body();
        _exit(0);
    }
    close(fds[1]);
    QByteArray text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, n);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, WIFSIGNALED(status) ? WTERMSIG(status) : 0,
            QString::fromUtf8(text)};
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void messagesWaitUntilTheDisplayIsOpen()
    {
        const QtMessageHandler before = qInstallMessageHandler(record);
        passedOn().clear();
        {
            TDisplayCheck check("/usr/bin/storyquiz");
            qWarning("qt.qpa.xcb: a warning while the display opens");
            qInfo("and a note");
            QCOMPARE(passedOn(), QStringList());
            check.opened();
            QCOMPARE(passedOn(),
                     (QStringList{u"qt.qpa.xcb: a warning while the display opens"_s, u"and a note"_s}));
            qWarning("after");
        }
        qWarning("after the check");
        qInstallMessageHandler(before);
        QCOMPARE(passedOn().mid(2), (QStringList{u"after"_s, u"after the check"_s}));
    }

    // Each row as Qt 6.4 says it: a warning of the platform plugin, then the fatal message.
    void aFatalMessageEndsWithOneLine_data()
    {
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<QByteArray>("warning");
        QTest::addColumn<QByteArray>("fatal");
        QTest::addColumn<QString>("line");
        const QByteArray noPlugin =
            "This application failed to start because no Qt platform plugin could be "
            "initialized. Reinstalling the application may fix this problem.\n\nAvailable "
            "platform plugins are: offscreen, xcb.";
        const QByteArray noConnection = "could not connect to display ";
        QTest::newRow("no display set")
            << QByteArray() << QByteArray("xcb") << noConnection << noPlugin
            << u"storyquiz: немає дисплея, на якому показати вікно (не задано ні DISPLAY, ні WAYLAND_DISPLAY; "
               u"QT_QPA_PLATFORM: «xcb»).\n"_s;
        QTest::newRow("a display that does not open")
            << QByteArray(":65000") << QByteArray("xcb") << noConnection + ":65000" << noPlugin
            << u"storyquiz: не вдалося відкрити дисплей (DISPLAY: «:65000», WAYLAND_DISPLAY: не задано; "
               u"QT_QPA_PLATFORM: «xcb»).\n"_s;
        QTest::newRow("a platform plugin that does not load")
            << QByteArray(":0") << QByteArray("nosuch")
            << QByteArray("Could not find the Qt platform plugin \"nosuch\" in \"\"") << noPlugin
            << u"storyquiz: не вдалося завантажити модуль Qt, що показує вікна («nosuch»); чому — покаже "
               u"QT_DEBUG_PLUGINS=1.\n"_s;
        QTest::newRow("another fatal message")
            << QByteArray(":0") << QByteArray("xcb") << QByteArray("a warning")
            << QByteArray("Cannot mix incompatible Qt library\nwith this library")
            << u"storyquiz: не вдалося запуститися: Cannot mix incompatible Qt library\n"_s;
    }
    void aFatalMessageEndsWithOneLine()
    {
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, platform);
        QFETCH(QByteArray, warning);
        QFETCH(QByteArray, fatal);
        QFETCH(QString, line);
        const TEnded ended = endOfChild([&] {
            qunsetenv("WAYLAND_DISPLAY");
            qputenv("QT_QPA_PLATFORM", platform);
            if (display.isEmpty())
                qunsetenv("DISPLAY");
            else
                qputenv("DISPLAY", display);
            TDisplayCheck check("/usr/bin/storyquiz");
            qWarning("%s", warning.constData());
            qFatal("%s", fatal.constData());
        });
        QCOMPARE(ended.status, 1);
        QCOMPARE(ended.stderrText, line);
    }

    void aDeathTellsItsCauseAndCallStack_data()
    {
        QTest::addColumn<QString>("death");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("an abort") << u"abort"_s
                                  << u"storyquiz: аварійне завершення, сигнал SIGABRT; стек викликів:"_s;
        QTest::newRow("a crash") << u"crash"_s
                                 << u"storyquiz: аварійне завершення, сигнал SIGSEGV; стек викликів:"_s;
        QTest::newRow("an exception no one caught")
            << u"exception"_s << u"storyquiz: непередбачена помилка: Не вдалося прочитати"_s;
    }
    void aDeathTellsItsCauseAndCallStack()
    {
        QFETCH(QString, death);
        QFETCH(QString, firstLine);
        const TEnded ended = endOfChild([&] {
            const rlimit noCore{0, 0}; // the death is expected: no core dump of it
            setrlimit(RLIMIT_CORE, &noCore);
            FatalSignals::install("/usr/bin/storyquiz");
            if (death == u"abort"_s)
                std::abort();
            if (death == u"crash"_s)
                ::raise(SIGSEGV);
            std::thread([] { throw std::runtime_error("Не вдалося прочитати"); }).join();
        });
        const int expectedSignal = death == u"crash"_s ? SIGSEGV : SIGABRT;
        QCOMPARE(ended.signal, expectedSignal);
        const QStringList lines = ended.stderrText.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.size() >= 3, qPrintable(ended.stderrText));
        QCOMPARE(lines.first(), firstLine);
        // The stack: frames in the program and in the libraries, each as the module and an offset.
        const QString stackStart = death == u"exception"_s ? lines.at(1) : firstLine;
        QVERIFY2(stackStart.endsWith(u"стек викликів:"_s), qPrintable(ended.stderrText));
        QVERIFY2(lines.last().contains(u"[0x"_s), qPrintable(ended.stderrText));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
