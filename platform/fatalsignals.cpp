// SPDX-License-Identifier: GPL-3.0-or-later
#include "fatalsignals.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <unistd.h>
#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <execinfo.h>
#endif

namespace FatalSignals {

namespace {

// A signal handler may call only what is safe in one, and reaches nothing but this: the program's name
// and the first line, made while the program was well.
struct Words {
    std::array<char, 128> program{};
    std::array<char, 256> line{};
    size_t length = 0;
};

Words& words()
{
    static Words w;
    return w;
}

void say(const char* text, size_t length)
{
    while (length > 0) {
        const ssize_t n = ::write(STDERR_FILENO, text, length);
        if (n <= 0)
            return;
        text += n;
        length -= size_t(n);
    }
}

void say(const char* text)
{
    say(text, std::strlen(text));
}

#ifdef Q_OS_WIN

// Windows has no call stack to give here; the exception's code and address say where, and Windows' own
// error reporting takes it from there.
LONG WINAPI lastWords(EXCEPTION_POINTERS* exception)
{
    say(words().line.data(), words().length);
    std::array<char, 64> what{};
    const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    const int n = std::snprintf(what.data(), what.size(), "0x%08lX за адресою %p\n",
                                static_cast<unsigned long>(record.ExceptionCode), record.ExceptionAddress);
    say(what.data(), n < 0 ? 0 : std::min(size_t(n), what.size() - 1));
    return EXCEPTION_CONTINUE_SEARCH;
}

#else

void lastWords(int signal)
{
    say(words().line.data(), words().length);
    const char* name = sigabbrev_np(signal);
    say("SIG");
    say(name ? name : "?");
    say("; стек викликів:\n");
    std::array<void*, 64> frames{};
    backtrace_symbols_fd(frames.data(), backtrace(frames.data(), int(frames.size())), STDERR_FILENO);
    // The handler was reset on entry (SA_RESETHAND): the signal now does what it would have done.
    ::raise(signal);
}

#endif

// An exception that no one caught: its message, then the abort that tells the call stack.
[[noreturn]] void uncaught()
{
    say(words().program.data());
    say(": непередбачена помилка");
    if (const std::exception_ptr error = std::current_exception()) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            say(": ");
            say(e.what());
        } catch (...) {
        }
    }
    say("\n");
    std::abort();
}

} // namespace

void install(const char* argv0)
{
#ifdef Q_OS_WIN
    const char* slash = std::max(std::strrchr(argv0, '/'), std::strrchr(argv0, '\\'));
    constexpr const char* Ending = "%s: аварійне завершення, виняток ";
#else
    const char* slash = std::strrchr(argv0, '/');
    constexpr const char* Ending = "%s: аварійне завершення, сигнал ";
#endif
    Words& w = words();
    std::snprintf(w.program.data(), w.program.size(), "%s", slash ? slash + 1 : argv0);
    const int n = std::snprintf(w.line.data(), w.line.size(), Ending, w.program.data());
    w.length = n < 0 ? 0 : std::min(size_t(n), w.line.size() - 1);
    std::set_terminate(uncaught);
#ifdef Q_OS_WIN
    SetUnhandledExceptionFilter(lastWords);
#else
    // backtrace() loads its unwinder at the first call, which is not safe in a signal handler.
    std::array<void*, 1> warmUp{};
    backtrace(warmUp.data(), 1);

    struct sigaction action = {};
    action.sa_handler = lastWords;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        sigaction(signal, &action, nullptr);
#endif
}

} // namespace FatalSignals
