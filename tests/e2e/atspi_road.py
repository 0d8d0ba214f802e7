# SPDX-License-Identifier: GPL-3.0-or-later
"""A pupil's road through the program as a screen reader sees it: everything is found, read and done
over the accessibility bus (AT-SPI), by role and name, with no screen coordinates and no keyboard or
mouse events. Started by screen-reader-road with the program's process id and its window titles.

Every wait polls the tree until a condition holds, with a generous ceiling; a failure names the step
and prints the program's accessible tree."""

import argparse
import re
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402
from gi.repository import Atspi, GLib  # noqa: E402

GLibError = GLib.Error

WAIT = 30  # seconds; CI machines are shared and slow
BOX_ROLES = ("dialog", "alert")
step = ""


class RoadFailure(Exception):
    pass


def log(text):
    print(f"[screen-reader-road] {text}", file=sys.stderr, flush=True)


def begin(text):
    global step
    step = text
    log(text)


def fail(text):
    raise RoadFailure(text)


def wait(what, condition, timeout=WAIT):
    """Polls until condition() returns something true, and returns it."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            found = condition()
        except (RoadFailure, GLibError):
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            fail(f"no {what} within {timeout}s")
        time.sleep(0.1)


# ---- reading the tree ------------------------------------------------------------------------------


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def has_state(acc, state):
    return acc.getState().contains(state)


def children(acc):
    return [c for c in acc if c is not None]


def descendants(acc):
    for child in children(acc):
        yield child
        yield from descendants(child)


def role(acc):
    return acc.getRoleName()


def actions(acc):
    try:
        action = acc.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def text(acc):
    """What the control shows: its text if it has a text interface, else its name."""
    try:
        t = acc.queryText()
        return t.getText(0, t.characterCount)
    except NotImplementedError:
        return acc.name


def value(acc):
    return acc.queryValue().currentValue


class Program:
    def __init__(self, pid, dumping=False):
        self.pid = pid
        self.dumping = dumping
        self.dumped = set()
        self.app = wait(f"application with process id {pid} on the accessibility bus", self.find_app, 60)
        # The tree changes under us; read it fresh every time instead of from a cache kept up to date
        # by events this script does not listen to.
        self.app.set_cache_mask(Atspi.Cache.NONE)

    def find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            if app.get_process_id() == self.pid:
                return app
        return None

    def windows(self):
        return [w for w in children(self.app) if showing(w)]

    def window(self, name, roles=("frame", "dialog")):
        """Waits for the program's shown top-level window with that name and one of those roles."""

        def shown():
            for w in self.windows():
                if w.name == name:
                    if role(w) not in roles:
                        fail(f'the window "{name}" is a {role(w)}, not a {" or ".join(roles)}')
                    return w
            return None

        return wait(f'window "{name}"; shown: {self.shown_names()}', shown)

    def wait_gone(self, name):
        wait(f'end of the window "{name}"', lambda: all(w.name != name for w in self.windows()))

    def dialog_saying(self, words):
        """Waits for a shown dialog holding a label with all these words; returns the dialog."""

        def shown():
            for w in self.windows():
                if role(w) in BOX_ROLES:
                    for c in descendants(w):
                        if role(c) == "label" and all(word in text(c) for word in words):
                            return w
            return None

        return wait(f"a box saying {words}; shown: {self.shown_names()}", shown)

    def shown_names(self):
        try:
            return ", ".join(f'{role(w)} "{w.name}"' for w in self.windows())
        except GLibError:
            return "?"

    def show(self, window):
        """Prints the window's tree once, when asked to (--dump)."""
        if self.dumping and window.name not in self.dumped:
            self.dumped.add(window.name)
            dump(window, sys.stdout)

    def dump(self, out=sys.stderr):
        for w in self.windows():
            dump(w, out)


def dump(acc, out, depth=0):
    line = f"{'  ' * depth}[{role(acc)}] {acc.name!r}"
    if acc.description:
        line += f" description={acc.description!r}"
    names = actions(acc)
    if names:
        line += f" actions={','.join(names)}"
    try:
        shown = text(acc)
        if shown != acc.name:
            line += f" text={shown!r}"
    except GLibError:
        pass
    try:
        line += f" value={value(acc):g}"
    except NotImplementedError:
        pass
    if not has_state(acc, pyatspi.STATE_ENABLED):
        line += " disabled"
    if has_state(acc, pyatspi.STATE_CHECKED):
        line += " checked"
    if has_state(acc, pyatspi.STATE_FOCUSED):
        line += " focused"
    print(line, file=out)
    for child in children(acc):
        if showing(child):
            dump(child, out, depth + 1)


def find(root, role_name, name=None, **tests):
    """The one shown descendant with that role (and name); fails when there is none or several."""
    found = [
        c
        for c in descendants(root)
        if showing(c) and role(c) == role_name and (name is None or c.name == name)
        and all(getattr(c, key) == want for key, want in tests.items())
    ]
    if len(found) != 1:
        fail(f'{len(found)} shown {role_name} named "{name}" in "{root.name}", expected one')
    return found[0]


def wait_find(root, role_name, name=None, **tests):
    return wait(f'{role_name} "{name}" in "{root.name}"', lambda: find(root, role_name, name, **tests))


def labelled(root, description):
    """The shown label read with that description (a number with what it counts)."""
    return find(root, "label", description=description)


# ---- acting --------------------------------------------------------------------------------------


def act(acc, *names):
    """Takes the first of the named actions the control offers (names compared without case)."""
    offered = actions(acc)
    for want in names:
        for i, have in enumerate(offered):
            if have.lower() == want.lower():
                acc.queryAction().doAction(i)
                return
    fail(f'"{acc.name}" ({role(acc)}) offers {offered}, none of {list(names)}')


def press(acc):
    if not has_state(acc, pyatspi.STATE_ENABLED):
        fail(f'the button "{acc.name}" is disabled')
    act(acc, "Press")


def press_named(window, name):
    press(wait_find(window, "push button", name))


def type_into(field, words):
    field.queryEditableText().insertText(0, words, len(words))
    wait(f'"{words}" in the field "{field.name}"', lambda: text(field) == words)


def answer_box(program, caption, yes):
    """Answers a Yes/No box by its button; the buttons may be named in English or Ukrainian."""
    box = program.window(caption, BOX_ROLES)
    program.show(box)
    names = ("Yes", "&Yes", "Так") if yes else ("No", "&No", "Ні")
    buttons = [b for b in descendants(box) if role(b) == "push button" and b.name in names]
    if len(buttons) != 1:
        fail(f'no button {names} in the box "{caption}": {[b.name for b in descendants(box)]}')
    press(buttons[0])
    program.wait_gone(caption)


def dismiss_greeting(program, surname, given):
    box = program.dialog_saying([surname, given])
    program.show(box)
    buttons = [b for b in descendants(box) if role(b) == "push button"]
    if len(buttons) != 1:
        fail(f"the greeting has {len(buttons)} buttons, expected one")
    press(buttons[0])
    program.wait_gone(box.name)


# ---- the road --------------------------------------------------------------------------------------


# The right option (1 = А, 2 = Б, 3 = В) of each question.
KEY = (1, 2, 2, 3, 1, 3, 1, 3, 2, 3, 1, 2)
RIGHT_ANSWERS = 7


def check_login_window(login):
    for label in ("Прізвище:", "Ім’я:"):
        find(login, "text", label).queryEditableText()  # fails when the field cannot be typed into
    picture = find(login, "image", "Олівець")
    if actions(picture):
        fail(f"the decorative picture offers actions {actions(picture)}")
    for button in ("Ввести ще раз!", "Почати тест"):
        find(login, "push button", button)
    for c in descendants(login):
        if role(c) in ("push button", "text", "image", "radio button") and not c.name.strip():
            fail(f"a {role(c)} in the login window has no name")


def log_in(program, login_title, surname, given, testing_title):
    begin(f"log in as {surname} {given}")
    login = program.window(login_title)
    program.show(login)
    check_login_window(login)
    start = find(login, "push button", "Почати тест")
    fields = [find(login, "text", label) for label in ("Прізвище:", "Ім’я:")]
    if any(text(field) for field in fields):
        press_named(login, "Ввести ще раз!")
        wait("both fields cleared", lambda: not any(text(field) for field in fields))
    wait("the start button disabled with empty fields", lambda: not has_state(start, pyatspi.STATE_ENABLED))
    for field, words in zip(fields, (surname, given)):
        type_into(field, words)
    wait("the start button enabled", lambda: has_state(start, pyatspi.STATE_ENABLED))
    press(start)
    dismiss_greeting(program, surname, given)
    return program.window(testing_title)


def seconds_read(countdown):
    """The time the countdown label is read as ("4 хвилини 58 секунд"), in seconds."""
    said = text(countdown)
    parts = re.fullmatch(r"(?:(\d+) хвилин[аи]?)? ?(?:(\d+) секунд[аи]?)?", said)
    if not said or not parts:
        fail(f'the countdown is read as "{said}", not as minutes and seconds')
    return int(parts[1] or 0) * 60 + int(parts[2] or 0)


def question_parts(window):
    group = wait_find(window, "panel", " Питання для тесту ")
    question = group.description
    if not question:
        fail("the option group does not carry the question")
    label = find(group, "label", question)
    radios = [c for c in children(group) if role(c) == "radio button" and showing(c)]
    if len(radios) != 3:
        fail(f"{len(radios)} options, expected 3")
    return group, text(label), radios


def answer_twelve(program, window, surname, given):
    begin("read the countdown, the status line and the first question")
    countdown = children(find(window, "panel", " Відлік часу  для тесту "))[0]
    first = seconds_read(countdown)
    if first not in (300, 299):
        fail(f'the countdown reads "{text(countdown)}" at the start')
    wait("the countdown going down", lambda: seconds_read(countdown) < first)
    status_bar = find(window, "status bar")
    status = children(status_bar)[0]
    gauge = find(window, "progress bar", "Прогрес тесту")

    begin(f"answer the twelve questions, {RIGHT_ANSWERS} of them right")
    seen = []
    for q in range(1, 13):
        group, question, radios = question_parts(window)
        if question in seen:
            fail(f"question {q} repeats question {seen.index(question) + 1}")
        seen.append(question)
        now = text(status)
        if surname not in now or given not in now or f" {q} з 12" not in now:
            fail(f'the status line reads "{now}" on question {q}')
        if value(gauge) != 100 * (q - 1) // 12:
            fail(f"the progress gauge reads {value(gauge)} on question {q}")
        option = KEY[q - 1] if q <= RIGHT_ANSWERS else KEY[q - 1] % 3 + 1
        radio = radios[option - 1]
        shown_options = [text(c) for c in children(group) if role(c) == "label"]
        if not radio.name or radio.name not in shown_options:
            fail(f'option {option} is named "{radio.name}", not by its text; shown: {shown_options}')
        if re.search(r"[A-Za-z]", radio.name):
            fail(f'option {option} is named "{radio.name}" with Latin letters, which are spelt out in English')
        if radio.description != question:
            fail(f'option "{radio.name}" is not read with its question')
        if not has_state(radio, pyatspi.STATE_CHECKED):
            act(radio, "Toggle", "Press", "Click")
        wait(f"option {option} checked", lambda: has_state(radio, pyatspi.STATE_CHECKED))
        if sum(has_state(r, pyatspi.STATE_CHECKED) for r in radios) != 1:
            fail("more than one option is checked")
        press_named(window, "Наступне питання")
        if q < 12:
            wait(f"question {q + 1} after question {q}", lambda: group.description != question)
    return seen


def read_results(program, results_title, testing_title):
    begin("read the counts and the grade from the results window")
    results = program.window(results_title)
    program.wait_gone(testing_title)
    right = labelled(results, "- вірних відповідей:")
    wrong = labelled(results, "- не вірних відповідей:")
    grade = labelled(results, "Ваша оцінка:")
    pie = find(results, "progress bar", "Частка вірних відповідей")
    read = (text(right), text(wrong), text(grade), value(pie))
    if read != (str(RIGHT_ANSWERS), str(12 - RIGHT_ANSWERS), str(RIGHT_ANSWERS), 100 * RIGHT_ANSWERS // 12):
        fail(f"the results read {read}")
    words = [text(c) for c in children(grade.parent) if role(c) == "label" and showing(c)]
    if "балів" not in words or "бала" in words or "бал" in words:
        fail(f"the grade is read as {words}")
    for name in ("Зберегти", "Подробиці", "Вихід"):
        find(results, "push button", name)
    return results


def change_pupil(program, window, confirm_title, login_title, testing_title):
    press_named(window, "Змінити учня")
    answer_box(program, confirm_title, yes=True)
    login = program.window(login_title)
    program.wait_gone(testing_title)
    return login


def testing_title(args, surname, given):
    return args.testing.replace("SURNAME", surname).replace("GIVEN", given)


def road(args):
    program = Program(args.pid, args.dump)
    testing = testing_title(args, args.surname, args.given)
    window = log_in(program, args.login, args.surname, args.given, testing)
    program.show(window)
    answer_twelve(program, window, args.surname, args.given)
    results = read_results(program, args.results, testing)
    program.show(results)

    begin("leave the results; the finished test stays")
    press_named(results, "Вихід")
    program.wait_gone(args.results)
    window = program.window(testing)

    begin("change the pupil")
    login = change_pupil(program, window, args.confirm, args.login, testing)
    for label, want in (("Прізвище:", args.surname), ("Ім’я:", args.given)):
        if text(find(login, "text", label)) != want:
            fail(f'the field "{label}" does not keep "{want}"')
    other_surname, other_given = "Українка", "Леся"
    other = testing_title(args, other_surname, other_given)
    window = log_in(program, args.login, other_surname, other_given, other)
    question_parts(window)
    change_pupil(program, window, args.confirm, args.login, other)
    log("passed")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--pid", type=int, required=True)
    parser.add_argument("--login", required=True)
    parser.add_argument("--testing", required=True, help="the test window's title for the pupil SURNAME GIVEN")
    parser.add_argument("--results", required=True)
    parser.add_argument("--confirm", required=True)
    parser.add_argument("--surname", default="Шевченко")
    parser.add_argument("--given", default="Тарас")
    parser.add_argument("--dump", action="store_true", help="print the tree of every window on the road")
    args = parser.parse_args()
    try:
        road(args)
    except (RoadFailure, GLibError) as error:
        log(f'FAILED at "{step}": {error}')
        try:
            Program(args.pid).dump()
        except (RoadFailure, GLibError):
            pass
        sys.exit(1)


if __name__ == "__main__":
    main()
