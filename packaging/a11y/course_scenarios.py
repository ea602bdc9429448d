"""The situations the whole course is taken in, one per run of the real program, each in a
folder of its own. Run by whole_course.py inside a private X server (with openbox) and D-Bus
session:
    /usr/bin/python3 course_scenarios.py SCENARIO COURSE COURSE_RESULTS ANSWERS.json REPORT [SHOTS]
The verdict goes to the file REPORT.
"""

import contextlib
import csv
import datetime
import errno
import io
import json
import os
import pwd
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import time

import pacer
from course_robot import FILE, GROUP, STEP, SURNAME, Course, Failure, Student

# --- checks of the folder and the file ------------------------------------------

def listing(folder):
    """What the folder holds besides the course's journal, which every finished test adds to."""
    return sorted(n for n in os.listdir(folder) if n != "course-journal.csv")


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
RUSSIAN = {"LANG": "ru_RU.UTF-8"}


def normal(ctx):
    """Every page answered with the mouse and the keyboard, at a student's pace."""
    with ctx.course(RUSSIAN, hands=True) as student:
        student.pass_everything()
        row = write_and_check(student, ctx.reader, ctx.folder)
    return f"answered by mouse and keyboard, written and read back: {dict(row)}"


def region(variable, name):
    """The course started under a foreign region, named by LC_ALL or by LANG alone."""
    def scenario(ctx):
        with ctx.course({variable: name}) as student:
            student.pass_everything()
            row = write_and_check(student, ctx.reader, ctx.folder)
        return f"{variable}={name}: times {[row[k] for k in ('Время 1', 'Время итога')]}, date {row['Дата']}"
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
        with ctx.course(RUSSIAN, limit) as student:
            student.journal_fails = True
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
    """A link at the file's name, to a file outside the folder and then to none: both refused."""
    outside = tempfile.mkdtemp(prefix="outside-", dir=ctx.work)
    target, missing = os.path.join(outside, "target.txt"), os.path.join(outside, "missing.txt")
    with open(target, "wb") as f:
        f.write(EARLIER)
    link = os.path.join(ctx.folder, FILE)
    with ctx.course(RUSSIAN) as student:
        student.pass_everything()
        for points_to in (target, missing):
            os.symlink(points_to, link)
            student.expect_error(student.write(), "символическая ссылка")
            if not os.path.islink(link) or os.readlink(link) != points_to:
                raise Failure(f"the planted link to {points_to} was changed")
            with open(target, "rb") as f:
                if f.read() != EARLIER:
                    raise Failure("the file the link points to was written")
            if listing(outside) != ["target.txt"] or listing(ctx.folder) != [FILE]:
                raise Failure(f"files appeared: {listing(outside)} outside, {listing(ctx.folder)} in the folder")
            os.remove(link)
        write_and_check(student, ctx.reader, ctx.folder)
    return "error box for a link to a file and to none, both left as they were; written once removed"


def storm(ctx):
    with ctx.course(RUSSIAN) as student:
        student.run_test(1, storm_on=(1, 5))
    return "20 Enter presses on page 1 moved one page on, 300 clicks on page 5 back to the menu; Результат:5"


def pace(ctx):
    """A student at a normal pace: no press lost, and a second Enter after a test changes nothing."""
    with ctx.course(RUSSIAN) as student:
        student.pace(2, by_mouse=False)
        student.pace(3, by_mouse=True)
        delays = (0.05, 0.26, 0.35, 0.6)
        for test, delay in zip((1, 2, 3, 4), delays):
            student.run_test(test, second_enter=delay)
        for delay in delays:
            student.run_test(0, second_enter=delay)
    return ("five presses at one every 300 ms by Enter and by mouse, none lost; a second Enter 50, 260, "
            "350, 600 ms after the sections' last answers and after the final test's changed nothing")


def paced(how):
    """The whole course answered right by a student at one press every 300 ms, each held 100 ms."""
    def scenario(ctx):
        with ctx.course(RUSSIAN) as student:
            hands = pacer.Hands(student.c.proc.pid, STEP)
            try:
                for test in (1, 2, 3, 4, 0):
                    student.paced_test(test, how, hands)
            except pacer.Timeout as e:
                raise Failure(f"a press was lost: {e}.\n{student.c.visible()}") from None
            finally:
                hands.close()
            row = write_and_check(student, ctx.reader, ctx.folder)
        ctx.keys_made = hands.presses if how != "mouse" else 0
        return (f"the whole course by {how}: {hands.presses} presses, none lost ({hands.late} waited for a "
                f"window past the pace); read back {[row[k] for k in ('Разд. 1', 'Разд. 2', 'Разд. 3', 'Разд. 4', 'Итог')]}")
    return scenario


def quiz_scenario(run):
    def scenario(ctx):
        quiz = os.environ.get("KVELT_ROBOT_QUIZ")
        if not quiz:
            raise Failure("no quiz named: whole_course.py --quiz QUIZ")
        import quiz_pace
        return quiz_pace.quiz_pace(ctx, quiz) if run == "pace" else quiz_pace.typing(ctx, ctx.path, quiz)
    return scenario


SCENARIOS = {
    "normal": normal,
    "full-disk": no_room(True),
    "size-limit": no_room(False),
    "planted-link": planted_link,
    "hu_HU": region("LC_ALL", "hu_HU.UTF-8"),
    "bg_BG": region("LANG", "bg_BG.UTF-8"),
    "ja_JP": region("LC_ALL", "ja_JP.UTF-8"),
    "ar_EG": region("LANG", "ar_EG.UTF-8"),
    "storm": storm,
    "pace": pace,
    "pace-space": paced("space"),
    "pace-enter": paced("enter"),
    "pace-mouse": paced("mouse"),
    "quiz-pace": quiz_scenario("pace"),
    "typing": quiz_scenario("typing"),
}


class Context:
    def __init__(self, name, course, reader, answers, shots, listening=False):
        self.name = name
        self.listening = listening  # a screen reader's listeners registered before the programs start
        self.listener = None
        self.keys_made = 0  # key presses a scenario made through the X server, for the listener's count
        self.path = course
        self.reader = reader
        self.answers = answers
        self.shots = shots
        self.work = tempfile.mkdtemp(prefix=f"kvelt-robot-{name}-")
        # The account's own folder in a class folder, as the course makes it on first use.
        self.folder = os.path.join(self.work, "class", pwd.getpwuid(os.geteuid()).pw_name)
        os.makedirs(self.folder)

    @contextlib.contextmanager
    def course(self, env, limit=None, hands=False):
        """A fresh run of the course in the folder, registered; closed on the way out."""
        course = Course(self.path, self.folder, env, self.shots, limit)
        try:
            student = Student(course, self.answers, hands)
            student.register()
            yield student
        except BaseException:
            course.screenshot("failure")
            raise
        finally:
            course.close()

    def start_listener(self):
        """A screen reader's listeners, registered before any program starts, as at a desktop's login."""
        self.heard = os.path.join(self.work, "heard.txt")
        self.listener = subprocess.Popen(["/usr/bin/python3", os.path.join(os.path.dirname(__file__),
                                                                           "screen_reader.py"), self.heard])
        deadline = time.monotonic() + STEP
        while not (os.path.exists(self.heard) and open(self.heard).read() == "ready\n"):
            if self.listener.poll() is not None or time.monotonic() > deadline:
                raise Failure("the screen reader's listeners could not register")
            time.sleep(0.05)

    def stop_listener(self):
        """How many key presses the screen reader heard."""
        self.listener.terminate()
        self.listener.wait(timeout=STEP)
        with open(self.heard) as f:
            pressed, released, events = map(int, f.read().split())
        if pressed < self.keys_made or events == 0:
            raise Failure(f"the screen reader heard {pressed} key presses and {events} other events; "
                          f"the student made {self.keys_made} presses")
        return f"; the screen reader heard {pressed} key presses, {released} releases, {events} other events"


def main():
    name, course, reader, answers, report = sys.argv[1:6]
    shots = sys.argv[6] if len(sys.argv) > 6 else ""
    with open(answers, encoding="utf-8") as f:
        bank = json.load(f)
    base, _, listening = name.partition("+")
    ctx = Context(name, course, reader, bank, shots, listening == "reader")
    try:
        if ctx.listening:
            ctx.start_listener()
        verdict = SCENARIOS[base](ctx)
        if ctx.listener is not None:
            verdict += ctx.stop_listener()
        verdict, status = f"{name}: passed: {verdict}", 0
    except Failure as e:
        verdict, status = f"{name}: FAILED: {e}", 1
    finally:
        if ctx.listener is not None and ctx.listener.poll() is None:
            ctx.listener.kill()
        shutil.rmtree(ctx.work, ignore_errors=True)
    with open(report, "w", encoding="utf-8") as f:
        f.write(verdict + "\n")
    return status


if __name__ == "__main__":
    sys.exit(main())
