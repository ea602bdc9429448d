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

A page teaches as well as tells.  It opens, right after its <h1>, with a
contents block <div class="contents"> of links to at least MIN_CONTENTS of its
own headings.  It ends with a section headed exactly «Вопросы и задачи»: an
<ol> of at least MIN_PROBLEMS problems, the N-th an <li id="problem-N"> with a
link to #answer-N, followed by the last section, headed exactly «Ответы»,
holding one answer id="answer-N" per problem, each linking back to #problem-N.
It shows at least MIN_FIGURES pictures; each PNG has its SVG source and a copy
at twice the size (img_X@2x.png, for scaled screens), its <img> gives its
width and height (the view lays it out by them, decoding it only when it is
on the screen), and every text of the
SVG is at least MIN_LABEL_PX pixels high at the size the page shows it.  A
course convention stands in a <div class="note"> headed «Замечание», never in
a sentence that speaks of the course's expectations (BANNED).  Every page
links to the glossary, whose own links are checked too: each link from the
glossary to a page names the heading by a #fragment.

With no arguments all fourteen pages and the glossary are checked; arguments
name the pages to check (4-1.html, 4-1 or glossary).  Exit status is 1 when a
fault is found.
"""
import os
import re
import struct
import sys
import xml.etree.ElementTree as ET
from html.parser import HTMLParser
from urllib.parse import unquote, urlsplit

HERE = os.path.dirname(os.path.abspath(__file__))
PAGES = (["1-%d.html" % i for i in range(1, 4)] + ["2-%d.html" % i for i in range(1, 5)]
         + ["3-%d.html" % i for i in range(1, 5)] + ["4-%d.html" % i for i in range(1, 4)])

GLOSSARY = "glossary.html"

MIN_TEXT = 9000
MIN_CONTENTS = 4
MIN_PROBLEMS = 6
MIN_FIGURES = 3
MIN_LABEL_PX = 11
PROBLEMS_TITLE = "Вопросы и задачи"
ANSWERS_TITLE = "Ответы"
NOTE_TITLE = "Замечание"
# A page states what is so and why; it never speaks of what the course wants to hear.
BANNED = ("курс ожидает", "как принято в курсе", "в курсе принят", "по соглашению курса")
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


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def png_width(path):
    size = png_size(path)
    return size[0] if size else None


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
        self.figures = []  # (src, width, height) of every <img>, as written
        self.tables = 0
        self.widths = []  # (what, pixels) of elements with a fixed width
        self.rows = []  # stack of per-row lists of cell widths
        self.cells = []  # stack of [fixed width, widest picture] of open cells
        self.row_widths = []
        self.events = []  # ("start", tag, attrs) / ("end", tag, None) / ("text", data, None)

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        self.events.append(("start", tag, attrs))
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
            self.figures.append((attrs.get("src"), attrs.get("width"), attrs.get("height")))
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
        self.events.append(("end", tag, None))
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
        self.events.append(("text", data, None))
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
    # The view lays a figure out by the size its tag gives and decodes it only when it is
    # on the screen; a figure without both is decoded whenever its page is laid out.
    for src, width, height in parser.figures:
        path = os.path.join(HERE, unquote(urlsplit(src or "").path))
        size = png_size(path) if src and path.lower().endswith(".png") and os.path.isfile(path) else None
        if size and (pixel_width(width), pixel_width(height)) != size:
            faults.append("%s: <img src=\"%s\"> does not give its size: width=\"%d\" height=\"%d\""
                          % (name, src, size[0], size[1]))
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


HEADINGS = ("h2", "h3", "h4")


def classes(attrs):
    return (attrs.get("class") or "").split()


def norm(text):
    return " ".join(text.split())


def sections(parser):
    """(text, ids, start, end) of each <h2>..<h4> heading: its text, the ids and names it carries,
    and the event positions of its start and end tags."""
    found = []
    current = None
    for i, (kind, tag, attrs) in enumerate(parser.events):
        if kind == "start" and tag in HEADINGS and current is None:
            current = [tag, [], set(), i]
        if current is None:
            continue
        if kind == "start":
            for key in ("id", "name") if tag == "a" else ("id",):
                if attrs.get(key):
                    current[2].add(attrs[key])
        elif kind == "text":
            current[1].append(tag)
        elif kind == "end" and tag == current[0]:
            found.append((current[0], norm("".join(current[1])), current[2], current[3], i))
            current = None
    return found


def element_end(events, start):
    """Position of the end tag that closes the element starting at events[start]."""
    tag = events[start][1]
    depth = 0
    for i in range(start, len(events)):
        kind, t, _ = events[i]
        if t != tag:
            continue
        if kind == "start":
            depth += 1
        elif kind == "end":
            depth -= 1
            if not depth:
                return i
    return len(events)


def check_contents(name, parser, heads, faults):
    events = parser.events
    h1_end = next((i for i, (k, t, _) in enumerate(events) if k == "end" and t == "h1"), None)
    first_h2 = next((h[3] for h in heads if h[0] == "h2"), len(events))
    block = next((i for i, (k, t, a) in enumerate(events)
                  if k == "start" and t == "div" and "contents" in classes(a)), None)
    if block is None:
        faults.append("%s: no contents block <div class=\"contents\">" % name)
        return
    if h1_end is None or not h1_end < block < first_h2:
        faults.append("%s: the contents block does not stand between the <h1> and the first <h2>" % name)
    heading_ids = set().union(*(h[2] for h in heads)) if heads else set()
    targets = set()
    for kind, tag, attrs in events[block:element_end(events, block)]:
        if kind == "start" and tag == "a" and (attrs.get("href") or "").startswith("#"):
            fragment = unquote(attrs["href"][1:])
            if fragment in heading_ids:
                targets.add(fragment)
            else:
                faults.append("%s: contents link #%s is not a heading of the page" % (name, fragment))
    if len(targets) < MIN_CONTENTS:
        faults.append("%s: the contents link to %d headings, fewer than %d"
                      % (name, len(targets), MIN_CONTENTS))


def numbered(events, start, end, prefix):
    """[(N, position)] of the elements between start and end whose id is prefix-N."""
    found = []
    for i in range(start, end):
        kind, tag, attrs = events[i]
        if kind == "start":
            m = re.fullmatch(re.escape(prefix) + r"-([0-9]+)", attrs.get("id") or "")
            if m:
                found.append((int(m.group(1)), i))
    return found


def links_between(events, start, end):
    return {attrs.get("href") for kind, tag, attrs in events[start:end]
            if kind == "start" and tag == "a" and attrs.get("href")}


def check_problems(name, parser, heads, faults):
    events = parser.events
    h2 = [h for h in heads if h[0] == "h2"]
    titles = [h[1] for h in h2]
    if len(h2) < 2 or titles[-2:] != [PROBLEMS_TITLE, ANSWERS_TITLE]:
        faults.append("%s: the last two sections are not headed «%s» and «%s» (they are %s)"
                      % (name, PROBLEMS_TITLE, ANSWERS_TITLE, " / ".join(titles[-2:]) or "missing"))
        return
    problems_at, answers_at = h2[-2][4], h2[-1][4]
    ol = next((i for i in range(problems_at, answers_at)
               if events[i][0] == "start" and events[i][1] == "ol"), None)
    if ol is None:
        faults.append("%s: «%s» has no numbered list <ol>" % (name, PROBLEMS_TITLE))
        return
    ol_end = element_end(events, ol)
    problems = numbered(events, problems_at, answers_at, "problem")
    answers = numbered(events, answers_at, len(events), "answer")
    numbers = [n for n, _ in problems]
    if numbers != list(range(1, len(numbers) + 1)):
        faults.append("%s: problems are numbered %s, not 1, 2, 3 …" % (name, numbers))
    if len(problems) < MIN_PROBLEMS:
        faults.append("%s: %d problems, fewer than %d" % (name, len(problems), MIN_PROBLEMS))
    for k, (n, at) in enumerate(problems):
        if events[at][1] != "li" or not ol < at < ol_end:
            faults.append("%s: problem-%d is not an item <li> of the list" % (name, n))
        end = problems[k + 1][1] if k + 1 < len(problems) else ol_end
        if "#answer-%d" % n not in links_between(events, at, end):
            faults.append("%s: problem %d has no link to #answer-%d" % (name, n, n))
    if sorted(n for n, _ in answers) != sorted(numbers) or len(answers) != len(problems):
        faults.append("%s: answers %s do not match problems %s one for one"
                      % (name, [n for n, _ in answers], numbers))
    for k, (n, at) in enumerate(answers):
        end = answers[k + 1][1] if k + 1 < len(answers) else len(events)
        if "#problem-%d" % n not in links_between(events, at, end):
            faults.append("%s: answer %d has no link back to #problem-%d" % (name, n, n))


def css_pixels(value):
    m = re.match(r"\s*([0-9.]+)\s*(px)?\s*$", value or "")
    return float(m.group(1)) if m else None


def svg_labels(path):
    """(user-unit width of the drawing, [(font size, text)] of every text of the SVG)."""
    root = ET.parse(path).getroot()
    box = (root.get("viewBox") or "").replace(",", " ").split()
    width = float(box[2]) if len(box) == 4 else css_pixels(root.get("width"))
    labels = []

    def walk(node, size):
        style = dict(part.split(":", 1) for part in (node.get("style") or "").split(";") if ":" in part)
        size = css_pixels(style.get("font-size", "").strip() or node.get("font-size")) or size
        tag = node.tag.rsplit("}", 1)[-1]
        if tag in ("text", "tspan", "textPath") and (node.text or "").strip():
            labels.append((size, node.text.strip()))
        for child in node:
            walk(child, size)
            if tag in ("text", "tspan") and (child.tail or "").strip():
                labels.append((size, child.tail.strip()))

    walk(root, 16.0)  # the SVG default font size
    return width, labels


def check_figures(name, parser, faults):
    shown = [(kind, attrs) for kind, tag, attrs in parser.events if kind == "start" and tag == "img"]
    if len(shown) < MIN_FIGURES:
        faults.append("%s: %d pictures, fewer than %d" % (name, len(shown), MIN_FIGURES))
    for _, attrs in shown:
        src = unquote(urlsplit(attrs.get("src") or "").path)
        path = os.path.join(HERE, src)
        if not src.lower().endswith(".png") or not os.path.isfile(path):
            continue  # check_links reports it
        width = png_width(path)
        double = path[:-4] + "@2x.png"
        if not os.path.isfile(double):
            faults.append("%s: picture %s has no copy at twice the size %s"
                          % (name, src, os.path.basename(double)))
        elif width and abs(png_width(double) - 2 * width) > 1:
            faults.append("%s: %s is not twice as wide as %s" % (name, os.path.basename(double), src))
        svg = path[:-4] + ".svg"
        if not os.path.isfile(svg):
            continue  # check_picture reports it
        try:
            drawing, labels = svg_labels(svg)
        except (ET.ParseError, ValueError, TypeError) as e:
            faults.append("%s: %s cannot be read (%s)" % (name, os.path.basename(svg), e))
            continue
        view = pixel_width(attrs.get("width")) or width
        if not drawing or not view:
            continue
        scale = view / drawing
        for size, text in labels:
            if size * scale < MIN_LABEL_PX - 1e-6:
                faults.append("%s: %s: label «%s» is %.1f px high as shown, less than %d"
                              % (name, os.path.basename(svg), text[:30], size * scale, MIN_LABEL_PX))


def check_voice(name, parser, faults):
    text = parser.visible_text().casefold()
    for phrase in BANNED:
        if phrase in text:
            faults.append("%s: says «%s»" % (name, phrase))
    events = parser.events
    notes = [i for i, (k, t, a) in enumerate(events) if k == "start" and t == "div" and "note" in classes(a)]
    inside = set()
    for at in notes:
        end = element_end(events, at)
        inside.update(range(at, end))
        first = norm("".join(t for k, t, _ in events[at:end] if k == "text"))
        if not first.startswith(NOTE_TITLE):
            faults.append("%s: a <div class=\"note\"> does not begin with «%s»" % (name, NOTE_TITLE))
    # A note is a block of its own, not a bold word inside the running text.
    for i, (kind, tag, _) in enumerate(events):
        if kind == "text" and tag.strip().startswith(NOTE_TITLE) and i not in inside:
            if i and events[i - 1][0] == "start" and events[i - 1][1] in ("b", "strong"):
                faults.append("%s: «%s» outside a <div class=\"note\">" % (name, NOTE_TITLE))


def glossary_links(parser):
    return [ref for tag, attr, ref in parser.refs if tag == "a" and urlsplit(ref).path == GLOSSARY]


def check_teaching(name, parser, faults):
    heads = sections(parser)
    check_contents(name, parser, heads, faults)
    check_problems(name, parser, heads, faults)
    check_figures(name, parser, faults)
    check_voice(name, parser, faults)
    if not glossary_links(parser):
        faults.append("%s: no link to the glossary %s" % (name, GLOSSARY))


def check_glossary(faults):
    path = os.path.join(HERE, GLOSSARY)
    if not os.path.isfile(path):
        faults.append("%s: missing" % GLOSSARY)
        return None
    parser = parse(GLOSSARY)
    if parser is None:
        faults.append("%s: not UTF-8" % GLOSSARY)
        return None
    if parser.charset != "utf-8":
        faults.append("%s: no <meta charset=\"utf-8\">" % GLOSSARY)
    if not parser.has_h1 or not "".join(parser.h1_text).strip():
        faults.append("%s: no title heading <h1>" % GLOSSARY)
    check_links(GLOSSARY, parser, faults)
    check_voice(GLOSSARY, parser, faults)
    pages = set()
    for tag, attr, ref in parser.refs:
        parts = urlsplit(ref)
        if tag == "a" and parts.path in PAGES:
            pages.add(parts.path)
            if not parts.fragment:
                faults.append("%s: link %s names no heading (#fragment)" % (GLOSSARY, ref))
    for page in PAGES:
        if page not in pages:
            faults.append("%s: no term links to %s" % (GLOSSARY, page))
    for what, width in parser.widths:
        if width > MAX_WIDTH:
            faults.append("%s: %s is wider than the view allows (%d px)" % (GLOSSARY, what, MAX_WIDTH))
    return len(parser.visible_text())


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
    check_teaching(name, parser, faults)
    return len(parser.visible_text())


def main(args):
    names = []
    glossary = not args
    for arg in args:
        if os.path.basename(arg) in ("glossary", GLOSSARY):
            glossary = True
            continue
        name = os.path.basename(arg)
        if not name.endswith(".html"):
            name += ".html"
        if name not in PAGES:
            print("unknown page %s; the pages are %s" % (arg, " ".join(PAGES)))
            return 2
        names.append(name)
    names = names if args else PAGES
    faults = []
    for name in names:
        chars = check_page(name, faults)
        if chars is not None:
            print("%s: %d characters of text" % (name, chars))
    if glossary:
        chars = check_glossary(faults)
        if chars is not None:
            print("%s: %d characters of text" % (GLOSSARY, chars))
    for fault in faults:
        print("FAULT: " + fault)
    if faults:
        return 1
    print("theory pages: %d pages%s checked, no faults" % (len(names), " and the glossary" if glossary else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
