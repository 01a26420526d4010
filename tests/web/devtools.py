"""A headless chromium driven over the DevTools protocol, posing as a phone.

Needs Debian's python3-websocket, installed for Debian's own interpreter:
run this with /usr/bin/python3."""
import base64
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket

# A phone held upright: CSS pixels, device pixel ratio.
PHONE = (412, 915, 2.625)
# The keys without a letter of their own that tests press.
VIRTUAL_KEYS = {"ArrowLeft": 37, "ArrowUp": 38, "ArrowRight": 39, "ArrowDown": 40}


class ProtocolError(RuntimeError):
    pass


class Browser:
    """One chromium with a fresh profile; closed with close() or `with`."""

    def __init__(self, log_file=None):
        self.profile = tempfile.mkdtemp(prefix="korvo-chromium-")
        flags = [
            "--headless=new",
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader",  # WebGL 2 without a GPU
            "--no-first-run", "--no-default-browser-check",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--disable-extensions", "--disable-default-apps", "--mute-audio",
            "--disable-dev-shm-usage",  # containers often have a tiny /dev/shm
            # A page that is not drawn still runs its frames at full rate.
            "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
            "--disable-backgrounding-occluded-windows",
            "--remote-debugging-port=0", "--remote-allow-origins=*",
            f"--user-data-dir={self.profile}",
        ]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # chromium will not run its sandbox as root
        self.process = subprocess.Popen(["chromium", *flags, "about:blank"], stdout=subprocess.DEVNULL,
                                        stderr=log_file or subprocess.DEVNULL)
        self.port = self._wait_for_port()

    def _wait_for_port(self, timeout=60):
        marker = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.process.poll() is not None:
                raise ProtocolError(f"chromium ended at start-up with code {self.process.returncode}")
            try:
                with open(marker) as f:
                    return int(f.readline())
            except (OSError, ValueError):
                time.sleep(0.1)
        raise ProtocolError("chromium did not open its DevTools port")

    def page(self):
        """The first page target."""
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list") as reply:
            targets = json.load(reply)
        target = next(t for t in targets if t["type"] == "page")
        return Page(target["webSocketDebuggerUrl"])

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()


class Page:
    """Commands to one page, and what the page said on its console."""

    def __init__(self, url):
        self.socket = websocket.create_connection(url, timeout=120, suppress_origin=True)
        self.next_id = 0
        self.console = []  # (epoch ms, type, text), in order
        self.events = []

    def send(self, method, **params):
        self.next_id += 1
        ask = self.next_id
        self.socket.send(json.dumps({"id": ask, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == ask:
                if "error" in message:
                    raise ProtocolError(f"{method}: {message['error'].get('message')}")
                return message.get("result", {})
            self._take(message)

    def _take(self, message):
        method = message.get("method")
        if method == "Runtime.consoleAPICalled":
            params = message["params"]
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
            self.console.append((params.get("timestamp", 0.0), params.get("type", ""), text))
        elif method == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text", "")
            self.console.append((message["params"].get("timestamp", 0.0), "exception", text))
        elif method:
            self.events.append(message)

    def pump(self, seconds):
        """Listens to the page for a while."""
        deadline = time.time() + seconds
        while True:
            left = deadline - time.time()
            if left <= 0:
                return
            self.socket.settimeout(left)
            try:
                self._take(json.loads(self.socket.recv()))
            except websocket.WebSocketTimeoutException:
                return
            finally:
                self.socket.settimeout(120)

    def wait_for(self, condition, timeout, what):
        """Pumps until condition() holds; raises naming `what` when it never does."""
        deadline = time.time() + timeout
        while not condition():
            if time.time() > deadline:
                raise AssertionError(f"timed out after {timeout} s waiting for {what}")
            self.pump(0.1)

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise ProtocolError(f"{expression}: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    def evaluate_or(self, expression, fallback):
        """As evaluate, but `fallback` while the page is between documents."""
        try:
            return self.evaluate(expression)
        except ProtocolError:
            return fallback

    # Posing as a phone.

    def become_phone(self, width=PHONE[0], height=PHONE[1], ratio=PHONE[2]):
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio,
                  mobile=True, screenOrientation={"type": "portraitPrimary" if height >= width else
                                                  "landscapePrimary", "angle": 0 if height >= width else 90})
        self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def navigate(self, url):
        self.send("Page.navigate", url=url)

    def screenshot(self, path=None, scale=1.0):
        """A PNG of the page as drawn, `scale` times its device pixels."""
        width, height = self.evaluate("[innerWidth, innerHeight]")
        shot = self.send("Page.captureScreenshot", format="png",
                         clip={"x": 0, "y": 0, "width": width, "height": height, "scale": scale})
        data = base64.b64decode(shot["data"])
        if path:
            with open(path, "wb") as f:
                f.write(data)
        return data

    # A finger and the keyboard.

    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1, "radiusX": 8, "radiusY": 8, "force": 1}]
        self.send("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def tap(self, x, y):
        self.touch("touchStart", x, y)
        self.pump(0.05)
        self.touch("touchEnd", x, y)

    def drag(self, start, end, steps=10, hold=0.0):
        """A finger down at start, moved to end in steps, held there, lifted."""
        self.touch("touchStart", *start)
        for i in range(1, steps + 1):
            t = i / steps
            self.pump(0.03)
            self.touch("touchMove", start[0] + (end[0] - start[0]) * t, start[1] + (end[1] - start[1]) * t)
        self.pump(hold)
        self.touch("touchEnd", *end)

    def key(self, code, key, hold=0.05):
        """A key pressed, held for `hold` seconds and let go; `code` is where it sits, `key` what it prints."""
        virtual = ord(key.upper()) if len(key) == 1 else VIRTUAL_KEYS.get(key, 0)
        for kind, then in (("keyDown", hold), ("keyUp", 0.05)):
            self.send("Input.dispatchKeyEvent", type=kind, code=code, key=key, windowsVirtualKeyCode=virtual)
            self.pump(then)
