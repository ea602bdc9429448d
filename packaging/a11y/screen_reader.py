"""Listens on the accessibility bus as a screen reader does: for the focus and window events it
announces, and, with a synchronous keystroke listener for every combination of modifiers, for
every key, which the registry then asks it about before the program may handle it. A Qt
program hands its keys to the registry only while some event listener is registered. It
consumes nothing.

    /usr/bin/python3 screen_reader.py REPORT
    /usr/bin/python3 screen_reader.py REPORT -- COMMAND ...
Once registered, it writes "ready" to REPORT; on SIGTERM, or when COMMAND ends, it writes there
how many key presses, key releases and other events it heard, and ends, with COMMAND's exit
status (1 if it heard nothing at all while COMMAND ran).
"""

import os
import signal
import subprocess
import sys

import pyatspi
from gi.repository import GLib


def main():
    report = sys.argv[1]
    command = sys.argv[3:] if sys.argv[2:3] == ["--"] else []
    status = [0]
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
    if command:
        child = subprocess.Popen(command)

        def ended(pid, code):
            code = os.waitstatus_to_exitcode(code)
            status[0] = code if code >= 0 else 1
            stop()
        GLib.child_watch_add(GLib.PRIORITY_DEFAULT, child.pid, ended)
    pyatspi.Registry.start()
    if command:
        print(f"the screen reader heard {heard['pressed']} key presses, {heard['released']} releases and "
              f"{heard['events']} other events", flush=True)
        if status[0] == 0 and heard["events"] == 0:
            print("FAILED: the screen reader's listeners heard nothing", flush=True)
            return 1
    return status[0]


if __name__ == "__main__":
    sys.exit(main())
