// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>

// Qt ends a program that cannot open its display with an abort and a core dump (qFatal), after lines
// of its own in English. Started from a terminal or over SSH, the program says instead in one line why
// it cannot start, and ends with status 1.
class TDisplayCheck
{
public:
    // From here until opened(), Qt's messages are held back, and a fatal one ends the program at once.
    // The program is named by the file name of argv0.
    explicit TDisplayCheck(const char* argv0);
    ~TDisplayCheck() { opened(); }
    TDisplayCheck(const TDisplayCheck&) = delete;
    TDisplayCheck& operator=(const TDisplayCheck&) = delete;

    // The display is open: the messages held back are passed on as they came.
    void opened();

    // The line for Qt's fatal message after the messages held back, with DISPLAY, WAYLAND_DISPLAY and
    // QT_QPA_PLATFORM as they are set.
    static QString failureLine(const QString& program, const QString& qtMessage, const QStringList& earlier);

private:
    struct Held {
        QtMsgType type;
        QByteArray category;
        QString text;
    };
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text);
    static void hearDisplayPlugins(QLoggingCategory* category);

    // The display plugins' warnings say why a display could not be opened: they are heard while the
    // check runs, whatever logging rules are set (QT_LOGGING_RULES), and passed on afterwards only
    // where those rules let them through.
    static inline QLoggingCategory::CategoryFilter previousFilter = nullptr;
    static inline QSet<QByteArray> silenced;

    // Qt's message handler is one function for the whole process; it finds the check through this.
    static inline TDisplayCheck* active = nullptr;

    QString program;
    QtMessageHandler previous = nullptr;
    std::mutex heldLock;
    QList<Held> held;
};
