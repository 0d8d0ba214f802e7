// SPDX-License-Identifier: GPL-3.0-or-later
#include "displaycheck.h"

#include <QFileInfo>

#include <algorithm>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

// Swaps Qt's message handler for one that stores messages, until opened() replays them through the
// old handler or a fatal one makes handle() print a single line and exit. That line comes from
// failureLine(), which weighs Qt's fatal text against the stored messages and the environment. The
// handlers are plain functions, so they reach the object through the static pointer set here.
TDisplayCheck::TDisplayCheck(const char* argv0) : program(QFileInfo(QString::fromLocal8Bit(argv0)).fileName())
{
    active = this;
    previous = qInstallMessageHandler(handle);
    previousFilter = QLoggingCategory::installFilter(hearDisplayPlugins);
}

void TDisplayCheck::hearDisplayPlugins(QLoggingCategory* category)
{
    previousFilter(category);
    const QByteArray name(category->categoryName());
    if (name != "qt.qpa.xcb" && !name.startsWith("qt.qpa.wayland"))
        return;
    // Asked before the category is switched on below; afterwards it would look enabled whatever
    // the rules say, and opened() could no longer tell which messages to drop.
    if (!category->isWarningEnabled())
        silenced.insert(name);
    category->setEnabled(QtWarningMsg, true);
}

void TDisplayCheck::opened()
{
    // Makes a second call harmless: the destructor comes here too after an explicit opened().
    if (active != this)
        return;
    qInstallMessageHandler(previous);
    QLoggingCategory::installFilter(previousFilter);
    active = nullptr;
    const std::lock_guard lock(heldLock);
    // Replayed in order of arrival; only type, category and text were kept, so file, line and
    // function are passed as empty.
    for (const Held& message : std::as_const(held))
        if (!silenced.contains(message.category))
            previous(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category.constData()),
                     message.text);
    held.clear();
}

// Tries the causes in turn: a fatal message about something else, no display set, no plugin that
// reported a failed connection, and last a display that refused.
QString TDisplayCheck::failureLine(const QString& program, const QString& qtMessage,
                                   const QStringList& earlier)
{
    // Qt's words for no platform plugin that started, and the plugins' own for a display they could not
    // connect to (xcb, Wayland).
    if (!qtMessage.contains(u"platform plugin"_s))
        return u"%1: не вдалося запуститися: %2"_s.arg(program, qtMessage.section(u'\n', 0, 0));
    const QString display = qEnvironmentVariable("DISPLAY");
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    const QString chosen = platform.isEmpty() ? QString() : u"; QT_QPA_PLATFORM: «%1»"_s.arg(platform);
    if (display.isEmpty() && wayland.isEmpty())
        return u"%1: немає дисплея, на якому показати вікно (не задано ні DISPLAY, ні WAYLAND_DISPLAY%2)."_s
            .arg(program, chosen);
    const auto saidBefore = [&](QStringView words) {
        return std::any_of(earlier.begin(), earlier.end(),
                           [&](const QString& message) { return message.contains(words); });
    };
    if (!saidBefore(u"could not connect to display") && !saidBefore(u"Failed to create wl_display"))
        return u"%1: не вдалося завантажити модуль Qt, що показує вікна%2; чому — покаже QT_DEBUG_PLUGINS=1."_s
            .arg(program, platform.isEmpty() ? QString() : u" («%1»)"_s.arg(platform));
    const auto shown = [](const QString& value) {
        return value.isEmpty() ? u"не задано"_s : u"«%1»"_s.arg(value);
    };
    // One arg() call fills all the places at once, so a "%1" inside a variable's value stays as it
    // is. With DISPLAY ":9" and no Wayland, the brackets begin "DISPLAY: «:9», WAYLAND_DISPLAY: не
    // задано".
    return u"%1: не вдалося відкрити дисплей (DISPLAY: %2, WAYLAND_DISPLAY: %3%4)."_s.arg(
        program, shown(display), shown(wayland), chosen);
}

void TDisplayCheck::handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    TDisplayCheck* check = active;
    if (!check) { // a thread's message as the check ended
        std::fputs(qPrintable(qFormatLogMessage(type, context, text) + u'\n'), stderr);
        return;
    }
    if (type == QtFatalMsg) {
        QStringList earlier;
        {
            const std::lock_guard lock(check->heldLock);
            for (const Held& message : std::as_const(check->held))
                earlier << message.text;
        }
        const QByteArray line = (failureLine(check->program, text, earlier) + u'\n').toLocal8Bit();
        std::fputs(line.constData(), stderr);
        // Now, before Qt aborts: nothing of the half-made application is to be cleaned up.
        std::_Exit(EXIT_FAILURE);
    }
    // Qt calls the handler on whichever thread logs, so the list is changed only under the lock.
    const std::lock_guard lock(check->heldLock);
    check->held.append({type, QByteArray(context.category), text});
}
