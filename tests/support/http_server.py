#!/usr/bin/env python3
"""The web server the Wine tests talk to, on the loopback address.

Serves the files of a folder (HEAD and GET) and, by path, the ways a real
server goes wrong:

  /status/NNN/...     answers NNN to every method, with an empty body
  /redirect/NNN/rest  answers NNN with "Location: /rest"
  /close/...          closes the connection without an answer
  /nohead/rest        refuses HEAD (405); GET serves /rest
  /cut/rest           GET announces the whole length of /rest, sends half, closes
  /stall/rest         GET announces the whole length of /rest, sends half, then
                      nothing more with the connection left open (until the
                      client goes away or 120 s pass)
  /trickle/rest       GET serves /rest in pieces of 1 KiB, one every 50 ms
  /slow/rest          GET serves /rest in 40 pieces, one every 100 ms (about 4 s
                      whatever its size: a download slow enough to act during)
  /chunked/rest       GET serves /rest chunked, without a Content-Length
  /drip/rest          GET announces the whole length of /rest and sends it one
                      byte every 0.5 s: never silent for a stall deadline, yet
                      far too slow for any transfer to finish
                      (these four answer HEAD as /rest does)
  /silent/...         reads the request and never answers, the connection
                      left open (until the client goes away or 120 s pass)
  /__log              the requests so far, one "METHOD PATH" line each
  /__clear            forgets them, and every path silenced or held
  /__reset            as a new server: forgets the requests, every path silenced
                      or held
                      and /__down, and puts its folder back as it was at the
                      start (files written since go, files changed come back)
  /__sign/KEY/rest    signs the file /rest as the release script does (openssl,
                      ECDSA P-256 over SHA-256, DER) with the test-only key
                      KEY of the keys folder, into /rest.sig
  /__silence/rest     from now on requests for /rest are read and never
                      answered, as /silent/ does
  /__hold/rest        from now on requests for /rest wait, read and unanswered,
                      until /__release/rest (or 120 s), then are answered as
                      usual: a client caught while it waits
  /__down, /__up      from now on every other request has its connection
                      closed at once (a dead server), or is answered again
"""
import argparse
import http.server
import os
import posixpath
import select
import subprocess
import threading
import time
import urllib.parse

PIECE = 1024
TRICKLE_PAUSE = 0.05
DRIP_PAUSE = 0.5
LONGEST_HOLD = 120


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    log_lock = threading.Lock()
    requests = []
    root = "."
    keys = "."
    down = False
    silenced = set()
    held = {}  # path: the event that lets its requests go on
    pristine = None

    @classmethod
    def release_all(cls):
        """Lets every held request go on (the log lock is held)."""
        for event in cls.held.values():
            event.set()
        cls.held.clear()

    def log_message(self, *args):  # quiet: the log is served, not printed
        pass

    def record(self):
        with Handler.log_lock:
            Handler.requests.append(f"{self.command} {self.path}")

    def answer(self, status, body=b"", headers=None, send_body=True, length=None):
        self.send_response(status)
        for name, value in (headers or {}).items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        if send_body:
            self.wfile.write(body)

    def file_of(self, path):
        parts = [p for p in posixpath.normpath(urllib.parse.unquote(path)).split("/") if p not in ("", ".", "..")]
        return os.path.join(Handler.root, *parts)

    def body_of(self, path):
        name = self.file_of(path)
        if not os.path.isfile(name):
            return None
        with open(name, "rb") as f:
            return f.read()

    def hold_until_client_leaves(self):
        """Keeps the connection open, saying nothing, until the client closes it."""
        deadline = time.monotonic() + LONGEST_HOLD
        self.close_connection = True
        try:
            while time.monotonic() < deadline:
                readable, _, _ = select.select([self.connection], [], [], 1.0)
                if readable and not self.connection.recv(PIECE):
                    return
        except OSError:
            pass

    def serve_slowly(self, kind, path):
        """GET for /stall, /trickle, /slow, /chunked and /drip; a missing file is a plain 404."""
        body = self.body_of(path)
        if body is None:
            self.answer(404, b"not found")
            return
        try:
            if kind == "stall":
                self.answer(200, body[: len(body) // 2], length=len(body))
                self.hold_until_client_leaves()
            elif kind == "drip":
                self.answer(200, send_body=False, length=len(body))
                for start in range(len(body)):
                    self.wfile.write(body[start:start + 1])
                    self.wfile.flush()
                    time.sleep(DRIP_PAUSE)
            elif kind in ("trickle", "slow"):
                piece, pause = (PIECE, TRICKLE_PAUSE) if kind == "trickle" else (max(1, -(-len(body) // 40)), 0.1)
                self.answer(200, send_body=False, length=len(body))
                for start in range(0, len(body), piece):
                    self.wfile.write(body[start:start + piece])
                    time.sleep(pause)
            else:
                self.send_response(200)
                self.send_header("Transfer-Encoding", "chunked")
                self.end_headers()
                for start in range(0, len(body), PIECE):
                    piece = body[start:start + PIECE]
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
                self.wfile.write(b"0\r\n\r\n")
        except OSError:  # the client went away
            self.close_connection = True

    def sign(self, key, rest, head):
        """The signature of a served file with a test-only key, beside it."""
        name = self.file_of("/" + rest)
        key_file = os.path.join(Handler.keys, f"test-only-{os.path.basename(key)}-key.pem")
        if not os.path.isfile(name) or not os.path.isfile(key_file):
            self.answer(404, b"no such file or key", send_body=not head)
            return
        done = subprocess.run(["openssl", "dgst", "-sha256", "-sign", key_file, "-out", name + ".sig", name],
                              capture_output=True)
        self.answer(200 if done.returncode == 0 else 500, done.stderr, send_body=not head)

    def serve(self, path, head):
        name = self.file_of(path)
        if not os.path.isfile(name):
            self.answer(404, b"not found", send_body=not head)
            return
        with open(name, "rb") as f:
            body = f.read()
        self.answer(200, body, {"Content-Type": "application/octet-stream"}, send_body=not head)

    def handle_any(self, head):
        path = urllib.parse.urlsplit(self.path).path
        if path == "/__log":
            with Handler.log_lock:
                text = "".join(line + "\n" for line in Handler.requests)
            self.answer(200, text.encode(), {"Content-Type": "text/plain"}, send_body=not head)
            return
        if path == "/__clear":
            with Handler.log_lock:
                Handler.requests.clear()
                Handler.silenced.clear()
                Handler.release_all()
            self.answer(200, send_body=not head)
            return
        if path == "/__reset":
            with Handler.log_lock:
                Handler.requests.clear()
                Handler.silenced.clear()
                Handler.release_all()
                Handler.down = False
                Handler.pristine.restore()
            self.answer(200, send_body=not head)
            return
        if path.startswith("/__sign/"):
            self.sign(*path[len("/__sign/"):].split("/", 1), head=head)
            return
        if path.startswith("/__silence/"):
            with Handler.log_lock:
                Handler.silenced.add(path[len("/__silence"):])
            self.answer(200, send_body=not head)
            return
        if path.startswith("/__hold/"):
            with Handler.log_lock:
                Handler.held.setdefault(path[len("/__hold"):], threading.Event())
            self.answer(200, send_body=not head)
            return
        if path.startswith("/__release/"):
            with Handler.log_lock:
                event = Handler.held.pop(path[len("/__release"):], None)
            if event:
                event.set()
            self.answer(200 if event else 404, send_body=not head)
            return
        if path in ("/__down", "/__up"):
            Handler.down = path == "/__down"
            self.answer(200, send_body=not head)
            return
        self.record()
        with Handler.log_lock:
            silenced = path in Handler.silenced
            hold = Handler.held.get(path)
        if silenced:
            self.hold_until_client_leaves()
            return
        if hold:
            hold.wait(LONGEST_HOLD)
        if Handler.down:
            self.close_connection = True
            self.connection.shutdown(2)
            return
        parts = path.split("/", 3)  # "", kind, arg, rest
        kind = parts[1] if len(parts) > 1 else ""
        if kind == "status":
            self.answer(int(parts[2]), send_body=not head)
        elif kind == "redirect":
            self.answer(int(parts[2]), headers={"Location": "/" + (parts[3] if len(parts) > 3 else "")},
                        send_body=not head)
        elif kind == "close":
            self.close_connection = True
            self.connection.shutdown(2)
        elif kind == "nohead":
            rest = path[len("/nohead"):]
            if head:
                self.answer(405, send_body=False)
            else:
                self.serve(rest, head=False)
        elif kind == "cut" and not head:
            name = self.file_of(path[len("/cut"):])
            with open(name, "rb") as f:
                body = f.read()
            self.answer(200, body[: len(body) // 2], length=len(body))
            self.close_connection = True
        elif kind == "silent":
            self.hold_until_client_leaves()
        elif kind in ("stall", "trickle", "slow", "chunked", "drip"):
            rest = path[len(kind) + 1:]
            if head:
                self.serve(rest, head=True)
            else:
                self.serve_slowly(kind, rest)
        else:
            self.serve(path[len("/cut"):] if kind == "cut" else path, head)

    def do_HEAD(self):
        self.handle_any(head=True)

    def do_GET(self):
        self.handle_any(head=False)


class FolderSnapshot:
    """What a folder holds, to put it back between tests: every file's bytes
    and times, and every folder."""

    def __init__(self, root):
        self.root = root
        self.files = {}
        self.folders = set()
        for folder, subfolders, names in os.walk(root):
            self.folders.add(folder)
            for name in names:
                path = os.path.join(folder, name)
                with open(path, "rb") as f:
                    self.files[path] = (os.stat(path), f.read())

    def restore(self):
        for folder, subfolders, names in os.walk(self.root, topdown=False):
            for name in names:
                path = os.path.join(folder, name)
                if path not in self.files:
                    os.remove(path)
            if folder not in self.folders:
                os.rmdir(folder)
        for folder in sorted(self.folders):
            os.makedirs(folder, exist_ok=True)
        for path, (stat, body) in self.files.items():
            try:
                now = os.stat(path)
                unchanged = now.st_size == stat.st_size and now.st_mtime_ns == stat.st_mtime_ns
            except FileNotFoundError:
                unchanged = False
            if not unchanged:
                with open(path, "wb") as f:
                    f.write(body)
                os.utime(path, ns=(stat.st_atime_ns, stat.st_mtime_ns))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--keys", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "keys"))
    args = parser.parse_args()
    Handler.root = args.root
    Handler.keys = args.keys
    os.makedirs(args.root, exist_ok=True)
    Handler.pristine = FolderSnapshot(args.root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    server.serve_forever()


if __name__ == "__main__":
    main()
