#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Counts what a program tells the accessibility bus (AT-SPI) of its focus, as a screen reader hears it:
every focus event of the program's process, by the focused object's name. Prints "ready" once listening;
then answers each command read from its standard input with one line:

  wait TEXT   waits (a generous ceiling) for a focus event whose name starts with TEXT; "ok" or "timeout"
  count TEXT  how many focus events so far had a name that starts with TEXT
  reset       forgets the events so far; "ok"
  heard       the names of the events so far, joined by " | "

Usage: focus_count.py --pid PID"""

import argparse
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--pid", type=int, required=True)
    parser.add_argument("--timeout", type=float, default=60)
    args = parser.parse_args()
    heard = []

    def on_focus(event):
        try:
            if event.type.startswith("object:state-changed") and event.detail1 != 1:
                return
            if event.source.get_process_id() == args.pid:
                heard.append(event.source.get_name() or "")
        except GLib.Error:
            pass  # gone meanwhile

    listener = Atspi.EventListener.new(on_focus)
    listener.register("object:state-changed:focused")
    context = GLib.MainContext.default()

    def answer(line):
        command, _, text = line.partition(" ")
        if command == "reset":
            heard.clear()
            return "ok"
        if command == "heard":
            return " | ".join(heard)
        if command == "count":
            return str(sum(1 for name in heard if name.startswith(text)))
        if command == "wait":
            ceiling = time.monotonic() + args.timeout
            while time.monotonic() < ceiling:
                if any(name.startswith(text) for name in heard):
                    return "ok"
                context.iteration(False) or time.sleep(0.02)
            return "timeout"
        return "unknown command"

    def on_input(source, condition):
        line = sys.stdin.readline()
        if not line:
            Atspi.event_quit()
            return False
        print(answer(line.rstrip("\n")), flush=True)
        return True

    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_input)
    print("ready", flush=True)
    Atspi.event_main()
    return 0


if __name__ == "__main__":
    sys.exit(main())
