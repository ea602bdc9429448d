#!/usr/bin/env python3
"""Check the theory pages of the course.

Every page must exist, be UTF-8 with a charset declaration and carry a
non-empty <h1> title heading.  Every href/src must name an existing file in
this folder, and a #fragment must name an id= or <a name=> of the page it
points to.  Every picture used must have its SVG source beside it.

A page is a chapter, not a crib sheet: it needs at least MIN_TEXT characters
of text a reader sees and at least one picture or table.  The course shows a
page in a 650 x 650 view, so nothing may be wider than MAX_WIDTH pixels: no
PNG, no element with a fixed pixel width, no table row of fixed-width cells
and pictures, no <pre> line longer than MAX_PRE_CHARS characters.

With no arguments all fourteen pages are checked; arguments name the pages to
check (4-1.html or 4-1).  Exit status is 1 when a fault is found.
"""
import os
import re
import struct
import sys
from html.parser import HTMLParser
from urllib.parse import unquote, urlsplit

HERE = os.path.dirname(os.path.abspath(__file__))
PAGES = (["1-%d.html" % i for i in range(1, 4)] + ["2-%d.html" % i for i in range(1, 5)]
         + ["3-%d.html" % i for i in range(1, 5)] + ["4-%d.html" % i for i in range(1, 4)])

MIN_TEXT = 9000
# The view is 650 px; its vertical scroll bar and the document margins leave
# about 630 px for content.
MAX_WIDTH = 620
# Monospace text at the pages' 10 pt takes about 7.8 px a character in the
# view; 78 characters scroll sideways, 76 leave room for font differences.
MAX_PRE_CHARS = 76

HIDDEN = {"head", "title", "script", "style"}
# Tags that run inside a line; every other tag separates words, as the view shows them.
INLINE = {"a", "b", "i", "u", "em", "strong", "sup", "sub", "span", "font", "code", "small",
          "big", "abbr", "tt", "s"}
VOID = {"br", "img", "hr", "meta", "link", "input", "col", "area", "base", "param"}
STYLE_WIDTH = re.compile(r"(?:^|;)\s*(?:min-)?width\s*:\s*([0-9.]+)\s*px", re.I)


def pixel_width(value):
    """Fixed width in pixels of a width= attribute, or None for percentages."""
    m = re.fullmatch(r"\s*([0-9]+)\s*(px)?\s*", value or "")
    return int(m.group(1)) if m else None


def png_width(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">I", head[16:20])[0]


def picture_width(src):
    """Width of a PNG of this folder named by src, or None."""
    path = os.path.join(HERE, unquote(urlsplit(src or "").path))
    if not src or not path.lower().endswith(".png") or not os.path.isfile(path):
        return None
    return png_width(path)


class PageParser(HTMLParser):
    def __init__(self):
        super().__init__()
        self.refs = []
        self.h1_text = []
        self.in_h1 = False
        self.has_h1 = False
        self.charset = None
        self.anchors = set()
        self.text = []
        self.hidden = 0
        self.pre = 0
        self.pre_text = []
        self.pre_blocks = []
        self.pictures = 0
        self.tables = 0
        self.widths = []  # (what, pixels) of elements with a fixed width
        self.rows = []  # stack of per-row lists of cell widths
        self.cells = []  # stack of [fixed width, widest picture] of open cells
        self.row_widths = []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        for name in ("href", "src"):
            if attrs.get(name) is not None:
                self.refs.append((tag, name, attrs[name]))
        if attrs.get("id"):
            self.anchors.add(attrs["id"])
        if tag == "a" and attrs.get("name"):
            self.anchors.add(attrs["name"])
        if tag == "meta" and attrs.get("charset"):
            self.charset = attrs["charset"].lower()
        if tag == "h1":
            self.in_h1 = True
            self.has_h1 = True
        if tag in HIDDEN:
            self.hidden += 1
        if tag not in INLINE and not self.hidden:
            self.text.append(" ")
        if tag == "pre":
            self.pre += 1
        if tag in ("br", "p", "div", "li", "tr", "td", "th", "h1", "h2", "h3", "h4") and self.pre:
            self.pre_text.append("\n")
        self.measure(tag, attrs)

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag not in VOID:
            self.handle_endtag(tag)

    def measure(self, tag, attrs):
        fixed = pixel_width(attrs.get("width"))
        m = STYLE_WIDTH.search(attrs.get("style") or "")
        if m:
            fixed = max(fixed or 0, int(float(m.group(1))))
        if fixed is not None:
            self.widths.append(("<%s> width %d px" % (tag, fixed), fixed))
        if tag == "img":
            self.pictures += 1
            if fixed is None:
                fixed = picture_width(attrs.get("src"))
            if self.cells and fixed:
                self.cells[-1][1] = max(self.cells[-1][1], fixed)
        elif tag == "table":
            self.tables += 1
            self.rows.append([])
        elif tag == "tr" and self.rows:
            self.close_row()
            self.rows[-1] = []
        elif tag in ("td", "th") and self.rows:
            self.close_cell()
            self.cells.append([fixed or 0, 0, len(self.rows)])

    def close_cell(self):
        if self.cells and self.cells[-1][2] == len(self.rows):
            width, picture, _ = self.cells.pop()
            self.rows[-1].append(max(width, picture))

    def close_row(self):
        self.close_cell()
        if self.rows and self.rows[-1]:
            self.row_widths.append(sum(self.rows[-1]))
            self.rows[-1] = []

    def handle_endtag(self, tag):
        if tag == "h1":
            self.in_h1 = False
        if tag not in INLINE and not self.hidden:
            self.text.append(" ")
        if tag in HIDDEN and tag not in VOID and self.hidden:
            self.hidden -= 1
        if tag == "pre" and self.pre:
            self.pre -= 1
            if not self.pre:
                self.pre_blocks.append("".join(self.pre_text))
                self.pre_text = []
        if tag in ("td", "th"):
            self.close_cell()
        elif tag == "tr":
            self.close_row()
        elif tag == "table" and self.rows:
            self.close_row()
            self.rows.pop()

    def handle_data(self, data):
        if self.in_h1:
            self.h1_text.append(data)
        if self.pre:
            self.pre_text.append(data)
        if not self.hidden:
            self.text.append(data)

    def visible_text(self):
        return " ".join("".join(self.text).split())


_parsed = {}


def parse(name):
    """Parser of a page of this folder (cached), or None when it cannot be read."""
    if name not in _parsed:
        try:
            with open(os.path.join(HERE, name), encoding="utf-8") as f:
                text = f.read()
        except (OSError, UnicodeDecodeError):
            _parsed[name] = None
        else:
            parser = PageParser()
            parser.feed(text)
            parser.close()
            _parsed[name] = parser
    return _parsed[name]


def check_links(name, parser, faults):
    for tag, attr, ref in parser.refs:
        parts = urlsplit(ref)
        if parts.scheme or parts.netloc:
            faults.append("%s: <%s %s=\"%s\"> points outside the folder" % (name, tag, attr, ref))
            continue
        target = unquote(parts.path)
        if "/" in target or "\\" in target:
            faults.append("%s: <%s %s=\"%s\"> is not a file of this folder" % (name, tag, attr, ref))
            continue
        if target and not os.path.isfile(os.path.join(HERE, target)):
            faults.append("%s: <%s %s=\"%s\"> does not resolve" % (name, tag, attr, ref))
            continue
        if parts.fragment:
            page = target or name  # a bare #fragment refers to the page itself
            other = parse(page) if page.lower().endswith((".html", ".htm")) else None
            if other is None or unquote(parts.fragment) not in other.anchors:
                faults.append("%s: <%s %s=\"%s\">: %s has no id or <a name> \"%s\""
                              % (name, tag, attr, ref, page, unquote(parts.fragment)))
        if tag == "img" and target:
            check_picture(name, target, faults)


def check_picture(name, target, faults):
    if not target.lower().endswith(".png"):
        return
    svg = target[:-4] + ".svg"
    if not os.path.isfile(os.path.join(HERE, svg)):
        faults.append("%s: picture %s has no source %s" % (name, target, svg))
    width = png_width(os.path.join(HERE, target))
    if width is None:
        faults.append("%s: picture %s is not a PNG file" % (name, target))
    elif width > MAX_WIDTH:
        faults.append("%s: picture %s is %d px wide, more than %d" % (name, target, width, MAX_WIDTH))


def check_layout(name, parser, faults):
    text = parser.visible_text()
    if len(text) < MIN_TEXT:
        faults.append("%s: %d characters of visible text, fewer than %d" % (name, len(text), MIN_TEXT))
    if not parser.pictures and not parser.tables:
        faults.append("%s: no picture <img> or <table>" % name)
    for what, width in parser.widths:
        if width > MAX_WIDTH:
            faults.append("%s: %s is wider than the view allows (%d px)" % (name, what, MAX_WIDTH))
    for width in parser.row_widths:
        if width > MAX_WIDTH:
            faults.append("%s: a table row of fixed-width cells and pictures takes %d px, more than %d"
                          % (name, width, MAX_WIDTH))
    for block in parser.pre_blocks:
        for line in block.expandtabs(8).split("\n"):
            if len(line.rstrip()) > MAX_PRE_CHARS:
                faults.append("%s: <pre> line of %d characters (at most %d): %s"
                              % (name, len(line.rstrip()), MAX_PRE_CHARS, line.strip()[:40]))


def check_page(name, faults):
    path = os.path.join(HERE, name)
    if not os.path.isfile(path):
        faults.append("%s: missing" % name)
        return None
    try:
        with open(path, encoding="utf-8") as f:
            f.read()
    except UnicodeDecodeError as e:
        faults.append("%s: not UTF-8 (%s)" % (name, e))
        return None
    parser = parse(name)
    if parser.charset != "utf-8":
        faults.append("%s: no <meta charset=\"utf-8\">" % name)
    if not parser.has_h1 or not "".join(parser.h1_text).strip():
        faults.append("%s: no title heading <h1>" % name)
    check_links(name, parser, faults)
    check_layout(name, parser, faults)
    return len(parser.visible_text())


def main(args):
    names = []
    for arg in args:
        name = os.path.basename(arg)
        if not name.endswith(".html"):
            name += ".html"
        if name not in PAGES:
            print("unknown page %s; the pages are %s" % (arg, " ".join(PAGES)))
            return 2
        names.append(name)
    names = names or PAGES
    faults = []
    for name in names:
        chars = check_page(name, faults)
        if chars is not None:
            print("%s: %d characters of text" % (name, chars))
    for fault in faults:
        print("FAULT: " + fault)
    if faults:
        return 1
    print("theory pages: %d pages checked, no faults" % len(names))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
