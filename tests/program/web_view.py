"""The browser build as the table sees it: the page opened afresh in a tab of
headless Chromium for each group, driven with trusted input through the
DevTools protocol (web_input.py) and read through its DOM and the browser's
accessibility tree. Places are CSS pixels of the tab's viewport, drawn at
one device pixel each: 15 twips a pixel, as on the desktop."""

import base64
import json
import pathlib
import tempfile

from clipboard import _one_pixel_png
from devtools import Browser, TabClosed
from form2_places import FORM_TITLE
from web_input import WebInput
from x_session import Failure, wait_for

# One read of everything the table checks, taken in a single turn of the
# page's event loop so that no check mixes two states of the page.
SNAPSHOT = """(() => {
  const byId = id => document.getElementById(id);
  const place = element => {
    const r = element.getBoundingClientRect();
    return [Math.round(r.x), Math.round(r.y), Math.round(r.width), Math.round(r.height)];
  };
  const shown = element => !!element && !element.hidden && element.getClientRects().length > 0;
  const controls = {};
  for (const name of NAMES) {
    const element = byId(name);
    if (element) controls[name] = {rect: place(element), value: element.value ?? null};
  }
  const box = byId("box");
  const boxes = [];
  if (shown(box)) {
    const ok = byId("box-ok");
    const [x, y, w, h] = place(box);
    const topmost = document.elementFromPoint(x + w / 2, y + h / 2);
    boxes.push({title: byId("box-title")?.textContent ?? "",
                text: byId("box-text")?.textContent ?? "", rect: place(box),
                textRect: byId("box-text") ? place(byId("box-text")) : null,
                onTop: !!topmost && box.contains(topmost),
                buttons: ok ? [{text: ok.textContent, rect: place(ok)}] : []});
  }
  const list = byId("Combo1-list"), combo = byId("Combo1");
  const options = list ? [...list.querySelectorAll('[role="option"]')] : [];
  const highlighted = options.filter(option => option.getAttribute("aria-selected") === "true");
  const active = document.activeElement;
  // A ring is an outline drawn; the default button has a heavier border than
  // the form's buttons.
  const outlined = element => {
    const style = getComputedStyle(element);
    return style.outlineStyle !== "none" && parseFloat(style.outlineWidth) > 0;
  };
  const border = element => element ? parseFloat(getComputedStyle(element).borderTopWidth) : 0;
  return {
    ring: !!active && active !== document.body && outlined(active),
    okHeavier: shown(box) && border(byId("box-ok")) > border(byId("Command1")),
    title: document.title, state: document.documentElement.dataset.state ?? null,
    viewport: [0, 0, window.innerWidth, window.innerHeight],
    form: byId("Form2") ? place(byId("Form2")) : null, controls, boxes,
    focus: active && box && box.contains(active) ? "box" : (active ? active.id || null : null),
    list: {open: shown(list), expanded: combo?.getAttribute("aria-expanded") ?? null,
           activeDescendant: combo?.getAttribute("aria-activedescendant") || null,
           highlight: highlighted.length === 1 ? highlighted[0].textContent : null,
           items: options.map(option => ({text: option.textContent, rect: place(option)}))},
  };
})()"""
CONTROL_NAMES = ("Text1", "Text2", "Combo1", "Text3", "Command1", "Command2", "Frame1",
                 "Label1", "Label2", "Label3", "Label4", "Label5", "Label6")
LABELS = tuple(name for name in CONTROL_NAMES if name.startswith("Label"))
# Chromium's roles by the names a screen reader on the desktop (AT-SPI) uses.
ROLES = {"textbox": "text", "combobox": "combo box", "button": "push button",
         "group": "grouping", "alertdialog": "alert", "RootWebArea": "document web",
         "StaticText": "static", "generic": "section", "listbox": "list box",
         "option": "list item"}
# The page of "another program": a text put on the clipboard from there, or
# selected there, is what the page under test finds on offer.
OTHER_PROGRAM = """<!doctype html><title>another program</title>
<textarea id="text" rows="4" cols="40"></textarea>"""
PERMISSIONS = ["clipboardReadWrite", "clipboardSanitizedWrite"]
APPLE_PLATFORMS = ("MacIntel", "iPad", "iPhone")


class WebView:
    build = "web"

    def __init__(self, page):
        self.url = pathlib.Path(page).resolve().as_uri()
        self.browser = Browser()
        self._folder = tempfile.TemporaryDirectory(prefix="web-view-")
        other = pathlib.Path(self._folder.name, "other-program.html")
        other.write_text(OTHER_PROGRAM, encoding="utf-8")
        self.other_program_url = other.as_uri()
        self.tab = None
        self.clipboard_owner = OtherProgram(self)
        self._state = None

    def close(self):
        self.stop()
        self.browser.close()
        self._folder.cleanup()

    # The page's life: one tab per group of rows.

    def start(self, environment, platform=None):
        """Opens the page in a new tab and waits until its form takes input.
        The environment (a locale) is the browser's, not the page's: it
        changes nothing of a page already started. A platform (such as
        "MacIntel") is what the browser tells the page it runs on, with
        that platform's keyboard."""
        self.browser.send("Browser.grantPermissions", {"permissions": PERMISSIONS})
        self.tab = self.browser.open_tab()
        self.x = WebInput(self.tab, apple=platform in APPLE_PLATFORMS)
        try:
            if platform:
                agent = self.browser.send("Browser.getVersion")["userAgent"]
                self.tab.send("Emulation.setUserAgentOverride",
                              {"userAgent": agent, "platform": platform})
            # A headless tab is never the focused window: the page is told it
            # has the focus, as the window a user types into has.
            self.tab.send("Emulation.setFocusEmulationEnabled", {"enabled": True})
            self.tab.send("Page.enable")
            self.tab.send("Page.navigate", {"url": self.url})
            wait_for("the page's form to take input", self._ready, seen=self._seen_state)
            self.refresh()
        except BaseException:
            self.stop()
            raise

    def _ready(self):
        return _while_loading(self.tab, (
            "document.readyState === 'complete' && "
            "document.documentElement.dataset.state === 'ready' && "
            "!!document.getElementById('Form2')"))

    def _seen_state(self):
        return self.tab.evaluate(
            "`readyState ${document.readyState}, state ${document.documentElement.dataset.state}`")

    def stop(self):
        if self.tab is not None:
            self.tab.close()
            self.tab = None

    def refresh(self):
        try:
            self._state = self.tab.evaluate(SNAPSHOT.replace("NAMES", json.dumps(CONTROL_NAMES)))
        except TabClosed:
            self._state = None

    def _shown(self):
        if self._state is None:
            raise Failure("the page's tab has been closed")
        if self._state["form"] is None:
            raise Failure("the page shows no form")
        return self._state

    # What the page shows.

    def running(self):
        return self._state is not None

    def exit_code(self):
        raise Failure("a page has no exit code")

    def window(self):
        shown = self._shown()
        return {"title": shown["title"], "client": shown["form"]}

    def screen(self):
        return self._shown()["viewport"]

    def places(self, names):
        controls = self._shown()["controls"]
        return {name: controls[name]["rect"] if name in controls else None for name in names}

    def texts(self, names):
        controls = self._shown()["controls"]
        missing = [name for name in names if name not in controls]
        if missing:
            raise Failure(f"the page has no element for {missing}")
        return {name: controls[name]["value"] for name in names}

    def focus(self):
        return self._shown()["focus"]

    def focus_ring(self):
        return self._shown()["ring"]

    def default_button_drawn(self):
        return self._shown()["okHeavier"]

    def drop(self, text, x, y):
        self.x.drop(x, y, text)

    def boxes(self):
        return self._shown()["boxes"]

    def combo_list(self):
        shown = self._shown()["list"]
        if not shown["open"]:
            return {"open": False}
        return {"open": True, "highlight": shown["highlight"], "items": shown["items"]}

    def stacking(self):
        """The form and its box, bottom to top: the box is on top where it is
        the element met first at its centre, and has the keyboard where the
        focus is in it."""
        shown = self._shown()
        windows = [{"title": shown["title"], "focused": shown["focus"] != "box"}]
        for box in shown["boxes"]:
            entry = {"title": box["title"], "focused": shown["focus"] == "box"}
            windows.insert(len(windows) if box["onTop"] else 0, entry)
        return windows

    def menu_open(self):
        raise Failure("the browser's context menu is not the page's: see the table's reason")

    def menu_items(self):
        raise Failure("the browser's context menu is not the page's: see the table's reason")

    def menu_item_place(self):
        return None

    def clipboard(self):
        return self.clipboard_owner.read()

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

    def accessible(self, names):
        """Each control's name and role; the form's are the page's own, which
        a screen reader announces in the browser's window."""
        shown = {}
        for name in names:
            node = self._accessible_node(None if name == FORM_TITLE
                                         else self._backend_node(name))
            role = node.get("role", {}).get("value")
            shown[name] = {"name": node.get("name", {}).get("value"),
                           "role": ROLES.get(role, role)}
        return shown

    def labelled_by(self, names):
        """The label whose text names each control, from the source of its name."""
        labels = {self._backend_node(label): label for label in LABELS}
        found = {}
        for name in names:
            node = self._accessible_node(self._backend_node(name))
            texts = [self._label_text(labels.get(backend)) for backend in _naming_nodes(node)]
            found[name] = texts[0] if len(texts) == 1 else texts
        return found

    def _label_text(self, label):
        if label is None:
            return "(an element that is no label of the form)"
        return self.tab.evaluate(f"document.getElementById({json.dumps(label)}).textContent")

    def describe(self):
        if self._state is None:
            return "the page's tab has been closed"
        return json.dumps(self._state, ensure_ascii=False)[:3000]


def _while_loading(tab, expression):
    """The expression's value in a tab that may be between two documents:
    None while the one it navigates to has no script context yet."""
    try:
        return tab.evaluate(expression)
    except TabClosed:
        raise
    except Failure:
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

    def __init__(self, view):
        self.view = view

    def _run(self, action):
        """Opens the other program's page, does the action there, and closes it."""
        tab = self.view.browser.open_tab()
        try:
            tab.send("Emulation.setFocusEmulationEnabled", {"enabled": True})
            tab.send("Page.navigate", {"url": self.view.other_program_url})
            wait_for("the other program's page", lambda: _while_loading(
                tab, "document.readyState === 'complete' && !!document.getElementById('text')"))
            return action(tab)
        finally:
            tab.close()
            if self.view.tab is not None:
                self.view.browser.send("Target.activateTarget", {"targetId": self.view.tab.target})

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
