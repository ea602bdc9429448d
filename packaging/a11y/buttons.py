"""The title bar buttons under openbox, pressed as a student presses them, read from the X server:
a window that cannot be minimised stands above the main window whatever is clicked, goes when
the main window is minimised and comes back with it; a close button does what the window's own
"Выход" or giving up does, and a box closing gives the keyboard back to the window under it; a
course window minimised comes back when the student picks it again."""

import time

import pyatspi

import x11
from walk import (LABEL, POLL, PUSH_BUTTON, STEP, TEXT, Program, WalkError, control, gone, has_state, message_box,
                  press, showing, type_into, x_window)

EXIT_QUESTION = "Вы уверены, что хотите выйти? Результат теста будет аннулирован."
DRAWS = [6, 0]  # TForm8 (a dialog frame), then TForm2


def settle(prog, probe, what):
    deadline = time.monotonic() + STEP
    while not probe():
        if time.monotonic() > deadline:
            raise WalkError(f"{prog.title}: {what}\n{prog.visible()}")
        time.sleep(POLL)


def states(*windows):
    return [x11.state(w.id) for w in windows]


def above(upper, lower):
    order = x11.stacking()
    return upper.id in order and lower.id in order and order.index(upper.id) > order.index(lower.id)


def quiz(path):
    with Program("quiz (window buttons)", path, *map(str, DRAWS), desktop="ru.kvelt.quiz") as prog:
        main = prog.window_with("Регистрация. Тест", PUSH_BUTTON)
        main_x = x_window(prog, main)
        start = control(prog, main, "Регистрация. Тест", PUSH_BUTTON)

        # Closing the registration window gives the registration up: the main window offers it again.
        press(prog, start)
        reg = prog.window_with("Тест", PUSH_BUTTON)
        x11.close_button(x_window(prog, reg))
        gone(prog, reg, "the registration window after its close button")
        prog.wait(lambda: has_state(start, pyatspi.STATE_ENABLED), "quiz: 'Регистрация. Тест' enabled again")

        press(prog, start)
        reg = prog.window_with("Тест", PUSH_BUTTON)
        type_into(prog, control(prog, reg, "Группа:", TEXT), "ИКТ-21")
        type_into(prog, control(prog, reg, "Фамилия:", TEXT), "Иванов")
        press(prog, control(prog, reg, "Тест", PUSH_BUTTON))
        page = prog.window_with("Ответить", PUSH_BUTTON)
        page_x = x_window(prog, page)

        # A click on the main window where it shows beside the question leaves the question on top.
        x11.click_at(main_x.client[0] + 4, main_x.client[1] + main_x.client[3] // 2)
        settle(prog, lambda: x11.active() == main_x.id, "the main window active after a click on it")
        if not above(page_x, main_x):
            raise WalkError(f"quiz: a click on the main window covered the question: stacking "
                            f"{[hex(w) for w in x11.stacking()]}, question 0x{page_x.id:x}")

        # Minimising the main window takes the question with it; picking the main window again
        # (a task bar, Alt+Tab) brings both back, the question on top.
        x11.minimize(main_x)
        settle(prog, lambda: states(main_x, page_x) == ["Iconic", "Iconic"],
               f"the main window and the question minimised together (now {states(main_x, page_x)})")
        x11.activate(main_x)
        settle(prog, lambda: states(main_x, page_x) == ["Normal", "Normal"],
               f"the main window and the question back (now {states(main_x, page_x)})")
        if not above(page_x, main_x):
            raise WalkError("quiz: the question came back under the main window")

        # Its close button asks as "Выход" does; No keeps the question, with the keyboard on it.
        x11.activate(page_x)
        x11.close_button(page_x)
        box = message_box(prog, EXIT_QUESTION)
        no = control(prog, box, "No", PUSH_BUTTON)
        prog.wait(lambda: has_state(no, pyatspi.STATE_FOCUSED), "quiz: the focus on No in the question")
        x11.keys("Return")
        gone(prog, box, "the exit question after Enter (No)")
        if not showing(page):
            raise WalkError("quiz: No to the exit question after the close button left the question window")
        settle(prog, lambda: x11.active() == page_x.id,
               f"the keyboard back on the question after the box (active: {x11.active() and hex(x11.active())})")
    print("quiz: close buttons, a click on the main window, minimising it and bringing it back, "
          "the keyboard after a box: passed")


def course(path):
    with Program("course (window buttons)", path) as prog:
        reg = prog.window_with("НАЧАТЬ", PUSH_BUTTON)
        type_into(prog, control(prog, reg, "ФАМИЛИЯ", TEXT), "Иванов")
        type_into(prog, control(prog, reg, "ГРУППА", TEXT), "ИКТ-21")
        press(prog, control(prog, reg, "НАЧАТЬ", PUSH_BUTTON))
        menu = prog.window_with("Общая информация", PUSH_BUTTON)
        menu_x = x_window(prog, menu)
        # The only window on the screen, minimised, comes back when the student picks it again.
        x11.minimize(menu_x)
        settle(prog, lambda: x11.state(menu_x.id) == "Iconic", "the main menu minimised")
        x11.activate(menu_x)
        settle(prog, lambda: x11.state(menu_x.id) == "Normal", "the main menu back")
        prog.wait(lambda: has_state(menu, pyatspi.STATE_ACTIVE), "course: the main menu active again")
        press(prog, control(prog, menu, "Общая информация", PUSH_BUTTON))
        prog.window_with("Стеки протоколов", LABEL)
    print("course: the main menu minimised and brought back: passed")


def walk(course_path, quiz_path):
    quiz(quiz_path)
    course(course_path)
