"""Headless Chromium driven through its DevTools protocol, for checks of the browser build.

The protocol runs over a pair of pipes (--remote-debugging-pipe: commands on the browser's file
descriptor 3, answers and events on 4, each message JSON ended by a NUL byte), so a check opens
no port of its own and needs only Python's standard library.

    with Chromium() as browser:
        page = browser.page()
        page.open("http://127.0.0.1:PORT/index.html")
        page.wait_for_line(lambda line: line == "ready", timeout=60)
        page.screenshot("shot.png")
"""

import base64
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time


class BrowserError(RuntimeError):
    pass


def find_chromium():
    """The browser named by REELDEEP_CHROMIUM, else the first Chromium on PATH."""
    named = os.environ.get("REELDEEP_CHROMIUM")
    if named:
        return named
    for name in ("chromium", "chromium-browser", "google-chrome"):
        found = shutil.which(name)
        if found:
            return found
    raise BrowserError("no Chromium on PATH (set REELDEEP_CHROMIUM to its path)")


class Chromium:
    def __init__(self, executable=None, width=540, height=960, log_path=None):
        self.width, self.height = width, height
        self.profile = tempfile.mkdtemp(prefix="reeldeep-chromium-")
        to_browser_read, self._to_browser = os.pipe()
        self._from_browser, from_browser_write = os.pipe()
        args = [
            executable or find_chromium(),
            "--headless",
            "--disable-gpu",
            "--enable-unsafe-swiftshader",  # WebGL on the software renderer
            "--disable-quic",
            "--no-first-run",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            f"--user-data-dir={self.profile}",
            f"--window-size={width},{height}",
            "--remote-debugging-pipe",
        ]
        # Chromium will not start as root inside its sandbox; as anyone else it keeps it.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.append("--no-sandbox")
        args.append("about:blank")
        self._log = open(log_path or os.devnull, "wb")
        # The shell puts the pipe ends on the descriptors Chromium expects.
        wire = f'exec "$0" "$@" 3<&{to_browser_read} 4>&{from_browser_write}'
        self.process = subprocess.Popen(
            ["/bin/sh", "-c", wire, *args],
            stdin=subprocess.DEVNULL, stdout=self._log, stderr=self._log,
            pass_fds=(to_browser_read, from_browser_write))
        os.close(to_browser_read)
        os.close(from_browser_write)

        self._lock = threading.Condition()
        self._next_id = 0
        self._answers = {}
        self._listeners = []  # callables taking (method, params, session id)
        self._closed = False
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _read(self):
        buffer = b""
        while True:
            chunk = os.read(self._from_browser, 1 << 16)
            if not chunk:
                break
            buffer += chunk
            *messages, buffer = buffer.split(b"\0")
            for raw in messages:
                message = json.loads(raw)
                if "id" in message:
                    with self._lock:
                        self._answers[message["id"]] = message
                        self._lock.notify_all()
                else:
                    for listener in list(self._listeners):
                        listener(message["method"], message.get("params", {}), message.get("sessionId"))
        with self._lock:
            self._closed = True
            self._lock.notify_all()

    def send(self, method, params=None, session=None, timeout=30):
        with self._lock:
            self._next_id += 1
            ident = self._next_id
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self._lock:
            while ident not in self._answers:
                left = deadline - time.monotonic()
                if self._closed or left <= 0:
                    raise BrowserError(f"no answer to {method}" + (" (browser gone)" if self._closed else ""))
                self._lock.wait(left)
            answer = self._answers.pop(ident)
        if "error" in answer:
            raise BrowserError(f"{method}: {answer['error'].get('message')}")
        return answer.get("result", {})

    def page(self):
        """The browser's first tab, attached, with its console being recorded."""
        targets = self.send("Target.getTargets")["targetInfos"]
        target = next(t for t in targets if t["type"] == "page")
        session = self.send("Target.attachToTarget", {"targetId": target["targetId"], "flatten": True})["sessionId"]
        return Page(self, session)

    def close(self):
        if self.process.poll() is None:
            try:
                self.send("Browser.close", timeout=5)
            except (BrowserError, OSError):
                pass
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        for fd in (self._to_browser, self._from_browser):
            try:
                os.close(fd)
            except OSError:
                pass
        self._log.close()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    def __init__(self, browser, session):
        self.browser, self.session = browser, session
        self.lines = []  # console output and uncaught errors, in order, across loads
        self._loads = 0
        self._changed = threading.Condition()
        browser._listeners.append(self._on_event)
        self.send("Runtime.enable")
        self.send("Page.enable")
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": browser.width, "height": browser.height, "deviceScaleFactor": 1, "mobile": False})

    def send(self, method, params=None, timeout=30):
        return self.browser.send(method, params, self.session, timeout)

    def _on_event(self, method, params, session):
        if session != self.session:
            return
        with self._changed:
            if method == "Runtime.consoleAPICalled":
                self.lines.append(" ".join(str(arg.get("value", arg.get("description", ""))) for arg in params["args"]))
            elif method == "Runtime.exceptionThrown":
                details = params["exceptionDetails"]
                self.lines.append("uncaught " + details.get("exception", {}).get("description", details.get("text", "")))
            elif method == "Page.loadEventFired":
                self._loads += 1
            self._changed.notify_all()

    def _wait(self, done, timeout, what):
        deadline = time.monotonic() + timeout
        with self._changed:
            while True:
                result = done()
                if result is not None:
                    return result
                left = deadline - time.monotonic()
                if left <= 0:
                    raise BrowserError(f"timed out after {timeout} s waiting for {what}")
                self._changed.wait(min(left, 0.5))

    def _load(self, start, timeout):
        with self._changed:
            loads = self._loads
        start()
        self._wait(lambda: True if self._loads > loads else None, timeout, "the page to load")

    def open(self, url, timeout=30):
        self._load(lambda: self.send("Page.navigate", {"url": url}), timeout)

    def reload(self, timeout=30):
        self._load(lambda: self.send("Page.reload", {"ignoreCache": True}), timeout)

    def mark(self):
        """Where the next wait_for_line starts looking."""
        with self._changed:
            return len(self.lines)

    def wait_for_line(self, accept, timeout=30, since=0):
        """The first console line from index `since` on for which accept(line) holds."""
        def found():
            return next((line for line in self.lines[since:] if accept(line)), None)
        return self._wait(found, timeout, "a console line")

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True, "awaitPromise": True})
        if "exceptionDetails" in result:
            raise BrowserError(f"{expression}: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    def click(self, x, y):
        # Move first: SDL takes a button's position from the last motion it saw.
        self.send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y, "button": "none"})
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as file:
            file.write(base64.b64decode(data))
