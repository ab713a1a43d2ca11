"""Headless Chromium behind the driver layer (browsers.py): each page in a tab
with a window of its own, driven through the DevTools protocol (devtools.py)
with trusted input (web_input.py). Its console and the page's security policy
violations reach the test as protocol events, from before the page's first
script on."""

import base64
import json
import pathlib
import queue
import tempfile

import devtools
from browsers import VIOLATION_LISTENER, package_version, while_loading
from clipboard import _one_pixel_png
from web_input import WebInput
from x_session import Failure, wait_for

PERMISSIONS = ["clipboardReadWrite", "clipboardSanitizedWrite"]
# The function the page calls to report a violation: a binding of the
# protocol's, whose calls arrive as events.
BINDING = "sameHeightTestReport"
# The page of "another program": a text put on the clipboard from there, or
# selected there, is what the page under test finds on offer.
OTHER_PROGRAM = """<!doctype html><title>another program</title>
<textarea id="text" rows="4" cols="40"></textarea>"""
# Chromium's roles by the names a screen reader on the desktop (AT-SPI) uses.
ROLES = {"textbox": "text", "combobox": "combo box", "button": "push button",
         "group": "grouping", "alertdialog": "alert", "RootWebArea": "document web",
         "StaticText": "static", "generic": "section", "listbox": "list box",
         "option": "list item"}


def missing_tools():
    return devtools.missing_tools()


def version():
    return f"Chromium {package_version('chromium')}"


class Browser:
    """One headless Chromium; its pages are tabs, each in a window of its own."""

    window_manager = False  # no X server: nothing but the browser closes a window

    def __init__(self, letters=""):
        self.devtools = devtools.Browser()
        self._folder = tempfile.TemporaryDirectory(prefix="web-view-")
        other = pathlib.Path(self._folder.name, "other-program.html")
        other.write_text(OTHER_PROGRAM, encoding="utf-8")
        self.other_program_url = other.as_uri()
        self.current = None  # the page the user works in, which gets the focus back
        self.clipboard_owner = OtherProgram(self)

    def __getattr__(self, name):
        """The DevTools browser's own commands (send, open_tab, targets), as the
        view had them when it held that browser itself."""
        if name == "devtools":
            raise AttributeError(name)
        return getattr(self.devtools, name)

    def open_page(self):
        """A blank page, ready to be told where to go (Page.navigate)."""
        self.devtools.send("Browser.grantPermissions", {"permissions": PERMISSIONS})
        self.current = Page(self.devtools.open_tab())
        return self.current

    def close(self):
        self.devtools.close()
        self._folder.cleanup()


class Page:
    def __init__(self, tab):
        self.tab = tab
        self.x = WebInput(tab)
        self._problems = []
        try:
            # A headless tab is never the focused window: the page is told it
            # has the focus, as the window a user types into has.
            tab.send("Emulation.setFocusEmulationEnabled", {"enabled": True})
            for domain in ("Page", "Runtime", "Log"):
                tab.send(f"{domain}.enable")
            tab.send("Runtime.addBinding", {"name": BINDING})
            tab.send("Page.addScriptToEvaluateOnNewDocument",
                     {"source": VIOLATION_LISTENER.replace("REPORT", BINDING)})
        except BaseException:
            self.close()
            raise

    def navigate(self, url):
        self.tab.send("Page.navigate", {"url": url})

    def evaluate(self, expression):
        return self.tab.evaluate(expression)

    def alive(self):
        return self.tab.alive()

    def close(self):
        self.tab.close()

    def problems(self):
        while True:
            try:
                event = self.tab.events.get_nowait()
            except queue.Empty:
                return list(self._problems)
            if problem := _problem(event.get("method"), event.get("params", {})):
                self._problems.append(problem)

    # What a screen reader is told: the browser's accessibility tree.

    def _backend_node(self, element_id):
        found = self.tab.send("Runtime.evaluate", {
            "expression": f"document.getElementById({json.dumps(element_id)})"})["result"]
        if "objectId" not in found:
            raise Failure(f"the page has no element {element_id!r}")
        node = self.tab.send("DOM.describeNode", {"objectId": found["objectId"]})["node"]
        return node["backendNodeId"]

    def _accessible_node(self, backend_node=None):
        """The accessibility tree's node of a DOM node, or the page's root."""
        if backend_node is None:
            return self.tab.send("Accessibility.getFullAXTree", {"depth": 1})["nodes"][0]
        nodes = self.tab.send("Accessibility.getPartialAXTree",
                              {"backendNodeId": backend_node, "fetchRelatives": False})["nodes"]
        return nodes[0]

    def accessible(self, element_id):
        node = self._accessible_node(None if element_id is None
                                     else self._backend_node(element_id))
        role = node.get("role", {}).get("value")
        return {"name": node.get("name", {}).get("value"), "role": ROLES.get(role, role)}

    def accessible_of(self, element_ids):
        return {element_id: self.accessible(element_id) for element_id in element_ids}

    def naming_labels(self, element_id):
        node = self._accessible_node(self._backend_node(element_id))
        return [self._element_id(backend) for backend in _naming_nodes(node)]

    def _element_id(self, backend_node):
        found = self.tab.send("DOM.resolveNode", {"backendNodeId": backend_node})["object"]
        return self.tab.send("Runtime.callFunctionOn", {
            "objectId": found["objectId"], "functionDeclaration": "function () { return this.id; }",
            "returnByValue": True})["result"].get("value")


def _problem(method, params):
    """The line of text that tells of a console error or a violation, or None."""
    if method == "Runtime.bindingCalled" and params.get("name") == BINDING:
        return params.get("payload")
    if method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
        texts = [str(argument.get("value", argument.get("description")))
                 for argument in params.get("args", [])]
        return f"console.{params['type']}: {' '.join(texts)}"
    if method == "Runtime.exceptionThrown":
        details = params.get("exceptionDetails", {})
        thrown = details.get("exception", {}).get("description") or details.get("text")
        return f"uncaught: {thrown}"
    if method == "Log.entryAdded" and params.get("entry", {}).get("level") == "error":
        entry = params["entry"]
        return f"console ({entry.get('source')}): {entry.get('text')} {entry.get('url', '')}"
    return None


def _naming_nodes(node):
    """The DOM nodes (backend ids) of the relation that gives the node its
    name: aria-labelledby or a <label> for it."""
    for source in node.get("name", {}).get("sources", []):
        if source.get("superseded") or "value" not in source and "attributeValue" not in source:
            continue
        related = (source.get("attributeValue", {}).get("relatedNodes")
                   or source.get("nativeSourceValue", {}).get("relatedNodes") or [])
        if related and source.get("value", {}).get("value"):
            return [item["backendDOMNodeId"] for item in related]
    return []



class OtherProgram:
    """Another program on the same desktop: a tab of the browser of its own,
    which puts text or a picture on the clipboard, selects a text, and reads
    what the clipboard holds."""

    def __init__(self, browser):
        self.browser = browser

    def _run(self, action):
        """Opens the other program's page, does the action there, and closes it."""
        tab = self.browser.devtools.open_tab()
        try:
            tab.send("Emulation.setFocusEmulationEnabled", {"enabled": True})
            tab.send("Page.navigate", {"url": self.browser.other_program_url})
            wait_for("the other program's page", lambda: while_loading(
                tab, "document.readyState === 'complete' && !!document.getElementById('text')"))
            return action(tab)
        finally:
            tab.close()
            current = self.browser.current
            if current is not None and not self.browser.devtools.has_closed(current.tab.session):
                try:
                    self.browser.devtools.send("Target.activateTarget",
                                               {"targetId": current.tab.target})
                except Failure:
                    pass  # closed in the meantime

    def put(self, text, selection="clipboard"):
        if selection == "primary":
            self._run(lambda tab: _select(tab, text))
            return
        self._run(lambda tab: tab.evaluate(
            f"navigator.clipboard.writeText({json.dumps(text)})"))
        wait_for(f"the clipboard to hold {text!r}", lambda: self.read() == text, seen=self.read)

    def put_picture(self):
        png = base64.b64encode(_one_pixel_png()).decode()
        self._run(lambda tab: tab.evaluate(
            f"fetch('data:image/png;base64,{png}').then(answer => answer.blob())"
            ".then(picture => navigator.clipboard.write("
            "[new ClipboardItem({'image/png': picture})]))"))

    def read(self):
        """The clipboard's text; empty where it holds none."""
        return self._run(lambda tab: tab.evaluate(
            "navigator.clipboard.readText().catch(() => '')"))

    def close(self):
        """Nothing is held: the browser keeps the clipboard."""


def _select(tab, text):
    """Selects the text in the other program's text area with the keyboard, as
    a user does: the browser puts a selection made by input on the desktop's
    primary selection."""
    tab.evaluate(f"const area = document.getElementById('text'); area.value = "
                 f"{json.dumps(text)}; area.focus(); area.setSelectionRange(0, 0); true")
    keys = WebInput(tab)
    keys.key("ctrl+shift+End")
    wait_for("the other program's text to be selected", lambda: tab.evaluate(
        "document.getSelection().toString().length > 0 || "
        "document.getElementById('text').selectionEnd === document.getElementById('text')"
        ".value.length"))
