"""Every window on every screen a classroom has: the course and the quiz under Xvfb with openbox
at 1366 x 768 (100 and 125 %), 1920 x 1080 (100, 150 and 200 %) and 3840 x 2160 (200 %), the
scale set as desktops set it (Xft.dpi). Driven with the mouse and keys as a student would, read
from the X server: every frame of each window met lies on the screen (the controls lie inside
their window's client area, so they do too), and each program is drawn at the scale expected:
the desktop's where its windows fit, else the largest that fits.
    screens.py COURSE LISTED_QUIZ"""

import multiprocessing
import os
import shutil
import subprocess
import sys
import tempfile
import time

import x11

# width, height, dpi (Xft.dpi), the scale expected of the course and of the quiz: the windows span
# 910 x 710 and 965 x 717 at 1.0: 768 / 710 = 1.08, 768 / 717 = 1.07, 1080 / 710 = 1.52, 1080 / 717 = 1.50.
SCREENS = [(1366, 768, 96, 1.0, 1.0), (1366, 768, 120, 1.08, 1.07), (1920, 1080, 96, 1.0, 1.0),
           (1920, 1080, 144, 1.5, 1.5), (1920, 1080, 192, 1.52, 1.5), (3840, 2160, 192, 2.0, 2.0)]
COURSE_CLIENT = (884, 661)  # 900 x 700 less the frame the layer counts
QUIZ_CLIENT = (534, 409)
QUESTIONS = 30


class ScreenError(Exception):
    pass


def wait(what, condition, seconds=40):
    end = time.time() + seconds
    while time.time() < end:
        got = condition()
        if got:
            return got
        time.sleep(0.1)
    raise ScreenError(f"no {what} within {seconds} s")


class Desktop:
    def __init__(self, width, height, dpi, work):
        self.size = (width, height)
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24",
                                      "-nolisten", "tcp", "-noreset"], pass_fds=(write,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            display = f.readline().strip()
        if not display:
            raise ScreenError("Xvfb gave no display")
        os.environ["DISPLAY"] = f":{display}"
        wait("X server", lambda: x11.run("xdotool", "getdisplaygeometry"))
        # As a desktop sets its scale for X11 programs: the resource database on the root window.
        subprocess.run(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
                        f"Xft.dpi:\t{dpi}\n"], check=True)
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait("openbox", lambda: "window id" in x11.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"))
        self.work = work

    def close(self):
        for p in (self.wm, self.xvfb):
            p.terminate()
            p.wait(timeout=10)


class Program:
    def __init__(self, desktop, args, name, client, scale):
        self.desktop, self.name, self.design, self.scale = desktop, name, client, scale
        self.proc = subprocess.Popen(args, cwd=desktop.work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.seen = set()

    def windows(self):
        found = []
        for wid in x11.visible_windows(self.proc.pid):
            try:
                found.append(x11.Window(wid))
            except x11.XError:
                pass  # gone while it was read: a hidden window gives its native window back
        return found

    def window(self, what):
        """The one window newly shown; checked on the screen."""
        def shown():
            ws = self.windows()
            ws = [w for w in ws if w.extents is not None and w.id not in self.seen]
            return ws[0] if len(ws) == 1 and self.settled(ws[0]) else None
        w = wait(f"{self.name}: {what}", shown)
        self.seen.add(w.id)
        self.check(w, what)
        # Keys go to the window with the focus: a loaded machine gives it late.
        end = time.time() + 10
        while time.time() < end and x11.run("xdotool", "getwindowfocus").strip() != str(w.id):
            time.sleep(0.1)
        return w

    @staticmethod
    def settled(w):
        time.sleep(0.1)
        try:
            return x11.Window(w.id).client == w.client
        except x11.XError:
            return False

    def check(self, w, what):
        sw, sh = self.desktop.size
        left, right, top, bottom = w.extents
        x, y, cw, ch = w.client
        frame = (x - left, y - top, x + cw + right, y + ch + bottom)
        if frame[0] < 0 or frame[1] < 0 or frame[2] > sw or frame[3] > sh:
            raise ScreenError(f"{self.name}: {what} reaches beyond the {sw} x {sh} screen: frame {frame}\n"
                              f"{w.describe()}")
        want = (round(self.design[0] * self.scale), round(self.design[1] * self.scale))
        if abs(cw - want[0]) > 2 or abs(ch - want[1]) > 2:
            raise ScreenError(f"{self.name}: {what} is {cw} x {ch}, expected {want} at {self.scale}\n{w.describe()}")

    def click(self, w, left, top, width, height):
        """Clicks the middle of a control placed at left, top in the window's design."""
        s = w.client[2] / self.design[0]
        time.sleep(0.3)  # the layer drops a press that comes before a new window can be seen
        x11.click_at(w.client[0] + round((left + width / 2) * s), w.client[1] + round((top + height / 2) * s))

    def type(self, text):
        x11.run("xdotool", "type", "--delay", "20", text)

    def end(self):
        self.proc.kill()
        self.proc.wait(timeout=10)


def course_windows(desktop, course, scale):
    p = Program(desktop, [course], "course", COURSE_CLIENT, scale)
    try:
        reg = p.window("the registration window")
        # Typed in Latin letters: xdotool types Cyrillic through a remapped key, which drops letters.
        p.click(reg, 408, 240, 177, 21)
        p.type("Ivanov")
        x11.keys("Tab")
        p.type("IKT-21")
        time.sleep(0.3)
        x11.keys("Return")
        menu = p.window("the main menu")
        # Each section's theory window, and back; then the first section's test.
        for n, top in enumerate((128, 192, 256, 320), start=1):
            p.click(menu, 32, top, 209, 49)
            theory = p.window(f"the theory window of section {n}")
            p.click(theory, 16, 608, 209, 49)  # «Назад»
            p.seen.discard(menu.id)
            menu = p.window("the main menu again")
        p.click(menu, 32, 128, 209, 49)
        p.seen.clear()
        theory = p.window("the theory window of section 1 again")
        p.click(theory, 16, 208, 209, 49)  # «Перейти к тесту»
        p.window("the first question page")
    finally:
        p.end()


def quiz_windows(desktop, quiz, scale):
    # The picture question (TForm46, pool index 44) first, then any.
    draws = [44] + [i for i in range(30) if i != 44][:QUESTIONS - 1]
    p = Program(desktop, [quiz] + [str(d) for d in draws], "quiz", QUIZ_CLIENT, scale)
    try:
        main = p.window("the main window")
        p.click(main, 208, 288, 113, 29)  # «Регистрация. Тест»
        reg = p.window("the registration window")
        p.type("IKT-21")
        x11.keys("Tab")
        p.type("Ivanov")
        time.sleep(0.3)
        x11.keys("Return")
        # Each question stands where the registration window stood, whatever the window manager
        # did with the one before (it pulls a dialog window that reaches off the screen back on).
        question = p.window("the picture question (TForm46)")
        for n in range(2, QUESTIONS + 2):
            if question.frame != reg.frame:
                raise ScreenError(f"quiz: question {n - 1} stands at {question.frame}, the registration window "
                                  f"stood at {reg.frame}\n{question.describe()}")
            # Answered with Enter, a press the layer takes once the window can be seen.
            time.sleep(0.3)
            x11.keys("Return")
            question = p.window(f"question {n}" if n <= QUESTIONS else "the result window")
    finally:
        p.end()


def one_screen(programs, screen):
    """Runs in a process of its own, with its own display. Returns what failed, or None."""
    course, quiz = programs
    width, height, dpi, course_scale, quiz_scale = screen
    where = f"{width} x {height} at Xft.dpi {dpi}"
    work = tempfile.mkdtemp()
    desktop = None
    try:
        desktop = Desktop(width, height, dpi, work)
        course_windows(desktop, course, course_scale)
        quiz_windows(desktop, quiz, quiz_scale)
        print(f"{where}: every window on the screen, course at {course_scale}, quiz at {quiz_scale}", flush=True)
        return None
    except (ScreenError, x11.XError, subprocess.SubprocessError) as e:
        return f"{where}: {e}"
    finally:
        if desktop is not None:
            desktop.close()
        shutil.rmtree(work, ignore_errors=True)


def main():
    programs = tuple(sys.argv[1:3])
    # Two screens at a time: a shared machine, and presses timed as a student's.
    with multiprocessing.Pool(2) as pool:
        failures = [f for f in pool.starmap(one_screen, [(programs, s) for s in SCREENS]) if f]
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
