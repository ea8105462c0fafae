#!/usr/bin/env python3
"""Replays a session script in the web site, in headless Chromium, and keeps what the page
reports: each screenshot of the script (the canvas as shown, PNG) and the end of the session
(times in ms since the page's navigation started).

    replay_in_browser.py SITE_DIR SCRIPT OUT_DIR [--timeout S] [--runs N] [--window W,H]

SITE_DIR is served on 127.0.0.1 (a free port) with the script at /session.txt; the page is
opened as index.html?script=session.txt&report, which posts to report/shot/NAME,
report/file/NAME (a file the program offers as a download) and report/end. Screenshots go
to OUT_DIR/NAME, offered files to OUT_DIR/files/NAME; the end reports (one per run) are
printed as JSON lines. Exit status 0 when every run ended with status 0 in time, else 1.
"""
import argparse
import base64
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse


def chromium_command(url, profile, window):
    exe = shutil.which("chromium") or shutil.which("chromium-browser")
    if not exe:
        return None
    cmd = [exe, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync",
           "--user-data-dir=" + profile, "--window-size=" + window]
    # Chromium refuses to start as root without it; nobody else needs it.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        cmd.append("--no-sandbox")
    return cmd + [url]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("script")
    ap.add_argument("out")
    ap.add_argument("--timeout", type=float, default=120)
    ap.add_argument("--runs", type=int, default=1)
    ap.add_argument("--window", default="800,600")
    args = ap.parse_args()
    site = os.path.abspath(args.site)
    with open(args.script, "rb") as f:
        script = f.read()
    os.makedirs(args.out, exist_ok=True)

    ended = threading.Event()
    state = {"end": None}

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *a, **kw):
            super().__init__(*a, directory=site, **kw)

        def log_message(self, *a):
            pass

        def do_GET(self):
            if urllib.parse.urlparse(self.path).path == "/session.txt":
                self.send_response(200)
                self.send_header("Content-Type", "text/plain")
                self.send_header("Content-Length", str(len(script)))
                self.end_headers()
                self.wfile.write(script)
                return
            super().do_GET()

        def do_POST(self):
            path = urllib.parse.urlparse(self.path).path
            body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
            if path.startswith("/report/shot/"):
                name = os.path.basename(urllib.parse.unquote(path[len("/report/shot/"):]))
                data = body.decode("ascii")
                png = base64.b64decode(data[data.index(",") + 1:])
                with open(os.path.join(args.out, name), "wb") as f:
                    f.write(png)
            elif path.startswith("/report/file/"):
                name = os.path.basename(urllib.parse.unquote(path[len("/report/file/"):]))
                os.makedirs(os.path.join(args.out, "files"), exist_ok=True)
                with open(os.path.join(args.out, "files", name), "wb") as f:
                    f.write(body)
            elif path == "/report/end":
                state["end"] = json.loads(body)
                ended.set()
            self.send_response(204)
            self.end_headers()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/index.html?script=session.txt&report" % server.server_address[1]

    ok = True
    for _ in range(args.runs):
        ended.clear()
        state["end"] = None
        profile = tempfile.mkdtemp(prefix="tw-chromium-")
        cmd = chromium_command(url, profile, args.window)
        if not cmd:
            print("chromium is not installed", file=sys.stderr)
            return 77
        started = time.monotonic()
        browser = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            if not ended.wait(args.timeout):
                print("the page did not end its session within %g s" % args.timeout, file=sys.stderr)
                ok = False
            elif browser.poll() is not None and state["end"] is None:
                ok = False
        finally:
            browser.terminate()
            try:
                browser.wait(10)
            except subprocess.TimeoutExpired:
                browser.kill()
                browser.wait()
            shutil.rmtree(profile, ignore_errors=True)
        end = state["end"]
        if end is not None:
            end["wall"] = (time.monotonic() - started) * 1000
            print(json.dumps(end))
            if end.get("status") != 0:
                ok = False
    server.shutdown()
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
