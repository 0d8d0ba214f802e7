// SPDX-License-Identifier: GPL-3.0-or-later
#include "quitsignals.h"

#include <QApplication>
#include <QWidget>

#include <windows.h>

namespace {

// Called on a thread of Windows' own: the windows are closed on the program's thread, queued.
BOOL WINAPI consoleSaid(DWORD what)
{
    if (what != CTRL_C_EVENT && what != CTRL_BREAK_EVENT)
        return FALSE;
    QMetaObject::invokeMethod(qApp, &QApplication::closeAllWindows, Qt::QueuedConnection);
    return TRUE;
}

} // namespace

TQuitSignals::TQuitSignals() = default;

TQuitSignals::~TQuitSignals() = default;

// Handled only while the window lives, so that the handler never meets an application that has gone.
void TQuitSignals::close(QWidget& window)
{
    if (!SetConsoleCtrlHandler(consoleSaid, TRUE))
        return;
    QObject::connect(&window, &QObject::destroyed, [] { SetConsoleCtrlHandler(consoleSaid, FALSE); });
}
