"""The page's tests fail on every violation of its security policy and every
error in its console, in each engine: this shows that the driver layer
(browsers.py) hears each kind of problem, on a page of the test's own that
makes them one at a time on a key press, and hears none on a page that
makes none. In Chromium and Firefox it also hears what a page does while it
is parsed; in WebKit the test's listeners come after that (webkit_engine.py
says why), which is shown here too.

    python3 tests/program/web/page_problems_test.py [ENGINE...]
"""

import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))

import browsers  # noqa: E402
from x_session import wait_for  # noqa: E402

# A policy as strict as the page's: nothing may be fetched, the inline
# script runs. Each key makes one kind of problem.
PAGE = """<!doctype html>
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; script-src 'unsafe-inline'">
<title>problems</title><input id="input">
<script>
const problems = {
  v: () => { new Image().src = "data:image/png;base64,AAAA"; },
  e: () => console.error("an error in the console"),
  t: () => setTimeout(() => { throw new Error("thrown and not caught"); }),
  r: () => Promise.reject(new Error("rejected and not handled")),
};
addEventListener("keydown", event => problems[event.key]?.());
addEventListener("load", () => { document.getElementById("input").focus();
                                 document.documentElement.dataset.state = "ready"; });
PARSING
</script>"""
# What the test hears of each: WebKit tells a listener of an error thrown by
# a file: page's script only as "Script error.", its message kept back.
KINDS = {"v": ("securitypolicyviolation",), "e": ("an error in the console",),
         "t": ("thrown and not caught", "uncaught: Script error."),
         "r": ("rejected and not handled",)}
ENGINES = sys.argv[1:] or list(browsers.ENGINES)


class PageProblems(unittest.TestCase):
    engine = None

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix="page-problems-")
        cls.pages = {}
        for name, parsing in (("quiet", ""), ("noisy", "console.error('while parsed');")):
            path = pathlib.Path(cls.folder.name, f"{name}.html")
            path.write_text(PAGE.replace("PARSING", parsing), encoding="utf-8")
            cls.pages[name] = path.as_uri()
        cls.browser = browsers.open_browser(cls.engine)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.folder.cleanup()

    def _open(self, name):
        page = self.browser.open_page()
        self.addCleanup(page.close)
        page.navigate(self.pages[name])
        wait_for("the page to be ready", lambda: page.evaluate(
            "document.documentElement?.dataset.state === 'ready' && "
            "document.activeElement?.id === 'input'"))
        return page

    def test_each_problem_is_heard(self):
        page = self._open("quiet")
        page.x.round_trip()
        self.assertEqual(page.problems(), [], "a page that makes no problem")
        for key, told in KINDS.items():
            with self.subTest(kind=told[0]):
                page.x.key(key)
                wait_for(f"the test to hear of {told[0]}", lambda: any(
                    text in problem for problem in page.problems() for text in told),
                    seen=page.problems)

    def test_a_problem_while_the_page_is_parsed(self):
        page = self._open("noisy")
        page.x.round_trip()
        heard = any("while parsed" in problem for problem in page.problems())
        self.assertEqual(heard, self.engine != "webkit", page.problems())


def main():
    suite = unittest.TestSuite()
    for engine in ENGINES:
        if missing := browsers.missing_tools(engine):
            print(f"FAILED: missing {missing}; scripts/packages/web.txt lists the packages")
            return 1
        case = type(f"PageProblems_{engine}", (PageProblems,), {"engine": engine})
        suite.addTests(unittest.defaultTestLoader.loadTestsFromTestCase(case))
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
