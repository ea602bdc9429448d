"""Reading the accessibility tree: what the walk and the whole-course robot both need.

Objects vanish while they are read (a window hides, a page is replaced): every reader here
answers "nothing" then, and the caller looks again.
"""

import time

import pyatspi


def flat(s):
    return " ".join((s or "").split())


def children(acc):
    try:
        return [c for c in (acc.getChildAtIndex(i) for i in range(acc.childCount)) if c is not None]
    except Exception:
        return []


def has_state(acc, state):
    try:
        return acc.getState().contains(state)
    except Exception:
        return False


def showing(acc):
    return has_state(acc, pyatspi.STATE_SHOWING)


def descendants(acc):
    """Every showing object under acc, in tree order (the order the window made them)."""
    found = []
    for child in children(acc):
        if showing(child):
            found.append(child)
            found.extend(descendants(child))
    return found


def text_of(acc):
    try:
        t = acc.queryText()
        return t.getText(0, t.characterCount)
    except NotImplementedError:
        return None


def shown(acc):
    """What a control shows: a Qt label without a text interface is named by its text."""
    text = text_of(acc)
    return acc.name if text is None else text


def app_of(pid):
    """The application of process `pid` on the bus, or None while it is not there yet."""
    for app in children(pyatspi.Registry.getDesktop(0)):
        try:
            if app.get_process_id() == pid:
                return app
        except Exception:
            pass
    return None


def poll(probe, timeout, interval, ended):
    """What probe() gives once it gives something; None when ended() or the time is up first.

    A probe that raises met a tree that changed under it: it is asked again.
    """
    deadline = time.monotonic() + timeout
    while not ended():
        try:
            found = probe()
        except Exception:
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            return None
        time.sleep(interval)
    return None
