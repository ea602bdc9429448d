"""A student robot for the course: registers, passes every test by the banks' answers and
writes the results file, through the accessibility bus and the keyboard of a real X server.

Run by whole_course.py inside a private X server (with openbox) and D-Bus session:
    /usr/bin/python3 course_robot.py SCENARIO COURSE COURSE_RESULTS ANSWERS.json [SHOTS]
"""

import csv
import datetime
import errno
import io
import json
import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi

# Generous: a sanitizer build on a loaded machine starts and answers slowly.
STEP = float(os.environ.get("KVELT_A11Y_STEP", "30"))
POLL = 0.05
# The course drops presses that follow the press which hid a page by less than this
# (forms/input_gate.h, kSettleMs is 250 ms): a press meant to count waits longer.
SETTLE = 0.6
SETTLE_MS = 250

SURNAME, GROUP = "Иванов", "ИКТ-21"
FILE = f"{SURNAME}-{GROUP}.txt"
SECTIONS = ["Общая информация", "Физический уровень", "Канальный уровень", "Сетевой уровень"]
FINAL = "Итоговый тест"
WRITE = "Записать в файл"
MENU_LABELS = {1: "Label2", 2: "Label4", 3: "Label5", 4: "Label3", 0: "Label6"}


class Failure(Exception):
    pass


class Inconclusive(Failure):
    """The machine was too slow for the situation to arise: worth another run."""


def flat(s):
    return " ".join((s or "").split())


def children(acc):
    try:
        return [c for c in (acc.getChildAtIndex(i) for i in range(acc.childCount)) if c is not None]
    except Exception:
        return []


def showing(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def has(acc, state):
    try:
        return acc.getState().contains(state)
    except Exception:
        return False


def descendants(acc):
    found = []
    for child in children(acc):
        if showing(child):
            found.append(child)
            found.extend(descendants(child))
    return found


def text_of(acc):
    try:
        t = acc.queryText()
        return t.getText(0, t.characterCount)
    except NotImplementedError:
        return acc.name


def of_role(window, role):
    return [c for c in descendants(window) if c.getRole() == role]


def labels(window):
    return [flat(text_of(c)) for c in of_role(window, pyatspi.ROLE_LABEL)]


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
        full = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
                    QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", **env)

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
        for app in children(pyatspi.Registry.getDesktop(0)):
            try:
                if app.get_process_id() == self.proc.pid:
                    return app
            except Exception:
                pass
        return None

    def wait(self, probe, what, timeout=STEP):
        deadline = time.monotonic() + timeout
        while True:
            if self.proc.poll() is not None:
                code = self.proc.returncode
                how = f"was killed by {signal.Signals(-code).name}" if code < 0 else f"ended with exit code {code}"
                raise Failure(f"the course {how} while waiting for {what}")
            try:
                found = probe()
            except Exception:  # the tree changed under the probe: look again
                found = None
            if found:
                return found
            if time.monotonic() > deadline:
                raise Failure(f"{what}: not within {timeout:.0f} s.\n{self.visible()}")
            time.sleep(POLL)

    def windows(self):
        return [w for w in children(self.app) if showing(w)]

    def visible(self):
        lines = ["Showing now:"]
        for w in self.windows():
            lines.append(f"  {w.getRoleName()} {w.name!r}")
            for c in descendants(w):
                if c.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_LABEL, pyatspi.ROLE_CHECK_BOX,
                                   pyatspi.ROLE_TEXT):
                    lines.append(f"    {c.getRoleName()} {flat(text_of(c))!r}")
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
        if not has(b, pyatspi.STATE_ENABLED):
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


class Student:
    def __init__(self, course, answers):
        self.c = course
        self.answers = answers
        self.menu = None
        self.spans = {}  # test -> (shortest, longest) seconds the course could have measured

    def register(self):
        reg = self.c.window_with_button("НАЧАТЬ")
        edits = of_role(reg, pyatspi.ROLE_TEXT)
        by_name = {flat(e.name): e for e in edits}
        for name, text in (("ФАМИЛИЯ", SURNAME), ("ГРУППА", GROUP)):
            if name not in by_name:
                raise Failure(f"registration: no edit box {name!r} among {list(by_name)}")
            by_name[name].queryEditableText().setTextContents(text)
            self.c.wait(lambda: text_of(by_name[name]) == text, f"registration: {text!r} in {name!r}")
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
        if row["kind"] == "choice":
            boxes = of_role(window, pyatspi.ROLE_CHECK_BOX)
            captions = [flat(b.name) for b in boxes]
            if captions != [flat(o) for o in row["options"]]:
                raise Failure(f"{row['page']}: the boxes read {captions}, the bank has {row['options']}")
            for i, box in enumerate(boxes, start=1):
                want = i in row["tick"]
                if has(box, pyatspi.STATE_CHECKED) != want:
                    act(box, "Toggle", "Press")
                    self.c.wait(lambda: has(box, pyatspi.STATE_CHECKED) == want,
                                f"{row['page']}: box {i} {'ticked' if want else 'cleared'}")
        else:
            edits = of_role(window, pyatspi.ROLE_TEXT)
            if len(edits) != 1:
                raise Failure(f"{row['page']}: {len(edits)} edit boxes, expected one")
            edits[0].queryEditableText().setTextContents(row["type"])
            self.c.wait(lambda: text_of(edits[0]) == row["type"], f"{row['page']}: {row['type']!r} typed")

    def expect_counts(self, window, row, correct):
        want = {f"Номер вопроса: {row['number']}", f"Верных ответов: {correct}",
                f"Не верных ответов: {row['number'] - 1 - correct}"}
        self.c.wait(lambda: want <= set(labels(window)),
                    f"{row['page']}: the statistics {sorted(want)}")

    # --- whole tests -----------------------------------------------------------

    def run_test(self, test, storm_on=None):
        """Answers the five (or fifteen) pages right; back on the main menu, checks the result."""
        name = SECTIONS[test - 1] if test else FINAL
        count = 5 if test else 15
        start = time.monotonic()
        if test:
            self.c.press(self.menu, name)
            theory = self.c.window_with_button("Перейти к тесту", f"the theory window of {name!r}")
            start = time.monotonic()
            self.c.press(theory, "Перейти к тесту")
        else:
            self.c.press(self.menu, name)
        first_shown = last_press = None
        for number in range(1, count + 1):
            window = self.page(test, number, name)
            first_shown = first_shown or time.monotonic()
            row = self.row_of(test, number, window)
            self.expect_counts(window, row, number - 1)
            self.answer(window, row)
            last_press = time.monotonic()
            if number == storm_on:
                self.storm(window, test, number)
                continue
            self.c.press(window, "Ответить")
            self.c.gone(window, f"{row['page']} closing after Ответить")
        self.c.wait(lambda: showing(self.menu), f"the main menu after the last page of {name!r}")
        self.spans[test] = (last_press - first_shown, time.monotonic() - start)
        result = f"Результат:{count}"
        self.c.wait(lambda: result in labels(self.menu),
                    f"{result!r} on the main menu after {name!r}; it shows {labels(self.menu)}")

    def storm(self, window, test, number):
        """20 Enter presses, 1 ms apart, on an answered page: it moves exactly one page on."""
        self.c.wait(lambda: has(window, pyatspi.STATE_ACTIVE), "the question page active before the storm")
        began = time.monotonic()
        subprocess.run(["xdotool", "key", "--delay", "1"] + ["Return"] * 20, check=True, timeout=STEP)
        burst = time.monotonic() - began
        self.c.gone(window, "the stormed page closing")

        def current():
            pages = [w for w in self.c.windows() if button(w, "Ответить") is not None]
            return pages[0] if len(pages) == 1 else None
        self.c.wait(current, "one question page after the storm")
        time.sleep(SETTLE)  # the storm is over by now; the Tab below proves it
        after = self.c.wait(current, "one question page after the storm")
        self.c.wait(lambda: has(after, pyatspi.STATE_ACTIVE), "the page after the storm active")
        # Keys are handled in the order they were typed: once the Tab typed after the storm
        # has moved the focus, nothing of the storm is left to come.
        focus = [c for c in descendants(after) if has(c, pyatspi.STATE_FOCUSED)]
        subprocess.run(["xdotool", "key", "Tab"], check=True, timeout=STEP)
        self.c.wait(lambda: [c for c in descendants(after) if has(c, pyatspi.STATE_FOCUSED)] != focus,
                    "the focus moving on Tab after the storm")
        want = f"Номер вопроса: {number + 1}"
        shown = [t for t in labels(after) if t.startswith("Номер вопроса:")]
        if not showing(after) or shown != [want]:
            verdict = (f"20 Enter presses on question {number} did not move exactly one page on: "
                       f"the page shows {shown}, expected {want!r}.\n{self.c.visible()}")
            # A burst held up past the course's pause is a student pressing again, not a storm.
            raise (Inconclusive if burst * 1000 >= SETTLE_MS else Failure)(verdict)
        self.expect_counts(after, self.row_of(test, number + 1, after), number)

    def pass_everything(self, storm_on=None):
        for test in (1, 2, 3, 4):
            self.run_test(test, storm_on if test == 1 else None)
        self.run_test(0)

    def write(self):
        """Presses «Записать в файл»; gives the text of the box it shows (dismissed)."""
        self.c.wait(lambda: showing(self.menu), "the main menu before writing")
        self.c.press(self.menu, WRITE)
        box, text = self.c.message_box()
        self.c.screenshot("written" if text == "Результат записан" else "error")
        self.c.dismiss(box)
        return text

    def expect_written(self, text):
        if text != "Результат записан":
            raise Failure(f"writing the file: the box says {text!r}")
        summary = self.c.wait(lambda: next((w for w in self.c.windows()
                                            if "РЕЗУЛЬТАТЫ ПРОХОЖДЕНИЯ ТЕСТА" in labels(w)), None),
                              "the summary window after the results were written")
        shown = labels(summary)
        for caption, score in zip(SECTIONS + [FINAL], [5, 5, 5, 5, 15]):
            if f"{caption} Верных ответов: {score}" not in shown:
                raise Failure(f"the summary lacks {caption!r} with {score}; it shows {shown}")
        return shown

    def expect_error(self, text, *words):
        if not text.startswith(f"Не удалось записать файл «{FILE}»") or not all(w in text for w in words):
            raise Failure(f"expected the error box about {FILE} ({', '.join(words)}), it says {text!r}")
        self.c.wait(lambda: showing(self.menu), "the main menu staying after the error")


# --- checks of the folder and the file ------------------------------------------

def listing(folder):
    return sorted(os.listdir(folder))


def read_back(reader, path):
    out = subprocess.run([reader, "--csv", path], capture_output=True, timeout=STEP)
    if out.returncode != 0:
        raise Failure(f"course-results refused {path} (exit {out.returncode}): {out.stderr.decode(errors='replace')}")
    rows = list(csv.DictReader(io.StringIO(out.stdout.decode())))
    if len(rows) != 1:
        raise Failure(f"course-results gave {len(rows)} rows for one file")
    return rows[0]


def seconds(text):
    m = re.fullmatch(r"(\d{1,2}):(\d\d):(\d\d)", text)
    if not m:
        raise Failure(f"the time {text!r} is not H:mm:ss")
    h, mi, s = map(int, m.groups())
    if mi > 59 or s > 59:
        raise Failure(f"the time {text!r} is impossible")
    return 3600 * h + 60 * mi + s


def check_file(student, reader, path, days):
    row = read_back(reader, path)
    want = {"Фамилия": SURNAME, "Группа": GROUP, "Разд. 1": "5", "Разд. 2": "5", "Разд. 3": "5",
            "Разд. 4": "5", "Итог": "15"}
    got = {k: row.get(k) for k in want}
    if got != want:
        raise Failure(f"the file reads back as {got}, the robot earned {want}")
    for test, column in ((1, "Время 1"), (2, "Время 2"), (3, "Время 3"), (4, "Время 4"), (0, "Время итога")):
        low, high = student.spans[test]
        took = seconds(row[column])
        # Whole seconds, cut or rounded: one second either way.
        if not low - 1 <= took <= high + 1:
            raise Failure(f"{column} reads {row[column]}, the robot took between {low:.1f} and {high:.1f} s")
    dates = {d.strftime("%d.%m.%Y") for d in days}
    if row["Дата"] not in dates:
        raise Failure(f"the date reads {row['Дата']!r}, expected one of {sorted(dates)}")
    return row


def write_and_check(student, reader, folder):
    before = datetime.date.today()
    text = student.write()
    shown = student.expect_written(text)
    days = {before, datetime.date.today()}
    row = check_file(student, reader, os.path.join(folder, FILE), days)
    if f"Дата: {row['Дата']}" not in shown:
        raise Failure(f"the summary shows {shown}, not the date of the file {row['Дата']}")
    if listing(folder) != [FILE]:
        raise Failure(f"the folder holds {listing(folder)}, expected only {FILE}")
    return row


# --- scenarios ---------------------------------------------------------------------

EARLIER = b"an earlier results file\r\n" * 8


def normal(ctx):
    with ctx.course({"LC_ALL": "ru_RU.UTF-8", "LANG": "ru_RU.UTF-8"}) as student:
        student.pass_everything()
        row = write_and_check(student, ctx.reader, ctx.folder)
    return f"written and read back: {dict(row)}"


def locale(name):
    def scenario(ctx):
        with ctx.course({"LC_ALL": name, "LANG": name}) as student:
            student.pass_everything()
            row = write_and_check(student, ctx.reader, ctx.folder)
        return f"{name}: times {[row[k] for k in ('Время 1', 'Время итога')]}, date {row['Дата']}"
    return scenario


def no_room(tmpfs_wanted):
    """No room left beside an earlier file of the same name: a tiny tmpfs (where the robot may
    mount one), or else a file-size limit on the course."""
    def scenario(ctx):
        tmpfs = tmpfs_wanted and os.geteuid() == 0 and subprocess.run(
            ["mount", "-t", "tmpfs", "-o", "size=8k", "tmpfs", ctx.folder], capture_output=True).returncode == 0
        return full_folder(ctx, tmpfs)
    return scenario


def full_folder(ctx, tmpfs):
    earlier = os.path.join(ctx.folder, FILE)
    with open(earlier, "wb") as f:
        f.write(EARLIER)
    filler = os.path.join(ctx.folder, "filler")
    limit = None
    if tmpfs:
        with open(filler, "wb", buffering=0) as f:
            try:
                while True:
                    f.write(b"\0" * 512)
            except OSError as e:
                if e.errno != errno.ENOSPC:
                    raise
    else:
        limit = 64  # bytes: far less than a results file
    try:
        with ctx.course({"LC_ALL": "ru_RU.UTF-8", "LANG": "ru_RU.UTF-8"}, limit) as student:
            student.pass_everything()
            before = listing(ctx.folder)
            text = student.write()
            student.expect_error(text, "на диске нет места" if tmpfs else "файл больше, чем разрешено")
            with open(earlier, "rb") as f:
                if f.read() != EARLIER:
                    raise Failure("the earlier results file changed on a failed save")
            if listing(ctx.folder) != before:
                raise Failure(f"a failed save left {sorted(set(listing(ctx.folder)) - set(before))}")
            if tmpfs:
                os.remove(filler)
            else:
                resource.prlimit(student.c.proc.pid, resource.RLIMIT_FSIZE,
                                 (resource.RLIM_INFINITY, resource.RLIM_INFINITY))
            write_and_check(student, ctx.reader, ctx.folder)
    finally:
        if tmpfs:
            subprocess.run(["umount", "-l", ctx.folder], check=False)
    how = "an 8 KiB tmpfs" if tmpfs else f"a file-size limit of {limit} bytes"
    return f"{how}: error box, earlier file kept, no temporary file; written once room was made"


def planted_link(ctx):
    outside = tempfile.mkdtemp(prefix="outside-", dir=ctx.work)
    target = os.path.join(outside, "target.txt")
    with open(target, "wb") as f:
        f.write(EARLIER)
    link = os.path.join(ctx.folder, FILE)
    os.symlink(target, link)
    with ctx.course({"LC_ALL": "ru_RU.UTF-8", "LANG": "ru_RU.UTF-8"}) as student:
        student.pass_everything()
        text = student.write()
        student.expect_error(text, "символическая ссылка")
        if not os.path.islink(link) or os.readlink(link) != target:
            raise Failure("the planted link was changed")
        with open(target, "rb") as f:
            if f.read() != EARLIER:
                raise Failure("the file the link points to was written")
        if listing(outside) != ["target.txt"] or listing(ctx.folder) != [FILE]:
            raise Failure(f"files appeared: {listing(outside)} outside, {listing(ctx.folder)} in the folder")
        os.remove(link)
        write_and_check(student, ctx.reader, ctx.folder)
    return "error box, link and target untouched; written once the link was removed"


def storm(ctx):
    for attempt in range(1, 4):
        try:
            with ctx.course({"LC_ALL": "ru_RU.UTF-8", "LANG": "ru_RU.UTF-8"}) as student:
                student.run_test(1, storm_on=1)
            break
        except Inconclusive as e:
            if attempt == 3:
                raise
            print(f"storm: the burst of presses was held up, trying a fresh run: {e}", file=sys.stderr)
    return "20 Enter presses on page 1 moved one page on; section 1 ends with Результат:5"


SCENARIOS = {
    "normal": normal,
    "full-disk": no_room(True),
    "size-limit": no_room(False),
    "planted-link": planted_link,
    "hu_HU": locale("hu_HU.UTF-8"),
    "bg_BG": locale("bg_BG.UTF-8"),
    "ja_JP": locale("ja_JP.UTF-8"),
    "ar_EG": locale("ar_EG.UTF-8"),
    "storm": storm,
}


class Context:
    def __init__(self, name, course, reader, answers, shots):
        self.name = name
        self.path = course
        self.reader = reader
        self.answers = answers
        self.shots = shots
        self.work = tempfile.mkdtemp(prefix=f"kvelt-robot-{name}-")
        self.folder = os.path.join(self.work, "student")
        os.mkdir(self.folder)

    def course(self, env, limit=None):
        ctx = self

        class Session:
            def __enter__(self):
                self.course = Course(ctx.path, ctx.folder, env, ctx.shots, limit)
                student = Student(self.course, ctx.answers)
                student.register()
                return student

            def __exit__(self, kind, *rest):
                if kind is not None:
                    self.course.screenshot("failure")
                self.course.close()
        return Session()


def main():
    name, course, reader, answers = sys.argv[1:5]
    shots = sys.argv[5] if len(sys.argv) > 5 else ""
    with open(answers, encoding="utf-8") as f:
        bank = json.load(f)
    ctx = Context(name, course, reader, bank, shots)
    try:
        print(f"{name}: passed: {SCENARIOS[name](ctx)}")
        return 0
    except Failure as e:
        print(f"{name}: FAILED: {e}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(ctx.work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
