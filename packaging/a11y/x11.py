"""What the X server and the window manager know of a program's windows, read with xprop,
xwininfo and xdotool: titles, window types, classes, frames and where the frames stand."""

import re
import subprocess
import time

TIMEOUT = 20


class XError(Exception):
    pass


def run(*args):
    done = subprocess.run(list(args), capture_output=True, text=True, timeout=TIMEOUT)
    return done.stdout if done.returncode == 0 else ""


def visible_windows(pid):
    """The program's mapped top-level windows, as the window manager manages them."""
    out = run("xdotool", "search", "--onlyvisible", "--pid", str(pid))
    return [int(w) for w in out.split()]


def _unescape(text):
    # xprop writes bytes it takes for unprintable as octal escapes.
    raw = re.sub(rb"\\([0-7]{3})", lambda m: bytes([int(m.group(1), 8)]), text.encode("utf-8"))
    return raw.decode("utf-8", "replace").replace('\\"', '"')


def _strings(value):
    return [_unescape(s) for s in re.findall(r'"((?:[^"\\]|\\.)*)"', value)]


class Window:
    """One top-level window as the X server holds it now."""

    def __init__(self, wid):
        self.id = wid
        out = run("xprop", "-id", str(wid), "-notype", "_NET_WM_NAME", "WM_NAME", "_NET_WM_WINDOW_TYPE",
                  "_NET_FRAME_EXTENTS", "WM_CLASS", "WM_TRANSIENT_FOR", "_NET_WM_ALLOWED_ACTIONS",
                  "_MOTIF_WM_HINTS")
        props = {}
        for line in out.splitlines():
            m = re.match(r"(\w+)\s*(?:=|:(?= window id))\s*(.*)", line)
            if m:
                props[m.group(1)] = m.group(2)
        names = _strings(props.get("_NET_WM_NAME", "")) or _strings(props.get("WM_NAME", ""))
        # Both are kept: a window manager shows _NET_WM_NAME, an older one WM_NAME.
        self.net_name = (_strings(props["_NET_WM_NAME"]) or [""])[0] if "_NET_WM_NAME" in props else None
        self.wm_name = (_strings(props["WM_NAME"]) or [""])[0] if "WM_NAME" in props else None
        self.name = names[0] if names else ""
        self.types = [t.strip() for t in props.get("_NET_WM_WINDOW_TYPE", "").split(",") if t.strip()]
        self.wm_class = _strings(props.get("WM_CLASS", ""))
        # What the window manager lets the user do with the window, as it decided from the hints.
        self.actions = {a.strip().replace("_NET_WM_ACTION_", "")
                        for a in props.get("_NET_WM_ALLOWED_ACTIONS", "").split(",") if a.strip()}
        # The functions the program asks the window manager for (Motif hints): flags, functions, ...
        self.motif = [int(v, 0) for v in re.findall(r"0x[0-9a-fA-F]+|\d+", props.get("_MOTIF_WM_HINTS", ""))]
        owner = re.search(r"window id # (0x[0-9a-fA-F]+)", props.get("WM_TRANSIENT_FOR", ""))
        self.transient_for = int(owner.group(1), 16) if owner else None
        extents = [int(v) for v in re.findall(r"\d+", props.get("_NET_FRAME_EXTENTS", ""))]
        self.extents = tuple(extents) if len(extents) == 4 else None  # left, right, top, bottom
        info = run("xwininfo", "-id", str(wid))

        def field(label):
            m = re.search(label + r":\s*(-?\d+)", info)
            if not m:
                raise XError(f"xwininfo tells no {label} of window {wid}")
            return int(m.group(1))
        self.client = (field("Absolute upper-left X"), field("Absolute upper-left Y"),
                       field("Width"), field("Height"))

    @property
    def frame(self):
        """The outer corner of the frame the window manager drew, in screen pixels."""
        left, _, top, _ = self.extents or (0, 0, 0, 0)
        return self.client[0] - left, self.client[1] - top

    def titles(self):
        """Every title the window carries, for a check that none says more than it should."""
        return [t for t in (self.net_name, self.wm_name) if t is not None]

    def describe(self):
        return (f"window 0x{self.id:x} titled {self.name!r}, type {','.join(self.types) or '-'}, "
                f"frame at {self.frame}, client {self.client}")


def drag(window, dx, dy):
    """Drags the window by its title bar, as a student does with the mouse."""
    left, top = window.frame
    grip_x = left + window.client[2] // 2
    grip_y = top + max(3, (window.extents[2] if window.extents else 6) // 2)
    run("xdotool", "mousemove", str(grip_x), str(grip_y))
    run("xdotool", "mousedown", "1")
    for step in range(1, 5):
        time.sleep(0.05)
        run("xdotool", "mousemove", str(grip_x + dx * step // 4), str(grip_y + dy * step // 4))
    time.sleep(0.05)
    run("xdotool", "mouseup", "1")


def click_at(x, y):
    run("xdotool", "mousemove", str(x), str(y))
    run("xdotool", "click", "1")


def state(wid):
    """The window's ICCCM state as the window manager set it: Normal, Iconic, or None (withdrawn)."""
    m = re.search(r"window state: (\w+)", run("xprop", "-id", str(wid), "WM_STATE"))
    return m.group(1) if m else None


def _root_windows(prop):
    return [int(w, 16) for w in re.findall(r"0x[0-9a-fA-F]+", run("xprop", "-root", prop))]


def stacking():
    """The managed windows from the bottom up."""
    return _root_windows("_NET_CLIENT_LIST_STACKING")


def active():
    """The window that has the keyboard, as the window manager says; None for none."""
    found = _root_windows("_NET_ACTIVE_WINDOW")
    return found[0] if found and found[0] else None


def minimize(window):
    """What the minimise button does: asks the window manager to iconify the window."""
    run("xdotool", "windowminimize", str(window.id))


def close_button(window):
    """Clicks the rightmost button of the window's title bar, which openbox's default layout
    (NLIMC) gives to closing: its centre 11 pixels in from the client area's right edge."""
    top = window.extents[2] if window.extents else 20
    click_at(window.client[0] + window.client[2] - 11, window.client[1] - top // 2)


def activate(window):
    run("xdotool", "windowactivate", "--sync", str(window.id))


def keys(*names):
    run("xdotool", "key", "--clearmodifiers", *names)
