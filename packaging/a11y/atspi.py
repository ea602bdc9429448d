"""Reading the accessibility tree: what the walk and the whole-course robot both need.

Objects vanish while they are read (a window hides, a page is replaced): every reader here
answers "nothing" then, and the caller looks again.
"""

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
