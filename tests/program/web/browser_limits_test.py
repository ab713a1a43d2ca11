"""What a page cannot do or show in Chromium, which the user-action table's
`differs` notes for the browser build rest on. Each test shows the limit in
headless Chromium and fails once the browser no longer has it, so that the
note can go and the table's row hold on the page as on the desktop.

    python3 tests/program/web/browser_limits_test.py
"""

import json
import pathlib
import queue
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))

from devtools import Browser, missing_tools  # noqa: E402
from web_input import WebInput  # noqa: E402
from x_session import wait_for  # noqa: E402

# A page that takes every key for itself, tells the test of every key and
# context menu it meets, and offers the roles a page could give a window.
PAGE = """<!doctype html><title>Form2</title>
<div role="frame" aria-label="as a frame"><input id="input" aria-label="input"></div>
<div role="window" aria-label="as a window"></div>
<div role="application" aria-label="as an application"></div>
<script>
// Every key is the page's, but those that ask for the context menu, which
// the browser is left to show.
const asksForMenu = event => event.key === "ContextMenu" || event.key === "F10" ||
                             event.key === "Shift";
addEventListener("keydown", event => {
  if (!asksForMenu(event)) event.preventDefault();
  console.log(JSON.stringify({kind: "keydown", key: event.key}));
}, {capture: true});
addEventListener("contextmenu", () => console.log(JSON.stringify({kind: "contextmenu", key: null})));
document.getElementById("input").focus();
</script>"""
MENU_ROLES = {"menu", "menuitem", "MenuListPopup", "menubar", "MenuListOption"}


class BrowserLimits(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix="browser-limits-")
        page = pathlib.Path(cls.folder.name, "page.html")
        page.write_text(PAGE, encoding="utf-8")
        cls.url = page.as_uri()
        cls.browser = Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.folder.cleanup()

    def setUp(self):
        self.tab = self.browser.open_tab()
        self.tab.send("Emulation.setFocusEmulationEnabled", {"enabled": True})
        self.tab.send("Runtime.enable")
        self.tab.send("Page.navigate", {"url": self.url})
        wait_for("the page to focus its input", lambda: self.tab.evaluate(
            "document.readyState === 'complete' && document.activeElement.id === 'input'"))
        self.heard = []

    def tearDown(self):
        self.tab.close()

    def _heard(self):
        """What the page has told of, through its console, up to now."""
        while True:
            try:
                event = self.tab.events.get_nowait()
            except queue.Empty:
                return self.heard
            if event.get("method") == "Runtime.consoleAPICalled":
                self.heard.append(json.loads(event["params"]["args"][0]["value"]))

    def _wait_to_hear(self, what):
        return wait_for(f"the page to tell of {what}", lambda: what in self._heard(),
                        seen=lambda: self.heard)

    def _pages(self):
        return [target["targetId"] for target in self.browser.targets()
                if target["type"] == "page"]

    def test_alt_f4_closes_the_page_that_cancels_every_key(self):
        """Alt+F4 closes the browser's window and the page in it, though the
        page cancels every key it gets: a page cannot keep its box open, or
        itself, against it."""
        keys = WebInput(self.tab)
        keys.key("F4")  # the key reaches the page, which cancels it
        self._wait_to_hear({"kind": "keydown", "key": "F4"})
        keys.key("alt+F4")
        wait_for("the page to close", lambda: self.tab.target not in self._pages(),
                 seen=self._pages)

    def test_the_context_menu_is_not_in_the_page_nor_read(self):
        """The Menu key and Shift+F10 reach the page as a context menu event;
        the menu the browser shows for it is in neither the page's DOM nor
        its accessibility tree, nor a target the protocol knows; the keys
        after it still reach the page."""
        targets_before = {target["targetId"] for target in self.browser.targets()}
        elements_before = self.tab.evaluate("document.querySelectorAll('*').length")
        keys = WebInput(self.tab)
        for key in ("Menu", "shift+F10"):
            with self.subTest(key=key):
                keys.key(key)
                self._wait_to_hear({"kind": "contextmenu", "key": None})
                self.heard.clear()
                roles = {node.get("role", {}).get("value") for node in
                         self.tab.send("Accessibility.getFullAXTree")["nodes"]}
                self.assertFalse(roles & MENU_ROLES, f"the page's tree holds a menu: {roles}")
                self.assertEqual(self.tab.evaluate("document.querySelectorAll('*').length"),
                                 elements_before)
                added = [target for target in self.browser.targets()
                         if target["targetId"] not in targets_before]
                self.assertEqual(added, [], "a target shows the menu")
                keys.key("Escape")
                self._wait_to_hear({"kind": "keydown", "key": "Escape"})

    def test_no_element_of_a_page_is_announced_as_a_window(self):
        """The page is a document named by its title; no role a page gives an
        element (frame, window, application) makes it a frame or a window."""
        nodes = self.tab.send("Accessibility.getFullAXTree")["nodes"]
        root = nodes[0]
        self.assertEqual((root["role"]["value"], root["name"]["value"]), ("RootWebArea", "Form2"))
        roles = {node.get("role", {}).get("value") for node in nodes}
        self.assertFalse(roles & {"frame", "window", "Window", "Frame"}, roles)


def main():
    if missing := missing_tools():
        print(f"FAILED: missing {missing}; scripts/packages/web.txt lists the packages")
        return 1
    result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
