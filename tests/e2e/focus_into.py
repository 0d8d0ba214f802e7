# SPDX-License-Identifier: GPL-3.0-or-later
"""Presses a key (Tab, Shift+Tab) in the active window until the keyboard focus, as the accessibility bus tells a
screen reader, is on the table of that name or one of its cells. Each press waits for the focus event
it causes, with a generous ceiling, so a stop the screen reader passes over in silence costs no time.
Prints each stop; fails when the presses run out first. Started by journal-class with the journal's
process id."""

import argparse
import subprocess
import sys

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402, F401  (initialises the bus)
from gi.repository import Atspi, GLib  # noqa: E402


def log(text):
    print(f"[focus-into] {text}", file=sys.stderr, flush=True)


def described(acc):
    return f"{acc.get_role_name()} \"{acc.get_name()}\""


def in_table(acc, name):
    if acc.get_role_name() == "table cell":
        acc = acc.get_parent()
    return acc is not None and acc.get_role_name() == "table" and acc.get_name() == name


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--pid", type=int, required=True)
    parser.add_argument("--table", default="Звіти учнів")
    parser.add_argument("--key", default="Tab")
    parser.add_argument("--presses", type=int, default=10)
    parser.add_argument("--timeout", type=float, default=30, help="seconds a press may take to move the focus")
    args = parser.parse_args()

    loop = GLib.MainLoop()
    stop = {}

    def focused(event):
        try:
            if event.detail1 != 1 or event.source.get_process_id() != args.pid:
                return
            stop["at"] = described(event.source)
            stop["reached"] = in_table(event.source, args.table)
        except GLib.Error:
            return
        loop.quit()

    def too_long():
        loop.quit()
        return False

    listener = Atspi.EventListener.new(focused)
    listener.register("object:state-changed:focused")
    for press in range(1, args.presses + 1):
        stop.clear()
        subprocess.run(["xdotool", "key", "--clearmodifiers", args.key], check=True)
        timer = GLib.timeout_add(int(args.timeout * 1000), too_long)
        loop.run()
        if "at" not in stop:
            log(f"{args.key} {press} moved the focus nowhere within {args.timeout:.0f} s")
            return 1
        GLib.source_remove(timer)
        log(f"{args.key} {press}: {stop['at']}")
        if stop["reached"]:
            return 0
    log(f'{args.presses} presses of {args.key} did not reach the table "{args.table}"')
    return 1


if __name__ == "__main__":
    sys.exit(main())
