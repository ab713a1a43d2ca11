"""Headless Chromium driven through the DevTools protocol over a pipe: the
browser reads commands from its file descriptor 3 and writes answers and
events to its descriptor 4, each a JSON message ended by a NUL byte. No
WebDriver and no websocket stand between the test and the browser."""

import json
import os
import queue
import shutil
import subprocess
import tempfile
import threading

from x_session import DEFAULT_TIMEOUT, Failure, start_bound, stop

CHROMIUM = "/usr/bin/chromium"
# A window of the X test screen's size, drawn at one device pixel per CSS
# pixel, so that a place on the page is a place in the form's pixels.
WINDOW_SIZE = (1024, 768)
FLAGS = ("--headless=new", "--no-sandbox", "--remote-debugging-pipe",
         "--no-first-run", "--no-default-browser-check", "--disable-extensions",
         "--disable-background-networking", "--disable-component-update",
         "--disable-sync", "--mute-audio", "--force-device-scale-factor=1",
         f"--window-size={WINDOW_SIZE[0]},{WINDOW_SIZE[1]}")


def missing_tools():
    return [tool for tool in (CHROMIUM, "setpriv") if shutil.which(tool) is None]


class ProtocolError(Failure):
    """The browser answered a command with an error."""


class TabClosed(Failure):
    """The tab a command went to has closed before it answered."""


class Browser:
    """One headless Chromium with a profile of its own, bound to the test."""

    def __init__(self, extra_flags=(), environment=None, preferences=None):
        """`preferences` go into the profile before the browser starts, as the
        user's settings would (a minimum font size, say)."""
        self._profile = tempfile.TemporaryDirectory(prefix="web-view-")
        if preferences:
            os.mkdir(os.path.join(self._profile.name, "Default"))
            with open(os.path.join(self._profile.name, "Default", "Preferences"), "w") as file:
                json.dump(preferences, file)
        self._stderr = tempfile.TemporaryFile()
        to_browser_read, self._to_browser = os.pipe()
        self._from_browser, from_browser_write = os.pipe()

        def place_pipes():  # in the child: the descriptors the browser expects
            high_read, high_write = os.dup(to_browser_read), os.dup(from_browser_write)
            os.dup2(high_read, 3)
            os.dup2(high_write, 4)

        self.process = start_bound(
            [CHROMIUM, *FLAGS, *extra_flags, f"--user-data-dir={self._profile.name}",
             "about:blank"],
            pass_fds=(3, 4), preexec_fn=place_pipes, stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=self._stderr,
            env=dict(os.environ, **(environment or {})))
        os.close(to_browser_read)
        os.close(from_browser_write)
        self._next_id = 0
        self._closed = False
        self._gone = set()  # sessions whose tabs have closed
        self._lock = threading.Lock()
        self._waiting = {}  # command id: the queue its answer goes to
        self._listeners = []  # (session id, queue) that receive the session's events
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        try:
            self.send("Browser.getVersion")
        except BaseException:
            self.close()
            raise

    def close(self):
        if self.process is None:
            return
        try:
            self.send("Browser.close", timeout=5)
        except Failure:
            pass
        try:
            self.process.wait(timeout=DEFAULT_TIMEOUT)
        except subprocess.TimeoutExpired:
            pass
        stop(self.process)
        self.process = None
        os.close(self._to_browser)
        self._reader.join(timeout=DEFAULT_TIMEOUT)
        os.close(self._from_browser)
        self._stderr.close()
        self._profile.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def stderr_text(self):
        self._stderr.seek(0)
        return self._stderr.read().decode(errors="replace")

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self._from_browser, 1 << 16)
            except OSError:
                chunk = b""
            if not chunk:
                break
            pending += chunk
            *messages, pending = pending.split(b"\0")
            for message in messages:
                self._deliver(json.loads(message))
        with self._lock:  # the browser has gone: nobody waits in vain
            for answers, _ in self._waiting.values():
                answers.put({"error": {"message": "the browser has ended"}})
            self._waiting.clear()
            self._closed = True

    def _deliver(self, message):
        with self._lock:
            if "id" in message:
                answers, _ = self._waiting.pop(message["id"], (None, None))
                if answers is not None:
                    answers.put(message)
                return
            if message.get("method") == "Target.detachedFromTarget":
                self._detached(message["params"]["sessionId"])
            for session, events in self._listeners:
                if session == message.get("sessionId"):
                    events.put(message)

    def _detached(self, session):
        """The session's tab has closed: its commands will get no answer."""
        self._gone.add(session)
        for number, (answers, waiting_session) in list(self._waiting.items()):
            if waiting_session == session:
                del self._waiting[number]
                answers.put({"closed": True})

    def has_closed(self, session):
        with self._lock:
            return session in self._gone

    def send(self, method, params=None, session=None, timeout=DEFAULT_TIMEOUT):
        """Sends a command and returns its result once the browser answers."""
        answers = queue.Queue()
        with self._lock:
            if self._closed:
                raise Failure(f"{method}: the browser has ended: {self.stderr_text()[-2000:]}")
            self._next_id += 1
            if session in self._gone:
                raise TabClosed(f"{method}: the tab has closed")
            message = {"id": self._next_id, "method": method, "params": params or {}}
            if session:
                message["sessionId"] = session
            self._waiting[self._next_id] = (answers, session)
            os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        try:
            answer = answers.get(timeout=timeout)
        except queue.Empty:
            raise Failure(f"the browser did not answer {method} in {timeout:.0f} s")
        if "closed" in answer:
            raise TabClosed(f"{method}: the tab closed before it answered")
        if "error" in answer:
            raise ProtocolError(f"{method}: {answer['error'].get('message')}")
        return answer.get("result", {})

    def listen(self, session):
        """A queue that gets the session's events from now on."""
        events = queue.Queue()
        with self._lock:
            self._listeners.append((session, events))
        return events

    def forget(self, session):
        with self._lock:
            self._listeners = [entry for entry in self._listeners if entry[0] != session]

    def open_tab(self, url="about:blank"):
        """A tab in a window of its own, so that closing its window (Alt+F4)
        closes that tab alone."""
        target = self.send("Target.createTarget", {"url": url, "newWindow": True})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})
        return Tab(self, target, session["sessionId"])

    def targets(self):
        return self.send("Target.getTargets")["targetInfos"]


class Tab:
    """One page of the browser, spoken to through its own session."""

    def __init__(self, browser, target, session):
        self.browser = browser
        self.target = target
        self.session = session
        self.events = browser.listen(session)

    def send(self, method, params=None, timeout=DEFAULT_TIMEOUT):
        return self.browser.send(method, params, self.session, timeout)

    def evaluate(self, expression, timeout=DEFAULT_TIMEOUT):
        """The value of a script run in the page; a promise is awaited."""
        result = self.send("Runtime.evaluate", {
            "expression": expression, "returnByValue": True, "awaitPromise": True,
            "userGesture": False}, timeout)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            thrown = details.get("exception", {}).get("description") or details.get("text")
            raise Failure(f"the page threw on {expression[:80]!r}: {thrown}")
        return result["result"].get("value")

    def alive(self):
        return not self.browser.has_closed(self.session) and any(
            info["targetId"] == self.target for info in self.browser.targets())

    def close(self):
        self.browser.forget(self.session)
        try:
            self.browser.send("Target.closeTarget", {"targetId": self.target})
        except Failure:
            pass
