"""HTTPS test server for the services tests.

Usage: https_server.py CERT KEY RECORD_FILE
Listens on 127.0.0.1 (free port, printed on the first line of stdout) and answers by path:
  /case/<name>/api/get-last-version   update-check replies (see reply())
  /stats/matomo.php?...                 records the raw query string in RECORD_FILE, answers 204
"""
import json
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

CERT, KEY, RECORD = sys.argv[1], sys.argv[2], sys.argv[3]
record_lock = threading.Lock()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send(self, status, body=b"", content_type="application/json", extra=()):
        self.send_response(status)
        if content_type is not None:
            self.send_header("Content-Type", content_type)
        for name, value in extra:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path, _, query = self.path.partition("?")
        if path == "/stats/matomo.php":
            with record_lock, open(RECORD, "a", encoding="latin-1") as f:
                f.write(query + "\n")
            self.send(204, content_type=None)
            return
        parts = path.split("/")
        if len(parts) >= 3 and parts[1] == "case":
            self.reply(parts[2], "/".join(parts[3:]))
            return
        self.send(404, b"{}")

    def reply(self, case, rest):
        good = lambda v: json.dumps({"status": "success", "version": v}).encode()
        if case.startswith("v-"):
            self.send(200, good(case[2:]))
        elif case.startswith("nf-"):
            self.send(404, good(case[3:]))
        elif case == "caps":
            self.send(200, good("1.1.0"), "Application/JSON; charset=utf-8")
        elif case == "numver":
            self.send(200, b'{"status":"success","version":110}')
        elif case == "fail":
            self.send(200, b'{"status":"error","version":"1.1.0"}')
        elif case == "s500":
            self.send(500, good("1.1.0"))
        elif case == "text":
            self.send(200, good("1.1.0"), "text/plain")
        elif case == "noct":
            self.send(200, good("1.1.0"), None)
        elif case == "nojson":
            self.send(200, b"<html>not json</html>")
        elif case == "array":
            self.send(200, b'["success","1.1.0"]')
        elif case == "huge":
            self.send(200, b'{"status":"success","version":"1.1.0","pad":"' + b"x" * (4 << 20) + b'"}')
        elif case == "slow":
            time.sleep(8)
            self.send(200, good("1.1.0"))
        elif case == "loop":
            self.send(302, b"", extra=[("Location", "/case/loop/" + rest)])
        elif case.startswith("redir-"):
            left = int(case[6:])
            target = "/case/v-1.1.0/" if left <= 1 else "/case/redir-%d/" % (left - 1)
            self.send(301, b"", extra=[("Location", target + rest)])
        else:
            self.send(404, b"{}")


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(CERT, KEY)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
