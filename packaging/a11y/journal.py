"""Two whole quizzes on one results folder, finished at the same moment, through the accessibility bus.

Run by run.sh inside its private X server and D-Bus session:
    /usr/bin/python3 journal.py QUIZ
Each quiz is started from another folder with KVELT_RESULTS_DIR set; both are driven to their
30th question, which both answer one right after the other. The journal must then hold its
header and exactly one line per quiz, with what each result window shows.
"""

import csv
import datetime
import io
import os
import pwd
import shutil
import sys
import tempfile

import walk
from walk import LABEL, PUSH_BUTTON, TEXT, Program, WalkError, control, descendants, press, shown

HEADER = ["Дата", "Время", "Логин", "Фамилия", "Группа", "Тест", "Верно", "Из", "Длительность", "Оценка", "Ответы"]


def register(prog, group, surname):
    main = prog.window_with("Регистрация. Тест", PUSH_BUTTON)
    press(prog, control(prog, main, "Регистрация. Тест", PUSH_BUTTON))
    reg = prog.window_with("Тест", PUSH_BUTTON)
    prog.wait(lambda: walk.has_state(reg, walk.pyatspi.STATE_ACTIVE), "quiz: the registration window active")
    walk.type_into(prog, control(prog, reg, "Группа:", TEXT), group)
    walk.type_into(prog, control(prog, reg, "Фамилия:", TEXT), surname)
    press(prog, control(prog, reg, "Тест", PUSH_BUTTON))


def answer(prog):
    """Answers the question shown and returns the button that sends it, not yet pressed."""
    page = prog.window_with("Ответить", PUSH_BUTTON)
    walk.answer_quiz_page(prog, page)
    return page, control(prog, page, "Ответить", PUSH_BUTTON)


def send(prog, page, button):
    press(prog, button)
    prog.wait(lambda: not walk.showing(page), "quiz: the answered window closing")


def result_of(prog):
    window = prog.window_with("ОЦЕНКА:", LABEL)
    labels = [shown(c) for c in descendants(window) if c.getRole() == LABEL]
    try:
        return labels[labels.index("Количество правильных ответов:") + 1], labels[labels.index("ОЦЕНКА:") + 1]
    except (ValueError, IndexError):
        raise WalkError(f"{prog.title}: the result window shows {labels}") from None


def main():
    quiz = sys.argv[1]
    folder = tempfile.mkdtemp(prefix="kvelt-journal-")
    elsewhere = tempfile.mkdtemp(prefix="kvelt-elsewhere-")
    os.environ["KVELT_RESULTS_DIR"] = folder
    # Both quizzes run as this account: its own folder in the class folder holds the journal.
    journal = os.path.join(folder, pwd.getpwuid(os.geteuid()).pw_name, "quiz-journal.csv")
    students = [("ИКТ-21", "Иванова"), ("ИКТ-21", "Петров, \"младший\"")]
    try:
        with Program("quiz A", quiz, cwd=elsewhere) as a, Program("quiz B", quiz, cwd=elsewhere) as b:
            for prog, (group, surname) in zip((a, b), students):
                register(prog, group, surname)
                for _ in range(29):
                    send(prog, *answer(prog))
            last = [answer(prog) for prog in (a, b)]
            if os.path.exists(journal):
                raise WalkError("the journal was written before any quiz was finished")
            # Both 30th answers go at once.
            for prog, (page, button) in zip((a, b), last):
                press(prog, button)
            for prog, (page, button) in zip((a, b), last):
                prog.wait(lambda: not walk.showing(page), f"{prog.title}: the 30th question closing")
            shownResults = [result_of(prog) for prog in (a, b)]
            with open(journal, encoding="utf-8", newline="") as f:
                text = f.read()
    except WalkError as e:
        print(f"FAILED: {e}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(folder, ignore_errors=True)
        shutil.rmtree(elsewhere, ignore_errors=True)
    rows = list(csv.reader(io.StringIO(text)))
    if rows[:1] != [HEADER] or len(rows) != 3 or not text.endswith("\r\n"):
        print(f"FAILED: the journal holds {text!r}", file=sys.stderr)
        return 1
    today = datetime.date.today().isoformat()
    expected = sorted([today, group, surname, right, grade]
                      for (group, surname), (right, grade) in zip(students, shownResults))
    got = sorted([r[0], r[4], r[3], r[6], r[9]] for r in rows[1:])
    if any(r[2] != pwd.getpwuid(os.geteuid()).pw_name or r[5] != "Тест OSI" or r[7] != "30" or
           len(r[10].split(";")) != 30 for r in rows[1:]):
        print(f"FAILED: the journal's lines do not name the account, the test and 30 answers: {rows[1:]}",
              file=sys.stderr)
        return 1
    if got != expected:
        print(f"FAILED: the journal's lines {got} differ from the result windows {expected}", file=sys.stderr)
        return 1
    print(f"quiz journal: two quizzes finished at once, {len(rows) - 1} lines as shown: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
