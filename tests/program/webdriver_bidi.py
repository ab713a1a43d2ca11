"""Firefox ESR driven through WebDriver BiDi: the browser's own remote agent
(--remote-debugging-port), spoken to over a websocket (websocket_client.py),
with no geckodriver between. It runs with a window on the test's X server:
a headless Firefox never has the window focus that a page's focus handling
reads. A fresh profile of its own keeps it off the network: no first-run
page, no telemetry, no update or remote-settings fetch."""

import json
import os
import pathlib
import queue
import re
import shutil
import subprocess
import tempfile
import threading

from browsers import actions_timeout
from websocket_client import Closed, WebSocket
from x_session import DEFAULT_TIMEOUT, Failure, start_bound, stop, wait_for

FIREFOX = "/usr/bin/firefox-esr"
# What a fresh profile would otherwise do on its own: show a first-run page,
# ask to be the default browser, fetch updates, telemetry, remote settings,
# safe-browsing lists, a captive-portal check. The network is closed to the
# tests; each of these would be a wait or an error in the console.
PREFERENCES = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.startup.page": 0,
    "browser.aboutwelcome.enabled": False,
    "browser.newtabpage.enabled": False,
    "startup.homepage_welcome_url": "about:blank",
    "startup.homepage_welcome_url.additional": "",
    "browser.sessionstore.resume_from_crash": False,
    "browser.tabs.warnOnClose": False,
    "browser.warnOnQuit": False,
    "browser.warnOnQuitShortcut": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.enabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "toolkit.startup.max_resumed_crashes": -1,
    "app.update.disabledForTesting": True,
    "app.update.auto": False,
    "extensions.update.enabled": False,
    "extensions.getAddons.cache.enabled": False,
    "services.settings.server": "data:,#remote-settings-off",
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "browser.safebrowsing.update.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "network.dns.disablePrefetch": True,
    "network.prefetch-next": False,
    "browser.region.network.url": "",
    "browser.search.update": False,
    "media.gmp-manager.url": "",
    # One device pixel per CSS pixel, as the X test screen has 96 dots per inch.
    "layout.css.devPixelsPerPx": "1.0",
}
LISTENING = re.compile(r"WebDriver BiDi listening on (ws://\S+)")


def missing_tools():
    return [tool for tool in (FIREFOX, "setpriv") if shutil.which(tool) is None]


def version():
    """Firefox's version, as it tells it."""
    result = subprocess.run([FIREFOX, "--version"], capture_output=True, text=True,
                            timeout=DEFAULT_TIMEOUT, env=dict(os.environ, MOZ_HEADLESS="1"))
    return result.stdout.strip()


class ProtocolError(Failure):
    """The browser answered a command with an error."""


class Firefox:
    """One Firefox on the display, with a profile of its own, bound to the test,
    and one BiDi session on it."""

    def __init__(self, display, preferences=None):
        self._profile = tempfile.TemporaryDirectory(prefix="firefox-profile-")
        prefs = {**PREFERENCES, **(preferences or {})}
        pathlib.Path(self._profile.name, "user.js").write_text("".join(
            f"user_pref({json.dumps(name)}, {json.dumps(value)});\n"
            for name, value in prefs.items()), encoding="utf-8")
        self._log = []
        self._log_lock = threading.Lock()
        environment = {name: value for name, value in os.environ.items()
                       if name not in ("WAYLAND_DISPLAY", "MOZ_HEADLESS")}
        environment.update(DISPLAY=display, MOZ_CRASHREPORTER_DISABLE="1",
                           MOZ_ENABLE_WAYLAND="0", HOME=self._profile.name,
                           XDG_RUNTIME_DIR=self._profile.name)
        self.process = start_bound(
            [FIREFOX, "--profile", self._profile.name, "--no-remote", "--new-instance",
             "--remote-debugging-port=0", "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
            env=environment)
        self._stderr_reader = threading.Thread(target=self._read_stderr, daemon=True)
        self._stderr_reader.start()
        self._socket = None
        self._next_id = 0
        self._lock = threading.Lock()
        self._waiting = {}
        self._listeners = []  # queues that receive every event
        self._closed = False
        try:
            url = wait_for("Firefox's remote agent to listen", self._listening,
                           timeout=3 * DEFAULT_TIMEOUT, seen=self.stderr_text)
            self._socket = WebSocket(url + "/session", DEFAULT_TIMEOUT)
            self._reader = threading.Thread(target=self._read, daemon=True)
            self._reader.start()
            self.send("session.new", {"capabilities": {"alwaysMatch": {
                "unhandledPromptBehavior": {"default": "ignore"}}}}, timeout=3 * DEFAULT_TIMEOUT)
        except BaseException:
            self.close()
            raise

    def _read_stderr(self):
        for line in self.process.stderr:
            with self._log_lock:
                self._log.append(line.decode(errors="replace"))

    def stderr_text(self):
        with self._log_lock:
            return "".join(self._log)[-3000:]

    def _listening(self):
        if self.process.poll() is not None:
            raise Failure(f"Firefox ended with {self.process.returncode}: {self.stderr_text()}")
        found = LISTENING.search(self.stderr_text())
        return found.group(1) if found else None

    def close(self):
        if self.process is None:
            return
        if self._socket is not None:
            try:
                self.send("browser.close", timeout=5)
            except Failure:
                pass
        try:
            self.process.wait(timeout=DEFAULT_TIMEOUT)
        except subprocess.TimeoutExpired:
            pass
        stop(self.process)
        if self._socket is not None:
            self._socket.close()
            self._reader.join(timeout=DEFAULT_TIMEOUT)
        self._stderr_reader.join(timeout=DEFAULT_TIMEOUT)
        self.process.stderr.close()
        self.process = None
        self._profile.cleanup()

    def _read(self):
        while True:
            try:
                message = json.loads(self._socket.receive())
            except (Closed, OSError, ValueError):
                break
            self._deliver(message)
        with self._lock:
            for answers in self._waiting.values():
                answers.put({"type": "error", "error": "ended",
                             "message": "the browser has ended"})
            self._waiting.clear()
            self._closed = True

    def _deliver(self, message):
        with self._lock:
            if "id" in message and message.get("type") in ("success", "error"):
                answers = self._waiting.pop(message["id"], None)
                if answers is not None:
                    answers.put(message)
                return
            if message.get("type") == "event":
                for events in self._listeners:
                    events.put(message)

    def send(self, method, params=None, timeout=DEFAULT_TIMEOUT):
        """Sends a command and returns its result once the browser answers."""
        answers = queue.Queue()
        with self._lock:
            if self._closed:
                raise Failure(f"{method}: the browser has ended: {self.stderr_text()}")
            self._next_id += 1
            self._waiting[self._next_id] = answers
            self._socket.send(json.dumps(
                {"id": self._next_id, "method": method, "params": params or {}}))
        try:
            answer = answers.get(timeout=timeout)
        except queue.Empty:
            raise Failure(f"the browser did not answer {method} in {timeout:.0f} s")
        if answer.get("type") == "error":
            raise ProtocolError(f"{method}: {answer.get('error')}: {answer.get('message')}")
        return answer.get("result", {})

    def listen(self):
        """A queue that gets every event from now on."""
        events = queue.Queue()
        with self._lock:
            self._listeners.append(events)
        return events

    def forget(self, events):
        with self._lock:
            self._listeners = [entry for entry in self._listeners if entry is not events]

    def contexts(self):
        """The ids of the top-level browsing contexts (tabs) open now."""
        return [context["context"] for context in
                self.send("browsingContext.getTree", {"maxDepth": 0})["contexts"]]


def remote_value(value):
    """The plain value of a BiDi remote value: what the script returned."""
    kind = value.get("type")
    if kind in ("undefined", "null"):
        return None
    if kind in ("string", "number", "boolean"):
        number = value.get("value")
        if kind == "number" and isinstance(number, str):  # NaN, Infinity, -0
            return float(number.replace("Infinity", "inf")) if number != "-0" else 0.0
        return number
    if kind == "array":
        return [remote_value(item) for item in value.get("value", [])]
    if kind == "object":
        return {(key if isinstance(key, str) else remote_value(key)): remote_value(item)
                for key, item in value.get("value", [])}
    return value  # a node, a function: its reference as the protocol gives it


class Context:
    """One top-level browsing context (a window of its own) of the browser."""

    def __init__(self, browser, context):
        self.browser = browser
        self.context = context

    def evaluate(self, expression, timeout=DEFAULT_TIMEOUT):
        """The value of a script run in the page; a promise is awaited."""
        result = self.browser.send("script.evaluate", {
            "expression": expression, "target": {"context": self.context},
            "awaitPromise": True, "resultOwnership": "none",
            "serializationOptions": {"maxObjectDepth": 20}}, timeout)
        if result.get("type") == "exception":
            details = result["exceptionDetails"]
            raise Failure(f"the page threw on {expression[:80]!r}: {details.get('text')}")
        return remote_value(result["result"])

    def navigate(self, url):
        self.browser.send("browsingContext.navigate",
                          {"context": self.context, "url": url, "wait": "complete"},
                          timeout=3 * DEFAULT_TIMEOUT)

    def perform(self, actions):
        self.browser.send("input.performActions", {"context": self.context, "actions": actions},
                          timeout=actions_timeout(actions))

    def release(self):
        self.browser.send("input.releaseActions", {"context": self.context})

    def activate(self):
        self.browser.send("browsingContext.activate", {"context": self.context})

    def alive(self):
        try:
            return self.context in self.browser.contexts()
        except Failure:
            return False

    def close(self):
        try:
            self.browser.send("browsingContext.close", {"context": self.context})
        except Failure:
            pass
