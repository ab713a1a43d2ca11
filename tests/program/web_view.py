"""The browser build as the table sees it: the page opened afresh in a window
of the browser for each group, in any of the three engines (browsers.py),
driven with trusted input and read through its DOM and what the browser
tells a screen reader. Places are CSS pixels of the page's viewport, drawn
at one device pixel each: 15 twips a pixel, as on the desktop. Any
violation of the page's security policy and any error in its console fails
the row it happens in."""

import json
import pathlib

import browsers
from action_engine import CannotDo
from chromium_engine import OtherProgram  # noqa: F401  (kept where it was)
from form2_places import FORM_TITLE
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
# The platforms a browser can be told it runs on: Apple's, whose keyboard
# edits with Command and types letters with Option. Chromium is told so in
# each tab; Firefox by its preferences, which take a browser of their own,
# with Command its key for editing (224: the Meta key); WebKitGTK cannot be
# told.
APPLE_PLATFORMS = ("MacIntel", "iPad", "iPhone")
FIREFOX_PLATFORM = {"general.platform.override": "PLATFORM", "ui.key.accelKey": 224}



class WebView:
    build = "web"
    also_known_as = ()

    def __init__(self, page, engine="chromium", letters=""):
        self.url = pathlib.Path(page).resolve().as_uri()
        self.engine = engine
        self.letters = letters
        self._told = {}  # platform: Firefox's browser told it runs there
        if engine != "chromium":
            self.build = browsers.BUILDS[engine]
            self.also_known_as = ("web",)
        self.browser = browsers.open_browser(engine, letters)
        self.page = None
        self.tab = None  # Chromium's: the page's DevTools tab
        self.clipboard_owner = self.browser.clipboard_owner
        self._state = None

    def close(self):
        self.stop()
        self.browser.close()
        for browser in self._told.values():
            browser.close()
        self._told.clear()

    # The page's life: a window of its own per group of rows.

    def start(self, environment, platform=None):
        """Opens the page in a new window and waits until its form takes input.
        The environment (a locale) is the browser's, not the page's: it
        changes nothing of a page already started. A platform ("MacIntel")
        is what the browser tells the page it runs on, where the engine can
        be told (APPLE_PLATFORMS); the keyboard is then that platform's."""
        browser = self._browser_told(platform)
        self.clipboard_owner = browser.clipboard_owner
        self.page = browser.open_page()
        self.tab = getattr(self.page, "tab", None)
        self.x = self.page.x
        try:
            if platform and self.tab is not None:
                agent = self.tab.browser.send("Browser.getVersion")["userAgent"]
                self.tab.send("Emulation.setUserAgentOverride",
                              {"userAgent": agent, "platform": platform})
            # The view's own device first: it may bring a keyboard of its own.
            self.prepare(self.page)
            told = self.engine in ("chromium", "firefox")
            if platform in APPLE_PLATFORMS and told and hasattr(self.x, "apple"):
                self.x.apple = True
            self.page.navigate(self.url)
            wait_for("the page's form to take input", self._ready, seen=self._seen_state)
            self.refresh()
        except BaseException:
            self.stop()
            raise

    def _browser_told(self, platform):
        """The browser whose pages are told they run on the platform."""
        if not platform or self.engine != "firefox":
            return self.browser
        if platform not in self._told:
            preferences = {name: platform if value == "PLATFORM" else value
                           for name, value in FIREFOX_PLATFORM.items()}
            self._told[platform] = browsers.engine_module("firefox").Browser(
                self.letters, preferences)
        return self._told[platform]

    def prepare(self, page):
        """What is done to the page's window before the page is loaded into it:
        nothing here."""

    def _ready(self):
        return browsers.while_loading(self.page, (
            "document.readyState === 'complete' && "
            "document.documentElement.dataset.state === 'ready' && "
            "!!document.getElementById('Form2')"))

    def _seen_state(self):
        return browsers.while_loading(self.page, (
            "`readyState ${document.readyState}, state ${document.documentElement.dataset.state}`"
        )) or "no document yet"

    def stop(self):
        if self.page is not None:
            self.page.close()
            self.page = None
            self.tab = None

    def refresh(self):
        """Reads the page afresh; fails on any violation of its security policy
        or error in its console since it was opened."""
        if self.page is None:
            self._state = None
            return
        try:
            self._state = self.page.evaluate(SNAPSHOT.replace("NAMES", json.dumps(CONTROL_NAMES)))
        except Failure:
            if self.page.alive():
                raise
            self._state = None
            return
        if problems := self.page.problems():
            raise Failure("the page reported: " + "; ".join(problems))

    def _shown(self):
        if self._state is None:
            raise Failure("the page's window has been closed")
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
        if not hasattr(self.x, "drop"):
            raise CannotDo(f"{self.engine}'s driver cannot drag a text from another program yet")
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

    # What a screen reader is told, as the browser gives it.

    def accessible(self, names):
        """Each control's name and role; the form's are the page's own, which
        a screen reader announces in the browser's window."""
        elements = [None if name == FORM_TITLE else name for name in names]
        shown = self.page.accessible_of(elements)
        return {name: shown[element] for name, element in zip(names, elements)}

    def labelled_by(self, names):
        """The label whose text names each control, from the source of its name."""
        found = {}
        for name in names:
            texts = [self._label_text(label) for label in self.page.naming_labels(name)]
            found[name] = texts[0] if len(texts) == 1 else texts
        return found

    def _label_text(self, label):
        if label not in LABELS:
            return "(an element that is no label of the form)"
        return self.page.evaluate(f"document.getElementById({json.dumps(label)}).textContent")

    def describe(self):
        if self._state is None:
            return "the page's window has been closed"
        return json.dumps(self._state, ensure_ascii=False)[:3000]

