"""WebKitGTK behind the driver layer (browsers.py): MiniBrowser with a window on
an X server of the test's own, under openbox, driven through classic
WebDriver (webdriver_classic.py) with trusted input (webdriver_input.py).

Classic WebDriver has no channel for the page's console and no way to run a
script before the page's own. A navigation answers once the document has
been parsed (the "eager" page load), before the page's load event and
before the program's asynchronous start (its WebAssembly compiled, its form
built); the test then installs listeners for violations of the security
policy, uncaught errors and rejections, and console.error and
console.assert, and reads what they heard after each row. What it cannot
see: an error or violation while the document is parsed and its inline
script runs, and a message the engine writes to the console itself
(a blocked load is reported to the page as a violation event, which it
does see). Anything that stops the start-up stops the form from becoming
ready, which fails the group's start."""

import json
import os
import sys

import webdriver_classic
from browsers import NAMING_ELEMENTS, VIOLATION_LISTENER, package_version
from clipboard import Clipboard
from webdriver_input import WebDriverInput
from x_session import DEFAULT_TIMEOUT, Failure, WindowManager, XServer

RECORD = "Symbol.for('same-height-test-problems')"
LISTENERS = f"""(() => {{
  if (window[{RECORD}]) return true;
  const heard = window[{RECORD}] = [];
  const REPORT = line => heard.push(line);
  {VIOLATION_LISTENER}
  addEventListener("error", event =>
    REPORT(`uncaught: ${{event.message}} at ${{event.filename}}:${{event.lineno}}`), {{capture: true}});
  addEventListener("unhandledrejection", event => REPORT(`unhandled rejection: ${{event.reason}}`));
  for (const kind of ["error", "assert"]) {{
    const original = console[kind].bind(console);
    console[kind] = (...parts) => {{
      if (kind === "error" || !parts[0]) REPORT(`console.${{kind}}: ${{parts.slice(kind === "assert" ? 1 : 0).join(" ")}}`);
      original(...parts);
    }};
  }}
  return true;
}})()"""
HEARD = f"(window[{RECORD}] || ['the test could not install its listeners in the page'])"
# What WebKitGTK's WebDriver does not make as the user's input does, which
# goes through the X server instead (tests/program/web/engine_limits_test.py
# shows each): Shift+Insert and Ctrl+Insert reach the page as keys but paste
# and copy nothing, a middle click pastes no selection, and wheel turns reach
# the page merged, or not at all once an element has taken the focus.
THROUGH_THE_DESKTOP = ("shift+Insert", "ctrl+Insert", "button 2", "wheel")
# WebKit's computed roles by the names a screen reader on the desktop uses.
ROLES = {"textbox": "text", "combobox": "combo box", "button": "push button",
         "group": "grouping", "alertdialog": "alert", "listbox": "list box",
         "option": "list item", "generic": "section", "document": "document web"}


def missing_tools():
    return webdriver_classic.missing_tools()


def version():
    return f"WebKitGTK {package_version('libwebkit2gtk-4.1-0')}"


class Browser:
    """MiniBrowser on an X server of its own with a window manager. Its pages
    load one after another into the session's window: a window opened by
    the session beside it does not get the focus. Where the user closed that
    window (Alt+F4), and the browser with it, the next page starts a new
    browser."""

    window_manager = True

    def __init__(self, letters=""):
        self._x_server = XServer(letters).__enter__()
        self.webkit = None
        self.clipboard_owner = None
        self._window_manager = None
        try:
            self._window_manager = WindowManager(self._x_server.display).__enter__()
            self.display = self._x_server.display
            self.webkit = webdriver_classic.WebKit(self.display, page_load="eager")
            self.clipboard_owner = Clipboard(self.display, os.environ)
        except BaseException:
            self.close()
            raise

    def restart(self):
        """A new WebKitWebDriver and MiniBrowser in place of the old ones."""
        self.webkit.close()
        self.webkit = None
        self.webkit = webdriver_classic.WebKit(self.display, page_load="eager")

    def open_page(self):
        handles = self.webkit.windows()
        if not handles:  # the user closed the last window, and with it the browser
            self.webkit.start_session()
            handles = self.webkit.windows()
        return Page(self, webdriver_classic.Window(self.webkit, handles[0]))

    def close(self):
        if self.clipboard_owner is not None:
            self.clipboard_owner.close()
        if self.webkit is not None:
            self.webkit.close()
            self.webkit = None
        if self._window_manager is not None:
            self._window_manager.__exit__()
            self._window_manager = None
        if self._x_server is not None:
            self._x_server.__exit__()
            self._x_server = None


class Page:
    def __init__(self, browser, window):
        self.browser = browser
        self.window = window
        self.x = WebDriverInput(window, browser.display, desktop=THROUGH_THE_DESKTOP)

    def navigate(self, url):
        try:
            self._load(url)
        except webdriver_classic.Unanswered as silence:
            # On a busy machine WebKitWebDriver now and then stops answering
            # the session a page is loading in, and every later command of
            # that session goes unanswered too. The page is loaded once more
            # in a browser started anew; a second silence fails the start.
            print(f"WebKit: {silence}; the page is loaded again in a new browser",
                  file=sys.stderr)
            self.browser.restart()
            self.window = webdriver_classic.Window(self.browser.webkit,
                                                   self.browser.webkit.windows()[0])
            self.x.page = self.window
            self._load(url)

    def _load(self, url):
        self.window.navigate(url)
        # The first page of a new browser waits for its web process to start.
        self.window.evaluate(LISTENERS, timeout=3 * DEFAULT_TIMEOUT)

    def evaluate(self, expression):
        return self.window.evaluate(expression)

    def alive(self):
        return self.window.alive()

    def close(self):
        """Leaves the window on a blank page, for the next page to load into."""
        if self.window.alive():
            try:
                self.window.navigate("about:blank")
            except Failure:
                pass

    def problems(self):
        return self.evaluate(HEARD)

    def accessible(self, element_id):
        if element_id is None:
            raise Failure("classic WebDriver computes the role and name of elements, never of "
                          "the document itself")
        reference = self.window.element(element_id)
        role = self.browser.webkit.send("GET", f"/element/{reference}/computedrole")
        name = self.browser.webkit.send("GET", f"/element/{reference}/computedlabel")
        return {"name": name, "role": ROLES.get(role, role)}

    def accessible_of(self, element_ids):
        return {element_id: self.accessible(element_id) for element_id in element_ids}

    def naming_labels(self, element_id):
        """The elements that name it by the page's markup: classic WebDriver
        reads no relation of the accessibility tree."""
        return self.evaluate(NAMING_ELEMENTS.replace("ID", json.dumps(element_id)))
