// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up time and peak memory of programs on the current X display.
//
// Usage: bench_startup RUNS SETTLE_MS PROGRAM...
//
// Start-up: RUNS rounds, each starting every PROGRAM once in turn (so that the machine's ups and downs
// hit all of them alike), after one round to warm the caches. A run is timed from the fork to the
// MapNotify of the program's first top-level window (the one whose _NET_WM_PID is the child's), seen
// through SubstructureNotify on the root window, and is ended with SIGTERM right then. Run it without a
// window manager, which would stand between the program's map request and the map.
//
// Memory: five more rounds in which each program is left running SETTLE_MS after the map, so that it
// paints its window, before SIGTERM; its peak resident set is the child's ru_maxrss.
//
// Prints one line for each program: "NAME start_ms=MEDIAN peak_kib=MEDIAN".
//
// With --closes FOLDER COUNT first, a run is timed to the later of the map and the close of the
// COUNTth file of FOLDER opened for reading (seen through inotify): a program that reads a folder,
// timed from outside to its window shown and the folder read.

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "bench_startup: %s\n", message.c_str());
    std::exit(1);
}

struct Display {
    xcb_connection_t* connection = nullptr;
    xcb_atom_t wmPid = XCB_NONE;

    Display()
    {
        connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection))
            fail("cannot open the display");
        fcntl(xcb_get_file_descriptor(connection), F_SETFD, FD_CLOEXEC);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        const char name[] = "_NET_WM_PID";
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr),
            &std::free);
        if (!atom)
            fail("cannot intern _NET_WM_PID");
        wmPid = atom->atom;
    }
    ~Display() { xcb_disconnect(connection); }

    void dropPendingEvents()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
            std::free(event);
    }

    pid_t ownerOf(xcb_window_t window)
    {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, window, wmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr),
            &std::free);
        if (!reply || xcb_get_property_value_length(reply.get()) != 4)
            return 0;
        return static_cast<pid_t>(*static_cast<uint32_t*>(xcb_get_property_value(reply.get())));
    }

    // Waits for the map of a top-level window of `pid`; returns when it was seen.
    Clock::time_point waitForMap(pid_t pid)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                const auto seen = Clock::now();
                const bool map = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
                const auto* notify = reinterpret_cast<xcb_map_notify_event_t*>(event);
                const bool ours = map && !notify->override_redirect && ownerOf(notify->window) == pid;
                std::free(event);
                if (ours)
                    return seen;
            }
            if (xcb_connection_has_error(connection))
                fail("lost the display");
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                fail("no window was mapped within 20 s");
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
                fail("the program ended before it showed a window");
            poll(&fd, 1, static_cast<int>(std::min<long>(left.count(), 100)));
        }
    }
};

// Counts the closes of files of a folder that were opened for reading.
class Closes
{
public:
    Closes(const char* folder, int count) : count(count)
    {
        fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (fd < 0 || inotify_add_watch(fd, folder, IN_CLOSE_NOWRITE) < 0)
            fail("cannot watch the folder's closes");
    }
    ~Closes() { close(fd); }
    Closes(const Closes&) = delete;
    Closes& operator=(const Closes&) = delete;

    // Waits for the COUNTth close; returns when it was seen.
    Clock::time_point waitForAll()
    {
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        int seen = 0;
        alignas(inotify_event) char buffer[64 * 1024];
        while (Clock::now() < deadline) {
            pollfd ready{fd, POLLIN, 0};
            poll(&ready, 1, 100);
            const ssize_t got = read(fd, buffer, sizeof buffer);
            const auto now = Clock::now();
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && !(event->mask & IN_ISDIR) && ++seen == count)
                    return now;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        fail("the folder's files were not all read within 60 s");
    }

private:
    int fd = -1;
    int count = 0;
};

struct Run {
    double startMs = 0;
    long peakKib = 0;
};

Run run(Display& display, const char* program, std::chrono::milliseconds settle, const char* folder = nullptr,
        int count = 0)
{
    display.dropPendingEvents();
    std::optional<Closes> closes;
    if (folder)
        closes.emplace(folder, count);
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        fail("fork failed");
    if (pid == 0) {
        dup2(STDERR_FILENO, STDOUT_FILENO); // our output is the results
        execl(program, program, static_cast<char*>(nullptr));
        std::perror(program);
        _exit(127);
    }
    auto mapped = display.waitForMap(pid);
    if (closes)
        mapped = std::max(mapped, closes->waitForAll());
    std::this_thread::sleep_for(settle);
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        fail("lost the child");
    return {std::chrono::duration<double, std::milli>(mapped - start).count(), usage.ru_maxrss};
}

template <typename T>
T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    const char* folder = nullptr;
    int count = 0;
    if (argc > 3 && std::string(argv[1]) == "--closes") {
        folder = argv[2];
        count = std::atoi(argv[3]);
        argv += 3;
        argc -= 3;
    }
    if (argc < 4)
        fail("usage: bench_startup [--closes FOLDER COUNT] RUNS SETTLE_MS PROGRAM...");
    const int rounds = std::atoi(argv[1]);
    const std::chrono::milliseconds settle(std::atoi(argv[2]));
    const std::vector<const char*> programs(argv + 3, argv + argc);
    const int memoryRounds = 5;

    Display display;
    std::vector<std::vector<double>> startMs(programs.size());
    std::vector<std::vector<long>> peakKib(programs.size());
    for (int round = -1; round < rounds + memoryRounds; ++round) {
        for (std::size_t i = 0; i < programs.size(); ++i) {
            if (round < 0) {
                run(display, programs[i], {}, folder, count);
            } else if (round < rounds) {
                startMs[i].push_back(run(display, programs[i], {}, folder, count).startMs);
            } else {
                peakKib[i].push_back(run(display, programs[i], settle).peakKib);
            }
        }
    }
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const std::string path = programs[i];
        std::printf("%s start_ms=%.1f peak_kib=%ld\n", path.substr(path.rfind('/') + 1).c_str(),
                    median(startMs[i]), median(peakKib[i]));
    }
    return 0;
}
