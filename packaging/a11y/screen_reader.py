"""Listens on the accessibility bus as a screen reader does: for the focus and window events it
announces, and, with a synchronous keystroke listener for every combination of modifiers, for
every key, which the registry then asks it about before the program may handle it. A Qt
program hands its keys to the registry only while some event listener is registered. It
consumes nothing.

    /usr/bin/python3 screen_reader.py REPORT
Once registered, it writes "ready" to REPORT; on SIGTERM it writes there how many key presses,
key releases and other events it heard, and ends.
"""

import signal
import sys

import pyatspi
from gi.repository import GLib


def main():
    report = sys.argv[1]
    heard = {"pressed": 0, "released": 0, "events": 0}

    def on_event(event):
        heard["events"] += 1

    def on_key(event):
        heard["pressed" if event.type == pyatspi.KEY_PRESSED_EVENT else "released"] += 1
        return False  # not consumed: the program handles the key

    pyatspi.Registry.registerEventListener(on_event, "focus:", "window:activate",
                                           "object:state-changed:focused")
    pyatspi.Registry.registerKeystrokeListener(on_key, mask=pyatspi.allModifiers(),
                                               kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT),
                                               synchronous=True, preemptive=True)
    with open(report, "w") as f:
        f.write("ready\n")

    def stop():
        with open(report, "w") as f:
            f.write(f"{heard['pressed']} {heard['released']} {heard['events']}\n")
        pyatspi.Registry.stop()
        return GLib.SOURCE_REMOVE

    GLib.unix_signal_add(GLib.PRIORITY_HIGH, signal.SIGTERM, stop)
    pyatspi.Registry.start()
    return 0


if __name__ == "__main__":
    sys.exit(main())
