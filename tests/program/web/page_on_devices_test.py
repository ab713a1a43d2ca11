"""The page on every device and for every reader: one table of screens and
settings (a desktop window, phones and a tablet touched, 400 % zoom, a larger
default or smallest text, dark mode, forced colours), each opened in headless
Chromium with the browser's own emulation, and what must hold there read from
the page: which layout it takes, text sizes, the size and overlap of every
target, nothing scrolling sideways, nothing clipped, contrast, the list and a
box as a user opens them.

    python3 tests/program/web/page_on_devices_test.py path/to/same-height.html
"""

import pathlib
import sys
import unittest
from dataclasses import dataclass, field

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))

from devtools import Browser, missing_tools  # noqa: E402
from form2_places import FORM2, FORM_SIZE, pixels  # noqa: E402
from web_input import WebInput  # noqa: E402
from web_phone_view import TouchInput  # noqa: E402
from x_session import wait_for  # noqa: E402

PAGE = None  # the page under test, from the command line

# The tab order of the form, each input with the label that names it (the
# table of user actions checks the same naming through the accessibility tree).
COLUMN = (("Label1", "Text1"), ("Label4", "Text2"), ("Label3", "Combo1"), ("Label2", "Text3"),
          (None, "Command1"), (None, "Frame1"))
INPUTS = ("Text1", "Text2", "Combo1", "Text3")
TARGETS = ("Text1", "Text2", "Combo1", "Combo1-arrow", "Text3", "Command1", "Command2")
TEXTS = ("Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Frame1-caption",
         "Text1", "Text2", "Combo1", "Text3", "Command1", "Command2")
SMALLEST_TARGET = 44  # CSS pixels each way
SMALLEST_TEXT = 16  # CSS pixels, at the default text size
WIDEST_MARGIN = 24  # CSS pixels beside an input in the column
TEXT_CONTRAST = 4.5
DARKEST_LIGHT = 0.05  # relative luminance: what lies under it is dark
RING_CONTRAST = 3.0
DESKTOP = {"width": 1024, "height": 768, "deviceScaleFactor": 1, "mobile": False}
DARK = [{"name": "prefers-color-scheme", "value": "dark"}]
FORCED = [{"name": "forced-colors", "value": "active"}]
# The colours of the desktop form as it has always looked: its face, text,
# and the list's highlighted item (the desktop's blue, a step darker for
# white text to have 4.5:1).
LIGHT_LOOK = {"face": "rgb(240, 240, 240)", "text": "rgb(0, 0, 0)",
              "chosen": "rgb(0, 119, 214)", "chosenText": "rgb(255, 255, 255)"}


@dataclass
class Case:
    name: str
    screen: dict
    touch: bool = False
    media: list = field(default_factory=list)
    default_font: int = 16
    minimum_font: int = 0
    column: bool = True
    smallest_text: float = SMALLEST_TEXT  # CSS pixels, the least any text may have
    scale: float = 1.0  # the desktop form's size over its size at 16 pixels
    light_look: bool = False
    dark: bool = False
    forced: bool = False


def phone(width, height, scale):
    return {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": True}


CASES = [
    Case("a desktop window", DESKTOP, column=False, smallest_text=10.6, light_look=True),
    Case("a phone 320 pixels wide", phone(320, 640, 2), touch=True),
    Case("a phone 375 pixels wide", phone(375, 740, 2), touch=True),
    Case("a phone 390 pixels wide", phone(390, 844, 3), touch=True),
    Case("a phone 412 pixels wide", phone(412, 915, 2.625), touch=True),
    Case("a tablet 768 pixels wide", phone(768, 1024, 2), touch=True),
    # A window of 1280 by 1024 at 400 %: 320 CSS pixels wide, with a mouse.
    Case("400 % zoom", {"width": 320, "height": 256, "deviceScaleFactor": 4, "mobile": False}),
    # The desktop form half as large again: its 10.7-pixel text is 16 pixels.
    Case("a default text of 24 pixels", DESKTOP, default_font=24, column=False,
         smallest_text=15.9, scale=1.5),
    Case("a default text of 24 pixels in a window the form no longer fits",
         {**DESKTOP, "width": 440}, default_font=24),
    Case("a smallest text of 24 pixels", DESKTOP, minimum_font=24, smallest_text=24),
    Case("a smallest text of 24 pixels on a phone", phone(375, 740, 2), touch=True,
         minimum_font=24, smallest_text=24),
    Case("dark mode in a desktop window", DESKTOP, media=DARK, column=False, smallest_text=10.6,
         dark=True),
    Case("dark mode on a phone", phone(375, 740, 2), touch=True, media=DARK, dark=True),
    Case("forced colours in a desktop window", DESKTOP, media=FORCED, column=False,
         smallest_text=10.6, forced=True),
    Case("forced colours on a phone", phone(390, 844, 3), touch=True, media=FORCED, forced=True),
]

# Everything measured in one turn of the page's loop.
MEASURE = """(() => {
  const byId = id => document.getElementById(id);
  const rect = e => { const r = e.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; };
  const style = (e, pseudo) => getComputedStyle(e, pseudo);
  const behind = e => {
    for (let at = e; at; at = at.parentElement) {
      const colour = style(at).backgroundColor;
      if (!/rgba\\(.*, 0\\)$/.test(colour) && colour !== "transparent") return colour;
    }
    return style(document.documentElement).backgroundColor;
  };
  const element = id => {
    const e = byId(id); if (!e) return null;
    const s = style(e);
    return {rect: rect(e), font: parseFloat(s.fontSize), colour: s.color, behind: behind(e),
            scroll: [e.scrollWidth, e.scrollHeight], client: [e.clientWidth, e.clientHeight],
            type: e.type || null, inputmode: e.getAttribute("inputmode")};
  };
  const shown = {};
  for (const id of IDS) shown[id] = element(id);
  const list = byId("Combo1-list");
  const items = [...list.children].filter(() => !list.hidden).map(item => ({
    text: item.textContent, rect: rect(item), font: parseFloat(style(item).fontSize),
    colour: style(item).color, behind: behind(item),
    selected: item.getAttribute("aria-selected") === "true",
    scroll: [item.scrollWidth, item.scrollHeight], client: [item.clientWidth, item.clientHeight]}));
  const box = byId("box");
  const open = !!box && !box.hidden;
  const system = name => {
    const probe = document.createElement("span");
    probe.style.forcedColorAdjust = "none";
    probe.style.color = name;
    document.body.append(probe);
    const colour = style(probe).color;
    probe.remove();
    return colour;
  };
  const arrow = byId("Combo1-arrow");
  const point = style(arrow, "::after");
  const active = document.activeElement;
  const ring = active && active !== document.body ? {
    id: active.id, style: style(active).outlineStyle, width: parseFloat(style(active).outlineWidth),
    colour: style(active).outlineColor, offset: parseFloat(style(active).outlineOffset),
    own: style(active).backgroundColor, behind: behind(active.parentElement)} : null;
  return {
    column: document.documentElement.classList.contains("column"),
    viewport: [innerWidth, innerHeight], scrolled: [scrollX, scrollY],
    scrollWidth: document.documentElement.scrollWidth,
    pageWidth: document.documentElement.clientWidth,
    colourScheme: style(document.documentElement).colorScheme,
    page: style(document.body).backgroundColor,
    form: element("Form2"), shown, items,
    box: open ? {rect: rect(box), text: element("box-text"), title: element("box-title"),
                 ok: element("box-ok"), scrim: style(byId("box-backdrop")).backgroundColor,
                 focusInBox: box.contains(document.activeElement)} : null,
    arrowPoint: {top: point.borderTopColor, left: point.borderLeftColor,
                 right: point.borderRightColor, width: parseFloat(point.borderTopWidth)},
    system: {highlight: system("Highlight"), highlightText: system("HighlightText"),
             buttonText: system("ButtonText")},
    ring,
  };
})()"""
IDS = [*TEXTS, "Combo1-arrow", "Frame1"]


def colour(text):
    """(r, g, b, alpha) of a computed colour."""
    inside = text[text.index("(") + 1:text.index(")")].replace("/", ",")
    values = [float(part) for part in inside.replace(",", " ").split()]
    return (*values[:3], values[3] if len(values) > 3 else 1.0)


def luminance(text):
    def channel(value):
        value /= 255
        return value / 12.92 if value <= 0.03928 else ((value + 0.055) / 1.055) ** 2.4
    r, g, b, _ = colour(text)
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def contrast(one, other):
    lighter, darker = sorted((luminance(one), luminance(other)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


def overlap(one, other):
    ax, ay, aw, ah = one
    bx, by, bw, bh = other
    return min(ax + aw, bx + bw) - max(ax, bx) > 0.5 and min(ay + ah, by + bh) - max(ay, by) > 0.5


class PageOnDevices(unittest.TestCase):
    browsers = {}

    @classmethod
    def tearDownClass(cls):
        for browser in cls.browsers.values():
            browser.close()
        cls.browsers.clear()

    def browser(self, minimum_font):
        """One browser per smallest text: it is a setting of the profile."""
        if minimum_font not in self.browsers:
            preferences = ({"webkit": {"webprefs": {"minimum_font_size": minimum_font}}}
                           if minimum_font else None)
            self.browsers[minimum_font] = Browser(preferences=preferences)
        return self.browsers[minimum_font]

    def open(self, case):
        tab = self.browser(case.minimum_font).open_tab()
        self.addCleanup(tab.close)
        tab.send("Emulation.setFocusEmulationEnabled", {"enabled": True})
        tab.send("Emulation.setDeviceMetricsOverride", case.screen)
        if case.touch:
            tab.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        tab.send("Emulation.setEmulatedMedia", {"features": case.media})
        tab.send("Page.setFontSizes", {"fontSizes": {"standard": case.default_font}})
        tab.send("Page.navigate", {"url": pathlib.Path(PAGE).resolve().as_uri()})
        wait_for("the page's form to take input", lambda: tab.evaluate(
            "document.readyState === 'complete' && "
            "document.documentElement.dataset.state === 'ready'"))
        return tab, (TouchInput(tab) if case.touch else WebInput(tab))

    def measure(self, tab):
        return tab.evaluate(MEASURE.replace("IDS", repr(IDS)))

    def press(self, tab, finger, element):
        """A click or tap in the middle of the element (a script expression),
        scrolled into sight first, as a user scrolls to what is below."""
        x, y, width, height = tab.evaluate(
            f"(() => {{ const e = {element}; e.scrollIntoView({{block: 'nearest'}}); "
            "const r = e.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; })()")
        finger.click(x + width / 2, y + height / 2)

    def test_every_case(self):
        for case in CASES:
            with self.subTest(case.name):
                self.check_case(case)

    def check_case(self, case):
        tab, finger = self.open(case)
        seen = self.measure(tab)
        self.assertEqual(seen["column"], case.column, "one column")
        self.assertLessEqual(seen["scrollWidth"], seen["viewport"][0], "scrolls sideways")
        self.check_text(case, seen)
        if case.column:
            self.check_column(seen)
        else:
            self.check_places(case, seen)
        if not case.forced:
            self.check_contrast(seen)
        if case.light_look:
            self.check_light_look(seen)
        if case.dark:  # the page, the form and its inputs dark, the text light
            for name, shade in (("the page", seen["page"]),
                                ("the form", seen["shown"]["Label1"]["behind"]),
                                ("an input", seen["shown"]["Text1"]["behind"])):
                self.assertLess(luminance(shade), DARKEST_LIGHT, f"{name} is {shade}")
        self.check_list(case, tab, finger)
        self.check_box(case, tab, finger)
        self.check_focus(case, tab, finger)

    def check_text(self, case, seen):
        for name in TEXTS:
            shown = seen["shown"][name]
            self.assertGreaterEqual(shown["font"], case.smallest_text, f"{name}'s text size")
            if name not in INPUTS:  # a caption's text: nothing cut off
                self.assertGreaterEqual(shown["rect"][3], shown["font"], f"{name} clipped")
                self.assertLessEqual(shown["scroll"][0], shown["client"][0] + 1, f"{name} clipped")
                self.assertLessEqual(shown["scroll"][1], shown["client"][1] + 1, f"{name} clipped")
            else:  # an input holds a line of its text
                self.assertGreaterEqual(shown["client"][1], shown["font"] * 1.15, f"{name} clipped")
        for name in ("Text2", "Text3"):
            self.assertEqual((seen["shown"][name]["type"], seen["shown"][name]["inputmode"]),
                             ("text", "decimal"), f"{name}'s keyboard")

    def check_column(self, seen):
        width = seen["pageWidth"]  # the viewport less a scroll bar
        tops = []
        for label, control in COLUMN:
            place = seen["shown"][control]["rect"]
            tops.append(place[1])
            self.assertLessEqual(place[0], WIDEST_MARGIN, f"{control}'s left margin")
            self.assertGreaterEqual(place[0] + place[2], width - WIDEST_MARGIN,
                                    f"{control}'s right margin")
            if label:
                above = seen["shown"][label]["rect"]
                self.assertLessEqual(above[1] + above[3], place[1] + 0.5, f"{label} over {control}")
                between = [name for _, name in COLUMN if name != control and
                           above[1] < seen["shown"][name]["rect"][1] < place[1]]
                self.assertEqual(between, [], f"{label} right over {control}")
        self.assertEqual(tops, sorted(tops), "the column in Tab order")
        self.check_targets([seen["shown"][name]["rect"] for name in TARGETS], TARGETS)

    def check_targets(self, places, names):
        for place, name in zip(places, names):
            self.assertGreaterEqual(min(place[2], place[3]), SMALLEST_TARGET - 0.01,
                                    f"{name}'s size {place[2:]}")
        for first in range(len(places)):
            for second in range(first + 1, len(places)):
                if {names[first], names[second]} == {"Combo1", "Combo1-arrow"}:
                    continue  # the arrow is the combo box's own end
                self.assertFalse(overlap(places[first], places[second]),
                                 f"{names[first]} and {names[second]} overlap")

    def check_places(self, case, seen):
        form = seen["form"]["rect"]
        self.assertAlmostEqual(form[2], FORM_SIZE[0] * case.scale, delta=1)
        self.assertAlmostEqual(form[3], FORM_SIZE[1] * case.scale, delta=1)
        for name in ("Text1", "Text2", "Combo1", "Text3", "Command1", "Frame1"):
            want = [pixels(value) * case.scale for value in FORM2[name].twips]
            x, y, width, height = seen["shown"][name]["rect"]
            for got, wanted in zip((x - form[0], y - form[1], width, height), want):
                self.assertAlmostEqual(got, wanted, delta=1, msg=f"{name} at {want}")

    def check_contrast(self, seen):
        for name in TEXTS:
            shown = seen["shown"][name]
            self.assertGreaterEqual(contrast(shown["colour"], shown["behind"]), TEXT_CONTRAST,
                                    f"{name}: {shown['colour']} on {shown['behind']}")
        arrow = seen["shown"]["Combo1-arrow"]
        self.assertGreaterEqual(contrast(seen["arrowPoint"]["top"], arrow["behind"]), RING_CONTRAST,
                                "the arrow")

    def check_light_look(self, seen):
        self.assertEqual(seen["colourScheme"], "light dark")
        self.assertEqual(seen["shown"]["Label1"]["behind"], LIGHT_LOOK["face"])
        self.assertEqual(seen["shown"]["Label1"]["colour"], LIGHT_LOOK["text"])

    def check_list(self, case, tab, finger):
        """The list opens from its arrow by one click or tap; its items are
        targets and texts like the rest; a click or tap on one picks it."""
        self.press(tab, finger, "document.getElementById('Combo1-arrow')")
        wait_for("the list to open", lambda: bool(self.measure(tab)["items"]))
        WebInput(tab).key("Down")  # an item highlighted
        seen = self.measure(tab)
        items = seen["items"]
        for item in items:
            self.assertGreaterEqual(item["font"], case.smallest_text, item["text"])
            self.assertLessEqual(item["scroll"][1], item["client"][1] + 1, f"{item['text']} clipped")
            if not case.forced:
                self.assertGreaterEqual(contrast(item["colour"], item["behind"]), TEXT_CONTRAST,
                                        f"{item['text']}: {item['colour']} on {item['behind']}")
        if case.column:
            self.check_targets([item["rect"] for item in items], [i["text"] for i in items])
        chosen = [item for item in items if item["selected"]]
        self.assertEqual(len(chosen), 1, "one item highlighted")
        if case.forced:
            self.assertEqual((chosen[0]["behind"], chosen[0]["colour"]),
                             (seen["system"]["highlight"], seen["system"]["highlightText"]))
            point = seen["arrowPoint"]
            self.assertEqual(point["top"], seen["system"]["buttonText"], "the arrow's colour")
            self.assertEqual((colour(point["left"])[3], colour(point["right"])[3]), (0, 0),
                             "the arrow drawn as an arrow, not a bar")
        if case.light_look:
            self.assertEqual((chosen[0]["behind"], chosen[0]["colour"]),
                             (LIGHT_LOOK["chosen"], LIGHT_LOOK["chosenText"]))
        self.press(tab, finger, "document.getElementById('Combo1-list').children[0]")  # Male
        wait_for("Male picked", lambda: tab.evaluate(
            "document.getElementById('Combo1').value === 'Male' && "
            "document.getElementById('Combo1-list').hidden"))

    def check_box(self, case, tab, finger):
        """A box: its text and OK sized like the form's, on the screen, as wide
        as it allows in the column with a scrim behind, and modal."""
        self.press(tab, finger, "document.getElementById('Command1')")
        wait_for("the box to open", lambda: self.measure(tab)["box"] is not None)
        seen = self.measure(tab)
        box, (width, height) = seen["box"], seen["viewport"]
        x, y, w, h = box["rect"]
        self.assertTrue(x >= 0 and y >= 0 and x + w <= width and y + h <= height, "box on screen")
        for part in ("text", "title", "ok"):
            self.assertGreaterEqual(box[part]["font"], case.smallest_text, part)
            self.assertLessEqual(box[part]["scroll"][1], box[part]["client"][1] + 1, f"{part} clipped")
        if not case.forced:
            self.assertGreaterEqual(contrast(box["text"]["colour"], box["text"]["behind"]),
                                    TEXT_CONTRAST, "the box's text")
        if case.column:
            self.assertGreaterEqual(box["ok"]["rect"][3], SMALLEST_TARGET, "OK's height")
            self.assertGreaterEqual(w, width - 2 * WIDEST_MARGIN, "the box's width")
            self.assertGreater(colour(box["scrim"])[3], 0, "a scrim behind the box")
        finger.click(8, 8)  # beside the box, over the form: the box stays
        WebInput(tab).round_trip()
        again = self.measure(tab)["box"]
        self.assertTrue(again is not None and again["focusInBox"], "the box stays modal")
        self.press(tab, finger, "document.getElementById('box-ok')")
        wait_for("the box to close", lambda: self.measure(tab)["box"] is None)

    def check_focus(self, case, tab, finger):
        """Tab round the form: the ring always drawn, against what is behind
        it, and the page never scrolled sideways to show it."""
        keys = WebInput(tab)
        for _ in range(6):
            keys.key("Tab")
            seen = self.measure(tab)
            ring = seen["ring"]
            self.assertEqual(seen["scrolled"][0], 0, f"scrolled sideways to {ring and ring['id']}")
            self.assertNotIn(ring["style"], ("none", "hidden"), f"{ring['id']}'s ring")
            self.assertGreater(ring["width"], 0, f"{ring['id']}'s ring")
            if case.forced or ring["style"] == "auto":
                continue  # the system's colours, or the browser's own two-tone ring
            under = ring["own"] if ring["offset"] < 0 else ring["behind"]
            if colour(under)[3] == 0:
                under = ring["behind"]
            self.assertGreaterEqual(contrast(ring["colour"], under), RING_CONTRAST,
                                    f"{ring['id']}'s ring {ring['colour']} on {under}")


if __name__ == "__main__":
    missing = missing_tools()
    if missing or len(sys.argv) < 2:
        print(f"FAILED: missing {missing}; usage: {sys.argv[0]} path/to/same-height.html")
        sys.exit(1)
    PAGE = sys.argv.pop(1)
    unittest.main()
