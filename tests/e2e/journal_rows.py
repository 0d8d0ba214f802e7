# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the teacher's journal's table over the accessibility bus (AT-SPI), cell by cell as a screen
reader reads it, and waits until its rows are the expected ones. Started by journal-road with the
journal's process id.

A row is given as its cells joined by "|", in the order of --columns. With --summary and --chart the
wait is also for the summary line and the chart's description, as a screen reader hears them; --menu
first chooses a menu item (the Вигляд menu's counting) through its accessible action, --press presses
a button by its accessible name once it shows (the class list's offer). --count waits for
a number of rows instead, --text for a label that holds the text; --in-order waits for the rows top to
bottom as given, --has-row for one row among any others; --watch only times round trips. The
wait polls the tree with a generous ceiling; on failure what was last read is printed. Each poll is a
round trip to the journal's window thread: --longest-ms fails the wait when one took longer (the window
did not answer meanwhile)."""

import argparse
import fnmatch
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402
from gi.repository import Atspi, GLib  # noqa: E402


def log(text):
    print(f"[journal-rows] {text}", file=sys.stderr, flush=True)


def children(acc):
    return [c for c in acc if c is not None]


def find_app(pid):
    for app in children(pyatspi.Registry.getDesktop(0)):
        if app.get_process_id() == pid:
            return app
    return None


# A table view, or a tree view of rows and columns (the unread files' list).
TABLES = ("table", "tree table", "tree")


def find_table(acc, name):
    """The table of that name below acc; a table's own cells are not searched."""
    for child in children(acc):
        if child.getRoleName() in TABLES:
            if child.name == name:
                return child
            continue
        found = find_table(child, name)
        if found:
            return found
    return None


def find(acc, test):
    """The first accessible below acc that passes test; a table's cells are not searched."""
    for child in children(acc):
        if test(child):
            return child
        if child.getRoleName() not in TABLES:
            found = find(child, test)
            if found:
                return found
    return None


def summary_of(app):
    label = find(app, lambda a: a.getRoleName() == "label" and a.name.startswith("Звітів:"))
    return label.name if label else None


def chart_of(app):
    chart = find(app, lambda a: a.name == "Оцінки учнів")
    return chart.description if chart else None


def choose(app, item):
    """Presses the menu item of that name (its mnemonic's & left out) through its action."""
    return act(find(app, lambda a: "menu item" in a.getRoleName() and a.name.replace("&", "") == item))


def press(app, name):
    """Presses the button of that accessible name through its action, once it shows."""
    return act(
        find(
            app,
            lambda a: a.getRoleName() == "push button"
            and a.name == name
            and a.getState().contains(pyatspi.STATE_SHOWING),
        )
    )


def act(entry):
    if entry is None:
        return False
    action = entry.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    index = next((i for i, n in enumerate(names) if n in ("press", "click", "toggle")), 0)
    return action.doAction(index)


def has_text(acc, text):
    return find(acc, lambda child: child.getRoleName() == "label" and text in (child.name or "")) is not None


def rows_of(table, columns):
    """The rows' cells, or None when the rows changed while they were read (a cell gone)."""
    cells = table.queryTable()
    rows = []
    for row in range(cells.nRows):
        read = [cells.getAccessibleAt(row, column) for column in columns]
        if any(cell is None for cell in read):
            return None
        rows.append("|".join(cell.name for cell in read))
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--pid", type=int, required=True)
    parser.add_argument("--table", default="Звіти учнів")
    parser.add_argument("--columns", default="0,1,2,3,6", help="column numbers, from 0")
    parser.add_argument("--row", action="append", default=[], help="an expected row")
    parser.add_argument("--in-order", action="store_true", help="the rows top to bottom as given")
    parser.add_argument("--has-row", help="a row expected among others (* and ? as in file names)")
    parser.add_argument("--summary", help="the summary line expected")
    parser.add_argument("--chart", help="the chart's description expected")
    parser.add_argument("--menu", help="a menu item to choose first")
    parser.add_argument("--press", help="the accessible name of a button to press first")
    parser.add_argument("--count", type=int, help="the number of rows expected, instead of --row")
    parser.add_argument("--at-least", action="store_true", help="--count is the least number of rows")
    parser.add_argument("--seen-ms", action="store_true", help="print the wall clock when --count is seen")
    parser.add_argument("--text", help="a label's text expected, instead of rows")
    parser.add_argument("--longest-ms", type=float, help="the longest a round trip may take")
    parser.add_argument("--every", type=float, default=0.2, help="seconds between polls")
    parser.add_argument("--watch", type=float, help="only time round trips for this many seconds")
    parser.add_argument("--timeout", type=float, default=60)
    args = parser.parse_args()
    columns = [int(c) for c in args.columns.split(",")]
    expected = args.row if args.in_order else sorted(args.row)

    deadline = time.monotonic() + args.timeout
    seen = None
    app = None
    chosen = args.menu is None and args.press is None
    summary = chart = None
    longest = 0
    started = time.monotonic()
    while True:
        try:
            if app is None:
                app = find_app(args.pid)
                if app is not None:
                    # Read the tree fresh each time: the rows change under us.
                    app.set_cache_mask(Atspi.Cache.NONE)
            if app is not None:
                asked = time.monotonic()
                app.get_child_count()
                longest = max(longest, (time.monotonic() - asked) * 1000)
                if args.longest_ms is not None and longest > args.longest_ms:
                    log(f"process {args.pid} took {longest:.0f} ms to answer")
                    return 1
            if args.watch is not None:
                if time.monotonic() - started >= args.watch:
                    print(f"longest_ms={longest:.0f}")
                    return 0
            elif args.text is not None:
                if app is not None and has_text(app, args.text):
                    log(f'process {args.pid} shows "{args.text}"; longest round trip {longest:.0f} ms')
                    return 0
            else:
                if app is not None and not chosen:
                    chosen = choose(app, args.menu) if args.menu else press(app, args.press)
                table = find_table(app, args.table) if app is not None else None
                if table is not None and chosen and args.count is not None:
                    count = table.queryTable().nRows
                    seen = [f"{count} rows"]
                    if count == args.count or (args.at_least and count >= args.count):
                        if args.seen_ms:
                            print(f"seen_ms={time.time() * 1000:.0f}", flush=True)
                        log(f"process {args.pid}: {count} rows as expected; longest round trip {longest:.0f} ms")
                        return 0
                elif table is not None and chosen and (rows := rows_of(table, columns)) is not None:
                    seen = rows
                    summary = summary_of(app) if args.summary else None
                    chart = chart_of(app) if args.chart else None
                    if args.has_row is not None and any(fnmatch.fnmatchcase(r, args.has_row) for r in seen):
                        log(f"process {args.pid} shows the row {args.has_row}")
                        return 0
                    if (
                        args.has_row is None
                        and (seen if args.in_order else sorted(seen)) == expected
                        and summary == args.summary
                        and chart == args.chart
                    ):
                        log(f"process {args.pid}: {len(seen)} rows as expected")
                        return 0
        except (GLib.Error, NotImplementedError):
            pass
        if time.monotonic() > deadline:
            if app is None:
                log(f"no application with process id {args.pid} on the bus")
            elif args.text is not None:
                log(f'process {args.pid} shows no "{args.text}"')
            elif not chosen:
                what = f'menu item "{args.menu}"' if args.menu else f'button "{args.press}"'
                log(f"no {what} could be pressed in process {args.pid}")
            elif seen is None:
                log(f'no table "{args.table}" in process {args.pid}')
            else:
                log(f"process {args.pid} shows rows {seen}, expected {expected}")
                if args.summary:
                    log(f'summary "{summary}", expected "{args.summary}"')
                if args.chart:
                    log(f'chart "{chart}", expected "{args.chart}"')
            return 1
        time.sleep(args.every)


if __name__ == "__main__":
    sys.exit(main())
