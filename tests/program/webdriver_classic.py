"""WebKitGTK's MiniBrowser driven through classic WebDriver: WebKitWebDriver
(the webkit2gtk-driver package) listens on a free port of the loopback and
starts MiniBrowser in automation mode on the test's X server, each command
a request over HTTP answered once the browser has done it.

Classic WebDriver has no events: nothing tells the test of the page's
console, and a navigation answers once the document is there: see
webkit_engine.py for what the test sees of the page's console."""

import glob
import http.client
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading

from browsers import actions_timeout
from x_session import DEFAULT_TIMEOUT, Failure, start_bound, stop, wait_for

DRIVER = "/usr/bin/WebKitWebDriver"
ELEMENT = "element-6066-11e4-a52e-4f735466cecf"  # the key of an element's reference


def minibrowser():
    """The MiniBrowser of the installed WebKitGTK, or None."""
    found = sorted(glob.glob("/usr/lib/x86_64-linux-gnu/webkit2gtk-4.*/MiniBrowser")
                   + glob.glob("/usr/lib/*/webkit2gtk-4.*/MiniBrowser"))
    return found[-1] if found else None


def missing_tools():
    missing = [tool for tool in (DRIVER, "setpriv") if shutil.which(tool) is None]
    return missing + ([] if minibrowser() else ["MiniBrowser (libwebkit2gtk-4.1-0)"])


def _free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Unanswered(Failure):
    """The driver gave no answer to a command in its time."""


class ProtocolError(Failure):
    """The driver answered a command with an error."""

    def __init__(self, message, error=None):
        super().__init__(message)
        self.error = error


class WebKit:
    """WebKitWebDriver and one MiniBrowser session on the display, bound to the test."""

    def __init__(self, display, page_load="normal"):
        self._home = tempfile.TemporaryDirectory(prefix="webkit-home-")
        self._output = []
        self._lock = threading.Lock()
        environment = {name: value for name, value in os.environ.items()
                       if name not in ("WAYLAND_DISPLAY",)}
        # A home of its own: no cache, cookie or setting of the user's; and
        # drawing on the CPU, as Xvfb has no GPU.
        environment.update(DISPLAY=display, HOME=self._home.name,
                           XDG_RUNTIME_DIR=self._home.name, XDG_CACHE_HOME=self._home.name,
                           XDG_DATA_HOME=self._home.name, XDG_CONFIG_HOME=self._home.name,
                           GDK_BACKEND="x11", WEBKIT_DISABLE_COMPOSITING_MODE="1",
                           LIBGL_ALWAYS_SOFTWARE="1")
        self.port = _free_port()
        self.process = start_bound([DRIVER, f"--port={self.port}"], env=environment,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT)
        self._reader = threading.Thread(target=self._read_output, daemon=True)
        self._reader.start()
        self.session = None
        try:
            wait_for("WebKitWebDriver to listen", self._listening, seen=self.output_text)
            self._page_load = page_load
            self.start_session()
        except BaseException:
            self.close()
            raise

    def start_session(self):
        """A session with a MiniBrowser of its own: the first one, or a new one
        once the last window of the one before has closed, which ends it."""
        answer = self._request("POST", "/session", {"capabilities": {"alwaysMatch": {
            "pageLoadStrategy": self._page_load,
            "webkitgtk:browserOptions": {"binary": minibrowser(), "args": ["--automation"]}}}},
            timeout=3 * DEFAULT_TIMEOUT)
        self.session = answer["sessionId"]
        self.capabilities = answer.get("capabilities", {})
        # The browser's web process starts with its first script: on a busy
        # machine that takes longer than a command of the tests does.
        self.send("POST", "/execute/sync", {"script": "return true;", "args": []},
                  timeout=4 * DEFAULT_TIMEOUT)

    def windows(self):
        """The handles of the session's windows; none once it has ended."""
        try:
            return self.send("GET", "/window/handles")
        except ProtocolError as error:
            if error.error != "invalid session id":
                raise
            return []

    def _read_output(self):
        for line in self.process.stdout:
            with self._lock:
                self._output.append(line.decode(errors="replace"))

    def output_lines(self, start=0):
        """The lines the driver and the browser have written, from the start'th on."""
        with self._lock:
            return list(self._output[start:])

    def output_text(self):
        return "".join(self.output_lines())[-3000:]

    def _listening(self):
        if self.process.poll() is not None:
            raise Failure(f"WebKitWebDriver ended with {self.process.returncode}: "
                          f"{self.output_text()}")
        try:
            self._request("GET", "/status", timeout=2)
            return True
        except (OSError, Failure):
            return False

    def _request(self, method, path, body=None, timeout=DEFAULT_TIMEOUT):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout)
        try:
            data = None if body is None else json.dumps(body).encode()
            headers = {"Content-Type": "application/json; charset=utf-8"} if data else {}
            connection.request(method, path, body=data, headers=headers)
            answer = connection.getresponse()
            text = answer.read().decode(errors="replace")
        except socket.timeout:
            raise Unanswered(f"the driver did not answer {method} {path} in {timeout:.0f} s")
        finally:
            connection.close()
        try:
            value = json.loads(text).get("value") if text else None
        except ValueError:
            raise Failure(f"{method} {path}: the driver answered {answer.status}: {text[:300]}")
        if answer.status != 200:
            error = value.get("error") if isinstance(value, dict) else None
            message = value.get("message") if isinstance(value, dict) else text
            raise ProtocolError(f"{method} {path}: {error}: {message}", error)
        return value

    def send(self, method, path, body=None, timeout=DEFAULT_TIMEOUT):
        """A command of the session: path is what follows /session/ID."""
        if self.session is None:
            raise Failure(f"{method} {path}: no session")
        return self._request(method, f"/session/{self.session}{path}", body, timeout)

    def close(self):
        if self.process is None:
            return
        if self.session is not None:
            try:
                self._request("DELETE", f"/session/{self.session}", timeout=5)
            except (OSError, Failure):
                pass
            self.session = None
        stop(self.process)
        self._reader.join(timeout=DEFAULT_TIMEOUT)
        self.process.stdout.close()
        self.process = None
        self._home.cleanup()


class Window:
    """One top-level window of the session, by its handle. Classic WebDriver
    speaks to one window at a time: each command here first makes this window
    the current one, where it is not already."""

    def __init__(self, webkit, handle):
        self.webkit = webkit
        self.handle = handle

    def _current(self):
        try:
            current = self.webkit.send("GET", "/window")
        except ProtocolError as error:
            if error.error != "no such window":
                raise
            current = None
        if current != self.handle:
            self.webkit.send("POST", "/window", {"handle": self.handle})

    def evaluate(self, expression, timeout=DEFAULT_TIMEOUT):
        """The value of an expression run in the page; a promise is awaited."""
        self._current()
        try:
            return self.webkit.send("POST", "/execute/sync", {
                "script": f"return ({expression});", "args": []}, timeout)
        except ProtocolError as error:
            if error.error == "javascript error":
                raise Failure(f"the page threw on {expression[:80]!r}: {error}")
            raise

    def navigate(self, url):
        self._current()
        self.webkit.send("POST", "/url", {"url": url}, timeout=3 * DEFAULT_TIMEOUT)

    def perform(self, actions):
        self._current()
        self.webkit.send("POST", "/actions", {"actions": actions}, timeout=actions_timeout(actions))

    def element(self, element_id):
        """The reference of the element with the id."""
        self._current()
        found = self.webkit.send("POST", "/element",
                                 {"using": "css selector", "value": f"#{element_id}"})
        return found[ELEMENT]

    def alive(self):
        try:
            return self.handle in self.webkit.windows()
        except Failure:
            return False

    def close(self):
        try:
            if self.alive():
                self._current()
                self.webkit.send("DELETE", "/window")
        except Failure:
            pass
