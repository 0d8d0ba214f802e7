// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// What a classroom's script or the teacher's terminal says to end the journal closes it as its menu does:
// it stops receiving and says so. On Linux SIGTERM and SIGINT, taken as a file to read rather than in a
// handler, so that they are blocked in every thread: made before any thread starts (quitsignals_posix.cpp).
// On Windows Ctrl+C and Ctrl+Break in its console (quitsignals_windows.cpp); a window closed by Windows
// (WM_CLOSE: the taskbar, a log-off) comes to it as a close event already.
class TQuitSignals
{
public:
    TQuitSignals();
    ~TQuitSignals();
    TQuitSignals(const TQuitSignals&) = delete;
    TQuitSignals& operator=(const TQuitSignals&) = delete;

    // From now on, for as long as `window` lives, those close it.
    void close(QWidget& window);

private:
    int descriptor = -1;
};
