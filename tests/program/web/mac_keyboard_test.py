"""What Firefox on Linux cannot do when told it runs on a Mac, which the
table's note on the Option row for "web-firefox" rests on. The test shows
the limit and fails once Firefox no longer has it, so that the note can go.

    python3 tests/program/web/mac_keyboard_test.py
"""

import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))

import browsers  # noqa: E402
from x_session import wait_for  # noqa: E402

# A page that takes no key for itself and tells of every key it meets.
PAGE = """<!doctype html><title>keys</title><input id="input">
<script>
window.heard = [];
addEventListener("keydown", event => heard.push(
  {key: event.key, alt: event.altKey, cancelled: event.defaultPrevented}));
addEventListener("load", () => document.getElementById("input").focus());
</script>"""
MAC = {"general.platform.override": "MacIntel", "ui.key.accelKey": 224}


@unittest.skipIf(browsers.missing_tools("firefox"), "Firefox is not installed")
class FirefoxToldItRunsOnAMac(unittest.TestCase):
    def test_a_character_with_alt_types_nothing_though_the_page_leaves_it_alone(self):
        """Option+s on a Mac's keyboard gives the key ß with Alt held; Firefox
        on Linux, told it runs on a Mac, hands the page that key and types
        nothing, where its Mac build types ß."""
        with tempfile.TemporaryDirectory(prefix="engine-limits-") as folder:
            page_file = pathlib.Path(folder, "keys.html")
            page_file.write_text(PAGE, encoding="utf-8")
            browser = browsers.engine_module("firefox").Browser("", MAC)
            try:
                page = browser.open_page()
                page.navigate(page_file.as_uri())
                wait_for("the page's input to have the focus", lambda: page.evaluate(
                    "document.readyState === 'complete' && "
                    "document.activeElement.id === 'input'"))
                self.assertEqual(page.evaluate("navigator.platform"), "MacIntel")
                page.x.apple = True
                page.x.key("alt+s")
                page.x.type("x")  # a key after it: once it has arrived, so had ß
                wait_for("x to arrive", lambda: "x" in page.evaluate(
                    "document.getElementById('input').value"))
                self.assertIn({"key": "ß", "alt": True, "cancelled": False},
                              page.evaluate("heard"))
                self.assertEqual(page.evaluate("document.getElementById('input').value"), "x")
            finally:
                browser.close()


if __name__ == "__main__":
    unittest.main()
