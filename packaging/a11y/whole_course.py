"""Takes the whole course as a student does, on the real program, in the situations where a
results file used to be lost, misplaced or wrong: a plain run, a full disk, a link planted at
the file's name, foreign regional settings, storms of presses made before a page could be seen,
and a student pressing at a normal pace.

    /usr/bin/python3 whole_course.py [--quiz QUIZ] COURSE COURSE_RESULTS DUMP_ANSWERS [SCENARIO ...]

Each scenario is a fresh run of COURSE in a folder of its own, under an X server of its own
(Xvfb with openbox) and a private D-Bus and accessibility bus; they run side by side.
course_scenarios.py drives each run with the student of course_robot.py; DUMP_ANSWERS
gives it the right answers from the banks.
The scenarios named on request (PACED) are a student at one press every 300 ms through the
whole course and, with --quiz, three whole quizzes, and text typed as its window appears;
NAME+reader runs any scenario with a screen reader's listeners on the accessibility bus
(screen_reader.py), which Qt then hands every key to before the program sees it.
KVELT_ROBOT_SHOTS=DIR keeps screenshots of the boxes the student saw (and of any failure).
Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
"""

import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROBOT = os.path.join(HERE, "course_scenarios.py")
SKIP = 77
# One run takes a few seconds, a sanitizer build on a loaded machine several times more.
RUN_TIMEOUT = float(os.environ.get("KVELT_ROBOT_TIMEOUT", "200"))
JOBS = int(os.environ.get("KVELT_ROBOT_JOBS", "8"))
SCENARIOS = ["normal", "full-disk", "size-limit", "planted-link", "hu_HU", "bg_BG", "ja_JP", "ar_EG", "storm", "pace"]
# A student at a steady pace through the whole course, named when wanted (their own test runs them).
PACED = ["pace-space", "pace-enter", "pace-mouse", "quiz-pace", "typing"]


def missing_tools():
    missing = [t for t in ("Xvfb", "openbox", "xdotool", "dbus-run-session") if shutil.which(t) is None]
    if not os.access("/usr/libexec/at-spi-bus-launcher", os.X_OK):
        missing.append("at-spi-bus-launcher (at-spi2-core)")
    # The system Python: pyatspi is a Debian package, not on a pyenv interpreter's path.
    if subprocess.run(["/usr/bin/python3", "-c", "import pyatspi"], capture_output=True).returncode != 0:
        missing.append("pyatspi (python3-pyatspi)")
    if subprocess.run(["/usr/bin/python3", "-c", "import Xlib.ext.xtest"], capture_output=True).returncode != 0:
        missing.append("Xlib (python3-xlib)")
    return missing


class Run:
    """One scenario: an X server, its window manager, and the robot in a private bus."""

    def __init__(self, scenario, args, work):
        self.scenario = scenario
        self.work = os.path.join(work, scenario)
        os.mkdir(self.work)
        self.log = open(os.path.join(self.work, "robot.log"), "w+b")
        self.xvfb = self.openbox = self.robot = self.report = None
        self.started = time.monotonic()
        self.error = None
        try:
            self._start(args)
        except RuntimeError as e:
            self.error = str(e)

    def _start(self, args):
        course, reader, answers, shots = args
        read, write = os.pipe()
        # -displayfd picks a free display itself, so parallel runs do not collide.
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write,), stdout=self.log, stderr=self.log, start_new_session=True)
        os.close(write)
        display = b""
        deadline = time.monotonic() + 30
        while not display.endswith(b"\n"):
            ready, _, _ = select.select([read], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(read, 64) if ready else b""
            if not chunk:
                os.close(read)
                raise RuntimeError("Xvfb gave no display within 30 s")
            display += chunk
        os.close(read)
        runtime = os.path.join(self.work, "runtime")
        os.mkdir(runtime, 0o700)
        env = {k: v for k, v in os.environ.items() if not k.startswith(("DBUS_", "AT_SPI", "XDG_"))}
        env.update(DISPLAY=":" + display.decode().strip(), XDG_RUNTIME_DIR=runtime)
        self.openbox = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=self.log,
                                        stderr=self.log, start_new_session=True)
        # The window manager is up once it has said how many desktops there are.
        deadline = time.monotonic() + 30
        while subprocess.run(["xdotool", "get_num_desktops"], env=env, capture_output=True).returncode != 0:
            if self.openbox.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("openbox did not take the screen within 30 s")
            time.sleep(0.1)
        self.report = os.path.join(self.work, "verdict.txt")
        command = ["dbus-run-session", "--", "/usr/bin/python3", ROBOT, self.scenario, course, reader, answers,
                   self.report]
        if shots:
            os.makedirs(os.path.join(shots, self.scenario), exist_ok=True)
            command.append(os.path.join(shots, self.scenario))
        if self.scenario == "full-disk" and os.geteuid() == 0 and shutil.which("unshare"):
            # The tiny file system is mounted in a namespace of its own, gone with the run.
            command = ["unshare", "-m", "--propagation", "private"] + command
        self.robot = subprocess.Popen(["timeout", "-k", "10", str(RUN_TIMEOUT)] + command, env=env,
                                      stdout=self.log, stderr=self.log, start_new_session=True)

    def done(self):
        return self.robot is None or self.robot.poll() is not None

    def finish(self):
        for proc in (self.robot, self.openbox, self.xvfb):
            if proc is not None and proc.poll() is None:
                proc.kill()
            if proc is not None:
                proc.wait()
        took = time.monotonic() - self.started
        ok = self.error is None and self.robot.returncode == 0
        status = "passed" if ok else f"FAILED ({self.error or f'exit {self.robot.returncode}'})"
        said = [f"== {self.scenario}: {status} in {took:.1f} s"]
        if self.report and os.path.exists(self.report):
            with open(self.report, encoding="utf-8") as f:
                said.append(f.read().rstrip())
        if not ok:  # the servers' and the program's own words only when something went wrong
            self.log.seek(0)
            said += ["--- the run's output:", self.log.read().decode(errors="replace").rstrip()]
        return ok, "\n".join(said), self.scenario


def main():
    if len([a for a in sys.argv[1:] if a != "--quiz"]) < 3 + (sys.argv[1:2] == ["--quiz"]):
        print(__doc__, file=sys.stderr)
        return 2
    args = sys.argv[1:]
    if args[:1] == ["--quiz"]:  # the quiz, for the scenarios that take it too
        os.environ["KVELT_ROBOT_QUIZ"] = os.path.abspath(args[1])
        args = args[2:]
    course, reader, dump = args[:3]
    chosen = args[3:] or SCENARIOS
    # NAME+reader runs NAME with a screen reader's listeners registered on the accessibility bus.
    unknown = [s for s in chosen if s.partition("+")[0] not in SCENARIOS + PACED or s.partition("+")[2] not in ("", "reader")]
    if unknown:
        print(f"unknown scenario {unknown[0]!r}; known: {' '.join(SCENARIOS + PACED)}, each also NAME+reader", file=sys.stderr)
        return 2
    missing = missing_tools()
    if missing:
        print(f"SKIPPED: missing {', '.join(missing)}; install xvfb openbox xdotool dbus at-spi2-core "
              "python3-pyatspi python3-xlib", file=sys.stderr)
        return SKIP
    shots = os.environ.get("KVELT_ROBOT_SHOTS", "")
    shots = os.path.abspath(shots) if shots else ""
    work = tempfile.mkdtemp(prefix="kvelt-whole-course-")
    try:
        answers = os.path.join(work, "answers.json")
        with open(answers, "wb") as f:
            subprocess.run([dump], stdout=f, check=True, timeout=60)
        args = (os.path.abspath(course), os.path.abspath(reader), answers, shots)
        waiting, running, results = list(chosen), [], []
        while waiting or running:
            while waiting and len(running) < JOBS:
                running.append(Run(waiting.pop(0), args, work))
            for run in [r for r in running if r.done()]:
                running.remove(run)
                results.append(run.finish())
            time.sleep(0.1)
        results.sort(key=lambda r: chosen.index(r[2]))
        for _, report, _ in results:
            print(report, flush=True)
        failed = [r for r in results if not r[0]]
        print(f"{len(results) - len(failed)} of {len(results)} scenarios passed")
        return 1 if failed else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
