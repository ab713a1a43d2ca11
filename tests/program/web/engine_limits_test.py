"""What the drivers of Firefox and WebKitGTK cannot read or do as a user does,
which the table's `differs` notes for "web-firefox" and "web-webkit" and
the input that WebKit's run sends through the X server instead
(webkit_engine.py) rest on. Each test shows the limit and fails once the
engine or its driver no longer has it, so that the note or the detour can
go.

    python3 tests/program/web/engine_limits_test.py
"""

import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))

import browsers  # noqa: E402
from webdriver_input import WebDriverInput  # noqa: E402
from x_session import wait_for  # noqa: E402

# An input and the events the page has had, by kind, with what a paste brought.
PAGE = """<!doctype html><title>Form2</title>
<label id="label" for="input">Name</label><input id="input"><button id="button">OK</button>
<script>
const heard = window.heard = {keydown: 0, mousedown: 0, wheel: 0, paste: 0, copy: 0,
                              contextmenu: 0};
for (const kind of Object.keys(heard)) addEventListener(kind, () => { heard[kind] += 1; }, true);
// What a paste event offers the page: the text a page that cuts or checks
// the arriving text takes.
addEventListener("paste", event => { heard.offered = event.clipboardData.getData("text/plain"); });
// What a copy puts on the clipboard is the page's, as a message box's is.
addEventListener("copy", event => {
  event.clipboardData.setData("text/plain", "copied");
  event.preventDefault();
});
addEventListener("load", () => document.getElementById("input").focus());
</script>"""


class EngineCase:
    """A page of the engine's browser, opened afresh for each test."""

    engine = None

    @classmethod
    def setUpClass(cls):
        if missing := browsers.missing_tools(cls.engine):
            raise unittest.SkipTest(f"missing {missing}")
        cls.folder = tempfile.TemporaryDirectory(prefix="engine-limits-")
        path = pathlib.Path(cls.folder.name, "page.html")
        path.write_text(PAGE, encoding="utf-8")
        cls.url = path.as_uri()
        cls.browser = browsers.open_browser(cls.engine)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.folder.cleanup()

    def setUp(self):
        self.page = self.browser.open_page()
        self.addCleanup(self.page.close)
        self.page.navigate(self.url)
        wait_for("the page to focus its input", lambda: self.page.evaluate(
            "document.readyState === 'complete' && document.activeElement?.id === 'input'"))

    def turns(self):
        """Returns once the page has run every task queued before now."""
        self.page.evaluate("new Promise(done => setTimeout(() => setTimeout(done, 0), 0))")

    def heard(self, kind):
        return self.page.evaluate(f"heard.{kind}")

    def value(self):
        return self.page.evaluate("document.getElementById('input').value")

    def windows(self):
        """What the driver knows of the browser's windows."""
        raise NotImplementedError

    def test_the_context_menu_is_not_in_the_page_nor_read_by_the_driver(self):
        """The Menu key (pressed on the X server: WebDriver has no such key)
        reaches the page as a context menu event; the menu the browser shows
        for it adds nothing to the page's DOM nor to the windows the driver
        knows, and WebDriver has no command that reads a menu. Escape closes
        it; the keys after it reach the page."""
        elements = self.page.evaluate("document.querySelectorAll('*').length")
        windows = self.windows()
        self.page.x.key("Menu")
        wait_for("the page to get the context menu event", lambda: self.heard("contextmenu"))
        self.assertEqual(self.page.evaluate("document.querySelectorAll('*').length"), elements)
        self.assertEqual(self.windows(), windows)
        self.page.x.desktop.key("Escape")
        keys = self.heard("keydown")
        self.page.x.key("a")
        wait_for("a key after the menu to reach the page", lambda: self.value() == "a",
                 seen=self.value)
        self.assertGreater(self.heard("keydown"), keys)

    def centre(self):
        return self.page.evaluate("""(() => { const r = document.getElementById('input')
            .getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()""")


class FirefoxLimits(EngineCase, unittest.TestCase):
    engine = "firefox"

    def windows(self):
        return self.browser.firefox.contexts()

    def _locate(self, locator):
        return self.browser.firefox.send("browsingContext.locateNodes", {
            "context": self.page.context.context,
            "locator": {"type": "accessibility", "value": locator}})["nodes"]

    def test_the_accessibility_locator_never_finds_the_document(self):
        """BiDi's accessibility locator finds the input by its role and its
        name, but nothing by the document's role or by its title: what a
        screen reader is told of the page itself is not there to read."""
        self.assertEqual(len(self._locate({"role": "textbox", "name": "Name"})), 1)
        for locator in ({"role": "document"}, {"name": "Form2"},
                        {"role": "document", "name": "Form2"}):
            with self.subTest(locator=locator):
                self.assertEqual(self._locate(locator), [])


class WebKitLimits(EngineCase, unittest.TestCase):
    engine = "webkit"

    def windows(self):
        return self.browser.webkit.windows()

    def _computed(self, selector, what):
        webkit = self.browser.webkit
        self.page.window._current()
        found = webkit.send("POST", "/element", {"using": "css selector", "value": selector})
        reference = next(iter(found.values()))
        return webkit.send("GET", f"/element/{reference}/{what}")

    def test_no_role_is_computed_for_the_document(self):
        """Classic WebDriver computes an element's role and name; the input's
        are there, and the root element has no role: nothing reads what a
        screen reader is told of the page itself."""
        self.assertEqual((self._computed("#input", "computedrole"),
                          self._computed("#input", "computedlabel")), ("textbox", "Name"))
        self.assertEqual(self._computed("html", "computedrole"), "")

    def _webdriver_input(self):
        return WebDriverInput(self.page.window, self.browser.display)

    def _x_input(self):
        return WebDriverInput(self.page.window, self.browser.display,
                              desktop=("shift+Insert", "button 2", "wheel"))

    def test_shift_insert_by_webdriver_pastes_nothing(self):
        """Shift+Insert made by WebKit's WebDriver reaches the page as keys and
        pastes nothing; the same keys pressed on the X server paste."""
        self.browser.clipboard_owner.put("pasted")
        self._webdriver_input().key("shift+Insert")
        wait_for("the keys to reach the page", lambda: self.heard("keydown") >= 2)
        self.turns()
        self.assertEqual((self.heard("paste"), self.value()), (0, ""))
        self._x_input().key("shift+Insert")
        wait_for("the paste", lambda: self.value() == "pasted", seen=self.value)

    def test_ctrl_insert_by_webdriver_copies_nothing(self):
        """Ctrl+Insert on a focused button made by WebKit's WebDriver reaches
        the page as keys and copies nothing, where its Ctrl+C copies what the
        page offers. (The same Ctrl+Insert pressed on the X server copies a
        message box's text: the table's row "Ctrl+Insert copies the box's
        text" shows it.)"""
        self.browser.clipboard_owner.put("before")
        self.page.evaluate("(document.getElementById('button').focus(), true)")
        webdriver = self._webdriver_input()
        webdriver.key("ctrl+Insert")
        wait_for("the keys to reach the page", lambda: self.heard("keydown") >= 2)
        self.turns()
        self.assertEqual((self.heard("copy"), self.browser.clipboard_owner.read()), (0, "before"))
        webdriver.key("ctrl+c")
        wait_for("the copy", lambda: self.browser.clipboard_owner.read() == "copied",
                 seen=self.browser.clipboard_owner.read)

    def test_a_middle_click_by_webdriver_pastes_no_selection(self):
        """A middle click made by WebKit's WebDriver reaches the page and
        pastes nothing of the primary selection; a middle click on the X
        server pastes it."""
        self.browser.clipboard_owner.put("selected", selection="primary")
        x, y = self.centre()
        self._webdriver_input().click(x, y, button="2")
        wait_for("the click to reach the page", lambda: self.heard("mousedown") >= 1)
        self.turns()
        self.assertEqual((self.heard("paste"), self.value()), (0, ""))
        self._x_input().click(x, y, button="2")
        wait_for("the paste", lambda: "selected" in self.value(), seen=self.value)

    def test_a_middle_click_offers_the_page_the_clipboard_instead_of_the_selection(self):
        """A middle click pastes the primary selection, but the paste event
        offers the page the clipboard's text: a page that takes the text it
        is offered (to cut it to its first line, say) pastes the clipboard.
        A page that lets the browser paste gets the selection."""
        self.browser.clipboard_owner.put("clipboard")
        self.browser.clipboard_owner.put("selection", selection="primary")
        x, y = self.centre()
        self._x_input().click(x, y, button="2")
        wait_for("the paste", lambda: self.value() == "selection", seen=self.value)
        self.assertEqual(self.page.evaluate("heard.offered"), "clipboard")

    def test_wheel_turns_by_webdriver_do_not_reach_the_page_one_by_one(self):
        """Three turns of the wheel made by WebKit's WebDriver over the focused
        input, each waited for, give the page other than three wheel events
        (merged, or none); three turns on the X server give three."""
        x, y = self.centre()
        webdriver = self._webdriver_input()
        webdriver.click(x, y)
        for _ in range(3):
            webdriver.wheel(x, y, "5", 1)
            self.turns()
        self.assertNotEqual(self.heard("wheel"), 3)
        before = self.heard("wheel")
        self._x_input().wheel(x, y, "5", 3)
        self.assertEqual(self.heard("wheel") - before, 3)


def main():
    result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
