"""Two whole tests of the quiz with listed draws, under the window manager, read from the X
server: every window stands exactly where the window it replaces stood, after any number of
drags (the second test shows again the windows of the first); the registration window stands
10, 10 from the main window; the question windows, which have no minimise button, are
toolbars of the program to the window manager, those with a dialog frame dialogs after that,
the others normal windows; every question window's title is empty; the radio buttons of the
picture question are 17 x 17 where its table puts them."""

import pyatspi

import x11
from walk import (PUSH_BUTTON, RADIO_BUTTON, TEXT, Program, WalkError, click, control, describe, expect_buttons,
                  expect_title, extents, gone, has_state, message_box, press, type_into, x_window)

DIALOG_FRAMES = {6, 9}  # TForm8 and TForm11
PICTURES = 44  # TForm46
# Thirty different pool indices, the dialog and picture windows first: each test takes them
# in this order, and the second test shows the same windows again.
DRAWS = [6, 9, 44] + [i for i in range(40) if i not in (6, 9, 44)][:27]
EXIT_QUESTION = "Вы уверены, что хотите выйти? Результат теста будет аннулирован."
DIALOG = "_NET_WM_WINDOW_TYPE_DIALOG"
NORMAL = "_NET_WM_WINDOW_TYPE_NORMAL"
TOOLBAR = "_NET_WM_WINDOW_TYPE_TOOLBAR"

# Drags of the main window before each registration, and of the question windows, by number
# in the test (0 is the first), in screen pixels.
MAIN_DRAGS = [(-60, 40), (45, -25)]
PAGE_DRAGS = [{1: (50, 30), 5: (-40, 25), 12: (30, -45), 20: (-25, -20), 29: (20, 15)},
              {0: (-35, 20), 7: (40, -30), 15: (-20, 35), 28: (15, -10)}]


def settled(prog, acc, xw):
    """Qt has taken in where the window manager put the window."""
    prog.wait(lambda: extents(acc) == x11.Window(xw.id).client, f"quiz: Qt told of the move of {describe(acc)}")


def dragged(prog, acc, xw, by):
    """Where the window came to rest: the window manager may hold it back at an edge."""
    before = xw.frame
    x11.drag(xw, *by)
    seen = []

    def at_rest():
        seen.append(x11.Window(xw.id).frame)
        return len(seen) >= 2 and seen[-1] == seen[-2] != before

    prog.wait(at_rest, f"quiz: a window dragged by {by} from {before} (seen at {seen[-3:]})")
    settled(prog, acc, xw)
    return x11.Window(xw.id)


def same_place(prog, xw, frame, what):
    if xw.frame != frame:
        raise WalkError(f"quiz: {what} stands at {xw.frame}, expected {frame}\n{xw.describe()}")


def check_type(xw, dialog, what):
    want = [TOOLBAR, DIALOG if dialog else NORMAL]
    if xw.types != want:
        raise WalkError(f"quiz: {what} has the window types {xw.types}, expected {want}\n{xw.describe()}")


def check_picture_options(prog, page, xw):
    """TForm46: RadioButton1 to 4 (named "Вариант N") 17 x 17 at 16, 32/80/136/176 in the box at 16, 128."""
    for n, top in enumerate((32, 80, 136, 176), start=1):
        radio = control(prog, page, f"Вариант {n}", RADIO_BUTTON)
        x, y, w, h = extents(radio)
        place = (x - xw.client[0], y - xw.client[1], w, h)
        if place != (16 + 16, 128 + top, 17, 17):
            raise WalkError(f"quiz: TForm46's RadioButton{n} is {w} x {h} at {place[:2]} of the window, "
                            f"expected 17 x 17 at {(32, 128 + top)}")


def one_test(prog, main, number):
    main_x = x_window(prog, main)
    main_x = dragged(prog, main, main_x, MAIN_DRAGS[number])
    press(prog, control(prog, main, "Регистрация. Тест", PUSH_BUTTON))
    reg = prog.window_with("Тест", PUSH_BUTTON)
    reg_x = x_window(prog, reg)
    want = (main_x.frame[0] + 10, main_x.frame[1] + 10)
    same_place(prog, reg_x, want, f"test {number + 1}: the registration window (main window at {main_x.frame})")
    prog.wait(lambda: has_state(reg, pyatspi.STATE_ACTIVE), "quiz: the registration window active")
    type_into(prog, control(prog, reg, "Группа:", TEXT), "ИКТ-21")
    type_into(prog, control(prog, reg, "Фамилия:", TEXT), "Иванов")
    place, before = reg_x.frame, "the registration window"
    press(prog, control(prog, reg, "Тест", PUSH_BUTTON))
    gone(prog, reg, "the registration window after Тест")

    drags = PAGE_DRAGS[number]
    for k, pool in enumerate(DRAWS):
        what = f"test {number + 1}, question {k + 1} (TForm{pool + 2})"
        page = prog.window_with("Ответить", PUSH_BUTTON)
        xw = x_window(prog, page)
        same_place(prog, xw, place, f"{what}, in the place of {before}")
        check_type(xw, pool in DIALOG_FRAMES, what)
        expect_title(prog, page, "", what)
        if pool == PICTURES:
            check_picture_options(prog, page, xw)
        if k in drags:
            xw = dragged(prog, page, xw, drags[k])
        place, before = xw.frame, what
        press(prog, control(prog, page, "Ответить", PUSH_BUTTON))
        gone(prog, page, f"{what} after Ответить")

    result = prog.window_with("Выход", PUSH_BUTTON)
    xw = x_window(prog, result)
    same_place(prog, xw, place, f"test {number + 1}: the result window, in the place of {before}")
    expect_title(prog, result, "", "the result window")
    expect_buttons(prog, xw, set(), "the result window", owner=main_x)
    click(prog, control(prog, result, "Выход", PUSH_BUTTON))
    box = message_box(prog, EXIT_QUESTION)
    press(prog, control(prog, box, "Yes", PUSH_BUTTON))
    gone(prog, result, "the result window after Yes")
    prog.wait(lambda: has_state(control(prog, main, "Регистрация. Тест", PUSH_BUTTON), pyatspi.STATE_ENABLED),
              "quiz: 'Регистрация. Тест' enabled again")


def walk(path):
    with Program("quiz (listed draws)", path, *map(str, DRAWS), desktop="ru.kvelt.quiz") as prog:
        main = prog.window_with("Регистрация. Тест", PUSH_BUTTON)
        same_place(prog, x_window(prog, main), (405, 259), "the main window at start")
        for number in range(2):
            one_test(prog, main, number)
    print("quiz: two whole tests with drags, every window in the place of the one before, "
          "dialog frames of TForm8 and TForm11: passed")
