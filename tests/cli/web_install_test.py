#!/usr/bin/env python3
"""The web preset as a browser takes it: a generated set and a page at a nested path, served on
loopback, loaded in headless Chromium through the DevTools protocol.

Checks: Chromium reports no installability error (Page.getInstallabilityErrors); every file the
page's head and the manifest link answers 200; Chromium asks for favicon.svg when the source was
an SVG; a key added by hand to the manifest survives a second run. Skips (exit 77) only when
Chromium cannot start at all.

    web_install_test.py --cli build/cli/xolDudi-cli [--chromium /usr/bin/chromium]
"""

import argparse
import base64
import functools
import html.parser
import http.server
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.parse
import urllib.request

SKIP = 77
LOGO = """<svg xmlns="http://www.w3.org/2000/svg" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape"
     width="256" height="256" viewBox="0 0 256 256" inkscape:version="1.2">
  <!-- a square logo: a field that reaches every edge, and a mark -->
  <rect width="256" height="256" fill="#336699"/>
  <circle cx="128" cy="128" r="80" fill="#FFCC00"/>
</svg>
"""


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


# ---- a DevTools client: one websocket, the standard library only ---------------------------------

class DevTools:
    def __init__(self, url, timeout=30):
        parsed = urllib.parse.urlparse(url)
        self.sock = socket.create_connection((parsed.hostname, parsed.port), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET {parsed.path} HTTP/1.1\r\nHost: {parsed.netloc}\r\nUpgrade: websocket\r\n"
                           f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n").encode())
        answer = b""
        while b"\r\n\r\n" not in answer:
            chunk = self.sock.recv(4096)
            check(chunk, "the DevTools socket closed during its handshake")
            answer += chunk
        head, self.pending = answer.split(b"\r\n\r\n", 1)
        check(b" 101 " in head.split(b"\r\n")[0], "DevTools refused the websocket: " + head.decode(errors="replace"))
        self.next_id = 0
        self.events = []

    def _send(self, text):
        data = text.encode()
        header = bytes([0x81])
        if len(data) < 126:
            header += bytes([0x80 | len(data)])
        elif len(data) < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", len(data))
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", len(data))
        mask = os.urandom(4)
        self.sock.sendall(header + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def _read(self, count):
        while len(self.pending) < count:
            chunk = self.sock.recv(65536)
            check(chunk, "the DevTools socket closed")
            self.pending += chunk
        data, self.pending = self.pending[:count], self.pending[count:]
        return data

    def _message(self):
        message = b""
        while True:
            first, second = self._read(2)
            length = second & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._read(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._read(8))[0]
            payload = self._read(length)
            if first & 0x0F in (0, 1, 2):
                message += payload
                if first & 0x80:
                    return json.loads(message)

    def call(self, method, params=None, session=None):
        self.next_id += 1
        request = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            request["sessionId"] = session
        self._send(json.dumps(request))
        while True:
            message = self._message()
            if message.get("id") == self.next_id:
                check("error" not in message, f"{method} failed: {message.get('error')}")
                return message["result"]
            self.events.append(message)

    def wait_for(self, method, timeout):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            for event in self.events:
                if event.get("method") == method:
                    self.events.remove(event)
                    return event
            self.sock.settimeout(max(0.1, end - time.monotonic()))
            try:
                self.events.append(self._message())
            except socket.timeout:
                break
        raise Failure(f"no {method} within {timeout} s")


# ---- the pieces: the set, the server, the browser --------------------------------------------------

def generate(cli, data, source, out):
    command = [cli, "--data-dir", data, "generate", "--preset", "web", source, out, "--app-name", "Demo App",
               "--theme-color", "#336699", "--base-url", "/app/"]
    run = subprocess.run(command, capture_output=True, text=True, timeout=120)
    check(run.returncode == 0, f"generate ended with {run.returncode}:\n{run.stdout}\n{run.stderr}")
    return run


class Links(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.hrefs = []

    def handle_starttag(self, tag, attrs):
        attributes = dict(attrs)
        if tag == "link" and "href" in attributes:
            self.hrefs.append(attributes["href"])
        if tag == "meta" and attributes.get("name") == "msapplication-config":
            self.hrefs.append(attributes["content"])


def serve(root):
    requests = []

    class Handler(http.server.SimpleHTTPRequestHandler):
        def log_request(self, code="-", size="-"):
            status = int(code) if str(code).isdigit() else 0
            requests.append((self.path, status, "Chrome" in self.headers.get("User-Agent", "")))

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=root))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, requests


def find_chromium(given):
    for candidate in [given, os.environ.get("XOL_CHROMIUM"), "/usr/bin/chromium", shutil.which("chromium"),
                      shutil.which("chromium-browser")]:
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    return None


def start_chromium(binary, profile):
    process = subprocess.Popen(
        [binary, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         f"--user-data-dir={profile}", "--remote-debugging-port=0", "about:blank"],
        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    port_file = os.path.join(profile, "DevToolsActivePort")
    end = time.monotonic() + 60
    while time.monotonic() < end:
        if process.poll() is not None:
            return process, None
        if os.path.exists(port_file):
            lines = open(port_file).read().split("\n")
            if len(lines) >= 2 and lines[0].isdigit():
                return process, f"ws://127.0.0.1:{lines[0]}{lines[1]}"
        time.sleep(0.1)
    return process, None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--chromium")
    options = parser.parse_args()

    binary = find_chromium(options.chromium)
    if not binary:
        print("SKIP: no chromium to run (scripts/deps.sh installs it)")
        return SKIP

    work = tempfile.mkdtemp(prefix="xol-web-install-")
    process = None
    server = None
    try:
        source = os.path.join(work, "logo.svg")
        with open(source, "w") as file:
            file.write(LOGO)
        root = os.path.join(work, "site")
        site = os.path.join(root, "app")
        data = os.path.join(work, "data")

        # A first run, a key added by hand, a second run: the key is kept and said to be.
        generate(options.cli, data, source, site)
        manifest_path = os.path.join(site, "site.webmanifest")
        with open(manifest_path) as file:
            manifest = json.load(file)
        manifest["lang"] = "en-GB"
        with open(manifest_path, "w") as file:
            json.dump(manifest, file)
        second = generate(options.cli, data, source, site)
        with open(manifest_path) as file:
            manifest = json.load(file)
        check(manifest.get("lang") == "en-GB", f"the key added by hand is gone: {manifest}")
        check("'lang'" in second.stderr, f"the second run does not say it kept the key:\n{second.stderr}")
        check(manifest.get("name") == "Demo App" and manifest.get("theme_color") == "#336699", f"manifest: {manifest}")

        # The page sits two levels below the site's root; the head's links are the generated ones.
        with open(os.path.join(site, "head.html")) as file:
            head = file.read()
        os.makedirs(os.path.join(site, "blog"))
        with open(os.path.join(site, "blog", "post.html"), "w") as file:
            file.write(f"<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Post</title>\n{head}"
                       "</head>\n<body><p>A post.</p></body>\n</html>\n")
        server, requests = serve(root)
        origin = f"http://127.0.0.1:{server.server_address[1]}"
        page = origin + "/app/blog/post.html"

        # Every file the head and the manifest name answers 200, from the page's own address.
        links = Links()
        links.feed(head)
        check(links.hrefs, "the head links nothing")
        addresses = [urllib.parse.urljoin(page, href) for href in links.hrefs]
        manifest_url = urllib.parse.urljoin(page, next(h for h in links.hrefs if h.endswith("site.webmanifest")))
        addresses += [urllib.parse.urljoin(manifest_url, icon["src"]) for icon in manifest["icons"]]
        for address in addresses:
            try:
                with urllib.request.urlopen(address, timeout=10) as answer:
                    check(answer.status == 200, f"{address}: {answer.status}")
            except urllib.error.HTTPError as error:
                raise Failure(f"{address}: {error.code}")

        profile = os.path.join(work, "profile")
        os.makedirs(profile)
        process, endpoint = start_chromium(binary, profile)
        if not endpoint:
            error = process.stderr.read().decode(errors="replace")[-2000:] if process.poll() is not None else "no answer"
            print(f"SKIP: chromium did not start: {error}")
            return SKIP

        devtools = DevTools(endpoint)
        target = devtools.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = devtools.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        devtools.call("Page.enable", session=session)
        devtools.call("Page.navigate", {"url": page}, session=session)
        devtools.wait_for("Page.loadEventFired", 60)

        errors = devtools.call("Page.getInstallabilityErrors", session=session)["installabilityErrors"]
        check(errors == [], f"Chromium will not install the app: {json.dumps(errors)}")
        parsed = devtools.call("Page.getAppManifest", session=session)
        check(parsed.get("url") == manifest_url, f"the manifest Chromium read: {parsed.get('url')}")
        check(not parsed.get("errors"), f"manifest errors: {parsed.get('errors')}")

        # The SVG favicon is what a browser that reads SVG asks for.
        asked = lambda: {path for path, status, chromium in requests if chromium and status == 200}
        end = time.monotonic() + 20
        while time.monotonic() < end and "/app/favicon.svg" not in asked():
            time.sleep(0.2)
        check("/app/favicon.svg" in asked(), f"Chromium did not ask for favicon.svg: {requests}")
        failed = [(path, status) for path, status, _ in requests if status != 200]
        check(not failed, f"requests that failed: {failed}")
        print(f"installable; {len(addresses)} linked files answer 200; Chromium asked for: " + ", ".join(sorted(asked())))
        return 0
    except Failure as failure:
        print(f"FAILED: {failure}")
        return 1
    finally:
        if process and process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        if server:
            server.shutdown()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
