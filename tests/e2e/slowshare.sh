# SPDX-License-Identifier: GPL-3.0-or-later
# A class folder on a file server that answers slowly, or not at all (slowfs.py over FUSE), for the
# journal's end-to-end tests; and reports written as the quiz writes them. Sourced after lib.sh.
# shellcheck shell=bash

SLOWSHARE_MOUNTS=()
SLOWSHARE_PIDS=()

# Skips the test (77) when FUSE cannot be mounted here (no /dev/fuse, no fusepy, not allowed).
slowshare_need()
{
    if [ ! -c /dev/fuse ] || ! /usr/bin/python3 -c 'import fusepy' 2>/dev/null; then
        e2e_log "skipped: FUSE or python3-fusepy is missing (scripts/setup installs python3-fusepy fuse3)"
        exit 77
    fi
}

slowshare_mounted() { awk -v m="$1" '$5 == m { found = 1 } END { exit !found }' /proc/self/mountinfo; }

# slowshare_mount SOURCE MOUNTPOINT [slowfs.py options]: mounts and waits until mounted; skips the test
# (77) when the mount is refused. The mount point is never looked at (a held file system would hold us).
slowshare_mount()
{
    local source=$1 mountpoint=$2
    shift 2
    mkdir -p "$mountpoint"
    /usr/bin/python3 "$E2E_DIR/slowfs.py" "$source" "$mountpoint" "$@" 2>>"$E2E_APP_LOG" &
    SLOWSHARE_PIDS+=($!)
    SLOWSHARE_MOUNTS+=("$mountpoint")
    if ! e2e_poll 10 slowshare_mounted "$mountpoint"; then
        e2e_log "skipped: FUSE cannot be mounted here"
        exit 77
    fi
}

# Unmounts what was mounted, whatever it holds; called on the way out, before e2e_end. The servers are
# killed first: that fails every call they hold, so a program waiting on one can end.
slowshare_end()
{
    local status=$? pid mountpoint
    for pid in "${SLOWSHARE_PIDS[@]}"; do kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true; done
    for mountpoint in "${SLOWSHARE_MOUNTS[@]}"; do umount -l "$mountpoint" 2>/dev/null || true; done
    return "$status"
}

# write_report FILE SURNAME GIVEN-NAME CORRECT: the five lines the quiz saves, in Windows-1251.
write_report()
{
    printf 'Тестування пройшов учень %s %s.\r\nРезультати тесту:\r\nВірних відповідей - %d\r\nНе вірних відповідей - %d\r\nТест пройдено: 15.12.26 в 09:05:00\r\n' \
        "$2" "$3" "$4" "$((12 - $4))" | iconv -f UTF-8 -t WINDOWS-1251 >"$1.part"
    mv "$1.part" "$1"
}
