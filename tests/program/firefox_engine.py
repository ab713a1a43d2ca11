"""Firefox ESR behind the driver layer (browsers.py): a Firefox with a window on
an X server of the test's own, under openbox, driven through WebDriver BiDi
(webdriver_bidi.py) with trusted input (webdriver_input.py). Each page is a
window of its own. The page's console comes as log events and its security
policy violations through a script that runs before any of the page's own
(a preload script), which reports on a channel of the protocol."""

import json
import os
import queue
import threading

import webdriver_bidi
from browsers import NAMING_ELEMENTS, VIOLATION_LISTENER
from clipboard import Clipboard
from webdriver_input import WebDriverInput
from x_session import Failure, WindowManager, XServer

CHANNEL = "same-height-violations"
# Every role the accessibility locator is asked about: a control's role is
# the one of these it is found by (see Page.accessible).
ROLES = {"textbox": "text", "combobox": "combo box", "button": "push button",
         "group": "grouping", "alertdialog": "alert", "dialog": "dialog", "listbox": "list box",
         "option": "list item", "checkbox": "check box", "radio": "radio button",
         "link": "link", "heading": "heading", "img": "image", "list": "list",
         "listitem": "list item", "menu": "menu", "menuitem": "menu item",
         "region": "region", "document": "document web", "application": "application",
         "searchbox": "text", "spinbutton": "spin button", "status": "status bar",
         "generic": "section", "paragraph": "paragraph", "form": "form", "label": "label"}


def missing_tools():
    return webdriver_bidi.missing_tools()


def version():
    return webdriver_bidi.version()


class Browser:
    """One Firefox on an X server of its own with a window manager."""

    window_manager = True  # Alt+F4 is the window manager's: it closes the browser's window

    def __init__(self, letters="", preferences=None):
        self._x_server = XServer(letters).__enter__()
        try:
            self._window_manager = WindowManager(self._x_server.display).__enter__()
            self.display = self._x_server.display
            self.firefox = webdriver_bidi.Firefox(self.display, preferences)
            self.events = self.firefox.listen()
            self._problems = {}  # context: lines
            self._lock = threading.Lock()
            self.firefox.send("session.subscribe",
                              {"events": ["log.entryAdded", "script.message"]})
            self.firefox.send("script.addPreloadScript", {
                "functionDeclaration": f"(report) => {{ {VIOLATION_LISTENER.replace('REPORT', 'report')} }}",
                "arguments": [{"type": "channel", "value": {"channel": CHANNEL}}]})
            self.clipboard_owner = Clipboard(self.display, os.environ)
        except BaseException:
            self.close()
            raise

    def open_page(self):
        created = self.firefox.send("browsingContext.create", {"type": "window"})
        return Page(self, webdriver_bidi.Context(self.firefox, created["context"]))

    def problems(self, context):
        """The problems reported so far in the context's pages."""
        while True:
            try:
                event = self.events.get_nowait()
            except queue.Empty:
                break
            where, problem = _problem(event.get("method"), event.get("params", {}))
            if problem:
                self._problems.setdefault(where, []).append(problem)
        return list(self._problems.get(context, []))

    def close(self):
        for part in ("clipboard_owner", "firefox"):
            if getattr(self, part, None) is not None:
                getattr(self, part).close()
                setattr(self, part, None)
        if getattr(self, "_window_manager", None) is not None:
            self._window_manager.__exit__()
            self._window_manager = None
        if self._x_server is not None:
            self._x_server.__exit__()
            self._x_server = None


def _problem(method, params):
    """(context, line of text) of a console error or a violation, or (None, None)."""
    where = params.get("source", {}).get("context")
    if method == "script.message" and params.get("channel") == CHANNEL:
        return where, webdriver_bidi.remote_value(params.get("data", {}))
    if method == "log.entryAdded" and params.get("level") == "error":
        return where, f"console ({params.get('type')}): {params.get('text')}"
    return None, None


class Page:
    def __init__(self, browser, context):
        self.browser = browser
        self.context = context
        self.x = WebDriverInput(context, browser.display)
        try:
            context.activate()
        except BaseException:
            self.close()
            raise

    def navigate(self, url):
        self.context.navigate(url)

    def evaluate(self, expression):
        return self.context.evaluate(expression)

    def alive(self):
        return self.context.alive()

    def close(self):
        self.context.close()

    def problems(self):
        return self.browser.problems(self.context.context)

    def _locate(self, locator):
        """The ids of the elements the accessibility locator finds."""
        found = self.browser.firefox.send("browsingContext.locateNodes", {
            "context": self.context.context,
            "locator": {"type": "accessibility", "value": locator}})["nodes"]
        ids = []
        for node in found:
            attributes = node.get("value", {}).get("attributes", {})
            ids.append(attributes.get("id"))
        return ids

    def accessible(self, element_id):
        return self.accessible_of([element_id])[element_id]

    def accessible_of(self, element_ids):
        """What a screen reader is told of each element. WebDriver BiDi reads no
        name and no role; it finds the elements that have a given name or
        role. An element's name is the one, among the texts the page shows,
        that finds it; its role the one, among every role a control can have,
        that finds it: each text and each role asked about once for all."""
        if None in element_ids:
            raise Failure("WebDriver BiDi's accessibility locator finds elements, never the "
                          "document itself")
        texts = self.evaluate("""[...new Set([...document.querySelectorAll('*')]
            .flatMap(element => [element.textContent.trim(), element.getAttribute('aria-label'),
                                 element.value, element.title])
            .filter(text => text && text.length < 200))]""")
        names = {text: self._locate({"name": text}) for text in texts}
        roles = {role: self._locate({"role": role}) for role in ROLES}
        shown = {}
        for element_id in element_ids:
            named = [text for text, found in names.items() if element_id in found]
            cast = [ROLES[role] for role, found in roles.items() if element_id in found]
            shown[element_id] = {"name": named[0] if len(named) == 1 else named or None,
                                 "role": cast[0] if len(cast) == 1 else cast or None}
        return shown

    def naming_labels(self, element_id):
        """The elements that name it by the page's markup: WebDriver BiDi reads
        no relation of the accessibility tree."""
        return self.evaluate(NAMING_ELEMENTS.replace("ID", json.dumps(element_id)))
