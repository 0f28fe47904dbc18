"""A small client of Chromium's DevTools protocol over its WebSocket, with the standard library
alone, and a headless Chromium to talk to. Enough for the page's tests: commands and their
answers, events kept until asked for, screenshots decoded to pixels."""

import base64
import hashlib
import json
import os
import re
import socket
import struct
import subprocess
import tempfile
import threading
import time
import zlib
from urllib.parse import urlparse


class Connection:
    """One WebSocket to a DevTools target; commands wait for their own answer, events that
    arrive meanwhile are kept for wait_event."""

    def __init__(self, url, timeout=60):
        address = urlparse(url)
        self.sock = socket.create_connection((address.hostname, address.port), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall(
            f"GET {address.path} HTTP/1.1\r\nHost: {address.netloc}\r\nUpgrade: websocket\r\n"
            f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
            "Sec-WebSocket-Version: 13\r\n\r\n".encode())
        answer = b""
        while b"\r\n\r\n" not in answer:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise ConnectionError("DevTools closed the connection during the handshake")
            answer += chunk
        head, self.pending = answer.split(b"\r\n\r\n", 1)
        accept = base64.b64encode(hashlib.sha1(
            (key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11").encode()).digest()).decode()
        if b" 101 " not in head.split(b"\r\n")[0] or accept.encode() not in head:
            raise ConnectionError("DevTools refused the WebSocket: " + head.decode(errors="replace"))
        self.next_id = 0
        self.events = []

    def _read(self, n):
        while len(self.pending) < n:
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                raise ConnectionError("DevTools closed the connection")
            self.pending += chunk
        data, self.pending = self.pending[:n], self.pending[n:]
        return data

    def _send(self, text):
        payload = text.encode()
        mask = os.urandom(4)
        n = len(payload)
        header = bytes([0x81])
        if n < 126:
            header += bytes([0x80 | n])
        elif n < 1 << 16:
            header += bytes([0x80 | 126]) + struct.pack(">H", n)
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", n)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(header + mask + masked)

    def _message(self):
        """The next text message, its fragments joined."""
        parts = b""
        while True:
            first, second = self._read(2)
            n = second & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._read(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._read(8))[0]
            data = self._read(n)
            opcode = first & 0x0F
            if opcode == 8:
                raise ConnectionError("DevTools closed the connection")
            if opcode in (0, 1, 2):
                parts += data
                if first & 0x80:
                    return json.loads(parts)

    def call(self, method, timeout=60, **params):
        self.next_id += 1
        mine = self.next_id
        self.sock.settimeout(timeout)
        self._send(json.dumps({"id": mine, "method": method, "params": params}))
        while True:
            message = self._message()
            if message.get("id") == mine:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)

    def evaluate(self, expression, timeout=60):
        result = self.call("Runtime.evaluate", timeout=timeout, expression=expression,
                           returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_until(self, expression, timeout):
        """Polls a JavaScript expression until it is true; False when the time is up."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.evaluate(expression):
                return True
            time.sleep(0.1)
        return False

    CTRL = 2  # the protocol's bit of the Control key among the modifiers

    def key(self, key, code, text, virtual_key, timeout=60, modifiers=0):
        """One key pressed and let go, as Chromium delivers a real one: Qt takes the character
        from the keydown's key. A handler that works on the key holds the answer until done."""
        self.call("Input.dispatchKeyEvent", timeout=timeout, type="keyDown", key=key, code=code,
                  text=text, unmodifiedText=text, windowsVirtualKeyCode=virtual_key,
                  nativeVirtualKeyCode=virtual_key, modifiers=modifiers)
        self.call("Input.dispatchKeyEvent", timeout=timeout, type="keyUp", key=key, code=code,
                  windowsVirtualKeyCode=virtual_key, nativeVirtualKeyCode=virtual_key,
                  modifiers=modifiers)

    def screenshot(self):
        data = base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])
        return decode_png(data)


def decode_png(data):
    """(width, height, rows of (r, g, b) tuples) of an 8-bit RGB or RGBA PNG, as Chromium's
    screenshots are."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat = 8, b""
    while at < len(data):
        n, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + n]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, "an unexpected PNG"
        elif kind == b"IDAT":
            idat += body
        at += 12 + n
    channels = 3 if colour == 2 else 4
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc
                                      else corner)) & 0xFF
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, channels)])
        previous = line
    return width, height, rows


class Chromium:
    """Debian's Chromium, headless, with its DevTools on a port of 127.0.0.1 that it picks; a
    profile of its own, removed with it. Software WebGL, as a machine without a GPU has it."""

    def __init__(self, width=1280, height=900):
        self.profile = tempfile.TemporaryDirectory(prefix="knight5-chromium-")
        arguments = [
            os.environ.get("KNIGHT_CHROMIUM", "/usr/bin/chromium"), "--headless=new",
            "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
            f"--user-data-dir={self.profile.name}", f"--window-size={width},{height}",
            "--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
            "--no-default-browser-check", "--disable-extensions", "--disable-gpu-sandbox",
            "--hide-scrollbars", "about:blank"]
        # Chromium's sandbox cannot run as root.
        if os.geteuid() == 0:
            arguments.insert(1, "--no-sandbox")
        self.process = subprocess.Popen(arguments, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        deadline = time.monotonic() + 60
        self.browser_url = None
        said = []
        while time.monotonic() < deadline:
            line = self.process.stderr.readline().decode(errors="replace")
            if not line:
                break
            said.append(line)
            found = re.search(r"DevTools listening on (ws://\S+)", line)
            if found:
                self.browser_url = found.group(1)
                break
        if self.browser_url is None:
            self.close()
            raise RuntimeError("Chromium did not start:\n" + "".join(said[-20:]))
        # Its later chatter must not fill the pipe and stop it.
        threading.Thread(target=self.process.stderr.read, daemon=True).start()
        port = urlparse(self.browser_url).port
        self.browser = Connection(self.browser_url)
        target = self.browser.call("Target.createTarget", url="about:blank")["targetId"]
        self.page = Connection(f"ws://127.0.0.1:{port}/devtools/page/{target}")

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.profile.cleanup()
