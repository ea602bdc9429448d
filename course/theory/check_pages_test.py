#!/usr/bin/env python3
"""The page checker finds each fault a page can have: every case spoils one thing in a copy of
the pages and expects the checker to name it; the untouched copy passes."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

PAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pages")


def edit(name, old, new, count=1, regex=False):
    def apply(folder):
        path = os.path.join(folder, name)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        # count 0 changes every occurrence
        changed = re.sub(old, new, text, count=count) if regex else text.replace(old, new, count or -1)
        if changed == text:
            raise AssertionError("%s: nothing to change for %r" % (name, old))
        with open(path, "w", encoding="utf-8") as f:
            f.write(changed)
    return apply


def remove(name):
    return lambda folder: os.remove(os.path.join(folder, name))


CASES = [
    ("no contents", edit("1-1.html", '<div class="contents">', '<div>'),
     "1-1.html: no contents block"),
    ("contents with too few links", edit("1-2.html", r'<li><a href="#[a-z-]+">[^<]*</a></li>\n', "", count=6,
                                         regex=True),
     "1-2.html: the contents link to"),
    ("answer without its way back", edit("1-1.html", '<a href="#problem-3">', '<a href="#problem-2">'),
     "1-1.html: answer 3 has no link back to #problem-3"),
    ("problems out of order", edit("2-1.html", 'id="problem-2"', 'id="problem-9"'),
     "2-1.html: problems are numbered"),
    ("answers not headed «Ответы»", edit("2-2.html", ">Ответы</h2>", ">Решения</h2>"),
     "2-2.html: the last two sections are not headed"),
    ("too few problems", edit("4-3.html", r'<li id="problem-[0-9]+">', "<li>", count=0, regex=True),
     "4-3.html: 0 problems, fewer than 6"),
    ("picture without its 2x copy", remove("img_s1_layers@2x.png"),
     "1-1.html: picture img_s1_layers.png has no copy at twice the size"),
    ("picture without its size", edit("1-2.html", 'src="img_s1_sync.png" width="600" height="250"',
                                      'src="img_s1_sync.png" width="600"'),
     "1-2.html: <img src=\"img_s1_sync.png\"> does not give its size: width=\"600\" height=\"250\""),
    ("label too small", edit("img_s2_qam16.svg", 'font-size="11"', 'font-size="10"'),
     "2-1.html: img_s2_qam16.svg: label"),
    ("talk of the course's expectations", edit("2-4.html", "<p>Мультиплексор (MUX)", "<p>Курс Ожидает: мультиплексор"),
     "2-4.html: says «курс ожидает»"),
    ("a note headed otherwise", edit("1-3.html", "<b>Замечание.</b> ARP", "<b>Важно.</b> ARP"),
     "1-3.html: a <div class=\"note\"> does not begin with «Замечание»"),
    ("no way to the glossary", edit("3-1.html", 'href="glossary.html"', 'href="3-1.html"', count=0),
     "3-1.html: no link to the glossary"),
    ("glossary link naming no heading", edit("glossary.html", r'href="2-3\.html#[a-z-]+"', 'href="2-3.html"',
                                             count=0, regex=True),
     "glossary.html: link 2-3.html names no heading"),
    ("glossary link to a heading that is gone", edit("glossary.html", 'href="1-3.html#arp"', 'href="1-3.html#rarp"'),
     "glossary.html: <a href=\"1-3.html#rarp\">: 1-3.html has no id"),
]


def run_checker(folder):
    done = subprocess.run([sys.executable, os.path.join(folder, "check_pages.py")], capture_output=True,
                          text=True, check=False)
    return done.returncode, done.stdout


class CheckPagesTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="pages-")
        self.folder = os.path.join(self.root, "pages")
        shutil.copytree(PAGES, self.folder)

    def tearDown(self):
        shutil.rmtree(self.root)

    def test_the_pages_as_they_are_pass(self):
        code, out = run_checker(self.folder)
        self.assertEqual(code, 0, out)

    def test_each_fault_is_named(self):
        for what, spoil, fault in CASES:
            with self.subTest(what):
                shutil.rmtree(self.folder)
                shutil.copytree(PAGES, self.folder)
                spoil(self.folder)
                code, out = run_checker(self.folder)
                self.assertEqual(code, 1, out)
                self.assertIn("FAULT: " + fault, out)


if __name__ == "__main__":
    unittest.main()
