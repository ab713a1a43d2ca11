"""Trusted input for a page, through the DevTools protocol's Input domain:
keys named as xdotool names them, typed text, clicks and wheel turns, each
answered by the browser once the page has been handed the event."""

from devtools import TabClosed
from x_session import Failure, wait_for

MODIFIERS = {  # xdotool's name: (the protocol's bit, key, code, virtual key code)
    "alt": (1, "Alt", "AltLeft", 18),
    "ctrl": (2, "Control", "ControlLeft", 17),
    "super": (4, "Meta", "MetaLeft", 91),
    "shift": (8, "Shift", "ShiftLeft", 16),
}
# xdotool's key name: (key, code, Windows virtual key code, text it types).
NAMED_KEYS = {
    "Tab": ("Tab", "Tab", 9, ""),
    "Return": ("Enter", "Enter", 13, "\r"),
    "KP_Enter": ("Enter", "NumpadEnter", 13, "\r"),
    "Escape": ("Escape", "Escape", 27, ""),
    "space": (" ", "Space", 32, " "),
    "BackSpace": ("Backspace", "Backspace", 8, ""),
    "Delete": ("Delete", "Delete", 46, ""),
    "Insert": ("Insert", "Insert", 45, ""),
    "Home": ("Home", "Home", 36, ""),
    "End": ("End", "End", 35, ""),
    "Left": ("ArrowLeft", "ArrowLeft", 37, ""),
    "Up": ("ArrowUp", "ArrowUp", 38, ""),
    "Right": ("ArrowRight", "ArrowRight", 39, ""),
    "Down": ("ArrowDown", "ArrowDown", 40, ""),
    "Menu": ("ContextMenu", "ContextMenu", 93, ""),
    **{f"F{number}": (f"F{number}", f"F{number}", 111 + number, "") for number in range(1, 13)},
}
NUMPAD_LOCATION = 3
# Letters a US keyboard types with a key of its own, beside letters and digits:
# (code, virtual key code, shifted).
PUNCTUATION = {
    " ": ("Space", 32, False), ".": ("Period", 190, False), ",": ("Comma", 188, False),
    "-": ("Minus", 189, False), "&": ("Digit7", 55, True),
}
# An Apple keyboard (US layout): the character Option types with a key, by
# the key and whether Shift is held too.
OPTION_CHARACTERS = {("s", False): "ß", ("c", False): "ç", ("o", False): "ø",
                     ("-", False): "–", ("-", True): "—"}
# The editing commands Chromium on a Mac runs for Command with a key, sent
# with the key press as the browser there sends them: the page's keydown
# comes first, and a keydown the page cancels runs none.
COMMAND_EDITS = {("a", False): "selectAll", ("c", False): "copy", ("v", False): "paste",
                 ("x", False): "cut", ("z", False): "undo", ("z", True): "redo"}
WHEEL_DELTA = {"4": -100, "5": 100}  # X's wheel buttons: 4 a turn up, 5 a turn down
MOUSE_BUTTONS = {"1": "left", "2": "middle", "3": "right"}
# The page has handled its input: ready for more, or a handler waits on the
# box it shows.
SETTLED = """(() => {
  const box = document.getElementById("box");
  return document.documentElement.dataset.state === "ready" || (!!box && !box.hidden);
})()"""


def key_of_letter(letter):
    """(key, code, virtual key code, shifted) of a US keyboard's key that types
    the letter, or None where it has none (Cyrillic, emoji)."""
    if letter.isascii() and letter.isalpha():
        return letter, f"Key{letter.upper()}", ord(letter.upper()), letter.isupper()
    if letter.isascii() and letter.isdigit():
        return letter, f"Digit{letter}", ord(letter), False
    if letter in PUNCTUATION:
        code, virtual, shifted = PUNCTUATION[letter]
        return letter, code, virtual, shifted
    return None


def _key_event(kind, key, code, virtual, modifiers, text="", location=0, commands=()):
    event = {"type": kind, "key": key, "code": code, "windowsVirtualKeyCode": virtual,
             "nativeVirtualKeyCode": virtual, "modifiers": modifiers, "location": location}
    if text:
        event.update(text=text, unmodifiedText=text)
    if commands:
        event["commands"] = list(commands)
    return event


class WebInput:
    """The keyboard and mouse of one tab; the keyboard a PC's, or an Apple
    one (`apple`), whose Option types letters and whose Command edits."""

    def __init__(self, tab, apple=False):
        self.tab = tab
        self.apple = apple

    def _dispatch_key(self, key, code, virtual, modifiers, text="", location=0, commands=()):
        # With a modifier other than Shift held, a key brings no text, as
        # Chromium's own keyboard input does: it goes down as a raw key, the
        # page gets its keydown and the browser its command (Ctrl+V pastes).
        # On an Apple keyboard Option types too.
        typing = MODIFIERS["shift"][0] | (MODIFIERS["alt"][0] if self.apple else 0)
        typed = text if not modifiers & ~typing else ""
        self.tab.send("Input.dispatchKeyEvent", _key_event(
            "keyDown" if typed else "rawKeyDown", key, code, virtual, modifiers, typed, location,
            commands))
        self.tab.send("Input.dispatchKeyEvent",
                      _key_event("keyUp", key, code, virtual, modifiers, location=location))

    def _press(self, name, held):
        """One key tapped while the modifiers in `held` are down."""
        bits = sum(MODIFIERS[modifier][0] for modifier in held)
        if name in NAMED_KEYS:
            key, code, virtual, text = NAMED_KEYS[name]
            location = NUMPAD_LOCATION if name.startswith("KP_") else 0
            self._dispatch_key(key, code, virtual, bits, text, location)
            return
        found = key_of_letter(name) if len(name) == 1 else None
        if found is None:
            raise Failure(f"the test keyboard has no key named {name!r}")
        key, code, virtual, shifted = found
        if shifted and "shift" not in held:
            bits |= MODIFIERS["shift"][0]
        chord = (name.lower(), "shift" in held)
        commands = ()
        if self.apple and "alt" in held and set(held) <= {"alt", "shift"} \
                and chord in OPTION_CHARACTERS:
            key = OPTION_CHARACTERS[chord]
        elif self.apple and "super" in held and chord in COMMAND_EDITS:
            commands = (COMMAND_EDITS[chord],)
        self._dispatch_key(key, code, virtual, bits, key, commands=commands)

    def key(self, *keys):
        """Presses each key in turn; a chord as a hand does: the modifiers go
        down, the key is tapped, the modifiers come up. A key that closes the
        tab (the browser's Alt+F4) ends the keys: there is nothing left to press
        them in."""
        try:
            self._keys(keys)
        except TabClosed:
            pass

    def _keys(self, keys):
        for chord in keys:
            *held, name = chord.split("+")
            bits = 0
            for modifier in held:
                bit, key, code, virtual = MODIFIERS[modifier]
                bits |= bit
                self.tab.send("Input.dispatchKeyEvent",
                              _key_event("rawKeyDown", key, code, virtual, bits))
            self._press(name, held)
            for modifier in reversed(held):
                bit, key, code, virtual = MODIFIERS[modifier]
                bits &= ~bit
                self.tab.send("Input.dispatchKeyEvent",
                              _key_event("keyUp", key, code, virtual, bits))

    def type(self, text, arrived=None):
        """Types each letter with its key where a US keyboard has one, and the
        others (Cyrillic, emoji) as a keyboard's input method commits them."""
        typed = ""
        for letter in text:
            found = key_of_letter(letter)
            if found is None:
                self.tab.send("Input.insertText", {"text": letter})
            else:
                key, code, virtual, shifted = found
                self._dispatch_key(key, code, virtual, MODIFIERS["shift"][0] if shifted else 0,
                                   key)
            typed += letter
        if arrived:
            arrived(typed)

    def _mouse(self, kind, x, y, button="none", **more):
        self.tab.send("Input.dispatchMouseEvent",
                      {"type": kind, "x": x, "y": y, "button": button, **more})

    def click(self, x, y, button="1"):
        name = MOUSE_BUTTONS[button]
        self._mouse("mouseMoved", x, y)
        self._mouse("mousePressed", x, y, name, clickCount=1)
        self._mouse("mouseReleased", x, y, name, clickCount=1)

    def wheel(self, x, y, button, turns):
        """Turns the wheel over (x, y): button 4 a turn up, 5 a turn down; each
        turn has reached the page before the next."""
        self._mouse("mouseMoved", x, y)
        for _ in range(turns):
            self._mouse("mouseWheel", x, y, deltaX=0, deltaY=WHEEL_DELTA[button])

    def drop(self, x, y, text):
        """Drops the text at (x, y), as if dragged there from another
        program: the drag enters the page, moves over it and is let go."""
        data = {"items": [{"mimeType": "text/plain", "data": text}], "dragOperationsMask": 1}
        for kind in ("dragEnter", "dragOver", "drop"):
            self.tab.send("Input.dispatchDragEvent", {"type": kind, "x": x, "y": y, "data": data})

    def round_trip(self):
        """Returns once the page has run every task queued before now (two
        turns of its event loop) and the program has handled what they
        brought: the page is ready again, or waits on an open box."""
        try:
            self.tab.evaluate("new Promise(done => setTimeout(() => setTimeout(done, 0), 0))")
            wait_for("the page to be ready or to show a box", lambda: self.tab.evaluate(SETTLED),
                     seen=lambda: self.tab.evaluate("document.documentElement.dataset.state"))
        except TabClosed:
            pass  # a closed page has nothing left to handle
