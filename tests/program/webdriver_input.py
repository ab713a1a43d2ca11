"""Trusted input for a page through WebDriver's actions, the same for WebDriver
BiDi (Firefox) and classic WebDriver (WebKitGTK): keys named as xdotool names
them, typed text, clicks and wheel turns, at the page's own CSS pixels. The
browser answers an action once the page has been handed its events.

Some input never goes to the page that way. Alt+F4 is the window
manager's: it reaches the window manager through the X server, as the
user's key does, and closes the browser's window. The Menu key has no name
among WebDriver's keys: it goes through the X server to the browser's
window as well. And an engine may name input that its WebDriver does not
make as the user's would (`desktop` below): that goes through the X server
too, at the place on the screen where the page's point is, and the test
waits until the page has had it."""

from web_input import OPTION_CHARACTERS, key_of_letter
from x_session import Failure, XInput, wait_for

# xdotool's name: WebDriver's key value.
MODIFIERS = {"alt": "\ue00a", "ctrl": "\ue009", "shift": "\ue008", "super": "\ue03d"}
NAMED_KEYS = {
    "Tab": "\ue004", "Return": "\ue006", "KP_Enter": "\ue007", "Escape": "\ue00c",
    "space": " ", "BackSpace": "\ue003", "Delete": "\ue017", "Insert": "\ue016",
    "Home": "\ue011", "End": "\ue010", "Left": "\ue012", "Up": "\ue013", "Right": "\ue014",
    "Down": "\ue015",
    **{f"F{number}": chr(0xE031 + number - 1) for number in range(1, 13)},
}
# Chords that belong to the desktop rather than to the page, and keys
# WebDriver has no value for: pressed on the X server.
DESKTOP_CHORDS = {"alt+F4", "Menu", "shift+Menu"}
# The page's place on the screen, from a mouse event: its screen point less
# its point in the viewport.
OFFSET = "Symbol.for('same-height-test-offset')"
HEARD = "Symbol.for('same-height-test-heard')"
LISTEN_FOR_OFFSET = f"""(delete window[{OFFSET}], addEventListener("mousemove", event => {{
  window[{OFFSET}] = [event.screenX - event.clientX, event.screenY - event.clientY];
}}, {{capture: true, once: true}}), true)"""
# Counts the events of a kind the page gets from now on.
COUNT = f"""(kind => {{
  const heard = window[{HEARD}] ||= {{}};
  if (!(kind in heard)) addEventListener(kind, () => {{ heard[kind] += 1; }}, {{capture: true}});
  heard[kind] = 0;
  return true;
}})"""
WHEEL_DELTA = {"4": -100, "5": 100}  # X's wheel buttons: 4 a turn up, 5 a turn down
MOUSE_BUTTONS = {"1": 0, "2": 1, "3": 2}  # WebDriver's buttons: left, middle, right
# The page has handled its input: ready for more, or a handler waits on the
# box it shows.
SETTLED = """(() => {
  const box = document.getElementById("box");
  return document.documentElement.dataset.state === "ready" || (!!box && !box.hidden);
})()"""


class PageClosed(Failure):
    """The page that the input went to has closed."""


def _keys(values):
    return {"type": "key", "id": "keyboard", "actions": values}


def _press_all(values):
    """Key actions that press each value down and then let all of them up in
    the reverse order: a chord."""
    return ([{"type": "keyDown", "value": value} for value in values]
            + [{"type": "keyUp", "value": value} for value in reversed(values)])


class WebDriverInput:
    """The keyboard and mouse of one page. `page` performs action sources
    (perform), evaluates scripts (evaluate) and says whether it is still
    open (alive); `display` is the X display the browser's window is on."""

    def __init__(self, page, display, desktop=(), apple=False):
        self.page = page
        self.desktop = XInput(display)
        self.through_desktop = set(desktop)  # "shift+Insert", "button 2", "wheel"
        self.apple = apple  # an Apple keyboard, whose Option types letters

    def _perform(self, actions):
        try:
            self.page.perform(actions)
        except Failure:
            if not self.page.alive():
                raise PageClosed("the page has closed")
            raise

    def key(self, *keys):
        """Presses each key in turn; a chord as a hand does: the modifiers go
        down, the key is tapped, the modifiers come up. A key that closes the
        page (Alt+F4) ends the keys: there is nothing left to press them in."""
        try:
            for chord in keys:
                self._chord(chord)
        except PageClosed:
            pass

    def _chord(self, chord):
        if chord in DESKTOP_CHORDS:
            self.desktop.key(chord)
            self.desktop.round_trip()
            return
        if chord in self.through_desktop:
            self.page.evaluate(f"{COUNT}('keyup')")
            self.desktop.key(chord)
            self._heard("keyup", len(chord.split("+")))
            return
        *held, name = chord.split("+")
        if name in NAMED_KEYS:
            value = NAMED_KEYS[name]
        elif self.apple and "alt" in held and set(held) <= {"alt", "shift"} \
                and (name.lower(), "shift" in held) in OPTION_CHARACTERS:
            value = OPTION_CHARACTERS[(name.lower(), "shift" in held)]
        elif len(name) == 1:
            value = name
        else:
            raise Failure(f"the test keyboard has no key named {name!r}")
        self._perform([_keys(_press_all([MODIFIERS[modifier] for modifier in held] + [value]))])

    def type(self, text, arrived=None):
        """Types each letter with a key press of its own, Cyrillic and emoji
        as well: the browser makes the key events and the text they type."""
        actions = []
        for letter in text:
            found = key_of_letter(letter)
            shifted = [MODIFIERS["shift"]] if found and found[3] else []  # as a hand holds Shift
            actions += _press_all(shifted + [letter])
        self._perform([_keys(actions)])
        if arrived:
            arrived(text)

    def _pointer(self, actions):
        self._perform([{"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                        "actions": actions}])

    def _screen_point(self, x, y):
        """Where the page's point (x, y) is on the X screen."""
        self.page.evaluate(LISTEN_FOR_OFFSET)
        self._pointer([{"type": "pointerMove", "x": int(x) + 1, "y": int(y), "origin": "viewport"},
                       {"type": "pointerMove", "x": int(x), "y": int(y), "origin": "viewport"}])
        left, top = wait_for("the page to see the pointer move",
                             lambda: self.page.evaluate(f"window[{OFFSET}]"))
        return int(x) + left, int(y) + top

    def _heard(self, kind, count):
        """Waits until the page has had `count` events of the kind since the
        count began."""
        wait_for(f"the page to get {count} {kind} events",
                 lambda: self.page.evaluate(f"window[{HEARD}].{kind} >= {count}"),
                 seen=lambda: self.page.evaluate(f"window[{HEARD}].{kind}"))

    def click(self, x, y, button="1"):
        if f"button {button}" in self.through_desktop:
            screen_x, screen_y = self._screen_point(x, y)
            self.page.evaluate(f"{COUNT}('mouseup')")
            self.desktop.click(screen_x, screen_y, button)
            self._heard("mouseup", 1)
            return
        pressed = MOUSE_BUTTONS[button]
        self._pointer([{"type": "pointerMove", "x": int(x), "y": int(y), "origin": "viewport"},
                       {"type": "pointerDown", "button": pressed},
                       {"type": "pointerUp", "button": pressed}])

    def wheel(self, x, y, button, turns):
        """Turns the wheel over (x, y): button 4 a turn up, 5 a turn down; each
        turn has reached the page before the next."""
        if "wheel" in self.through_desktop:
            screen_x, screen_y = self._screen_point(x, y)
            self.page.evaluate(f"{COUNT}('wheel')")
            for turn in range(turns):
                self.desktop.wheel(screen_x, screen_y, button, 1)
                self._heard("wheel", turn + 1)
            return
        for _ in range(turns):
            self._perform([{"type": "wheel", "id": "wheel", "actions": [
                {"type": "scroll", "x": int(x), "y": int(y), "deltaX": 0,
                 "deltaY": WHEEL_DELTA[button], "origin": "viewport"}]}])

    def round_trip(self):
        """Returns once the page has run every task queued before now (two
        turns of its event loop) and the program has handled what they
        brought: the page is ready again, or waits on an open box."""
        if not self.page.alive():
            return  # a closed page has nothing left to handle
        try:
            self.page.evaluate("new Promise(done => setTimeout(() => setTimeout(done, 0), 0))")
            wait_for("the page to be ready or to show a box", lambda: self.page.evaluate(SETTLED),
                     seen=lambda: self.page.evaluate("document.documentElement.dataset.state"))
        except Failure:
            if self.page.alive():
                raise
