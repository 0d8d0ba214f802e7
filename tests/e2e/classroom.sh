# SPDX-License-Identifier: GPL-3.0-or-later
# A classroom for the end-to-end tests of the classroom network, made of Linux namespaces: a switch
# (a bridge in a network namespace of its own, so no interface of this machine is touched), the
# teacher's machine and N pupils' machines, each joined to the switch by a veth cable, with an address
# in 10.77.0.0/24. Each machine is a process that holds a network, host-name and mount namespace of its
# own: its own host name ("teacher", "pupil1"...), a tmpfs over /run (so neither this machine's D-Bus
# nor its Avahi can be reached from it), its own system bus (a dbus-daemon with the system bus's policy
# and Avahi's) and its own avahi-daemon, announcing and browsing on its cable only. Programs run "on" a
# machine with its bus, its own HOME and XDG folders, and where it shows a window, its own Xvfb, window
# manager, session bus and accessibility bus.
#
# Sourced after lib.sh; a test calls classroom_need, classroom_begin and classroom_make first. The sockets
# of a machine's buses are files in its folder, and Xvfb's socket is a file in /tmp/.X11-unix too, so the
# test's own shell can drive a machine's display (xdotool) and read its programs over the accessibility
# bus (classroom_use) without entering the machine. Everything is stopped and every namespace gone when the
# script ends, also when it fails.
# shellcheck shell=bash disable=SC2034 # the names are read by the test scripts

readonly CLASSROOM_NET=10.77.0
readonly CLASSROOM_PREFIX=24
readonly CLASSROOM_LINK=eth0
# The machines, teacher first; each one's holder process and address.
CLASSROOM_MACHINES=()
declare -A CLASSROOM_HOLDER=() CLASSROOM_ADDRESS=() CLASSROOM_DISPLAY=() CLASSROOM_PROGRAM=()
CLASSROOM_SWITCH=""
PROBE_PID=""
# Every process started on a machine, stopped last first at the end.
CLASSROOM_PIDS=()
# The command line prefix that runs a command on a machine (classroom_prefix).
CLASSROOM_ON=()

# Skips the test (77) with a line saying why when a classroom cannot be made here.
classroom_need()
{
    local tool why
    if [ "$(id -u)" -ne 0 ]; then
        e2e_log "skipped: making the classroom's network namespaces needs root (run the test as root)"
        exit 77
    fi
    for tool in ip unshare nsenter dbus-daemon dbus-send avahi-daemon avahi-browse avahi-publish curl; do
        if ! command -v "$tool" >/dev/null; then
            e2e_log "skipped: $tool is not installed (scripts/setup installs it)"
            exit 77
        fi
    done
    if [ -z "$(classroom_policy)" ]; then
        e2e_log "skipped: Avahi's D-Bus policy (avahi-dbus.conf) is not installed (scripts/setup installs avahi-daemon)"
        exit 77
    fi
    if ! why=$(unshare --net --uts --mount --propagation private sh -c \
        'ip link add name trial0 type bridge && ip link add name trial1 type veth peer name trial2 && mount -t tmpfs tmpfs /run' 2>&1); then
        e2e_log "skipped: network namespaces with a bridge and veth cables cannot be made here: $why"
        exit 77
    fi
}

# Avahi's own D-Bus policy: who may own its name and call it.
classroom_policy()
{
    local file
    for file in /usr/share/dbus-1/system.d/avahi-dbus.conf /etc/dbus-1/system.d/avahi-dbus.conf; do
        [ -f "$file" ] && { echo "$file"; return; }
    done
}

# classroom_begin NAME: as e2e_begin, without a display of this machine: the working folders, and the
# classroom and whatever ran in it taken down when the script ends.
classroom_begin()
{
    E2E_NAME=$1
    E2E_OUT=$PWD
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/storyquiz-e2e.XXXXXX")
    chmod 755 "$E2E_TMP"
    E2E_APP_LOG="$E2E_OUT/$E2E_NAME-program.log"
    rm -f "$E2E_APP_LOG" "$E2E_OUT/$E2E_NAME"-*-failure.png
    trap classroom_end EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    mkdir -m 700 "$E2E_TMP/runtime"
}

classroom_end()
{
    local status=$? machine i
    trap - EXIT
    set +e
    if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then classroom_tell_failure; fi
    for ((i = ${#CLASSROOM_PIDS[@]} - 1; i >= 0; i--)); do e2e_stop_pid "${CLASSROOM_PIDS[i]}"; done
    for machine in "${CLASSROOM_MACHINES[@]}"; do classroom_stop_holder "${CLASSROOM_HOLDER[$machine]:-}"; done
    classroom_stop_holder "$CLASSROOM_SWITCH"
    # The programs are gone; lib.sh stops the probes and helpers and removes the working folder.
    E2E_APP_PID=""
    (exit "$status")
    e2e_end
}

# For a failure: each machine's screen and the last words of its programs and daemons.
classroom_tell_failure()
{
    local machine log
    for machine in "${CLASSROOM_MACHINES[@]}"; do
        if [ -n "${CLASSROOM_DISPLAY[$machine]:-}" ] &&
            DISPLAY=${CLASSROOM_DISPLAY[$machine]} import -window root \
                "$E2E_OUT/$E2E_NAME-$machine-failure.png" 2>/dev/null; then
            e2e_log "screenshot of $machine: $E2E_OUT/$E2E_NAME-$machine-failure.png"
        fi
        for log in "$E2E_TMP/$machine"/*.log; do
            [ -s "$log" ] || continue
            e2e_log "the end of $machine's $(basename "$log" .log) output:"
            tail -n 30 "$log" | sed 's/^/    /' >&2
        done
    done
}

# classroom_stop_holder PID: ends every process in the holder's network namespace, then the holder;
# the namespaces and the mounts in them go with the last of them.
classroom_stop_holder()
{
    local holder=$1 net pid
    [ -n "$holder" ] && net=$(readlink "/proc/$holder/ns/net" 2>/dev/null) || return 0
    for pid in $(classroom_pids_in "$net"); do
        [ "$pid" = "$holder" ] || classroom_stop_pid "$pid"
    done
    classroom_stop_pid "$holder"
}

# As e2e_stop_pid, for a process that may not be this shell's child: one that has ended but is not
# reaped yet (a zombie) has ended.
classroom_stop_pid()
{
    local pid=$1 i
    kill "$pid" 2>/dev/null || return 0
    for ((i = 0; i < 50; i++)); do
        classroom_alive "$pid" || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 0
}

classroom_alive()
{
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [ "${stat:0:1}" != Z ]
}

# classroom_pids_in NET: the processes in that network namespace (as readlink shows it: net:[INODE]).
classroom_pids_in()
{
    local link
    for link in /proc/[0-9]*/ns/net; do
        [ "$(readlink "$link" 2>/dev/null)" = "$1" ] && { link=${link#/proc/}; echo "${link%%/*}"; }
    done
    return 0
}

# classroom_holder NAME: starts the process that holds a new machine's namespaces (network, host name,
# mount with a tmpfs over /run and nothing in /etc/avahi/services); sets CLASSROOM_PID to its process id.
classroom_holder()
{
    local name=$1 fifo="$E2E_TMP/$1/ready" answer=""
    mkdir -p "$E2E_TMP/$name/services"
    mkfifo "$fifo"
    # shellcheck disable=SC2016 # expanded by the holder's shell
    unshare --net --uts --mount --propagation private sh -c '
        hostname "$1" && mount -t tmpfs -o mode=755 tmpfs /run &&
            { [ ! -d /etc/avahi/services ] || mount --bind "$2" /etc/avahi/services; } &&
            ip link set lo up && echo ready >&3 && exec 3>&- && exec sleep infinity' \
        sh "$name" "$E2E_TMP/$name/services" 3>"$fifo" </dev/null >>"$E2E_TMP/$name/holder.log" 2>&1 &
    CLASSROOM_PID=$!
    if ! read -r -t 20 answer <"$fifo" || [ "$answer" != ready ]; then
        cat "$E2E_TMP/$name/holder.log" >&2
        e2e_fail "the machine $name could not be made"
    fi
}

# classroom_make N: the switch, the teacher's machine and N pupils' machines (pupil1...), each cabled to
# the switch, addressed, with its system bus and avahi-daemon running and its host name announced.
classroom_make()
{
    local count=$1 machine k=0
    e2e_step "a classroom of the teacher and $count pupils"
    mkdir -p "$E2E_TMP/switch"
    classroom_holder switch
    CLASSROOM_SWITCH=$CLASSROOM_PID
    # No snooping: multicast goes to every port, as on a plain switch.
    classroom_in_switch ip link add name switch type bridge mcast_snooping 0 forward_delay 0 stp_state 0
    classroom_in_switch ip link set switch up
    CLASSROOM_MACHINES=(teacher)
    for ((k = 1; k <= count; k++)); do CLASSROOM_MACHINES+=("pupil$k"); done
    k=0
    for machine in "${CLASSROOM_MACHINES[@]}"; do
        classroom_holder "$machine"
        CLASSROOM_HOLDER[$machine]=$CLASSROOM_PID
        CLASSROOM_ADDRESS[$machine]=$CLASSROOM_NET.$((k == 0 ? 1 : 10 + k))
        # The switch's port is named after the machine; the machine's end of the cable is eth0.
        classroom_in_switch ip link add name "$machine" type veth peer name "$CLASSROOM_LINK" \
            netns "${CLASSROOM_HOLDER[$machine]}"
        classroom_in_switch ip link set "$machine" master switch up
        classroom_in_machine "$machine" ip addr add "${CLASSROOM_ADDRESS[$machine]}/$CLASSROOM_PREFIX" \
            dev "$CLASSROOM_LINK"
        classroom_in_machine "$machine" ip link set "$CLASSROOM_LINK" up
        mkdir -p "$E2E_TMP/$machine"/{home,config,config-system,state,data,cache}
        mkdir -m 700 "$E2E_TMP/$machine/runtime"
        classroom_start_system_bus "$machine"
        classroom_start_avahi "$machine"
        k=$((k + 1))
    done
    for machine in "${CLASSROOM_MACHINES[@]}"; do
        e2e_poll 30 classroom_avahi_running "$machine" ||
            e2e_fail "avahi-daemon on $machine did not announce its host name"
    done
}

classroom_in_switch() { nsenter -t "$CLASSROOM_SWITCH" -n "$@"; }
classroom_in_machine() { local m=$1; shift; nsenter -t "${CLASSROOM_HOLDER[$m]}" -n -u -m "$@"; }

# classroom_prefix MACHINE: sets CLASSROOM_ON to the command line prefix that runs a command on the
# machine, with its buses, its HOME and XDG folders, and its display if it has one.
classroom_prefix()
{
    local m=$1 dir=$E2E_TMP/$1
    CLASSROOM_ON=(nsenter -t "${CLASSROOM_HOLDER[$m]}" -n -u -m env -u WAYLAND_DISPLAY -u XAUTHORITY -u DISPLAY
        -u DBUS_SESSION_BUS_ADDRESS HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" XDG_CONFIG_DIRS="$dir/config-system"
        XDG_STATE_HOME="$dir/state" XDG_DATA_HOME="$dir/data" XDG_CACHE_HOME="$dir/cache"
        XDG_RUNTIME_DIR="$dir/runtime" DBUS_SYSTEM_BUS_ADDRESS="unix:path=$dir/system_bus_socket")
    if [ -n "${CLASSROOM_DISPLAY[$m]:-}" ]; then
        CLASSROOM_ON+=(DISPLAY="${CLASSROOM_DISPLAY[$m]}" DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/runtime/bus"
            QT_QPA_PLATFORM=xcb)
    fi
}

# classroom_on MACHINE COMMAND...: runs the command on the machine and waits for it.
classroom_on()
{
    local m=$1
    shift
    classroom_prefix "$m"
    "${CLASSROOM_ON[@]}" "$@"
}

# classroom_spawn MACHINE LOG COMMAND...: starts the command on the machine, its output appended to
# LOG; sets CLASSROOM_PID. It is stopped at the end unless it ended before.
classroom_spawn()
{
    local m=$1 log=$2
    shift 2
    classroom_prefix "$m"
    "${CLASSROOM_ON[@]}" "$@" </dev/null >>"$log" 2>&1 &
    CLASSROOM_PID=$!
    CLASSROOM_PIDS+=("$CLASSROOM_PID")
}

# The machine's system bus: the system bus's default policy and Avahi's, on a socket in its folder.
classroom_start_system_bus()
{
    local m=$1 dir=$E2E_TMP/$1 fifo=$E2E_TMP/$1/system-bus-address address=""
    cat >"$dir/system-bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$dir/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <deny own="*"/>
    <deny send_type="method_call"/>
    <allow send_type="signal"/>
    <allow send_requested_reply="true" send_type="method_return"/>
    <allow send_requested_reply="true" send_type="error"/>
    <allow receive_type="method_call"/>
    <allow receive_type="method_return"/>
    <allow receive_type="error"/>
    <allow receive_type="signal"/>
    <allow send_destination="org.freedesktop.DBus" send_interface="org.freedesktop.DBus"/>
    <allow send_destination="org.freedesktop.DBus" send_interface="org.freedesktop.DBus.Introspectable"/>
    <allow send_destination="org.freedesktop.DBus" send_interface="org.freedesktop.DBus.Properties"/>
  </policy>
  <include>$(classroom_policy)</include>
</busconfig>
EOF
    mkfifo "$fifo"
    classroom_prefix "$m"
    "${CLASSROOM_ON[@]}" dbus-daemon --config-file="$dir/system-bus.conf" --nofork --nopidfile --nosyslog \
        --print-address=3 3>"$fifo" </dev/null >>"$dir/system-bus.log" 2>&1 &
    CLASSROOM_PIDS+=($!)
    if ! read -r -t 20 address <"$fifo" || [ -z "$address" ]; then
        e2e_fail "the system bus of $m did not start: $(cat "$dir/system-bus.log")"
    fi
}

# The machine's avahi-daemon: its host name, on its own cable only, as root (no user of its own to drop
# to inside the test) and outside a chroot.
classroom_start_avahi()
{
    local m=$1 dir=$E2E_TMP/$1
    cat >"$dir/avahi-daemon.conf" <<EOF
[server]
host-name=$m
domain-name=local
use-ipv4=yes
use-ipv6=yes
allow-interfaces=$CLASSROOM_LINK
ratelimit-interval-usec=1000000
ratelimit-burst=1000
[wide-area]
enable-wide-area=no
[publish]
publish-hinfo=no
publish-workstation=no
EOF
    classroom_spawn "$m" "$dir/avahi.log" avahi-daemon --file="$dir/avahi-daemon.conf" --no-drop-root \
        --no-chroot --no-rlimits --no-proc-title
}

# Whether the machine's avahi-daemon runs with its host name announced (server state 2, running).
classroom_avahi_running()
{
    [[ $(classroom_on "$1" dbus-send --system --print-reply --dest=org.freedesktop.Avahi / \
        org.freedesktop.Avahi.Server.GetState 2>/dev/null) == *"int32 2"* ]]
}

# classroom_display MACHINE [--no-wm]: the machine's own Xvfb (started inside its network namespace,
# where its abstract socket lives), with both keyboard layouts loaded as lib.sh loads them, openbox
# unless --no-wm, a session bus and the accessibility bus, as a pupil's desktop has them.
classroom_display()
{
    local m=$1 dir=$E2E_TMP/$1
    classroom_start_xvfb "$m"
    classroom_on "$m" setxkbmap -layout us,ua || e2e_fail "cannot load the us,ua keyboard layouts on $m"
    [[ $(classroom_on "$m" xkbcomp -xkb "${CLASSROOM_DISPLAY[$m]}" - 2>/dev/null) == *'xkb_symbols "'*'+ua:2'* ]] ||
        e2e_fail "the Ukrainian keyboard layout did not load on $m"
    if [ "${2:-}" != --no-wm ]; then
        classroom_spawn "$m" "$dir/openbox.log" openbox --sm-disable --config-file "$E2E_DIR/openbox-rc.xml"
        e2e_poll 20 classroom_on "$m" wmctrl -m >/dev/null 2>&1 || e2e_fail "openbox did not start on $m"
    fi
    classroom_spawn "$m" "$dir/bus.log" dbus-daemon --session --nofork --nosyslog \
        --address="unix:path=$dir/runtime/bus"
    e2e_poll 20 test -S "$dir/runtime/bus" || e2e_fail "the session bus of $m did not start"
    classroom_spawn "$m" "$dir/at-spi.log" /usr/libexec/at-spi-bus-launcher --launch-immediately
    # Asked whether the name is taken: a call to it would have the session bus start a launcher itself.
    e2e_poll 20 classroom_a11y_bus_up "$m" || e2e_fail "the accessibility bus of $m did not start"
}

# classroom_journal_port MACHINE: the port of the journal announced on the network, as the machine finds
# it through Avahi (IPv4); nothing while none is announced.
classroom_journal_port()
{
    classroom_on "$1" avahi-browse -rpt _storyquiz._tcp 2>/dev/null |
        awk -F';' '$1 == "=" && $3 == "IPv4" { print $9; exit }'
}

# classroom_wait_journal_port MACHINE: waits until the machine finds the journal announced, and prints
# its port; fails the test when none is announced within a minute.
classroom_wait_journal_port()
{
    local port=""
    journal_port_found() { port=$(classroom_journal_port "$1") && [ -n "$port" ]; }
    e2e_poll 60 journal_port_found "$1" || e2e_fail "the journal is not announced"
    echo "$port"
}

classroom_a11y_bus_up()
{
    [[ $(classroom_on "$1" dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null) == *"boolean true"* ]]
}

# Xvfb's choice of a free display (-displayfd) looks at the sockets of its own network namespace only,
# where every display is free, and a second machine's server would take over the first one's socket file
# in /tmp/.X11-unix: each machine's number is chosen here, well above those that servers of this machine
# choose, among those with no socket or lock file.
classroom_start_xvfb()
{
    local m=$1 log=$E2E_TMP/$1/xvfb.log number try
    for ((try = 0; try < 20; try++)); do
        number=$((300 + RANDOM % 600))
        [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] && continue
        CLASSROOM_DISPLAY[$m]=":$number"
        classroom_spawn "$m" "$log" Xvfb ":$number" -screen 0 "${E2E_SCREEN_SIZE}x24" -nolisten tcp -noreset
        # A server that ended (its display taken after all) ends the wait too.
        e2e_poll 20 classroom_xvfb_answers "$m" "$CLASSROOM_PID" && kill -0 "$CLASSROOM_PID" 2>/dev/null &&
            return 0
        e2e_stop_pid "$CLASSROOM_PID"
    done
    unset "CLASSROOM_DISPLAY[$m]"
    e2e_fail "Xvfb did not start on $m: $(tail -n 5 "$log")"
}

# classroom_xvfb_answers MACHINE PID: whether the machine's display answers through its socket file, the
# way the test's shell reaches it, while that server runs.
classroom_xvfb_answers()
{
    kill -0 "$2" 2>/dev/null || return 0
    [ -S "/tmp/.X11-unix/X${CLASSROOM_DISPLAY[$1]#:}" ] &&
        DISPLAY=${CLASSROOM_DISPLAY[$1]} xdotool getdisplaygeometry >/dev/null 2>&1
}

# classroom_start_program MACHINE PROGRAM [ARGUMENT...]: starts a program on the machine's display with
# its accessibility on, as a screen reader finds it; sets CLASSROOM_PROGRAM[MACHINE] and CLASSROOM_PID.
# Its output goes to MACHINE/program.log.
classroom_start_program()
{
    local m=$1
    shift
    classroom_spawn "$m" "$E2E_TMP/$m/program.log" env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"
    CLASSROOM_PROGRAM[$m]=$CLASSROOM_PID
}

# classroom_use MACHINE: points lib.sh's and storyquiz.sh's window helpers at the machine: its display,
# its program, its session and accessibility bus. A probe reading another machine's program is stopped.
classroom_use()
{
    local m=$1
    export DISPLAY=${CLASSROOM_DISPLAY[$m]} XDG_RUNTIME_DIR=$E2E_TMP/$m/runtime
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_TMP/$m/runtime/bus"
    if [ -n "${PROBED_PID:-}" ] && [ "$PROBED_PID" != "${CLASSROOM_PROGRAM[$m]:-}" ]; then
        e2e_stop_pid "$PROBE_PID" # storyquiz.sh's probe coprocess
        PROBED_PID=""
    fi
    E2E_APP_PID=${CLASSROOM_PROGRAM[$m]:-}
    E2E_APP_LOG=$E2E_TMP/$m/program.log
}

# classroom_cut [MACHINE...]: pulls the cables of these machines (all unless given) out of the switch;
# the machines see their link go down. classroom_restore [MACHINE...] plugs them in again.
# shellcheck disable=SC2120 # the machines are optional
classroom_cut() { classroom_links down "$@"; }
# shellcheck disable=SC2120
classroom_restore() { classroom_links up "$@"; }

classroom_links()
{
    local state=$1 machine
    shift
    [ $# -gt 0 ] || set -- "${CLASSROOM_MACHINES[@]}"
    for machine in "$@"; do classroom_in_switch ip link set "$machine" "$state"; done
}
