"""Headless Chromium driven over the DevTools protocol through a pipe.

The browser is started with --remote-debugging-pipe: it reads the driver's
commands from its descriptor 3 and writes replies and events to its
descriptor 4, one JSON message each, ended by a NUL byte. No port is opened
and nothing else stands between the driver and the browser.
"""

import json
import os
import select
import shutil
import subprocess
import tempfile
import time


class DevToolsError(RuntimeError):
    pass


class Browser:
    """One browser process and the protocol messages to and from it."""

    def __init__(self, chromium, width=800, height=600):
        self.profile = tempfile.mkdtemp(prefix="page-timer-")
        browser_reads, to_browser = os.pipe()
        from_browser, browser_writes = os.pipe()
        # The shell puts the two pipe ends on the descriptors the browser
        # expects and then becomes the browser.
        flags = [
            "--headless=new",
            "--no-sandbox",
            "--remote-debugging-pipe",
            f"--user-data-dir={self.profile}",
            f"--window-size={width},{height}",
            "--force-device-scale-factor=1",
            "--no-first-run",
            "--no-default-browser-check",
            "--disable-extensions",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--mute-audio",
            "about:blank",
        ]
        self.log = open(os.path.join(self.profile, "browser.log"), "wb")
        self.process = subprocess.Popen(
            ["sh", "-c", f'exec "$0" "$@" 3<&{browser_reads} 4>&{browser_writes}', chromium]
            + flags,
            pass_fds=(browser_reads, browser_writes),
            stdin=subprocess.DEVNULL,
            stdout=self.log,
            stderr=self.log,
        )
        os.close(browser_reads)
        os.close(browser_writes)
        self.commands = os.fdopen(to_browser, "wb", buffering=0)
        self.replies = from_browser
        self.unread = b""
        self.events = []
        self.last_id = 0

    def close(self):
        try:
            self.call("Browser.close", timeout=10)
        except (DevToolsError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.commands.close()
        os.close(self.replies)
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def _message(self, deadline):
        while b"\0" not in self.unread:
            left = deadline - time.monotonic()
            if left <= 0:
                raise DevToolsError("the browser did not answer in time")
            ready, _, _ = select.select([self.replies], [], [], left)
            if not ready:
                continue
            chunk = os.read(self.replies, 1 << 20)
            if not chunk:
                raise DevToolsError("the browser closed its end of the pipe")
            self.unread += chunk
        message, self.unread = self.unread.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=None, timeout=60):
        """Sends one command and returns its result; events that arrive
        meanwhile are kept for wait_event."""
        self.last_id += 1
        command = {"id": self.last_id, "method": method, "params": params or {}}
        if session:
            command["sessionId"] = session
        self.commands.write(json.dumps(command).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            message = self._message(deadline)
            if message.get("id") != self.last_id:
                if "method" in message:
                    self.events.append(message)
                continue
            if "error" in message:
                raise DevToolsError(f"{method}: {message['error'].get('message')}")
            return message.get("result", {})

    def wait_event(self, method, session, timeout=60):
        deadline = time.monotonic() + timeout
        while True:
            for i, event in enumerate(self.events):
                if event["method"] == method and event.get("sessionId") == session:
                    return self.events.pop(i).get("params", {})
            self.events.append(self._message(deadline))


class Tab:
    """A fresh tab, with a script that runs in every document it loads
    before the document's own, navigated to url once its load event fired."""

    def __init__(self, browser, url, first_script="", timeout=60):
        self.browser = browser
        self.target = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = browser.call(
            "Target.attachToTarget", {"targetId": self.target, "flatten": True}
        )["sessionId"]
        self.call("Page.enable")
        if first_script:
            self.call("Page.addScriptToEvaluateOnNewDocument", {"source": first_script})
        self.call("Page.navigate", {"url": url})
        # The blank page the tab opened with may report its own load first.
        deadline = time.monotonic() + timeout
        while True:
            browser.wait_event("Page.loadEventFired", self.session, deadline - time.monotonic())
            if self.evaluate("location.href") == url:
                break

    def call(self, method, params=None, timeout=60):
        return self.browser.call(method, params, self.session, timeout)

    def evaluate(self, expression, timeout=60):
        """The value of a JavaScript expression, a promise awaited."""
        reply = self.call(
            "Runtime.evaluate",
            {"expression": expression, "awaitPromise": True, "returnByValue": True},
            timeout,
        )
        if "exceptionDetails" in reply:
            details = reply["exceptionDetails"]
            raise DevToolsError(details.get("exception", {}).get("description", details["text"]))
        return reply["result"].get("value")

    def click(self, x, y):
        """A trusted left click: press and release at one point."""
        for kind in ("mousePressed", "mouseReleased"):
            self.call(
                "Input.dispatchMouseEvent",
                {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1},
            )

    def press(self, key, code, key_code):
        """A trusted key press and release."""
        for kind in ("rawKeyDown", "keyUp"):
            self.call(
                "Input.dispatchKeyEvent",
                {"type": kind, "key": key, "code": code, "windowsVirtualKeyCode": key_code},
            )

    def close(self):
        self.browser.call("Target.closeTarget", {"targetId": self.target})
