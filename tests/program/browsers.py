"""The three browser engines the page is tested in, behind one driver layer:
Chromium (headless, the DevTools protocol over a pipe: devtools.py), Firefox
ESR (with a window, WebDriver BiDi: webdriver_bidi.py) and WebKitGTK's
MiniBrowser (with a window, classic WebDriver: webdriver_classic.py). Each
engine opens a page in a window of its own and gives a Page:

    page.evaluate(expression)   the value of a script run in the page
    page.x                      its trusted keyboard and mouse (key, type,
                                click, wheel, round_trip)
    page.alive()                whether the page is still open
    page.problems()             what went wrong in the page so far: every
                                securitypolicyviolation event and every error
                                in its console, as lines of text
    page.accessible(element_id) {"name", "role"} a screen reader is told of
                                the element (None: of the page itself)
    page.accessible_of(element_ids)  the same for each, by id
    page.naming_labels(element_id)  the ids of the elements whose text names it
    page.close()

and the browser gives `clipboard_owner`, another program that puts text or a
picture on the clipboard or the primary selection and reads the clipboard.
Firefox and WebKit run on an X server of the test's own with a window
manager, where xclip is that other program."""

import shutil
import subprocess

from x_session import DEFAULT_TIMEOUT, Failure

ENGINES = ("chromium", "firefox", "webkit")
# The name each engine's run answers to in the table's `differs`; every
# engine's run answers to "web" as well, after its own name.
BUILDS = {"chromium": "web", "firefox": "web-firefox", "webkit": "web-webkit"}
# How the page tells the test of a violation of its content security policy:
# a listener installed before any script of the page runs (where the engine
# allows), which hands each event's particulars to `REPORT`.
VIOLATION_LISTENER = """addEventListener("securitypolicyviolation", event => REPORT(
  `securitypolicyviolation: ${event.violatedDirective} blocked ${event.blockedURI || "(inline)"}` +
  ` at ${event.sourceFile || event.documentURI}:${event.lineNumber}`), {capture: true});"""


def engine_module(engine):
    if engine == "chromium":
        import chromium_engine
        return chromium_engine
    if engine == "firefox":
        import firefox_engine
        return firefox_engine
    if engine == "webkit":
        import webkit_engine
        return webkit_engine
    raise Failure(f"no browser engine {engine!r}: the engines are {', '.join(ENGINES)}")


def missing_tools(engine):
    return engine_module(engine).missing_tools()


def open_browser(engine, letters=""):
    """The engine's browser, started for the test; `letters` are those the
    test types, for the keyboard map of an X server of its own."""
    return engine_module(engine).Browser(letters)


def version(engine):
    return engine_module(engine).version()


def package_version(package):
    """The installed Debian package's version, or None."""
    if shutil.which("dpkg-query") is None:
        return None
    result = subprocess.run(["dpkg-query", "-W", "-f", "${Version}", package],
                            capture_output=True, text=True, timeout=DEFAULT_TIMEOUT)
    return result.stdout.strip() if result.returncode == 0 else None

# The elements that name an element by the page's markup, as an engine's
# accessibility code takes them: those its aria-labelledby lists, else its
# <label>s. Where the driver cannot read the accessibility tree's relation,
# the test reads these, and the name the engine computed from them.
NAMING_ELEMENTS = """(element => {
  const listed = (element.getAttribute("aria-labelledby") || "").split(/\\s+/).filter(id => id);
  if (listed.length) return listed.map(id => document.getElementById(id) ? id : null);
  return [...(element.labels || [])].map(label => label.id);
})(document.getElementById(ID))"""


if __name__ == "__main__":
    # Names each engine the page is tested in, with its version.
    import sys
    for name in sys.argv[1:] or ENGINES:
        print(f"engine {name}: {version(name)}")


def while_loading(page, expression):
    """The expression's value in a page that may be between two documents:
    None while the one it navigates to has no script context yet. A page
    that has closed is a failure."""
    from devtools import TabClosed  # Chromium's word for a closed page

    try:
        return page.evaluate(expression)
    except TabClosed:
        raise
    except Failure:
        return None


# A WebDriver engine answers a list of actions once it has dispatched them
# all, each after the page has had the one before: a long text typed on a
# busy machine takes longer than one key.
SECONDS_PER_ACTION = 0.25


def actions_timeout(sources):
    """How long a list of WebDriver action sources may take to be performed."""
    steps = sum(len(source.get("actions", ())) for source in sources)
    return DEFAULT_TIMEOUT + SECONDS_PER_ACTION * steps
