"""Runs the table of user actions (user_actions.py) on one build of the program.

    dbus-run-session -- python3 run_user_actions.py qt path/to/same-height
        The Qt build on an X server of its own with the openbox window
        manager, read through a private accessibility bus.
    dbus-run-session -- python3 run_user_actions.py wayland path/to/same-height
        The Qt build in a Wayland session of its own (a headless sway), read
        the same way.
    python3 run_user_actions.py win32 path/to/form2_probe.exe EMULATOR...
        The Windows build under Wine on the X display in DISPLAY, started
        and read by the probe; EMULATOR is how the build runs its programs
        (its run-under-wine).
    python3 run_user_actions.py win64 path/to/form2_probe.exe EMULATOR...
        The same for the 64-bit Windows build, under 64-bit Wine: it takes
        the table's rows for "win32" where the table has none for "win64".
    python3 run_user_actions.py web path/to/same-height.html
        The browser build: the page in headless Chromium, driven through the
        DevTools protocol with trusted input and read through its DOM and
        the browser's accessibility tree.
    python3 run_user_actions.py web-firefox path/to/same-height.html
    python3 run_user_actions.py web-webkit path/to/same-height.html
        The same page in Firefox ESR (WebDriver BiDi) or in WebKitGTK's
        MiniBrowser (classic WebDriver), each with a window on an X server
        of its own under openbox (browsers.py). Any violation of the page's
        security policy and any error in its console fails a row, in every
        engine.

ONLY=text in the environment runs only the groups whose names contain it.
Prints one line per row and ends with the count of rows passed and failed.
"""

import os
import sys

import wayland_session
from action_engine import run_table, typed_letters
from user_actions import GROUPS
from x_session import WindowManager, XServer, missing_tools


# The page's runs: the build name each answers to, and its browser engine.
WEB_ENGINES = {"web": "chromium", "web-firefox": "firefox", "web-webkit": "webkit"}


def run_qt(executable):
    import accessible_view
    from qt_view import QtView

    with XServer(typed_letters(GROUPS)) as x_server, WindowManager(x_server.display):
        # The program is read on the test's display and its own session's
        # accessibility bus, never on a desktop the test was started from.
        os.environ["DISPLAY"] = x_server.display
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        accessible_view.start_accessibility_bus(x_server.display)
        return run_table(QtView(executable, x_server.display), GROUPS, os.environ.get("ONLY"))


def run_wayland(executable):
    import accessible_view
    from wayland_session import Compositor
    from wayland_view import WaylandView

    with Compositor() as compositor:
        # The accessibility bus is the test's own, and its services know
        # only the test's compositor.
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        accessible_view.start_accessibility_bus(None, {"WAYLAND_DISPLAY": compositor.socket})
        return run_table(WaylandView(executable, compositor), GROUPS, os.environ.get("ONLY"))


def run_windows(build, probe, emulator):
    from wine_view import WineView

    display = os.environ.get("DISPLAY")
    if not display:
        print("FAILED: no DISPLAY: the Windows build's tests run under xvfb-run")
        return False
    view = WineView(emulator, probe, display, typed_letters(GROUPS), build)
    return run_table(view, GROUPS, os.environ.get("ONLY"))


def run_web(engine, page):
    from web_view import WebView

    if not os.path.isfile(page):
        print(f"FAILED: no page at {page}: scripts/build-web.sh builds it")
        return False
    view = WebView(page, engine, typed_letters(GROUPS))
    try:
        return run_table(view, GROUPS, os.environ.get("ONLY"))
    finally:
        view.close()


def _missing(build):
    if build == "wayland":
        return wayland_session.missing_tools(), "program-tests.txt"
    if build in WEB_ENGINES:
        import browsers
        return browsers.missing_tools(WEB_ENGINES[build]), "web.txt"
    return missing_tools(), "program-tests.txt"


def main(build, arguments):
    missing, packages = _missing(build)
    if missing:
        print(f"FAILED: missing {missing}; scripts/packages/{packages} lists "
              f"the packages these tests need")
        return 1
    runs = {"qt": lambda: run_qt(*arguments), "wayland": lambda: run_wayland(*arguments),
            "win32": lambda: run_windows("win32", arguments[0], arguments[1:]),
            "win64": lambda: run_windows("win64", arguments[0], arguments[1:]),
            **{name: (lambda engine=engine: run_web(engine, *arguments))
               for name, engine in WEB_ENGINES.items()}}
    return 0 if runs[build]() else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2:]))
