#!/usr/bin/env python3
"""Opens the web site in headless Chromium and keeps what the page reports: each screenshot
of a replayed session script (the canvas as shown, PNG), each file the program offers as a
download, and the end of the session (times in ms since the page's navigation started).

    replay_in_browser.py SITE_DIR OUT_DIR [--script FILE] [--serve NAME=FILE]...
                         [--visit Q]... [--inject JS] [--timeout S] [--runs N] [--window W,H]

SITE_DIR is served on 127.0.0.1 (a free port), with the script at /session.txt and each
--serve file at /NAME; each visit opens the page as index.html?Q (default
script=session.txt&report), which posts to report/shot/NAME, report/file/NAME and
report/end. Screenshots go to OUT_DIR/NAME, offered files to OUT_DIR/files/NAME (with
several visits, to OUT_DIR/1/..., OUT_DIR/2/...); the end report of each visit is printed
as a JSON line. Downloads of the page land in OUT_DIR/downloads; a visit waits for those
named by --expect-download (and any still being written) before the browser is closed. --inject adds a script of the test's own to the page (served with
index.html, after the page's scripts). The visits of one run share one browser profile (its IndexedDB, kept per
origin: the port stays the same), and every run starts from a fresh one. Exit status 0 when
every visit ended with status 0 in time, else 1 (77 without Chromium).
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
    ap.add_argument("out")
    ap.add_argument("--script")
    ap.add_argument("--serve", action="append", default=[])
    ap.add_argument("--visit", action="append")
    ap.add_argument("--inject")
    ap.add_argument("--expect-download", action="append", default=[])
    ap.add_argument("--timeout", type=float, default=120)
    ap.add_argument("--runs", type=int, default=1)
    ap.add_argument("--window", default="800,600")
    args = ap.parse_args()
    site = os.path.abspath(args.site)
    served = {}
    if args.script:
        with open(args.script, "rb") as f:
            served["/session.txt"] = f.read()
    for item in args.serve:
        name, path = item.split("=", 1)
        with open(path, "rb") as f:
            served["/" + name] = f.read()
    if args.inject:
        with open(args.inject, "rb") as f:
            served["/__inject.js"] = f.read()
        with open(os.path.join(site, "index.html"), "rb") as f:
            page = f.read()
        served["/index.html"] = page.replace(b"</body>", b'<script src="__inject.js"></script>\n</body>')
    visits = args.visit or ["script=session.txt&report"]
    out = {"dir": args.out}

    ended = threading.Event()
    state = {"end": None}

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *a, **kw):
            super().__init__(*a, directory=site, **kw)

        def log_message(self, *a):
            pass

        def do_GET(self):
            body = served.get(urllib.parse.urlparse(self.path).path)
            if body is not None:
                self.send_response(200)
                path = urllib.parse.urlparse(self.path).path
                kind = {".html": "text/html", ".js": "text/javascript"}.get(os.path.splitext(path)[1], "text/plain")
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
                return
            super().do_GET()

        def do_POST(self):
            path = urllib.parse.urlparse(self.path).path
            body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
            if path.startswith("/report/shot/"):
                name = os.path.basename(urllib.parse.unquote(path[len("/report/shot/"):]))
                data = body.decode("ascii")
                png = base64.b64decode(data[data.index(",") + 1:])
                with open(os.path.join(out["dir"], name), "wb") as f:
                    f.write(png)
            elif path.startswith("/report/file/"):
                name = os.path.basename(urllib.parse.unquote(path[len("/report/file/"):]))
                os.makedirs(os.path.join(out["dir"], "files"), exist_ok=True)
                with open(os.path.join(out["dir"], "files", name), "wb") as f:
                    f.write(body)
            elif path == "/report/end":
                state["end"] = json.loads(body)
                ended.set()
            self.send_response(204)
            self.end_headers()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d/index.html?" % server.server_address[1]

    ok = True
    for _ in range(args.runs):
        profile = tempfile.mkdtemp(prefix="tw-chromium-")
        # Downloads go where the test looks for them, never to the user's own folder.
        os.makedirs(os.path.join(profile, "Default"))
        with open(os.path.join(profile, "Default", "Preferences"), "w") as f:
            # (A page's second download asks the user first, unless automatic downloads
            # are allowed, as a user does at that question.)
            json.dump({"download": {"default_directory": os.path.abspath(os.path.join(args.out, "downloads")),
                                    "prompt_for_download": False},
                       "profile": {"default_content_setting_values": {"automatic_downloads": 1}}}, f)
        try:
            for i, query in enumerate(visits):
                out["dir"] = os.path.join(args.out, str(i + 1)) if len(visits) > 1 else args.out
                os.makedirs(out["dir"], exist_ok=True)
                end = visit(base + query, profile, args, ended, state)
                if end is None:
                    return 77
                if end is False or end.get("status") != 0:
                    ok = False
        finally:
            shutil.rmtree(profile, ignore_errors=True)
    server.shutdown()
    return 0 if ok else 1


def visit(url, profile, args, ended, state):
    """One visit of the page; its end report, False when it sent none in time, None
    without Chromium."""
    ended.clear()
    state["end"] = None
    cmd = chromium_command(url, profile, args.window)
    if not cmd:
        print("chromium is not installed", file=sys.stderr)
        return None
    started = time.monotonic()
    browser = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        if not ended.wait(args.timeout):
            print("the page did not end its session within %g s" % args.timeout, file=sys.stderr)
            return False
        downloads = os.path.join(args.out, "downloads")
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            have = os.listdir(downloads) if os.path.isdir(downloads) else []
            if all(n in have for n in args.expect_download) and \
                    not any(n.endswith(".crdownload") for n in have):
                break
            time.sleep(0.05)
    finally:
        browser.terminate()
        try:
            browser.wait(10)
        except subprocess.TimeoutExpired:
            browser.kill()
            browser.wait()
    end = state["end"]
    end["wall"] = (time.monotonic() - started) * 1000
    print(json.dumps(end))
    return end


if __name__ == "__main__":
    sys.exit(main())
