# SPDX-License-Identifier: GPL-3.0-or-later
# The quiz built for Windows, run under Wine on the end-to-end tests' display (tests/e2e/lib.sh). Wine
# has no accessibility bus: what storyquiz.sh reads over it is read here from the screen, as the pupil
# reads it. Sourced after lib.sh, e2e_begin and storyquiz.sh.
# shellcheck shell=bash

# shellcheck source=session.sh
source "${BASH_SOURCE[0]%/*}/session.sh"

# wine_begin QT_PREFIX BUILD_DIR: a Wine prefix of the run's own in the build folder, made afresh (no
# settings or saved names of an earlier run), served by a wineserver that lives as long as the run.
wine_begin()
{
    if ! command -v wine >/dev/null; then
        e2e_log "skipped: Wine is not installed (apt-get install wine)"
        exit 77
    fi
    wine_environment "$2/wineprefix-$E2E_NAME" "$E2E_TMP/runtime"
    export WINEPATH="Z:$1/bin"
    rm -rf "$WINEPREFIX"
    wineserver --foreground --persistent >"$E2E_TMP/wineserver.log" 2>&1 &
    E2E_HELPER_PIDS+=($!)
    wineboot --init >"$E2E_TMP/wineboot.log" 2>&1 ||
        e2e_fail "the Wine prefix could not be made: $(cat "$E2E_TMP/wineboot.log")"
    # A crash ends the program with Wine's backtrace in its output, instead of a dialog that waits.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    # A Ukrainian classroom: Wine's own dialogs and the clock's pattern follow it.
    E2E_PROGRAM_ENV+=(LANG=uk_UA.UTF-8 LC_ALL=uk_UA.UTF-8)
}

# lock_layout N: locks the keyboard's group N (0 the US layout, 1 the Ukrainian, as lib.sh loads them),
# as a layout switch does.
lock_layout()
{
    python3 -c 'import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XkbLockGroup.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(None)
locked = display and x.XkbLockGroup(display, 0x100, int(sys.argv[1]))  # 0x100: the core keyboard
sys.exit(not locked or x.XCloseDisplay(display))' "$1" ||
        e2e_fail "cannot lock the keyboard's group $1"
}

# type_ukrainian ID TEXT: types Ukrainian letters into the window on the Ukrainian layout, switched to
# before and back after, as a pupil does. Wine reads the keyboard's group as it turns a key into a
# letter, not as the key was pressed; xdotool on the US layout switches the group for each letter and
# back, so a letter that Wine turns late comes out of the other layout ("Шевченко" came out as
# "Itdxtyrj" in Wine's save dialog, busy with its first list of files).
type_ukrainian()
{
    lock_layout 1
    e2e_type "$1" "$2"
    lock_layout 0
}

# Prints the options whose radio button shows its dot (0 for none), as the pupil sees them.
shown_choice()
{
    local n shown="" dot="$E2E_TMP/dot.ppm"
    for n in 1 2 3; do
        e2e_grab "$test_window" "${CHOICE_DOT_AREAS[n - 1]}" "$dot" || return 1
        [ "$(convert "$dot" -colorspace gray -format '%[fx:minima.r < 0.25]' info:)" = 1 ] && shown+=$n
    done
    echo "${shown:-0}"
}

# A question is told by its status line, "… на питання: N з 12", seen as a picture: question 1's as the
# test begins, each next one's as the first picture after the one before it. at_question N: whether the
# test window shows question N, painted; one seen before it (but question 1, which a retake brings), or
# the results, fail the test at once.
at_question()
{
    local now="$E2E_TMP/status-now.ppm" k
    e2e_program_runs || e2e_fail "the program ended while question $1 was expected"
    e2e_is_shown "$RESULTS" && e2e_fail "the results window opened; question $1 was expected"
    if [ -f "$E2E_TMP/status-$1.ppm" ]; then
        e2e_looks "$test_window" "$STATUS_AREA" "$E2E_TMP/status-$1.ppm"
        return
    fi
    e2e_grab_if_painted "$test_window" "$STATUS_AREA" "$now" || return 1
    for ((k = 1; k < $1; k++)); do
        cmp -s "$now" "$E2E_TMP/status-$k.ppm" || continue
        ((k == $1 - 1)) && return 1
        e2e_fail "question $k is shown again, question $1 was expected"
    done
    mv "$now" "$E2E_TMP/status-$1.ppm"
}

wait_question()
{
    e2e_poll 30 at_question "$1" || e2e_fail "question $1 is not shown"
}

# For a failure (lib.sh's e2e_end): the frames of Wine's backtrace in the program itself, as its
# functions, read from its symbol table (the Windows build has no line tables). Wine names a frame by
# its offset in the module, "in storyquiz (+0x3cf0)".
e2e_symbolize()
{
    local module base
    command -v x86_64-w64-mingw32-nm >/dev/null || return 0
    module=$(basename "$E2E_PROGRAM" .exe)
    grep -qE " in $module \(\+0x[0-9a-f]+\)" "$1" || return 0
    base=$(x86_64-w64-mingw32-objdump -p "$E2E_PROGRAM" | awk '$1 == "ImageBase" { print $2 }')
    e2e_log "the program's frames in Wine's backtrace, as functions:"
    python3 -c 'import bisect, re, sys
log, module, base = sys.argv[1], sys.argv[2], int(sys.argv[3], 16)
functions = (re.match(r"([0-9a-f]+) [tT] (.*)", line) for line in sys.stdin)
symbols = sorted((int(f.group(1), 16), f.group(2)) for f in functions if f)
addresses = [address for address, _ in symbols]
frame = r" in " + re.escape(module) + r" \(\+(0x[0-9a-f]+)\)"
for offset in re.findall(frame, open(log, errors="replace").read()):
    address = base + int(offset, 16)
    i = bisect.bisect_right(addresses, address) - 1
    if i >= 0:
        print("    +%s %s+0x%x" % (offset[2:], symbols[i][1], address - symbols[i][0]))' \
        "$1" "$module" "$base" < <(x86_64-w64-mingw32-nm -C "$E2E_PROGRAM") >&2
}
