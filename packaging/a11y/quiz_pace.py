"""The quiz taken from outside at a student's pace, and text typed into boxes the moment their
window appears. Used by course_scenarios.py, which gives the paths and the folders."""

import csv
import io
import os
import pwd
import time

import pyatspi

import pacer
import walk
from atspi import descendants, has_state, shown
from course_robot import STEP, Failure
from journal import register, result_of

PUSH_BUTTON = pyatspi.ROLE_PUSH_BUTTON
QUESTIONS = 30


def focused_text(prog, window):
    boxes = [c for c in descendants(window) if c.getRole() == pyatspi.ROLE_TEXT and
             has_state(c, pyatspi.STATE_FOCUSED)]
    if len(boxes) != 1:
        raise Failure(f"{prog.title}: {len(boxes)} focused edit boxes in {window.name!r}")
    return boxes[0]


def whole_quiz(prog, how, hands):
    """Thirty questions, one press every pacer.PACE seconds. From the keyboard, Space on the
    control that has the focus as the window comes (ticking the first box, choosing the first
    option, typing a blank), then «Ответить»: Shift+Tab twice brings the focus there, and Space
    presses it, or Enter does. With the mouse, a click on «Ответить» and nothing else. Gives
    the right answers and the grade the result window shows."""
    register(prog, "ИКТ-21", "Иванова")
    page = prog.window_with("Ответить", PUSH_BUTTON)
    prog.wait(lambda: has_state(page, pyatspi.STATE_ACTIVE), "quiz: the first question active")
    current = hands.wait(hands.focused, "quiz: the first question focused on the X server")
    x0, y0 = hands.origin(current)
    box = walk.control(prog, page, "Ответить", PUSH_BUTTON).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    answer = (box.x - x0 + box.width // 2, box.y - y0 + box.height // 2)  # the same on every page
    hands.begin()
    pressed = []
    for number in range(1, QUESTIONS + 1):
        if number > 1:
            current = hands.wait_moved_on(current, f"quiz by {how}: question {number} after {number - 1} "
                                          f"answers ({hands.presses} presses made, {hands.late} late)")
        pressed.append(current)
        if how != "mouse":
            hands.key("space")
        if how == "space":
            hands.key("Tab", shift=True)
            hands.key("Tab", shift=True)
            hands.key("space")
        elif how == "enter":
            hands.key("Return")
        else:
            x0, y0 = hands.origin(current)
            hands.click(x0 + answer[0], y0 + answer[1])
    after = hands.wait_moved_on(current, f"quiz by {how}: the result after {QUESTIONS} answers")
    right, grade = result_of(prog)
    if after in pressed or len(set(pressed)) != QUESTIONS:
        raise Failure(f"quiz by {how}: {len(set(pressed))} question windows met in {QUESTIONS} answers")
    return right, grade


def quiz_pace(ctx, quiz):
    """Three whole quizzes on one journal, by Space, Enter and the mouse: every press counts."""
    folder = os.path.dirname(ctx.folder)
    os.environ["KVELT_RESULTS_DIR"] = folder
    journal = os.path.join(ctx.folder, "quiz-journal.csv")
    said, results = [], []
    for how in ("space", "enter", "mouse"):
        with walk.Program(f"quiz by {how}", quiz, cwd=ctx.work) as prog:
            hands = pacer.Hands(prog.proc.pid, STEP)
            try:
                results.append(whole_quiz(prog, how, hands))
            except pacer.Timeout as e:
                raise Failure(f"a press was lost: {e}.\n{prog.visible()}") from None
            except walk.WalkError as e:
                raise Failure(str(e)) from None
            finally:
                hands.close()
            if how != "mouse":
                ctx.keys_made += hands.presses
            said.append(f"{how}: {hands.presses} presses ({hands.late} late), {results[-1][0]} right")
    with open(journal, encoding="utf-8", newline="") as f:
        rows = list(csv.reader(io.StringIO(f.read())))[1:]
    login = pwd.getpwuid(os.geteuid()).pw_name
    got = [(r[6], r[9]) for r in rows]
    if got != results or any(r[2] != login or r[7] != str(QUESTIONS) for r in rows):
        raise Failure(f"the journal holds {rows}; the result windows showed {results}")
    for how, row in zip(("space", "enter", "mouse"), rows):
        # window:+:answer or window:-:answer; what each page was given shows whether the first
        # press on it, made as it came, counted.
        items = [item.split(":", 2) for item in row[10].split(";")]
        given = [answer for _, _, answer in items]
        if len(items) != QUESTIONS or (how == "mouse") != all(a == "" for a in given) or \
                (how != "mouse" and not all(given)):
            raise Failure(f"quiz by {how}: the journal's answers {row[10]!r}; expected {QUESTIONS}, "
                          + ("none given" if how == "mouse" else "each given by the first Space"))
        if int(row[6]) != sum(mark == "+" for _, mark, _ in items):
            raise Failure(f"quiz by {how}: {row[6]} right in the journal, its answers say otherwise: {row[10]!r}")
    return "three whole quizzes, none lost: " + "; ".join(said) + "; the journal holds each as shown"


def typing(ctx, course, quiz):
    """`abc` typed at 100 ms a key, from 50 ms after a window with a text box appears on the X
    server: the course's registration at its start, the quiz's after «Регистрация. Тест», and a
    course page with an answer box after the page before it was answered."""
    from course_robot import Course, Student
    said = []

    def type_after_appearing(hands, left, what, stays=False):
        window = hands.wait_moved_on(left, what, stays) if left is not None else hands.wait(hands.focused, what)
        shown_at = time.monotonic()
        time.sleep(max(0.0, shown_at + 0.05 - time.monotonic()))
        hands.begin()
        hands.type("abc", pace=0.1, hold=0.05)
        return window

    def expect_abc(prog, box, what):
        try:
            prog.wait(lambda: shown(box) == "abc", f"{what}: 'abc' typed")
        except (Failure, walk.WalkError):
            raise Failure(f"{what}: 'abc' typed from 50 ms after the window appeared reads {shown(box)!r}") from None
        said.append(what)

    env = {"LANG": "ru_RU.UTF-8"}
    c = Course(course, ctx.folder, env, ctx.shots)
    hands = pacer.Hands(c.proc.pid, STEP)
    try:
        type_after_appearing(hands, None, "the course's registration on the X server")
        reg = c.window_with_button("НАЧАТЬ")
        expect_abc(c, focused_text(c, reg), "the course's registration")
        student = Student(c, ctx.answers)
        by_name = {walk.flat(e.name): e for e in descendants(reg) if e.getRole() == pyatspi.ROLE_TEXT}
        for name, text in (("ФАМИЛИЯ", "Иванов"), ("ГРУППА", "ИКТ-21")):
            by_name[name].queryEditableText().setTextContents(text)
        c.press(reg, "НАЧАТЬ")
        student.menu = c.window_with_button("Записать в файл", "the main menu after НАЧАТЬ")
        c.press(student.menu, "Общая информация")
        theory = c.window_with_button("Перейти к тесту", "the theory window")
        c.press(theory, "Перейти к тесту")
        for number in range(1, 6):
            page = student.page(1, number, "Общая информация")
            row = student.row_of(1, number, page)
            c.wait(lambda: has_state(page, pyatspi.STATE_ACTIVE), f"{row['page']} active")
            if row["kind"] != "choice":
                break
            left = hands.wait(hands.focused, f"{row['page']} focused")
            c.press(page, "Ответить")
            type_after_appearing(hands, left, "the page after it on the X server")
        else:
            raise Failure("section 1 showed no page with an answer box")
        page = student.page(1, number, "Общая информация")
        expect_abc(c, focused_text(c, page), f"the answer box of {row['page']}")
    finally:
        hands.close()
        c.close()
    with walk.Program("quiz", quiz, cwd=ctx.work) as prog:
        hands = pacer.Hands(prog.proc.pid, STEP)
        try:
            main = prog.window_with("Регистрация. Тест", PUSH_BUTTON)
            prog.wait(lambda: has_state(main, pyatspi.STATE_ACTIVE), "quiz: the main window active")
            left = hands.wait(hands.focused, "quiz: the main window focused")
            walk.press(prog, walk.control(prog, main, "Регистрация. Тест", PUSH_BUTTON))
            type_after_appearing(hands, left, "quiz: the registration on the X server", stays=True)
            reg = prog.window_with("Тест", PUSH_BUTTON)
            expect_abc(prog, focused_text(prog, reg), "the quiz's registration")
        finally:
            hands.close()
    ctx.keys_made += 9
    return "'abc' at 100 ms a key from 50 ms after the window appeared arrived whole in " + ", ".join(said)
