#!/usr/bin/env python3
"""Check the theory pages of the course.

Every one of the fourteen pages must exist, be UTF-8 with a charset declaration,
carry a non-empty <h1> title heading, and every href/src must name an existing
file in this folder (an optional #fragment is allowed).  Every picture used must
have its SVG source beside it.  Exit status is 1 when a fault is found.
"""
import os
import sys
from html.parser import HTMLParser
from urllib.parse import unquote, urlsplit

HERE = os.path.dirname(os.path.abspath(__file__))
PAGES = (["1-%d.html" % i for i in range(1, 4)] + ["2-%d.html" % i for i in range(1, 5)]
         + ["3-%d.html" % i for i in range(1, 5)] + ["4-%d.html" % i for i in range(1, 4)])


class PageParser(HTMLParser):
    def __init__(self):
        super().__init__()
        self.refs = []
        self.h1_text = []
        self.in_h1 = False
        self.has_h1 = False
        self.charset = None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        for name in ("href", "src"):
            if attrs.get(name) is not None:
                self.refs.append((tag, name, attrs[name]))
        if tag == "meta" and attrs.get("charset"):
            self.charset = attrs["charset"].lower()
        if tag == "h1":
            self.in_h1 = True
            self.has_h1 = True

    def handle_endtag(self, tag):
        if tag == "h1":
            self.in_h1 = False

    def handle_data(self, data):
        if self.in_h1:
            self.h1_text.append(data)


def check_page(name, faults):
    path = os.path.join(HERE, name)
    if not os.path.isfile(path):
        faults.append("%s: missing" % name)
        return
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except UnicodeDecodeError as e:
        faults.append("%s: not UTF-8 (%s)" % (name, e))
        return
    parser = PageParser()
    parser.feed(text)
    parser.close()
    if parser.charset != "utf-8":
        faults.append("%s: no <meta charset=\"utf-8\">" % name)
    if not parser.has_h1 or not "".join(parser.h1_text).strip():
        faults.append("%s: no title heading <h1>" % name)
    for tag, attr, ref in parser.refs:
        parts = urlsplit(ref)
        if parts.scheme or parts.netloc:
            faults.append("%s: <%s %s=\"%s\"> points outside the folder" % (name, tag, attr, ref))
            continue
        target = unquote(parts.path)
        if not target:  # a bare #fragment refers to the page itself
            continue
        if "/" in target or "\\" in target:
            faults.append("%s: <%s %s=\"%s\"> is not a file of this folder" % (name, tag, attr, ref))
            continue
        if not os.path.isfile(os.path.join(HERE, target)):
            faults.append("%s: <%s %s=\"%s\"> does not resolve" % (name, tag, attr, ref))
            continue
        if tag == "img" and target.lower().endswith(".png"):
            svg = target[:-4] + ".svg"
            if not os.path.isfile(os.path.join(HERE, svg)):
                faults.append("%s: picture %s has no source %s" % (name, target, svg))


def main():
    faults = []
    for name in PAGES:
        check_page(name, faults)
    for fault in faults:
        print("FAULT: " + fault)
    if faults:
        return 1
    print("theory pages: %d pages checked, no faults" % len(PAGES))
    return 0


if __name__ == "__main__":
    sys.exit(main())
