# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end helpers: run the built program on a private display and drive it as a pupil would. The
# display is Xvfb under openbox, driven with xdotool, or (E2E_DISPLAY_KIND=wayland) weston's headless
# compositor; the accessibility bus and a session bus can be started beside it for the tests that go
# through the bus as a screen reader does. Sourced by the test scripts; each calls e2e_begin first.
#
# On X11, windows are found among the program's own visible windows (by _NET_WM_PID) with an exact title, and
# clicked at client coordinates. Every wait is for a condition with a timeout; on failure a screenshot
# of the whole screen and the program's output are left in the working directory.
# shellcheck shell=bash disable=SC2034 # E2E_EXIT_CODE is read by the test scripts

set -euo pipefail

# xdotool reads the text it types in the locale's encoding.
export LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_NAME=""
E2E_OUT=""
E2E_TMP=""
E2E_XVFB_PID=""
E2E_WM_PID=""
E2E_APP_PID=""
E2E_APP_LOG=""
E2E_STEP=""
# x11 (Xvfb and openbox) or wayland (weston's headless compositor); set before e2e_begin.
E2E_DISPLAY_KIND=${E2E_DISPLAY_KIND:-x11}
E2E_COMPOSITOR_PID=""
E2E_HELPER_PIDS=()
# Every timeout of the waits below is multiplied by this, for a program run much slower than usual
# (under valgrind, say).
E2E_TIMEOUT_SCALE=${E2E_TIMEOUT_SCALE:-1}
# Extra NAME=VALUE settings the program is started with.
E2E_PROGRAM_ENV=()
# The size of each screen of the display; set before e2e_begin.
E2E_SCREEN_SIZE=${E2E_SCREEN_SIZE:-1280x1024}

e2e_log() { printf '[%s] %s\n' "$E2E_NAME" "$*" >&2; }

# The step now running, named in a failure message.
e2e_step()
{
    E2E_STEP=$*
    e2e_log "$E2E_STEP"
}

e2e_fail()
{
    e2e_log "FAILED${E2E_STEP:+ at \"$E2E_STEP\"}: $*"
    exit 1
}

# e2e_poll TIMEOUT COMMAND...: runs the command every tenth of a second until it succeeds (status 0)
# or TIMEOUT (times E2E_TIMEOUT_SCALE) seconds have passed (status 1). It runs at least once.
e2e_poll()
{
    local deadline=$((SECONDS + $1 * E2E_TIMEOUT_SCALE))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# Skips the test (CTest SKIP_RETURN_CODE 77) when a tool it needs is missing.
e2e_need_tools()
{
    local tool
    local tools=(Xvfb openbox xdotool xwininfo xprop wmctrl setxkbmap xkbcomp import convert iconv)
    [ "$E2E_DISPLAY_KIND" = wayland ] && tools=(weston)
    for tool in "${tools[@]}"; do
        if ! command -v "$tool" >/dev/null; then
            e2e_log "skipped: $tool is not installed (scripts/setup installs it)"
            exit 77
        fi
    done
}

# e2e_begin [--no-wm] [--screens N] NAME PROGRAM: checks the tools, starts the display (of N screens,
# 1 unless given; on Wayland, weston's headless compositor) and the window manager, and arranges for
# everything started here to be stopped when the script ends. With --no-wm the window manager is left
# for a later e2e_start_wm: a program times its start to its window mapped without one standing
# between its map request and the map.
e2e_begin()
{
    local wm=true screens=1
    while [ $# -gt 2 ]; do
        case $1 in
        --no-wm) wm=false; shift ;;
        --screens) screens=$2; shift 2 ;;
        *) break ;;
        esac
    done
    E2E_NAME=$1
    E2E_PROGRAM=$2
    [ -x "$E2E_PROGRAM" ] || { e2e_log "not an executable program: $E2E_PROGRAM"; exit 1; }
    e2e_need_tools
    E2E_OUT=$PWD
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/storyquiz-e2e.XXXXXX")
    E2E_APP_LOG="$E2E_OUT/$E2E_NAME-program.log"
    rm -f "$E2E_OUT/$E2E_NAME-failure.png" "$E2E_APP_LOG"
    trap e2e_end EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    mkdir -m 700 "$E2E_TMP/runtime"
    mkdir "$E2E_TMP/config-system" "$E2E_TMP/config-user"
    if [ "$E2E_DISPLAY_KIND" = wayland ]; then
        e2e_start_compositor
    else
        e2e_start_display "$screens"
        if $wm; then e2e_start_wm; fi
    fi
}

e2e_stop_pid()
{
    local pid=$1 i
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || return 0
    for ((i = 0; i < 50; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

e2e_end()
{
    local status=$? i
    trap - EXIT
    set +e
    if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
        if [ -n "$E2E_XVFB_PID" ] && [ -n "${DISPLAY:-}" ]; then
            import -window root "$E2E_OUT/$E2E_NAME-failure.png" 2>/dev/null &&
                e2e_log "screenshot: $E2E_OUT/$E2E_NAME-failure.png"
        fi
        e2e_tell_program_end
        if [ -s "$E2E_APP_LOG" ]; then
            e2e_log "program output ($E2E_APP_LOG):"
            sed 's/^/    /' "$E2E_APP_LOG" >&2
            e2e_symbolize "$E2E_APP_LOG"
        fi
        e2e_show_display_logs
    fi
    e2e_stop_pid "$E2E_APP_PID"
    # The last started first: a helper may need the ones started before it (a bus) to end cleanly.
    for ((i = ${#E2E_HELPER_PIDS[@]} - 1; i >= 0; i--)); do e2e_stop_pid "${E2E_HELPER_PIDS[i]}"; done
    e2e_stop_pid "$E2E_WM_PID"
    e2e_stop_pid "$E2E_XVFB_PID"
    e2e_stop_pid "$E2E_COMPOSITOR_PID"
    [ "$status" -eq 0 ] && rm -f "$E2E_APP_LOG"
    [ -n "$E2E_TMP" ] && rm -rf "$E2E_TMP"
    exit "$status"
}

# For a failure: how the program ended, when it ended by itself.
e2e_tell_program_end()
{
    local status=0
    [ -n "$E2E_APP_PID" ] && ! kill -0 "$E2E_APP_PID" 2>/dev/null || return 0
    wait "$E2E_APP_PID" 2>/dev/null || status=$?
    E2E_APP_PID=""
    if ((status > 128)); then
        e2e_log "the program died of SIG$(kill -l $((status - 128)) 2>/dev/null) (exit status $status)"
    else
        e2e_log "the program ended with exit status $status"
    fi
}

# For a failure: the last words of the display server, window manager and buses, which the program's
# output may follow from (a server that went away, a bus that did not answer).
e2e_show_display_logs()
{
    local log lines
    for log in xvfb openbox weston bus at-spi; do
        [ -s "$E2E_TMP/$log.log" ] || continue
        # Xvfb tells of every display number it found taken while it looked for a free one.
        lines=$(grep -v '^_XSERVTrans' "$E2E_TMP/$log.log" | tail -n 20)
        [ -n "$lines" ] || continue
        e2e_log "the end of $log's output:"
        printf '%s\n' "$lines" | sed 's/^/    /' >&2
    done
}

# e2e_symbolize LOG: the call stack a program left when it died of a signal (platform/fatalsignals.h),
# as functions and source lines.
e2e_symbolize()
{
    local module offset
    command -v addr2line >/dev/null || return 0
    grep -qE '^[^ (]+\(\+0x[0-9a-f]+\)\[' "$1" || return 0
    e2e_log "the call stack, as source lines:"
    sed -nE 's/^([^ (]+)\(\+(0x[0-9a-f]+)\)\[.*/\1 \2/p' "$1" | while read -r module offset; do
        [ -f "$module" ] || continue
        addr2line -f -C -i -p -e "$module" "$offset" 2>/dev/null | sed 's/^/    /' >&2
    done
}

# e2e_start_display SCREENS: Xvfb picks a free display itself and reports its number once it accepts
# connections. Screens past the first are $DISPLAY.1 and so on, out of the window manager's way.
e2e_start_display()
{
    local fifo="$E2E_TMP/displayfd" number="" screens=() i
    for ((i = 0; i < $1; i++)); do screens+=(-screen "$i" "${E2E_SCREEN_SIZE}x24"); done
    mkfifo "$fifo"
    Xvfb -displayfd 3 "${screens[@]}" -nolisten tcp -noreset 3>"$fifo" >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    if ! read -r -t 20 number <"$fifo" || [ -z "$number" ]; then
        cat "$E2E_TMP/xvfb.log" >&2
        e2e_fail "Xvfb did not start"
    fi
    export DISPLAY=":$number"

    # Both layouts stay loaded for the whole run, so xdotool finds every Latin and Cyrillic letter on
    # a key of group 1 or 2. Without them xdotool binds each missing letter to a spare key for a moment
    # and the program, rereading the changed keyboard map, drops or repeats letters. The server must
    # not reset when its last client leaves, or it forgets this keymap: hence -noreset above.
    setxkbmap -layout us,ua || e2e_fail "cannot load the us,ua keyboard layouts"
    [[ $(xkbcomp -xkb "$DISPLAY" - 2>/dev/null) == *'xkb_symbols "'*'+ua:2'* ]] ||
        e2e_fail "the Ukrainian keyboard layout did not load"
}

# Starts openbox on the display's first screen and waits until it manages it.
e2e_start_wm()
{
    local i
    openbox --sm-disable --config-file "$E2E_DIR/openbox-rc.xml" >"$E2E_TMP/openbox.log" 2>&1 &
    E2E_WM_PID=$!
    for ((i = 0; i < 100; i++)); do
        wmctrl -m >/dev/null 2>&1 && break
        kill -0 "$E2E_WM_PID" 2>/dev/null || i=100
        sleep 0.1
    done
    if ((i >= 100)); then
        cat "$E2E_TMP/openbox.log" >&2
        e2e_fail "openbox did not start on $DISPLAY"
    fi
}

# Weston's headless compositor on a private socket, for a native Wayland run; no X server is started.
e2e_start_compositor()
{
    local socket=storyquiz-e2e
    unset DISPLAY
    XDG_RUNTIME_DIR="$E2E_TMP/runtime" weston --backend=headless-backend.so --socket="$socket" \
        --idle-time=0 >"$E2E_TMP/weston.log" 2>&1 &
    E2E_COMPOSITOR_PID=$!
    if ! e2e_poll 20 test -S "$E2E_TMP/runtime/$socket"; then
        cat "$E2E_TMP/weston.log" >&2
        e2e_fail "weston did not start"
    fi
    export WAYLAND_DISPLAY=$socket
}

# Starts a session bus of the run's own, as a desktop session has one: without it every Qt program
# started here launches a bus of its own (dbus-launch --autolaunch), which outlives it.
e2e_start_bus()
{
    local fifo="$E2E_TMP/busaddress" address=""
    mkfifo "$fifo"
    dbus-daemon --session --nofork --nosyslog --print-address=3 3>"$fifo" >"$E2E_TMP/bus.log" 2>&1 &
    E2E_HELPER_PIDS+=($!)
    if ! read -r -t 20 address <"$fifo" || [ -z "$address" ]; then
        cat "$E2E_TMP/bus.log" >&2
        e2e_fail "the session bus did not start"
    fi
    export DBUS_SESSION_BUS_ADDRESS=$address
}

# A private session bus and the accessibility bus behind it, as a desktop session has them; the
# program is then started with its accessibility always on, as a screen reader would find it.
e2e_start_accessibility_bus()
{
    local launcher=/usr/libexec/at-spi-bus-launcher
    if [ ! -x "$launcher" ] || ! command -v dbus-daemon >/dev/null; then
        e2e_log "skipped: the accessibility bus is not installed (scripts/setup installs at-spi2-core)"
        exit 77
    fi
    e2e_start_bus
    export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
    "$launcher" --launch-immediately >"$E2E_TMP/at-spi.log" 2>&1 &
    E2E_HELPER_PIDS+=($!)
    E2E_PROGRAM_ENV+=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
}

# e2e_start_program [WRAPPER...]: starts the program on the display, run by WRAPPER when given (a
# wrapper such as valgrind that runs it in its own process, so that its windows carry E2E_APP_PID).
# The caller's QT_QPA_PLATFORM (offscreen under scripts/test) must not reach it.
# shellcheck disable=SC2120 # the wrapper is optional
e2e_start_program()
{
    # Configuration folders of the run's own, empty unless the test writes into them (E2E_PROGRAM_ENV):
    # neither the machine's settings (/etc/xdg) nor the user's change what the program does. The state
    # folder (the outbox of reports) is the run's own too.
    env XDG_RUNTIME_DIR="$E2E_TMP/runtime" XDG_CONFIG_DIRS="$E2E_TMP/config-system" \
        XDG_CONFIG_HOME="$E2E_TMP/config-user" XDG_STATE_HOME="$E2E_TMP/state" QT_QPA_PLATFORM="$(e2e_platform)" "${E2E_PROGRAM_ENV[@]}" \
        "$@" "$E2E_PROGRAM" >>"$E2E_APP_LOG" 2>&1 &
    E2E_APP_PID=$!
}

# e2e_start_helper COMMAND...: starts another program on the display (its output going with the
# program's), sets E2E_HELPER_PID and stops it at the end unless it has ended.
e2e_start_helper()
{
    XDG_RUNTIME_DIR="$E2E_TMP/runtime" QT_QPA_PLATFORM="$(e2e_platform)" "$@" 2>>"$E2E_APP_LOG" &
    E2E_HELPER_PID=$!
    E2E_HELPER_PIDS+=("$E2E_HELPER_PID")
}

e2e_platform() { if [ "$E2E_DISPLAY_KIND" = wayland ]; then echo wayland; else echo xcb; fi; }

e2e_program_runs() { kill -0 "$E2E_APP_PID" 2>/dev/null; }
e2e_program_ended() { ! e2e_program_runs; }

# e2e_wait_exit [TIMEOUT]: waits for the program to end; sets E2E_EXIT_CODE.
e2e_wait_exit()
{
    local timeout=${1:-10}
    e2e_poll "$timeout" e2e_program_ended ||
        e2e_fail "the program is still running after ${timeout}s; shown: $(e2e_shown_titles)"
    E2E_EXIT_CODE=0
    wait "$E2E_APP_PID" || E2E_EXIT_CODE=$?
    E2E_APP_PID=""
}

# Prints the ids of the program's visible windows whose title is exactly TITLE, or with --like, whose
# title matches the glob PATTERN.
e2e_windows()
{
    local like=false id name
    [ "$1" = --like ] && { like=true; shift; }
    [ -n "$E2E_APP_PID" ] || return 0
    for id in $(xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null); do
        name=$(xdotool getwindowname "$id" 2>/dev/null) || continue
        if $like; then
            # shellcheck disable=SC2053 # the pattern is a glob on purpose
            [[ $name == $1 ]] && echo "$id"
        else
            [ "$name" = "$1" ] && echo "$id"
        fi
    done
    return 0
}

e2e_is_shown() { [ -n "$(e2e_windows "$@")" ]; }

# Whether the process PID (a helper, say) shows a window, on any screen of the display.
e2e_pid_shows() { [ -n "$(xdotool search --onlyvisible --pid "$1" 2>/dev/null)" ]; }
e2e_not_shown() { ! e2e_is_shown "$@"; }

# Prints the first of the matching windows; fails when there is none, and stops the test when the
# program has ended.
e2e_first_window()
{
    local ids
    ids=$(e2e_windows "$@")
    if [ -n "$ids" ]; then
        echo "${ids%%$'\n'*}"
        return 0
    fi
    e2e_program_runs || e2e_fail "the program ended while waiting for \"${*: -1}\""
    return 1
}

# e2e_find_window [--like] TITLE [TIMEOUT]: prints the id of the program's visible window with that
# title; returns 1 when none shows up in time.
e2e_find_window()
{
    local args=()
    [ "$1" = --like ] && { args=(--like); shift; }
    e2e_poll "${2:-10}" e2e_first_window "${args[@]}" "$1"
}

# e2e_wait_window [--like] TITLE [TIMEOUT]: as e2e_find_window, but not finding it is a failure.
e2e_wait_window()
{
    local title=$1
    [ "$1" = --like ] && title=$2
    e2e_find_window "$@" || e2e_fail "no window \"$title\" in time; shown: $(e2e_shown_titles)"
}

# e2e_wait_other_window ID... [--timeout N]: prints the id of a visible window of the program that is
# none of the given ones.
e2e_wait_other_window()
{
    local timeout=10 known=()
    while [ $# -gt 0 ]; do
        if [ "$1" = --timeout ]; then timeout=$2; shift 2; else known+=("$1"); shift; fi
    done
    e2e_poll "$timeout" e2e_other_window "${known[@]}" ||
        e2e_fail "no new window within ${timeout}s; shown: $(e2e_shown_titles)"
}

e2e_other_window()
{
    local id
    for id in $(xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null); do
        [[ " $* " == *" $id "* ]] || { echo "$id"; return 0; }
    done
    return 1
}

# e2e_wait_gone TITLE [TIMEOUT]: waits until no visible window of the program has that title.
e2e_wait_gone()
{
    local timeout=${2:-10}
    e2e_poll "$timeout" e2e_not_shown "$1" ||
        e2e_fail "the window \"$1\" is still shown after ${timeout}s"
}

# e2e_wait_hidden ID [TIMEOUT]: waits until the window is no longer shown.
e2e_wait_hidden()
{
    local timeout=${2:-10}
    e2e_poll "$timeout" e2e_unmapped "$1" ||
        e2e_fail "the window \"$(e2e_title "$1")\" is still shown after ${timeout}s"
}

e2e_unmapped() { [[ $(xwininfo -id "$1" 2>/dev/null) != *"Map State: IsViewable"* ]]; }

# Prints the visible windows of the program, for a failure message.
e2e_shown_titles()
{
    local id
    for id in $(xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null); do
        printf '"%s" ' "$(xdotool getwindowname "$id" 2>/dev/null)"
    done
}

e2e_title() { xdotool getwindowname "$1"; }

# Client area size as WIDTHxHEIGHT.
e2e_client_size()
{
    xwininfo -id "$1" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w "x" h }'
}

# Top-left corner of the window manager's frame around the window, as X,Y on the screen.
e2e_frame_position()
{
    local id=$1 left top
    read -r left _ top _ < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    xwininfo -id "$id" | awk -v l="$left" -v t="$top" '
        /Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        END { print x - l "," y - t }'
}

# e2e_shot ID FILE: the window with the window manager's frame, as it stands on the screen, as a PNG.
e2e_shot()
{
    local id=$1 left top right bottom x y size
    read -r left right top bottom < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    IFS=, read -r x y < <(e2e_frame_position "$id")
    size=$(e2e_client_size "$id")
    import -window root -crop "$((${size%x*} + left + right))x$((${size#*x} + top + bottom))+$x+$y" +repage "$2"
}

e2e_has_client_size() { [ "$(e2e_client_size "$1")" = "$2" ]; }

# e2e_wait_client_size ID WxH [TIMEOUT]
e2e_wait_client_size()
{
    local timeout=${3:-5}
    e2e_poll "$timeout" e2e_has_client_size "$1" "$2" ||
        e2e_fail "window \"$(e2e_title "$1")\" has client size $(e2e_client_size "$1"), expected $2"
}

# Gives the window the keyboard focus, as a pupil clicking its caption would.
e2e_activate()
{
    e2e_poll 5 e2e_try_activate "$1" || e2e_fail "window \"$(e2e_title "$1")\" does not take the focus"
}

e2e_try_activate()
{
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
    xdotool windowactivate "$1" 2>/dev/null
    return 1
}

# e2e_click ID X Y: a left click at client coordinates of the window.
e2e_click()
{
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

# e2e_key ID KEY...: keys pressed in the window.
e2e_key()
{
    local id=$1
    shift
    e2e_activate "$id"
    xdotool key --clearmodifiers "$@"
}

# e2e_type ID TEXT: types into the focused control of the window.
e2e_type()
{
    e2e_activate "$1"
    xdotool type --delay 20 -- "$2"
}

# e2e_grab ID WxH+X+Y FILE: saves that part of the window's client area as raw pixels.
e2e_grab()
{
    import -window "$1" -crop "$2" +repage "ppm:$3"
}

# e2e_grab_painted ID WxH+X+Y FILE [TIMEOUT]: grabs once the part shows more than one colour, so a
# window not painted yet is not taken for its content.
e2e_grab_painted()
{
    e2e_poll "${4:-5}" e2e_grab_if_painted "$1" "$2" "$3" ||
        e2e_fail "nothing is painted at $2 of \"$(e2e_title "$1")\""
}

e2e_grab_if_painted()
{
    e2e_grab "$1" "$2" "$3" && [ "$(e2e_colours "$3")" -gt 1 ]
}

# Number of different colours in a picture.
e2e_colours() { convert "$1" -format %k info:; }

# e2e_wait_changed ID WxH+X+Y BEFORE [TIMEOUT]: waits until that part no longer looks like BEFORE;
# returns 1 if it still does after TIMEOUT seconds.
e2e_wait_changed()
{
    e2e_poll "${4:-5}" e2e_differs "$1" "$2" "$3"
}

e2e_differs() { ! e2e_looks "$@"; }

# e2e_wait_looks ID WxH+X+Y TIMEOUT FILE...: waits until that part looks like one of the FILEs;
# returns 1 if it does not within TIMEOUT seconds.
e2e_wait_looks()
{
    local id=$1 area=$2 timeout=$3
    shift 3
    e2e_poll "$timeout" e2e_looks "$id" "$area" "$@"
}

# e2e_looks ID WxH+X+Y FILE...: whether that part looks now exactly like one of the FILEs.
e2e_looks()
{
    local id=$1 area=$2 file now="$E2E_TMP/now.ppm"
    shift 2
    e2e_grab "$id" "$area" "$now" || return 1
    for file in "$@"; do
        cmp -s "$now" "$file" && return 0
    done
    return 1
}
