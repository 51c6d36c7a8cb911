#!/usr/bin/env python3
"""Follows the README's run command on a fresh clone, as a newcomer would:
clones the checkout's committed HEAD into a scratch folder, runs
`./jx run -- --data ... --run-ms ... --port 0` there, opens the address it
prints, and loads the page and every script, style sheet, font and image it
names, each of which must answer 200. The images are the ones the host names
in the drawing it streams over the page's WebSocket, which it opens as the
page does: with the secret of the address's fragment among its protocols.

    fresh_clone_check.py [CHECKOUT]     (default: the checkout holding this file)

Standard library only. The clone builds from nothing by design (what a
fresh clone builds), and only what `./jx run` builds.
"""
import base64
import html.parser
import json
import os
import re
import select
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.parse
import urllib.request

BUILD_TIMEOUT_S = 1800
RUN_MS = 600000
# How long the stream may stay silent once the first frames are in.
STREAM_QUIET_S = 2.0
STREAM_TIMEOUT_S = 30.0
ADDRESS = re.compile(r"^open (http://127\.0\.0\.1:(\d+)/#s=([0-9a-f]+))$")
CSS_URL = re.compile(r"""url\(\s*["']?([^"')]+)["']?\s*\)""")
# Whole paths in a script's string literals; a literal that ends with "/"
# is a prefix that the script completes at run time.
SCRIPT_PATH = re.compile(r"""["'`](/(?:app|img|res)/[^"'`?#\s]*[^"'`?#\s/])["'`]""")
IMAGE_OP = re.compile(r'\["i","((?:[^"\\]|\\.)+)"')


class Failure(Exception):
    pass


class References(html.parser.HTMLParser):
    """The scripts, style sheets and images that an HTML page names."""

    def __init__(self):
        super().__init__()
        self.scripts, self.styles, self.images = [], [], []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "script" and attrs.get("src"):
            self.scripts.append(attrs["src"])
        elif tag == "link" and attrs.get("href") and "stylesheet" in (attrs.get("rel") or ""):
            self.styles.append(attrs["href"])
        elif tag == "img" and attrs.get("src"):
            self.images.append(attrs["src"])


class Browser:
    """Loads addresses the way the page does: with nothing that grants control
    (the fragment stays in the browser), redirects followed."""

    def __init__(self, base):
        self.base = urllib.parse.urldefrag(base).url
        self.opener = urllib.request.build_opener()
        self.loaded = []

    def get(self, address, what):
        url = urllib.parse.urljoin(self.base, address)
        try:
            with self.opener.open(url, timeout=10) as response:
                body = response.read()
                status = response.status
        except urllib.error.HTTPError as error:
            raise Failure(f"{what} {url} answered {error.code}") from None
        except OSError as error:
            raise Failure(f"{what} {url} could not be loaded: {error}") from None
        if status != 200 or not body:
            raise Failure(f"{what} {url} answered {status} with {len(body)} bytes")
        self.loaded.append((what, url, len(body)))
        return body


class StreamReader:
    """A minimal WebSocket client of the page's drawing stream: it answers
    the hello with a viewport and each frame with its ack, as the page does,
    and collects the image names that the frames draw."""

    def __init__(self, port, secret):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=10)
        key = base64.b64encode(os.urandom(16)).decode()
        request = (f"GET /ws HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\nUpgrade: websocket\r\n"
                   f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                   f"Sec-WebSocket-Version: 13\r\nOrigin: http://127.0.0.1:{port}\r\n"
                   f"Sec-WebSocket-Protocol: jxhost, {secret}\r\n\r\n")
        self.sock.sendall(request.encode())
        self.buffer = b""
        while b"\r\n\r\n" not in self.buffer:
            self.buffer += self._receive()
        head, self.buffer = self.buffer.split(b"\r\n\r\n", 1)
        if not head.startswith(b"HTTP/1.1 101"):
            raise Failure("the page's stream was refused: " + head.split(b"\r\n")[0].decode())

    def _receive(self):
        chunk = self.sock.recv(65536)
        if not chunk:
            raise Failure("jxhost closed the page's stream")
        return chunk

    def _take(self, count):
        while len(self.buffer) < count:
            self.buffer += self._receive()
        taken, self.buffer = self.buffer[:count], self.buffer[count:]
        return taken

    def send(self, message):
        payload = json.dumps(message).encode()
        mask = os.urandom(4)
        header = bytes([0x81])
        if len(payload) < 126:
            header += bytes([0x80 | len(payload)])
        else:
            header += bytes([0x80 | 126]) + struct.pack(">H", len(payload))
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(header + mask + masked)

    def message(self):
        """The next text message (fragments joined)."""
        text = b""
        while True:
            first, second = self._take(2)
            length = second & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._take(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._take(8))[0]
            payload = self._take(length)
            opcode = first & 0x0F
            if opcode == 0x8:
                raise Failure("jxhost closed the page's stream")
            if opcode in (0x9, 0xA):
                continue
            text += payload
            if first & 0x80:
                return text.decode("utf-8", "replace")

    def images(self):
        names = set()
        frames = 0
        deadline = time.monotonic() + STREAM_TIMEOUT_S
        quiet_until = None
        while time.monotonic() < deadline:
            if quiet_until and time.monotonic() > quiet_until:
                break
            wait = max(0.05, (quiet_until or deadline) - time.monotonic())
            if not self.buffer and not select.select([self.sock], [], [], wait)[0]:
                continue
            text = self.message()
            message = json.loads(text)
            if message.get("t") == "hello":
                self.send({"t": "viewport", "w": 1280, "h": 800})
            elif message.get("t") == "frame":
                frames += 1
                names.update(json.loads(f'"{name}"') for name in IMAGE_OP.findall(text))
                self.send({"t": "ack", "win": message["win"], "seq": message["seq"]})
                quiet_until = time.monotonic() + STREAM_QUIET_S
        self.sock.close()
        if not frames:
            raise Failure("the page's stream drew no frame")
        return names


def run(command, cwd, **kwargs):
    subprocess.run(command, cwd=cwd, check=True, **kwargs)


def start_host(clone, scratch, log):
    """Runs the README's command in the clone; the process and its address."""
    env = dict(os.environ)
    # The newcomer's own folders, kept in the scratch folder.
    home = os.path.join(scratch, "home")
    os.makedirs(os.path.join(home, "Music"))
    env.update(HOME=home, XDG_DATA_HOME=os.path.join(home, ".local", "share"),
               XDG_CONFIG_HOME=os.path.join(home, ".config"))
    command = ["./jx", "run", "--", "--data", os.path.join(scratch, "data"),
               "--run-ms", str(RUN_MS), "--port", "0"]
    print("fresh clone: " + " ".join(command), flush=True)
    host = subprocess.Popen(command, cwd=clone, env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, start_new_session=True)
    deadline = time.monotonic() + BUILD_TIMEOUT_S
    lines = []
    while time.monotonic() < deadline:
        if not select.select([host.stdout], [], [], 1.0)[0]:
            if host.poll() is not None:
                break
            continue
        line = host.stdout.readline()
        if not line:
            break
        text = line.decode("utf-8", "replace").rstrip("\n")
        lines.append(text)
        log.write(text + "\n")
        found = ADDRESS.match(text)
        if found:
            return host, found.group(1), int(found.group(2)), found.group(3)
    stop(host)
    raise Failure("`./jx run` printed no address:\n" + "\n".join(lines[-40:]))


def stop(host):
    if host.poll() is None:
        os.killpg(host.pid, signal.SIGTERM)
    try:
        return host.wait(timeout=30)
    except subprocess.TimeoutExpired:
        os.killpg(host.pid, signal.SIGKILL)
        return host.wait()


def check_page(address, port, secret):
    browser = Browser(address)
    page = browser.get(browser.base, "the page")
    refs = References()
    refs.feed(page.decode("utf-8", "replace"))
    if not refs.scripts:
        raise Failure("the page names no script:\n" + page.decode("utf-8", "replace")[:400])
    for style in refs.styles:
        css = browser.get(style, "the style sheet").decode("utf-8", "replace")
        for url in CSS_URL.findall(css):
            browser.get(urllib.parse.urljoin(urllib.parse.urljoin(browser.base, style), url),
                        "the style sheet's file")
    for script in refs.scripts:
        code = browser.get(script, "the script").decode("utf-8", "replace")
        for path in SCRIPT_PATH.findall(code):
            browser.get(path, "a file the script names")
    for image in refs.images:
        browser.get(image, "the image")
    fonts = [url for what, url, _ in browser.loaded if url.endswith((".ttf", ".woff", ".woff2"))]
    if not fonts:
        raise Failure("the page loaded no font")
    names = StreamReader(port, secret).images()
    if not names:
        raise Failure("the page's drawing names no image")
    for name in sorted(names):
        browser.get("/img/" + urllib.parse.quote(name), "the image")
    return browser.loaded


def main():
    checkout = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    checkout = os.path.abspath(checkout)
    started = time.monotonic()
    status = subprocess.run(["git", "status", "--porcelain", "--untracked-files=no"],
                            cwd=checkout, capture_output=True, text=True, check=True).stdout
    if status:
        print("fresh clone: the checkout has changes that are not committed; "
              "the clone holds the committed HEAD only", flush=True)
    scratch = tempfile.mkdtemp(prefix="uidownload-fresh-clone-")
    clone = os.path.join(scratch, "clone")
    host = None
    log_path = os.path.join(scratch, "run.log")
    try:
        run(["git", "clone", "--quiet", checkout, clone], cwd=scratch)
        with open(log_path, "w") as log:
            host, address, port, secret = start_host(clone, scratch, log)
            built = time.monotonic()
            loaded = check_page(address, port, secret)
        code = stop(host)
        host = None
        if code != 0:
            raise Failure(f"jxhost ended with status {code}; see {log_path}")
        for what, url, size in loaded:
            print(f"  200 {size:>8} B  {urllib.parse.urlsplit(url).path}  ({what})")
        print(f"fresh clone: the page and its {len(loaded) - 1} files load "
              f"(clone and build {built - started:.0f} s, whole check "
              f"{time.monotonic() - started:.0f} s)", flush=True)
    except (Failure, subprocess.CalledProcessError) as error:
        if host is not None:
            stop(host)
        print(f"fresh clone check FAILED: {error}", file=sys.stderr, flush=True)
        print(f"(the clone and its run's output are kept in {scratch})", file=sys.stderr)
        return 1
    shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
