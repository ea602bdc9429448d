"""A student robot for the course: registers, passes every test by the banks' answers and
presses «Записать в файл», through the accessibility bus and the keyboard of a real X server.
Used by course_scenarios.py.
"""

import os
import re
import resource
import signal
import subprocess
import time

import pyatspi

import pacer
from atspi import app_of, children, descendants, flat, has_state, poll, showing, shown

# Generous: a sanitizer build on a loaded machine starts and answers slowly.
STEP = float(os.environ.get("KVELT_A11Y_STEP", "30"))
POLL = 0.05
# Long enough for the presses of a storm still queued to have come through.
SETTLE = 0.6
# A student's first click on a page comes this long after the click that answered the last.
PAUSE = 0.45

SURNAME, GROUP = "Иванов", "ИКТ-21"
FILE = f"{SURNAME}-{GROUP}.txt"
SECTIONS = ["Общая информация", "Физический уровень", "Канальный уровень", "Сетевой уровень"]
FINAL = "Итоговый тест"
WRITE = "Записать в файл"
SUMMARY = "РЕЗУЛЬТАТЫ ПРОХОЖДЕНИЯ ТЕСТА"


class Failure(Exception):
    pass


def of_role(window, role):
    return [c for c in descendants(window) if c.getRole() == role]


def labels(window):
    return [flat(shown(c)) for c in of_role(window, pyatspi.ROLE_LABEL)]


def button(window, name):
    for b in of_role(window, pyatspi.ROLE_PUSH_BUTTON):
        if flat(b.name) == name:
            return b
    return None


def act(acc, *wanted):
    action = acc.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for w in wanted:
        if w in names:
            action.doAction(names.index(w))
            return
    raise Failure(f"{acc.getRoleName()} {acc.name!r} offers the actions {names}, none of {list(wanted)}")


class Course:
    """The course program, started in `folder` as a student starts it, found on the bus by pid."""

    def __init__(self, path, folder, env, shots, limit=None):
        self.shots = shots
        self.shot_no = 0
        # The region is only what `env` says: nothing of the caller's LC_* or LANG is left. The
        # results folder is named outright, so neither the caller's nor a machine's
        # /etc/kvelt/kvelt.conf can send the file elsewhere: `folder` is the account's own folder
        # in it, where the course writes.
        full = {k: v for k, v in os.environ.items()
                if not k.startswith("LC_") and k not in ("LANG", "LANGUAGE")}
        full.update(QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                    KVELT_RESULTS_DIR=os.path.dirname(os.path.abspath(folder)), **env)

        def limited():
            if limit is not None:
                resource.setrlimit(resource.RLIMIT_FSIZE, (limit, resource.RLIM_INFINITY))
        self.proc = subprocess.Popen([path], cwd=folder, env=full, stdin=subprocess.DEVNULL,
                                     start_new_session=True, preexec_fn=limited)
        self.app = self.wait(self._find_app, "the course on the accessibility bus", 3 * STEP)

    def close(self):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGKILL)
        self.proc.wait()

    def _find_app(self):
        return app_of(self.proc.pid)

    def wait(self, probe, what, timeout=STEP):
        found = poll(probe, timeout, POLL, lambda: self.proc.poll() is not None)
        if found:
            return found
        code = self.proc.poll()
        if code is not None:
            how = f"was killed by {signal.Signals(-code).name}" if code < 0 else f"ended with exit code {code}"
            raise Failure(f"the course {how} while waiting for {what}")
        raise Failure(f"{what}: not within {timeout:.0f} s.\n{self.visible()}")

    def windows(self):
        return [w for w in children(self.app) if showing(w)]

    def visible(self):
        lines = ["Showing now:"]
        for w in self.windows():
            lines.append(f"  {w.getRoleName()} {w.name!r}")
            for c in descendants(w):
                if c.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_LABEL, pyatspi.ROLE_CHECK_BOX,
                                   pyatspi.ROLE_TEXT):
                    text = flat(shown(c))
                    lines.append(f"    {c.getRoleName()} {text if len(text) < 100 else text[:97] + '...'!r}")
        return "\n".join(lines)

    def window_with_button(self, name, what=None):
        def probe():
            for w in self.windows():
                if button(w, name) is not None:
                    return w
            return None
        return self.wait(probe, what or f"a window with the button {name!r}")

    def press(self, window, name):
        b = button(window, name)
        if b is None:
            raise Failure(f"no button {name!r} in window {window.name!r}.\n{self.visible()}")
        if not has_state(b, pyatspi.STATE_ENABLED):
            raise Failure(f"the button {name!r} is disabled")
        act(b, "Press")

    def gone(self, window, what):
        self.wait(lambda: not showing(window), what)

    def message_box(self):
        """The modal box now showing: (window, its text)."""
        def probe():
            for w in self.windows():
                if w.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT) and button(w, "OK") is not None:
                    return w
            return None
        box = self.wait(probe, "a message box")
        text = self.wait(lambda: " ".join(t for t in labels(box) if t), "the text of the message box")
        return box, text

    def dismiss(self, box):
        self.press(box, "OK")
        self.gone(box, "the message box closing after OK")

    def screenshot(self, name):
        if not self.shots:
            return
        self.shot_no += 1
        path = os.path.join(self.shots, f"{self.shot_no:02d}-{name}.png")
        subprocess.run(["import", "-window", "root", path], check=False, timeout=STEP,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def click(acc):
    """A real mouse click in the middle of the control, through the X server."""
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", "--sync", str(box.x + box.width // 2), str(box.y + box.height // 2),
                    "click", "1"], check=True, timeout=STEP)


class Student:
    """Answers through the accessibility bus, or with `hands` on the question pages as a
    student does: mouse clicks on the boxes and on «Ответить», Latin answers typed on the keyboard."""

    def __init__(self, course, answers, hands=False):
        self.c = course
        self.answers = answers
        self.hands = hands
        self.answered = 0.0  # when the last page was answered by a click
        self.menu = None
        self.spans = {}  # test -> (shortest, longest) seconds the course could have measured
        self.unsaved = set()  # tests finished since the results file was last written
        self.journal_fails = False  # no room for the journal: a box after every test

    def register(self):
        reg = self.c.window_with_button("НАЧАТЬ")
        edits = of_role(reg, pyatspi.ROLE_TEXT)
        by_name = {flat(e.name): e for e in edits}
        for name, text in (("ФАМИЛИЯ", SURNAME), ("ГРУППА", GROUP)):
            if name not in by_name:
                raise Failure(f"registration: no edit box {name!r} among {list(by_name)}")
            by_name[name].queryEditableText().setTextContents(text)
            self.c.wait(lambda: shown(by_name[name]) == text, f"registration: {text!r} in {name!r}")
        self.c.press(reg, "НАЧАТЬ")
        self.menu = self.c.window_with_button(WRITE, "the main menu after НАЧАТЬ")
        self.c.gone(reg, "the registration window closing")

    # --- one question page ---------------------------------------------------

    def page(self, test, number, what):
        """The showing question page that reads "Номер вопроса:  N"."""
        want = f"Номер вопроса: {number}"

        def probe():
            for w in self.c.windows():
                if button(w, "Ответить") is not None and want in labels(w):
                    return w
            return None
        return self.c.wait(probe, f"{what}: the question page number {number}")

    def row_of(self, test, number, window):
        shown = set(labels(window))
        rows = [r for r in self.answers if r["test"] == test and flat(r["question"]) in shown]
        if len(rows) > 1:  # two final pages ask the same question under different pictures
            rows = [r for r in rows if r["number"] == number]
        if len(rows) != 1:
            raise Failure(f"test {test}, question {number}: {len(rows)} bank rows match the labels {sorted(shown)}")
        return rows[0]

    def answer(self, window, row):
        if self.hands:  # a student reads the page before touching it
            self.c.wait(lambda: has_state(window, pyatspi.STATE_ACTIVE), f"{row['page']} active")
            time.sleep(max(0.0, self.answered + PAUSE - time.monotonic()))
        if row["kind"] == "choice":
            boxes = of_role(window, pyatspi.ROLE_CHECK_BOX)
            captions = [flat(b.name) for b in boxes]
            if captions != [flat(o) for o in row["options"]]:
                raise Failure(f"{row['page']}: the boxes read {captions}, the bank has {row['options']}")
            for i, box in enumerate(boxes, start=1):
                want = i in row["tick"]
                if has_state(box, pyatspi.STATE_CHECKED) != want:
                    if self.hands:
                        click(box)
                    else:
                        act(box, "Toggle", "Press")
                    self.c.wait(lambda: has_state(box, pyatspi.STATE_CHECKED) == want,
                                f"{row['page']}: box {i} {'ticked' if want else 'cleared'}")
        else:
            edits = of_role(window, pyatspi.ROLE_TEXT)
            if len(edits) != 1:
                raise Failure(f"{row['page']}: {len(edits)} edit boxes, expected one")
            edit = edits[0]
            # xdotool types a letter missing from the keymap by remapping a key for an instant,
            # and Qt drops some of those: Cyrillic answers go through the bus.
            latin = [a for a in row["accepted"] if a.isascii() and a.isprintable()]
            text = latin[0] if self.hands and latin else row["type"]
            if self.hands and latin:
                click(edit)
                self.c.wait(lambda: has_state(edit, pyatspi.STATE_FOCUSED), f"{row['page']}: the edit box focused")
                subprocess.run(["xdotool", "type", "--delay", "20", text], check=True, timeout=STEP)
            else:
                edit.queryEditableText().setTextContents(text)
            self.c.wait(lambda: shown(edit) == text, f"{row['page']}: {text!r} typed; the box holds "
                        f"{shown(edit)!r}")

    def expect_counts(self, window, row, correct):
        want = {f"Номер вопроса: {row['number']}", f"Верных ответов: {correct}",
                f"Не верных ответов: {row['number'] - 1 - correct}"}
        self.c.wait(lambda: want <= set(labels(window)),
                    f"{row['page']}: the statistics {sorted(want)}")

    # --- whole tests -----------------------------------------------------------

    def open_test(self, test, name):
        """Opens a section's test through its theory window, or the final test from the menu;
        the time the test began (for a section, the press that leaves the theory)."""
        start = time.monotonic()
        if test:
            self.c.press(self.menu, name)
            theory = self.c.window_with_button("Перейти к тесту", f"the theory window of {name!r}")
            start = time.monotonic()
            self.c.press(theory, "Перейти к тесту")
        else:
            self.c.press(self.menu, name)
        return start

    def run_test(self, test, storm_on=(), second_enter=None):
        """Answers the five (or fifteen) pages right; back on the main menu, checks the result.
        With `second_enter`, the last page is answered by Enter and Enter is pressed once more
        that many seconds later, as a student's double press: it must change no result."""
        name = SECTIONS[test - 1] if test else FINAL
        count = 5 if test else 15
        asks = self.asks_again(test, name)
        start = self.open_test(test, name)
        self.again_if_asked(asks)
        first_shown = last_press = None
        for number in range(1, count + 1):
            window = self.page(test, number, name)
            first_shown = first_shown or time.monotonic()
            row = self.row_of(test, number, window)
            self.expect_counts(window, row, number - 1)
            self.answer(window, row)
            last_press = time.monotonic()
            if number in storm_on:
                self.storm(window, test, number, number == count)
                continue
            if second_enter is not None and number == count:
                self.c.wait(lambda: has_state(window, pyatspi.STATE_ACTIVE), f"{row['page']} active")
                subprocess.run(["xdotool", "keydown", "Return", "sleep", "0.03", "keyup", "Return",
                                "sleep", f"{second_enter - 0.03:.3f}", "keydown", "Return", "sleep", "0.03",
                                "keyup", "Return"], check=True, timeout=STEP)
                self.c.gone(window, f"{row['page']} closing after Enter")
                break
            if self.hands:
                click(button(window, "Ответить"))
                self.answered = time.monotonic()
            else:
                self.c.press(window, "Ответить")
            self.c.gone(window, f"{row['page']} closing after Ответить")
        if second_enter is not None:
            self.after_second_enter(name, second_enter)
        self.c.wait(lambda: showing(self.menu), f"the main menu after the last page of {name!r}")
        self.unsaved.add(test)
        if self.journal_fails:
            # No room for the journal's line: the student is told over the menu, the result stays.
            box, text = self.c.message_box()
            if not text.startswith("Попытка не записана в журнал"):
                raise Failure(f"after {name!r}: expected the box about the journal, it says {text!r}")
            self.c.dismiss(box)
        self.spans[test] = (last_press - first_shown, time.monotonic() - start)
        result = f"Результат:{count}"
        self.c.wait(lambda: self.result_beside(name) == result,
                    f"{result!r} beside {name!r} on the main menu; it shows {self.result_beside(name)!r}")

    def asks_again(self, test, name):
        """Whether starting `test` again asks first: its result stands, is above 0 and is in no
        file yet. Read from the main menu before the test is chosen."""
        m = re.fullmatch(r"Результат:(\d+)", self.result_beside(name) or "")
        return test in self.unsaved and m is not None and int(m.group(1)) > 0

    def again_if_asked(self, asks):
        """Да to «Тест уже пройден …», which the course asks when `asks`: this student means to
        take the test again."""
        if not asks:
            return
        box = self.c.wait(lambda: next((w for w in self.c.windows() if button(w, "Да") is not None), None),
                          "the question «Тест уже пройден …» before a test taken again")
        self.c.press(box, "Да")
        self.c.gone(box, "the question closing after Да")

    def after_second_enter(self, name, delay):
        """The Enter that followed the last answer may open a theory window; nothing else.
        Keys are handled in the order they were typed: once a Tab typed after it has moved the
        focus, or a window besides the menu has come, the Enter has done all it will."""
        def focus():
            return [c for w in self.c.windows() for c in descendants(w) if has_state(c, pyatspi.STATE_FOCUSED)]
        self.c.wait(lambda: any(has_state(w, pyatspi.STATE_ACTIVE) for w in self.c.windows()),
                    "a window of the course active after the second Enter")
        before = focus()
        subprocess.run(["xdotool", "key", "Tab"], check=True, timeout=STEP)
        self.c.wait(lambda: focus() != before or self.menu not in self.c.windows() or len(self.c.windows()) > 1,
                    f"the Tab after the second Enter moving the focus on the menu; the focus is on "
                    f"{[flat(c.name) for c in focus()]}")
        shown = self.c.windows()
        if any(button(w, "Ответить") is not None or w.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)
               for w in shown):
            raise Failure(f"a second Enter {delay * 1000:.0f} ms after the last answer of {name!r} started "
                          f"something.\n{self.c.visible()}")
        for w in shown:
            if w is not self.menu and button(w, "Назад") is not None:
                self.c.press(w, "Назад")

    def pace(self, test, by_mouse):
        """The five pages of a section test left as they are and answered one press every
        pacer.PACE seconds, each held pacer.HOLD, by Enter or by the mouse on «Ответить»: every press must count,
        so the fifth brings the main menu back. A press waits besides for the X server to show
        the next page, so a loaded machine is no lost press."""
        name = SECTIONS[test - 1]
        asks = self.asks_again(test, name)
        self.c.press(self.menu, name)
        theory = self.c.window_with_button("Перейти к тесту", f"the theory window of {name!r}")
        self.c.press(theory, "Перейти к тесту")
        self.again_if_asked(asks)
        window = self.page(test, 1, name)
        self.c.wait(lambda: has_state(window, pyatspi.STATE_ACTIVE), "the first page active")
        how = "mouse" if by_mouse else "Enter"
        hands = pacer.Hands(self.c.proc.pid, STEP)
        try:
            current = hands.wait(hands.focused, "the first page focused on the X server")
            x0, y0 = hands.origin(current)
            box = button(window, "Ответить").queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            answer = (box.x - x0 + box.width // 2, box.y - y0 + box.height // 2)
            hands.begin()
            for number in range(1, 6):
                if number > 1:
                    current = hands.wait_moved_on(current, f"page {number} after {number - 1} presses by {how} "
                                                  "at a student's pace (a press was lost)")
                if by_mouse:
                    x0, y0 = hands.origin(current)
                    hands.click(x0 + answer[0], y0 + answer[1])
                else:
                    hands.key("Return")
        except pacer.Timeout as e:
            raise Failure(f"{e}.\n{self.c.visible()}") from None
        finally:
            hands.close()
        self.c.wait(lambda: showing(self.menu),
                    f"the main menu after five presses by {how} at a student's pace (a press was lost)")
        self.unsaved.add(test)
        time.sleep(SETTLE)
        if self.c.windows() != [self.menu]:
            raise Failure(f"after five presses by {how}, more than the menu shows.\n{self.c.visible()}")

    def result_beside(self, caption):
        """The result label on the row of the menu button: the two share their height on screen."""
        def rows(acc):
            box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            return box.y, box.y + box.height
        top, bottom = rows(button(self.menu, caption))
        for label in of_role(self.menu, pyatspi.ROLE_LABEL):
            text = flat(shown(label))
            if text.startswith("Результат:"):
                y0, y1 = rows(label)
                if y0 < bottom and top < y1:
                    return text
        return None

    def storm(self, window, test, number, last):
        """A storm on an answered page, made while the course cannot draw the next window (it is
        stopped): 20 Enter presses on the first page, 300 clicks on «Ответить» on the others. It
        moves exactly one window on, to the next page or, from the last, to the main menu."""
        self.c.wait(lambda: has_state(window, pyatspi.STATE_ACTIVE), "the question page active before the storm")
        if number == 1:
            storm = ["key", "--delay", "1"] + ["Return"] * 20
        else:
            box = button(window, "Ответить").queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            storm = ["mousemove", "--sync", str(box.x + box.width // 2), str(box.y + box.height // 2),
                     "click", "--repeat", "300", "--delay", "1", "1"]
        os.kill(self.c.proc.pid, signal.SIGSTOP)
        try:
            subprocess.run(["xdotool"] + storm, check=True, timeout=STEP)
        finally:
            os.kill(self.c.proc.pid, signal.SIGCONT)
        self.c.gone(window, "the stormed page closing")

        def current():
            shown = self.c.windows()
            return shown[0] if len(shown) == 1 else None
        self.c.wait(current, "one window after the storm")
        time.sleep(SETTLE)  # the storm is over by now; the Tab below proves it
        after = self.c.wait(current, "one window after the storm")
        self.c.wait(lambda: has_state(after, pyatspi.STATE_ACTIVE), "the window after the storm active")
        # Keys are handled in the order they were typed: once the Tab typed after the storm
        # has moved the focus, nothing of the storm is left to come.
        focus = [c for c in descendants(after) if has_state(c, pyatspi.STATE_FOCUSED)]
        subprocess.run(["xdotool", "key", "Tab"], check=True, timeout=STEP)
        self.c.wait(lambda: [c for c in descendants(after) if has_state(c, pyatspi.STATE_FOCUSED)] != focus,
                    "the focus moving on Tab after the storm")
        if last:
            want = "the main menu"
            shown = [f"window with {[flat(b.name) for b in of_role(w, pyatspi.ROLE_PUSH_BUTTON)]}"
                     for w in self.c.windows()]
            moved_one = self.c.windows() == [self.menu]
        else:
            want = f"Номер вопроса: {number + 1}"
            shown = [t for t in labels(after) if t.startswith("Номер вопроса:")]
            moved_one = showing(after) and shown == [want]
        if not moved_one:
            raise Failure(f"a storm on question {number} did not move exactly one window on: "
                          f"it shows {shown}, expected {want!r}.\n{self.c.visible()}")
        if not last:
            self.expect_counts(after, self.row_of(test, number + 1, after), number)

    def paced_test(self, test, how, hands):
        """Every page of a test answered right from the keyboard or with the mouse, one press
        every pacer.PACE seconds, each held pacer.HOLD: boxes ticked by Space (Tab between them)
        or by a click, answers typed, and «Ответить» pressed by Space once Tab has brought the
        focus there (`how` "space"), by Enter ("enter") or by a click ("mouse"). The bank says
        what each page of the test's path wants, so nothing is read while the student types;
        a press after a change of window waits only until the X server shows the next one.
        Every press must count: the test ends with every answer right."""
        name = SECTIONS[test - 1] if test else FINAL
        start = self.open_test(test, name)
        window = self.page(test, 1, name)
        first_shown = time.monotonic()
        first = self.row_of(test, 1, window)
        rows = sorted((r for r in self.answers if r["test"] == test and r["path"] == first["path"]),
                      key=lambda r: r["number"])
        self.c.wait(lambda: has_state(window, pyatspi.STATE_ACTIVE), f"{first['page']} active")
        current = hands.wait(hands.focused, f"{first['page']} focused on the X server")
        hands.begin()
        places = {}
        if how == "mouse":  # where the controls stand in a page's client area: the same on every page
            x0, y0 = hands.origin(current)

            def middle(acc, dx=None):
                box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                return (box.x - x0 + (dx if dx is not None else box.width // 2), box.y - y0 + box.height // 2)
            places["answer"] = middle(button(window, "Ответить"))
            boxes = of_role(window, pyatspi.ROLE_CHECK_BOX)
            if len(boxes) < 2:
                raise Failure(f"{first['page']}: the mouse student learns the boxes' places on a choice page")
            places["box"] = middle(boxes[0], 10)
            places["step"] = middle(boxes[1], 10)[1] - places["box"][1]
        last_press = None
        for row in rows:
            if row is not first:
                current = hands.wait_moved_on(current, f"{name}: the page after {row['number'] - 1} answers "
                                              f"({hands.presses} presses made, {hands.late} late)")
            x0, y0 = hands.origin(current)
            if row["kind"] == "choice":
                n = len(row["options"])
                if how == "mouse":
                    for b in row["tick"]:
                        hands.click(x0 + places["box"][0], y0 + places["box"][1] + (b - 1) * places["step"])
                else:  # the focus starts on the first box; after the last, Tab reaches «Ответить»
                    reach = n + 1 if how == "space" else max(row["tick"])
                    for b in range(1, reach + 1):
                        if b in row["tick"]:
                            hands.key("space")
                        if b < reach:
                            hands.key("Tab")
            else:  # the focus starts in the edit box; Tab from it reaches «Ответить»
                hands.type(next(a for a in row["accepted"] if a.isascii() and a.isprintable()))
                if how == "space":
                    hands.key("Tab")
            # When it went down: Space and the mouse answer as they come up, Enter as it goes down.
            if how == "mouse":
                last_press = hands.click(x0 + places["answer"][0], y0 + places["answer"][1])
            else:
                last_press = hands.key("space" if how == "space" else "Return")
        self.c.wait(lambda: showing(self.menu), f"the main menu after the last page of {name!r}")
        self.unsaved.add(test)
        self.spans[test] = (last_press - first_shown, time.monotonic() - start)
        result = f"Результат:{len(rows)}"
        self.c.wait(lambda: self.result_beside(name) == result,
                    f"{result!r} beside {name!r} after answering by {how}; it shows {self.result_beside(name)!r}")

    def pass_everything(self):
        for test in (1, 2, 3, 4, 0):
            self.run_test(test)

    def write(self):
        """Presses «Записать в файл»; gives the text of the box it shows (dismissed)."""
        self.c.wait(lambda: showing(self.menu), "the main menu before writing")
        self.c.press(self.menu, WRITE)
        box, text = self.c.message_box()
        self.c.screenshot("written" if text == "Результат записан" else "error")
        if text == "Результат записан":
            self.unsaved.clear()
        self.c.dismiss(box)
        return text

    def expect_written(self, text):
        if text != "Результат записан":
            raise Failure(f"writing the file: the box says {text!r}")
        summary = self.c.wait(lambda: next((w for w in self.c.windows()
                                            if SUMMARY in labels(w)), None),
                              "the summary window after the results were written")
        shown = labels(summary)
        self.c.screenshot("summary")
        for caption, score in zip(SECTIONS + [FINAL], [5, 5, 5, 5, 15]):
            if f"{caption} Верных ответов: {score}" not in shown:
                raise Failure(f"the summary lacks {caption!r} with {score}; it shows {shown}")
        return shown

    def expect_error(self, text, *words):
        if not text.startswith(f"Не удалось записать файл «{FILE}»") or not all(w in text for w in words):
            raise Failure(f"expected the error box about {FILE} ({', '.join(words)}), it says {text!r}")
        self.c.wait(lambda: showing(self.menu), "the main menu staying after the error")
        if any(SUMMARY in labels(w) for w in self.c.windows()):
            raise Failure("the summary window came up after the error box")
