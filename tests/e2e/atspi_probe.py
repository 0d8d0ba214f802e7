# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the program's state over the accessibility bus for a test script that drives it with real keys:
started once beside the program (as a coprocess), it answers each question on its input with one line.

    status TITLE   the text of the status line of the shown window TITLE, or "-" when it is not shown
    chosen TITLE   which option (1, 2 or 3, top to bottom) the window TITLE shows chosen, or "-"
    focus          the name of the control that has the keyboard focus, or "-" when none has"""

import argparse
import sys

import pyatspi
from atspi_road import (GLibError, Program, RoadFailure, children, descendants, find, has_state, role,
                        showing, text)


def status(program, title):
    for window in program.windows():
        if window.name == title:
            return text(children(find(window, "status bar"))[0])
    return "-"


def chosen(program, title):
    for window in program.windows():
        if window.name == title:
            radios = [c for c in descendants(window) if role(c) == "radio button" and showing(c)]
            for number, radio in enumerate(radios, 1):
                if has_state(radio, pyatspi.STATE_CHECKED):
                    return str(number)
    return "-"


def focus(program):
    for window in program.windows():
        for control in descendants(window):
            if showing(control) and has_state(control, pyatspi.STATE_FOCUSED):
                return control.name
    return "-"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--pid", type=int, required=True)
    program = Program(parser.parse_args().pid)
    print("ready", flush=True)
    for line in sys.stdin:
        question, _, argument = line.rstrip("\n").partition(" ")
        try:
            if question == "status":
                answer = status(program, argument)
            elif question == "chosen":
                answer = chosen(program, argument)
            else:
                answer = focus(program)
        except (GLibError, RoadFailure):
            answer = "-"
        print(answer.replace("\n", " ") or "-", flush=True)


if __name__ == "__main__":
    main()
