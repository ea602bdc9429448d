"""Walks the course and the quiz through the accessibility bus, by accessible names alone,
and checks from the X server what the window manager shows of their windows.

Run by run.sh inside a private X server with a window manager and a D-Bus session:
    /usr/bin/python3 walk.py COURSE QUIZ LISTED_QUIZ
Every control the walk finds, and every control of each window it passes, must have a
name a screen reader can announce and the role that matches what it is. Every window and
message box must carry the title it is given, and nothing more ("kvelt" where a title is
empty is a fault).
"""

import os
import signal
import subprocess
import sys
import time

import pyatspi

import x11
from atspi import app_of, children, descendants, flat, has_state, poll, showing, shown, text_of

# Generous: a sanitizer build on two cores starts slowly.
STEP = float(os.environ.get("KVELT_A11Y_STEP", "20"))
START = 3 * STEP
POLL = 0.2

PUSH_BUTTON = pyatspi.ROLE_PUSH_BUTTON
CHECK_BOX = pyatspi.ROLE_CHECK_BOX
RADIO_BUTTON = pyatspi.ROLE_RADIO_BUTTON
TEXT = pyatspi.ROLE_TEXT
LABEL = pyatspi.ROLE_LABEL
FRAME = pyatspi.ROLE_FRAME
ALERT = pyatspi.ROLE_ALERT
# What a student reads or sets; each must carry a name.
AUDITED = {PUSH_BUTTON, CHECK_BOX, RADIO_BUTTON, TEXT, LABEL}


class WalkError(Exception):
    pass


ROLE_NAMES = {PUSH_BUTTON: "push button", CHECK_BOX: "check box", RADIO_BUTTON: "radio button",
              TEXT: "edit box", LABEL: "label", FRAME: "frame", ALERT: "message box"}


def role_name(role):
    return ROLE_NAMES.get(role, str(role))


def describe(acc):
    try:
        return f"{acc.getRoleName()} {acc.name!r}"
    except Exception:  # gone while we looked
        return "(vanished)"


class Program:
    """A program under test: started in its own process group, found on the bus by its pid."""

    def __init__(self, title, path, *args, cwd=None, desktop=None):
        self.title = title
        self.path = path
        self.args = list(args)
        self.cwd = cwd or os.path.dirname(path)
        self.desktop = desktop  # the desktop entry, whose window class the windows must carry
        self.wm_class = None
        self.proc = None
        self.app = None
        self.seen = set()

    def __enter__(self):
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LC_ALL="C.UTF-8")
        # The quiz opens its slide show from the current folder, as when started beside it.
        self.proc = subprocess.Popen([self.path, *self.args], cwd=self.cwd, env=env,
                                     stdin=subprocess.DEVNULL, start_new_session=True)
        self.app = self.wait(self._find_app, f"{self.title}: the program on the accessibility bus", START)
        return self

    def __exit__(self, *exc):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGKILL)
        self.proc.wait()

    def _find_app(self):
        return app_of(self.proc.pid)

    def wait(self, probe, what, timeout=STEP):
        found = poll(probe, timeout, POLL, lambda: self.proc.poll() is not None)
        if found:
            return found
        if self.proc.poll() is not None:
            raise WalkError(f"{self.title} ended (exit code {self.proc.returncode}) while waiting for {what}")
        raise WalkError(f"{what}: not found within {timeout:.0f} s.\n{self.visible()}")

    def windows(self):
        return [w for w in children(self.app) if showing(w)]

    def visible(self):
        lines = ["Showing now:"]
        for w in self.windows():
            lines.append(f"  window {describe(w)}")
            lines.extend(f"    {describe(c)}" for c in descendants(w) if c.getRole() in AUDITED)
        return "\n".join(lines)

    def window_with(self, name, role):
        """The showing window that holds a showing control of this name and role."""
        def probe():
            for w in self.windows():
                if any(c.name == name and c.getRole() == role for c in descendants(w)):
                    return w
            return None
        w = self.wait(probe, f"{self.title}: a window with the {role_name(role)} {name!r}")
        self.audit(w)
        return w

    def audit(self, window, caption=None):
        """Each window once: a frame with its caption; every control named, with its role."""
        if caption is not None and window.name != caption:
            raise WalkError(f"{self.title}: window caption is {window.name!r}, expected {caption!r}")
        key = hash(window)
        if key in self.seen:
            return
        self.seen.add(key)
        if window.getRole() != FRAME:
            raise WalkError(f"{self.title}: window {window.name!r} has the role {window.getRoleName()}, expected frame")
        for c in descendants(window):
            role = c.getRole()
            if role not in AUDITED:
                continue
            if role == LABEL and not text_of(c):
                continue  # Qt names a label by its text: one without text shows nothing
            if not c.name.strip():
                raise WalkError(f"{self.title}: a {c.getRoleName()} in window {window.name!r} has no accessible "
                                f"name (text {text_of(c)!r})")


def control(prog, window, name, role):
    """A showing control of the window, by accessible name; a wrong role is its own failure."""
    def probe():
        return [c for c in descendants(window) if c.name == name]
    matches = prog.wait(probe, f"{prog.title}: the {role_name(role)} {name!r} in window {window.name!r}")
    for c in matches:
        if c.getRole() == role:
            return c
    raise WalkError(f"{prog.title}: {name!r} is a {matches[0].getRoleName()}, expected {role_name(role)}")


def act(prog, acc, *wanted):
    """Runs the control's first action among `wanted` (Qt names them Press, Toggle, SetFocus)."""
    action = acc.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for w in wanted:
        if w in names:
            action.doAction(names.index(w))
            return
    raise WalkError(f"{prog.title}: {describe(acc)} offers the actions {names}, none of {list(wanted)}")


def press(prog, acc):
    if not acc.getState().contains(pyatspi.STATE_ENABLED):
        raise WalkError(f"{prog.title}: button {acc.name!r} is disabled")
    act(prog, acc, "Press")


def expect_text(prog, acc, text):
    try:
        prog.wait(lambda: text_of(acc) == text, f"{prog.title}: the text {text!r} in edit box {acc.name!r}")
    except WalkError as e:
        raise WalkError(f"{e}\nThe box holds {text_of(acc)!r}") from None


def type_into(prog, acc, text):
    acc.queryEditableText().setTextContents(text)
    expect_text(prog, acc, text)


def extents(acc):
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def click(prog, acc):
    """A click with the mouse in the middle of the control, where the student would click."""
    x, y, w, h = extents(acc)
    x11.click_at(x + w // 2, y + h // 2)


def x_window(prog, window):
    """The X window that shows an accessible window: the one whose client area it covers."""
    def probe():
        rect = extents(window)
        for wid in x11.visible_windows(prog.proc.pid):
            xw = x11.Window(wid)
            if xw.client == rect:
                return xw
        return None
    return prog.wait(probe, f"{prog.title}: the X window of {describe(window)}")


PACKAGING = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def startup_class(desktop):
    """The window class the program's desktop entry promises its windows, if it names one."""
    try:
        with open(os.path.join(PACKAGING, desktop + ".desktop.in"), encoding="utf-8") as entry:
            for line in entry:
                if line.startswith("StartupWMClass="):
                    return line.split("=", 1)[1].strip()
    except OSError:
        pass
    return None


def check_class(prog, xw, what):
    """Every window of a program, boxes included, has one class: the one its menu entry names."""
    if not xw.wm_class:
        raise WalkError(f"{prog.title}: {what} has no window class\n{xw.describe()}")
    if prog.wm_class is None:
        prog.wm_class = xw.wm_class
    if xw.wm_class != prog.wm_class:
        raise WalkError(f"{prog.title}: {what} has the window class {xw.wm_class}, "
                        f"its other windows {prog.wm_class}")
    promised = startup_class(prog.desktop) if prog.desktop else None
    if promised is not None and promised not in xw.wm_class:
        raise WalkError(f"{prog.title}: {what} has the window class {xw.wm_class}; the desktop entry "
                        f"{prog.desktop} names {promised!r}")


def expect_title(prog, window, title, what):
    """The title bar says exactly `title`: an empty one shows nothing (one blank, which no
    window manager replaces with a name of its own), not the program's name."""
    xw = x_window(prog, window)
    if any((t.strip() if not title else t) != title for t in xw.titles()):
        raise WalkError(f"{prog.title}: {what} carries the titles {xw.titles()}, expected {title!r}\n"
                        f"{xw.describe()}")
    check_class(prog, xw, what)
    return xw


# The Motif functions of the title bar buttons.
MOTIF_FUNCTIONS = {"MINIMIZE": 8, "MAXIMIZE": 16, "CLOSE": 32}
# What openbox publishes for each function a window may have (_NET_WM_ALLOWED_ACTIONS).
PUBLISHED = {"MINIMIZE": {"MINIMIZE"}, "MAXIMIZE": {"MAXIMIZE_HORZ", "MAXIMIZE_VERT"}, "RESIZE": {"RESIZE"},
             "MOVE": {"MOVE"}}
TOOLBAR = "_NET_WM_WINDOW_TYPE_TOOLBAR"


def expect_buttons(prog, xw, allowed, what, owner=None, movable=True):
    """The window asks the window manager for exactly the functions of `allowed` among minimise,
    maximise and close, in its Motif hints, and the window manager offers exactly those of
    minimising, maximising, resizing and moving that the window has (closing it offers every
    window with a title bar: what a close request does is each window's own business). A window
    that cannot be minimised is a toolbar of the program's, transient for `owner`."""
    if len(xw.motif) < 2 or not xw.motif[0] & 1:
        raise WalkError(f"{prog.title}: {what} names no functions in its Motif hints {xw.motif}\n{xw.describe()}")
    asked = {name for name, bit in MOTIF_FUNCTIONS.items() if xw.motif[1] & bit}
    if asked != set(allowed) & set(MOTIF_FUNCTIONS):
        raise WalkError(f"{prog.title}: {what} asks for {sorted(asked)}, expected {sorted(allowed)}\n"
                        f"{xw.describe()}")
    has = set(allowed) | ({"MOVE"} if movable else set())
    for function, actions in PUBLISHED.items():
        offered = bool(xw.actions & actions)
        if offered != (function in has):
            raise WalkError(f"{prog.title}: {what} {'may' if offered else 'may not'} be {function.lower()}d "
                            f"by the window manager: it offers {sorted(xw.actions)}\n{xw.describe()}")
    if "MINIMIZE" not in allowed:
        if not xw.types or xw.types[0] != TOOLBAR:
            raise WalkError(f"{prog.title}: {what} has the window type {xw.types}, expected {TOOLBAR} first\n"
                            f"{xw.describe()}")
        if owner is not None and xw.transient_for != owner.id:
            raise WalkError(f"{prog.title}: {what} is transient for {xw.transient_for and hex(xw.transient_for)}, "
                            f"expected the main window 0x{owner.id:x}\n{xw.describe()}")


def message_box(prog, text):
    """The showing message box whose text begins with `text`."""
    def probe():
        for w in prog.windows():
            if w.getRole() != ALERT:
                continue
            # Named by its title, or by its text when the title is empty.
            texts = [w.name] + [shown(c) or "" for c in descendants(w) if c.getRole() == LABEL]
            if any(flat(t).startswith(flat(text)) for t in texts):
                return w
        return None
    return prog.wait(probe, f"{prog.title}: a message box saying {text!r}")


def gone(prog, window, what):
    prog.wait(lambda: not showing(window), f"{prog.title}: {what} closing")


# --- the course -------------------------------------------------------------

NAME_REFUSED = "Фамилия и группа не могут содержать символы / \\ : * ? \" < > |"
UNSAVED = "Результаты тестов не записаны в файл и будут потеряны. Завершить работу с курсом?"


def course_registration_by_names(prog):
    reg = prog.window_with("НАЧАТЬ", PUSH_BUTTON)
    prog.audit(reg, "KVELT")
    expect_title(prog, reg, "KVELT", "the registration window")
    surname = control(prog, reg, "ФАМИЛИЯ", TEXT)
    group = control(prog, reg, "ГРУППА", TEXT)
    start = control(prog, reg, "НАЧАТЬ", PUSH_BUTTON)

    # A group the results file could not be named after is refused before any work is done.
    type_into(prog, surname, "Иванов")
    type_into(prog, group, "ИКТ-21/1")
    click(prog, start)
    box = message_box(prog, NAME_REFUSED)
    expect_title(prog, box, "", "the box refusing the group 'ИКТ-21/1'")
    press(prog, control(prog, box, "OK", PUSH_BUTTON))
    gone(prog, box, "the refusal box after OK")
    if not showing(reg):
        raise WalkError("course: the registration window closed after a refused group")
    expect_text(prog, surname, "Иванов")
    expect_text(prog, group, "ИКТ-21/1")

    type_into(prog, group, "ИКТ-21")
    press(prog, start)
    return reg


def course_walk(path):
    with Program("course", path, desktop="ru.kvelt.course") as prog:
        reg = course_registration_by_names(prog)
        menu = prog.window_with("Общая информация", PUSH_BUTTON)
        prog.wait(lambda: not showing(reg), "course: the registration window closing after НАЧАТЬ")
        prog.audit(menu, "KVELT")
        expect_buttons(prog, expect_title(prog, menu, "KVELT", "the main menu"), {"MINIMIZE", "CLOSE"},
                       "the course's main menu")
        press(prog, control(prog, menu, "Общая информация", PUSH_BUTTON))

        # The page view (read-only, a label to Qt) is named after the page it shows: the
        # section's first page. Its text is the page's, longer than the title.
        theory = prog.window_with("Стеки протоколов", LABEL)
        prog.audit(theory, "KVELT")
        # The first section's theory stays where the program put it.
        expect_buttons(prog, x_window(prog, theory), {"MINIMIZE", "CLOSE"}, "the first section's theory",
                       movable=False)
        view = control(prog, theory, "Стеки протоколов", LABEL)
        prog.wait(lambda: len(flat(text_of(view) or "")) > len(view.name),
                  "course: the text of the page 'Стеки протоколов' in its view")
        press(prog, control(prog, theory, "Перейти к тесту", PUSH_BUTTON))

        page = prog.window_with("Номер вопроса:  1", LABEL)
        prog.audit(page, "KVELT")
        for number in range(2, 6):
            answer_course_page(prog, page)
            press(prog, control(prog, page, "Ответить", PUSH_BUTTON))
            following = prog.window_with(f"Номер вопроса:  {number}", LABEL)
            prog.audit(following, "KVELT")
            if showing(page):
                raise WalkError("course: the answered question page is still showing")
            page = following
        answer_course_page(prog, page)
        press(prog, control(prog, page, "Ответить", PUSH_BUTTON))
        menu = prog.window_with("Общая информация", PUSH_BUTTON)
        prog.wait(lambda: any(c.getRole() == LABEL and (shown(c) or "").startswith("Результат:")
                              for c in descendants(menu)), "course: the section's result on the main menu")
        course_leaving(prog, menu)
    print("course: registration with a refused group, main menu, theory, a section test, "
          "the question before closing: passed")


def course_leaving(prog, menu):
    """With a result not in a file, closing the menu asks first; Нет is the default."""
    xw = x_window(prog, menu)
    for answer in ("Return", "Да"):
        x11.activate(xw)
        prog.wait(lambda: has_state(menu, pyatspi.STATE_ACTIVE), "course: the main menu active")
        x11.keys("alt+F4")  # openbox closes the active window
        box = message_box(prog, UNSAVED)
        expect_buttons(prog, expect_title(prog, box, "", "the question before closing"), {"CLOSE"},
                       "the question before closing", owner=xw)
        yes = control(prog, box, "Да", PUSH_BUTTON)
        no = control(prog, box, "Нет", PUSH_BUTTON)
        if answer == "Return":
            prog.wait(lambda: has_state(no, pyatspi.STATE_FOCUSED), "course: the focus on Нет in the question")
            x11.keys("Return")
            gone(prog, box, "the question after Enter")
            if not showing(menu):
                raise WalkError("course: Enter on the question before closing closed the main menu")
        else:
            press(prog, yes)
            deadline = time.monotonic() + STEP
            while prog.proc.poll() is None:
                if time.monotonic() > deadline:
                    raise WalkError(f"course: Да to the question did not end the program.\n{prog.visible()}")
                time.sleep(POLL)


def question_of(window):
    """The question is the window's first label (its other labels follow the answer controls)."""
    for c in descendants(window):
        if c.getRole() == LABEL and shown(c):
            return flat(shown(c))
    return ""


def answer_course_page(prog, page):
    boxes = [c for c in descendants(page) if c.getRole() == CHECK_BOX]
    edits = [c for c in descendants(page) if c.getRole() == TEXT]
    if boxes:
        act(prog, boxes[0], "Toggle", "Press")
        prog.wait(lambda: has_state(boxes[0], pyatspi.STATE_CHECKED), f"course: check box {boxes[0].name!r} ticked")
    elif edits:
        edit = edits[0]
        # The edit box is announced with the question it answers.
        if flat(edit.name) != question_of(page):
            raise WalkError(f"course: answer box is named {edit.name!r}, not after the question {question_of(page)!r}")
        type_into(prog, edit, "ответ")
    else:
        raise WalkError(f"course: the question page shows neither check boxes nor an edit box.\n{prog.visible()}")


# --- the course by keyboard ---------------------------------------------------

def keys(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=STEP)


def type_keys(text):
    # Latin letters only: xdotool types a letter missing from the server's keymap by
    # remapping a key for an instant, and Qt drops some of those.
    keys("type", "--delay", "40", text)


def focused(prog, acc, what):
    prog.wait(lambda: has_state(acc, pyatspi.STATE_FOCUSED), f"course: keyboard focus on {what}")


def course_keyboard(path):
    with Program("course (keyboard)", path) as prog:
        reg = prog.window_with("НАЧАТЬ", PUSH_BUTTON)
        surname = control(prog, reg, "ФАМИЛИЯ", TEXT)
        group = control(prog, reg, "ГРУППА", TEXT)
        start = control(prog, reg, "НАЧАТЬ", PUSH_BUTTON)
        prog.wait(lambda: has_state(reg, pyatspi.STATE_ACTIVE), "course: the registration window active")
        focused(prog, surname, "the edit box 'ФАМИЛИЯ' at start")
        type_keys("Petrov")
        expect_text(prog, surname, "Petrov")
        keys("key", "Tab")
        focused(prog, group, "the edit box 'ГРУППА' after Tab")
        type_keys("IKT-22")
        expect_text(prog, group, "IKT-22")
        keys("key", "Tab")
        focused(prog, start, "the button 'НАЧАТЬ' after a second Tab")
        keys("key", "Return")
        prog.window_with("Общая информация", PUSH_BUTTON)
        prog.wait(lambda: not showing(reg), "course: the registration window closing after Enter")
    print("course: registration by keyboard: passed")


# --- the quiz ----------------------------------------------------------------

QUIZ_REFUSED = "Введите фамилию и группу."
EXIT_QUESTION = "Вы уверены, что хотите выйти? Результат теста будет аннулирован."


def quiz_walk(path):
    with Program("quiz", path, desktop="ru.kvelt.quiz") as prog:
        main = prog.window_with("Регистрация. Тест", PUSH_BUTTON)
        main_x = expect_title(prog, main, "", "the main window")
        expect_buttons(prog, main_x, {"MINIMIZE", "CLOSE"}, "the main window")
        press(prog, control(prog, main, "Регистрация. Тест", PUSH_BUTTON))

        reg = prog.window_with("Тест", PUSH_BUTTON)
        prog.audit(reg, "Регистрация")
        expect_buttons(prog, expect_title(prog, reg, "Регистрация", "the registration window"), set(),
                       "the registration window", owner=main_x)
        prog.wait(lambda: has_state(reg, pyatspi.STATE_ACTIVE), "quiz: the registration window active")
        click(prog, control(prog, reg, "Тест", PUSH_BUTTON))
        box = message_box(prog, QUIZ_REFUSED)
        expect_title(prog, box, "", "the box refusing an empty registration")
        press(prog, control(prog, box, "OK", PUSH_BUTTON))
        gone(prog, box, "the refusal box after OK")

        group = control(prog, reg, "Группа:", TEXT)
        surname = control(prog, reg, "Фамилия:", TEXT)
        type_into(prog, group, "ИКТ-21")
        type_into(prog, surname, "Иванов")
        press(prog, control(prog, reg, "Тест", PUSH_BUTTON))

        page = prog.window_with("Ответить", PUSH_BUTTON)
        if showing(reg):
            prog.wait(lambda: not showing(reg), "quiz: the registration window closing after Тест")
        page_x = expect_title(prog, page, "", "a question window")
        expect_buttons(prog, page_x, set(), "a question window", owner=main_x)
        check_footer(prog, page, 0)
        answer_quiz_page(prog, page)
        press(prog, control(prog, page, "Ответить", PUSH_BUTTON))
        prog.wait(lambda: not showing(page), "quiz: the answered question window closing after Ответить")
        following = prog.window_with("Ответить", PUSH_BUTTON)
        expect_title(prog, following, "", "a question window")
        check_footer(prog, following, 1)

        # "Выход" asks in the class library's box, titled "Confirm"; No stays.
        click(prog, control(prog, following, "Выход", PUSH_BUTTON))
        box = message_box(prog, EXIT_QUESTION)
        expect_buttons(prog, expect_title(prog, box, "Confirm", "the exit confirmation"), {"CLOSE"},
                       "the exit confirmation", owner=x_window(prog, following))
        no = control(prog, box, "No", PUSH_BUTTON)
        prog.wait(lambda: has_state(no, pyatspi.STATE_FOCUSED), "quiz: the focus on No in the confirmation")
        x11.keys("Return")
        gone(prog, box, "the exit confirmation after Enter (No)")
        if not showing(following):
            raise WalkError("quiz: No to the exit confirmation left the question window")
    print("quiz: titles, the refused registration, one question, the exit confirmation: passed")


def check_footer(prog, page, asked):
    """The footer reads "Количество правильных ответов: C из A"; A counts the answers given."""
    labels = [shown(c) for c in descendants(page) if c.getRole() == LABEL]
    if "Количество правильных ответов:" not in labels or "из" not in labels:
        raise WalkError(f"quiz: the question window shows no footer; its labels are {labels}")
    i = labels.index("из")
    correct, total = labels[i - 1], labels[i + 1] if i + 1 < len(labels) else None
    if total != str(asked) or correct not in {str(n) for n in range(asked + 1)}:
        raise WalkError(f"quiz: the footer reads {correct!r} из {total!r}, expected up to {asked} из {asked}")


def answer_quiz_page(prog, page):
    controls = descendants(page)
    radios = [c for c in controls if c.getRole() == RADIO_BUTTON]
    boxes = [c for c in controls if c.getRole() == CHECK_BOX]
    edits = [c for c in controls if c.getRole() == TEXT]
    if radios:  # radio buttons of a group box, or the items of a radio group
        act(prog, radios[0], "Press", "Toggle")
        prog.wait(lambda: has_state(radios[0], pyatspi.STATE_CHECKED), f"quiz: radio button {radios[0].name!r} selected")
    elif boxes:
        act(prog, boxes[0], "Toggle", "Press")
        prog.wait(lambda: has_state(boxes[0], pyatspi.STATE_CHECKED), f"quiz: check box {boxes[0].name!r} ticked")
    elif edits:
        question = question_of(page)
        for edit in edits:
            if not flat(edit.name).startswith(question.rstrip("-")):
                raise WalkError(f"quiz: edit box {edit.name!r} is not named after the question {question!r}")
            type_into(prog, edit, "ответ")
    else:
        raise WalkError(f"quiz: the question window has nothing to answer with.\n{prog.visible()}")


def main():
    course, quiz, listed_quiz = sys.argv[1:4]
    import places  # the quiz with listed draws: frames and places of its windows
    import buttons  # the title bar buttons of both programs
    try:
        course_walk(course)
        course_keyboard(course)
        quiz_walk(quiz)
        places.walk(listed_quiz)
        buttons.walk(course, listed_quiz)
    except WalkError as e:
        print(f"FAILED: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    # Run as the module `walk`, which the other modules import: one WalkError for all.
    import walk
    sys.exit(walk.main())
