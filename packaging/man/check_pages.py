#!/usr/bin/env python3
"""The manual pages render without a warning, in English and in Russian, under one set of headings.

    check_pages.py MAN_FOLDER    (MAN_FOLDER holds the English pages, MAN_FOLDER/ru the Russian ones)

Every page is rendered as man(1) renders it, and by groff itself with every warning on; a page
with any warning fails. Each English page has a Russian twin with the same sections in the same
order, each heading the one translation of the table below, and both have EXIT STATUS and
ENVIRONMENT. A new heading goes into the table, so that both languages name it one way.
"""
import os
import re
import subprocess
import sys

HEADINGS = {
    "NAME": "ИМЯ",
    "SYNOPSIS": "СИНТАКСИС",
    "DESCRIPTION": "ОПИСАНИЕ",
    "OPTIONS": "ПАРАМЕТРЫ",
    "COMMANDS": "КОМАНДЫ",
    "THEORY": "ТЕОРИЯ",
    "JOURNAL OF GRADES": "ЖУРНАЛ ОЦЕНОК",
    "RESULTS FOLDER": "ПАПКА РЕЗУЛЬТАТОВ",
    "CLASS FOLDER": "ПАПКА КЛАССА",
    "DISPLAY": "ЭКРАН",
    "EXIT STATUS": "КОД ЗАВЕРШЕНИЯ",
    "ENVIRONMENT": "ОКРУЖЕНИЕ",
    "FILES": "ФАЙЛЫ",
    "NOTES": "ЗАМЕЧАНИЯ",
    "EXAMPLES": "ПРИМЕРЫ",
    "SEE ALSO": "СМ. ТАКЖЕ",
}
REQUIRED = ["EXIT STATUS", "ENVIRONMENT"]
MONTHS_EN = ["January", "February", "March", "April", "May", "June", "July", "August",
             "September", "October", "November", "December"]
MONTHS_RU = ["январь", "февраль", "март", "апрель", "май", "июнь", "июль", "август",
             "сентябрь", "октябрь", "ноябрь", "декабрь"]

failures = []


def fail(page, why):
    failures.append(f"{page}: {why}")


def headings(text):
    return [line[4:].strip().strip('"') for line in text.splitlines() if line.startswith(".SH ")]


def title_date(page, text):
    first = text.splitlines()[0] if text else ""
    fields = re.findall(r'"([^"]*)"', first)
    if not first.startswith(".TH ") or not fields:
        fail(page, "no .TH line with a quoted date")
        return None
    return fields[0]


def render(page):
    env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
    for command in (["man", "--warnings=w", "-E", "UTF-8", "-l", page],
                    ["groff", "-ww", "-z", "-man", "-Kutf8", "-Tutf8", page]):
        run = subprocess.run(command, env=env, capture_output=True, text=True)
        if run.returncode != 0 or run.stderr.strip():
            fail(page, f"{command[0]} says: {run.stderr.strip() or 'status ' + str(run.returncode)}")


def main():
    folder = sys.argv[1]
    english = sorted(f for f in os.listdir(folder) if re.fullmatch(r"[a-z0-9-]+\.[1-8]", f))
    russian = sorted(f for f in os.listdir(os.path.join(folder, "ru")) if re.fullmatch(r"[a-z0-9-]+\.[1-8]", f))
    if not english:
        fail(folder, "no manual pages")
    for name in sorted(set(english) ^ set(russian)):
        fail(name, "has no twin in the other language")
    for name in english:
        en_page = os.path.join(folder, name)
        en = open(en_page, encoding="utf-8").read()
        render(en_page)
        en_headings = headings(en)
        for h in en_headings:
            if h not in HEADINGS:
                fail(en_page, f"heading {h!r} is not in the table of headings")
        for h in REQUIRED:
            if h not in en_headings:
                fail(en_page, f"no {h} section")
        date = title_date(en_page, en)
        if date is not None and not re.fullmatch(r"(%s) \d{4}" % "|".join(MONTHS_EN), date):
            fail(en_page, f"date {date!r} is not \"Month YYYY\"")
        if name not in russian:
            continue
        ru_page = os.path.join(folder, "ru", name)
        ru = open(ru_page, encoding="utf-8").read()
        render(ru_page)
        want = [HEADINGS.get(h, "?") for h in en_headings]
        if headings(ru) != want:
            fail(ru_page, f"headings {headings(ru)} are not {want}")
        ru_date = title_date(ru_page, ru)
        if date is not None and ru_date is not None:
            month, year = date.split(" ") if " " in date else (date, "")
            expected = f"{MONTHS_RU[MONTHS_EN.index(month)]} {year}" if month in MONTHS_EN else None
            if ru_date != expected:
                fail(ru_page, f"date {ru_date!r} is not {expected!r}, the English page's")
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
