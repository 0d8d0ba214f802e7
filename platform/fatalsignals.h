// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A program that dies of a signal (an abort, a crash) leaves its why on stderr: a line that names the
// signal, and the call stack as addresses in the program and its libraries (addr2line turns them into
// lines of source). It then dies of that signal as it would have: the exit status tells it, and a core
// dump is written where the system keeps them. An exception that no one caught is told by its message
// before that abort.
namespace FatalSignals {

// The program is named by the file name of argv0.
void install(const char* argv0);

} // namespace FatalSignals
