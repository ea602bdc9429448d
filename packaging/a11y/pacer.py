"""A student's hands on a real X server: keys and mouse buttons pressed at a steady pace,
each held a while, through the XTEST extension, as a keyboard or mouse does.

The pace is the measure: one press every PACE seconds, each held HOLD. A press that comes
after a change of window waits, besides, until the X server has the new window mapped and
focused: one made before the student could see the window is rightly dropped by the
program, and a loaded machine must not turn into a lost press. How many presses had to
wait longer than the pace is counted (`late`), so a report can say how often the pace held.
"""

import time

from Xlib import X, XK, display
from Xlib.ext import xtest

PACE, HOLD = 0.3, 0.1
# Characters typed by their key names.
NAMES = {" ": "space", ",": "comma", "/": "slash", "-": "minus", ".": "period"}


class Timeout(Exception):
    pass


class Hands:
    def __init__(self, pid, timeout):
        self.d = display.Display()
        self.root = self.d.screen().root
        self.pid = pid
        self.timeout = timeout
        self.atoms = {n: self.d.intern_atom(n) for n in ("_NET_CLIENT_LIST", "_NET_WM_PID")}
        self.next_at = 0.0
        self.presses = 0
        self.late = 0  # presses that waited for a window past their time
        self.shift = self.d.keysym_to_keycode(XK.string_to_keysym("Shift_L"))

    def close(self):
        self.d.close()

    # --- what the X server shows --------------------------------------------------

    def windows(self):
        """The program's top-level windows that the window manager manages and shows now."""
        prop = self.root.get_full_property(self.atoms["_NET_CLIENT_LIST"], X.AnyPropertyType)
        shown = []
        for wid in (prop.value if prop else []):
            w = self.d.create_resource_object("window", wid)
            try:
                pid = w.get_full_property(self.atoms["_NET_WM_PID"], X.AnyPropertyType)
                if pid and pid.value[0] == self.pid and w.get_attributes().map_state == X.IsViewable:
                    shown.append(wid)
            except Exception:  # gone while we looked
                pass
        return shown

    def focused(self):
        """The program's window that holds the keyboard focus, or None."""
        focus = self.d.get_input_focus().focus
        if isinstance(focus, int):
            return None
        shown = self.windows()
        w = focus
        while w is not None and w.id not in shown:
            try:
                parent = w.query_tree().parent
            except Exception:
                return None
            w = parent if parent and parent.id != self.root.id else None
        return w.id if w is not None else None

    def wait(self, probe, what):
        deadline = time.monotonic() + self.timeout
        while True:
            got = probe()
            if got:
                return got
            if time.monotonic() > deadline:
                raise Timeout(what)
            time.sleep(0.005)

    def wait_moved_on(self, left, what, stays=False):
        """Until another of the program's windows holds the focus and `left` is no longer shown
        (unless it `stays` under the new one)."""
        def probe():
            f = self.focused()
            return f if f is not None and f != left and (stays or left not in self.windows()) else None
        return self.wait(probe, what)

    def origin(self, wid):
        """Where the window's client area stands on the screen."""
        w = self.d.create_resource_object("window", wid)
        at = w.translate_coords(self.root, 0, 0)
        return -at.x, -at.y

    # --- presses ------------------------------------------------------------------------

    def begin(self):
        """A new run of presses: the first is late for nothing."""
        self.next_at = 0.0

    def _at_pace(self, pace=PACE):
        now = time.monotonic()
        if now < self.next_at:
            time.sleep(self.next_at - now)
        elif self.next_at and now > self.next_at + 0.02:
            self.late += 1
        start = time.monotonic()
        self.next_at = start + pace
        self.presses += 1
        return start

    def _hold(self, start, down, up, hold=HOLD):
        down()
        self.d.sync()
        time.sleep(max(0.0, start + hold - time.monotonic()))
        up()
        self.d.sync()

    def key(self, name, pace=PACE, hold=HOLD, shift=False):
        """One key by its name (Return, space, Tab, a letter), Shift with it where needed or asked.
        Gives when it went down (as click does)."""
        keysym = XK.string_to_keysym(NAMES.get(name, name))
        codes = list(self.d.keysym_to_keycodes(keysym))
        if not codes:
            raise ValueError(f"no key types {name!r}")
        code, index = min(codes, key=lambda c: c[1])
        shifted = shift or index % 2 == 1

        def down():
            if shifted:
                xtest.fake_input(self.d, X.KeyPress, self.shift)
            xtest.fake_input(self.d, X.KeyPress, code)

        def up():
            xtest.fake_input(self.d, X.KeyRelease, code)
            if shifted:
                xtest.fake_input(self.d, X.KeyRelease, self.shift)
        start = self._at_pace(pace)
        self._hold(start, down, up, hold)
        return start

    def type(self, text, pace=PACE, hold=HOLD):
        for ch in text:
            self.key(ch, pace, hold)

    def click(self, x, y):
        xtest.fake_input(self.d, X.MotionNotify, x=x, y=y)
        self.d.sync()
        start = self._at_pace()
        self._hold(start, lambda: xtest.fake_input(self.d, X.ButtonPress, 1),
                   lambda: xtest.fake_input(self.d, X.ButtonRelease, 1))
        return start
