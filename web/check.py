#!/usr/bin/env python3
"""The browser build's check: loads build/web/ from a loopback server in headless Chromium (a fresh
profile, driven through its DevTools protocol) and
  0. runs the GoogleTest cases built against the web layers (build/web/tests/), and the downloads'
     cases (build/web/fetch/) against routes of its own loopback server;
  1. plays: hiding the tab pauses the game, a tap casts, the catch comes up, COLLECT pays it, the development money button and the
     LENGTH upgrade buy a level; then reloads the page and finds the money and the levels saved, and
     an hour later (?clock-offset=3600) the offline earnings;
  2. replays web/replays/cast-and-collect.txt in the page (?seed&input&frames) and compares its
     --dump-state with the desktop binary's dump of the same script and seed;
  3. writes screenshots of the idle screen and of the collect panel, and the figures of the load.

    python3 web/check.py BUILD_WEB NATIVE_BINARY OUT_DIR

One line per check, then "web: N passed, N failed"; exit status 0 when all passed."""

import functools
import http.server
import json
import pathlib
import threading
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import browser  # noqa: E402
import serve  # noqa: E402

LOAD_TIMEOUT = 90     # seconds for a load to show its first frame
PLAY_TIMEOUT = 60     # seconds for a cast to come back up
REPLAY = "replays/cast-and-collect.txt"
REPLAY_SEED = 7
REPLAY_FRAMES = 1300

# Points of the page at 540 x 960 CSS pixels (the 1080 x 1920 reference canvas halved).
CAST = (270, 640)
COLLECT = (270, 595)
MONEY_BUTTON = (492, 125)  # development builds only (?dev=1)
LENGTH_UPGRADE = (95, 830)

# What a session and its replay must agree on.
COMPARED = ("casts", "payouts", "levels", "money", "hooked_regular", "hooked_rare", "hook_state", "frames")


class CheckHandler(serve.SiteHandler):
    """The site, and under /fetch/ the answers the download check asks for."""

    ROUTES = {
        "/fetch/hello": (200, b"hello, angler"),
        "/fetch/missing": (404, b"not here"),
        "/fetch/big": (200, b"x" * 5000),
        "/fetch/huge": (200, b"y" * ((1 << 20) + 10)),
        "/fetch/empty": (200, b""),
        "/fetch/latin1": (200, b"caf\xe9"),
    }

    def do_GET(self):
        route = self.path.split("?")[0]
        if route == "/fetch/redirect":
            self.send_response(302)
            self.send_header("Location", "/fetch/hello")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if route == "/fetch/slow":
            time.sleep(2.0)  # longer than the case's half-second time-out; bounded
            route = "/fetch/hello"
        if route not in self.ROUTES:
            return super().do_GET()
        status, body = self.ROUTES[route]
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the page cut it off, as it should past a cap


def start_server(site):
    handler = functools.partial(CheckHandler, directory=str(site), quiet=True)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Check:
    def __init__(self):
        self.results = []

    def __call__(self, name, ok, detail=""):
        self.results.append(bool(ok))
        print(f"web: {'ok  ' if ok else 'FAIL'} {name}" + (f" ({detail})" if detail else ""), flush=True)
        return ok


def state(page):
    return page.evaluate("Module.reeldeepState ? Module.reeldeepState() : null")


def poll(page, accept, timeout, what, every=0.25, act=None):
    """The first state for which accept(state) holds, calling act() between looks."""
    deadline = time.monotonic() + timeout
    while True:
        current = state(page)
        if current and accept(current):
            return current
        if time.monotonic() > deadline:
            raise browser.BrowserError(f"timed out after {timeout} s waiting for {what}; last state {current}")
        if act:
            act()
        time.sleep(every)


def wait_saved(page, copies_before, timeout=15):
    """Until a copy into IndexedDB that started after copies_before finished, and none runs."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        copies = page.evaluate("[Module.reeldeepCopies || 0, !!Module.reeldeepCopying]")
        if copies[0] > copies_before and not copies[1]:
            return True
        time.sleep(0.1)
    return False


def copies(page):
    return page.evaluate("Module.reeldeepCopies || 0")


def load(page, url, since):
    started = time.monotonic()
    page.open(url, timeout=LOAD_TIMEOUT)
    page.wait_for_line(lambda line: line == "window: first frame shown" or line.startswith("uncaught"),
                       LOAD_TIMEOUT, since)
    failed = [line for line in page.lines[since:] if line.startswith("uncaught")]
    if failed:
        raise browser.BrowserError(failed[0])
    return time.monotonic() - started


def play_and_reload(page, base, out, check, figures):
    since = page.mark()
    figures["first_frame_s"] = load(page, base + "index.html?fps=60&consent=agree", since)
    check("the page loads and shows a first frame", True, f"{figures['first_frame_s']:.2f} s")
    # The upgrade cards show their plain labels for the first frames, as on the desktop, until the
    # localized ones replace them.
    time.sleep(4.0)
    page.screenshot(out / "web-idle.png")
    fresh = state(page)
    check("a new profile starts from an empty save", fresh["money"] == 0 and fresh["casts"] == 0,
          f"money {fresh['money']}, casts {fresh['casts']}")

    # Frame time: frames run over two seconds of the timer-paced loop.
    frames_before, clock = fresh["frames"], time.monotonic()
    time.sleep(2.0)
    ran = state(page)["frames"] - frames_before
    figures["frame_ms"] = 1000.0 * (time.monotonic() - clock) / max(1, ran)

    # A hidden tab pauses the game as a minimised window does, and it goes on when the tab shows.
    hide = ("Object.defineProperty(document, 'hidden', {{value: {0}, configurable: true}});"
            "Object.defineProperty(document, 'visibilityState', {{value: '{1}', configurable: true}});"
            "document.dispatchEvent(new Event('visibilitychange'))")
    mark = page.mark()
    page.evaluate(hide.format("true", "hidden"))
    away = page.wait_for_line(lambda l: l.startswith("window away"), 10, mark)
    frames_away = state(page)["frames"]
    time.sleep(1.0)
    stood = state(page)["frames"] - frames_away
    page.evaluate(hide.format("false", "visible"))
    back = page.wait_for_line(lambda l: l.startswith("window back"), 10, mark)
    check("a hidden tab pauses the game and a shown one goes on", stood <= 1, f"{away}; {back}; {stood} frames while hidden")

    page.click(*CAST)
    up = poll(page, lambda s: s["casts"] == 1 and s["hook_state"] == "idle" and s["catch_total"] > 0,
              PLAY_TIMEOUT, "the hook to come back with a catch")
    check("a tap casts and the hook comes back with a catch", True,
          f"{up['hooked_regular'] + up['hooked_rare']} fish, {up['catch_total']} coins")
    time.sleep(5.5)  # the reveal, the panel, then the plain collect's delay
    page.screenshot(out / "web-collect.png")
    mark = page.mark()
    saved_copies = copies(page)
    paid = poll(page, lambda s: s["payouts"]["plain"]["count"] == 1, 15, "the collect",
                every=0.5, act=lambda: page.click(*COLLECT))
    line = page.wait_for_line(lambda l: l.startswith("payout saved: balance"), 15, mark)
    check("COLLECT pays the catch and the payout is saved", paid["money"] == up["catch_total"]
          and line.startswith(f"payout saved: balance {paid['money']},"), line)
    check("the payout's commit is in IndexedDB when it says so", copies(page) > saved_copies)

    # A development build's money button pays for an upgrade.
    since = page.mark()
    load(page, base + "index.html?fps=60&consent=agree&dev=1", since)
    time.sleep(0.5)
    page.click(*MONEY_BUTTON)
    rich = poll(page, lambda s: s["money"] > paid["money"], 10, "the money button")
    saved_copies = copies(page)
    page.click(*LENGTH_UPGRADE)
    bought = poll(page, lambda s: s["levels"]["length"] == 0, 10, "the LENGTH upgrade")
    check("the money button and the LENGTH upgrade buy a level",
          bought["money"] == rich["money"] - rich["prices"]["length"], f"money {bought['money']}")
    check("the upgrade's save reaches IndexedDB", wait_saved(page, saved_copies))

    since = page.mark()
    load(page, base + "index.html?fps=60&consent=agree", since)
    time.sleep(0.5)
    back = state(page)
    check("after a reload the money is still there", back["money"] == bought["money"],
          f"{back['money']} of {bought['money']}")
    check("after a reload the levels are still there", back["levels"] == bought["levels"], json.dumps(back["levels"]))
    check("after a reload the cast count is still there", back["casts"] == bought["casts"], str(back["casts"]))

    # An hour later (the wall clock shifted as --clock-offset does) the boat has earned meanwhile.
    since = page.mark()
    load(page, base + "index.html?fps=60&consent=agree&clock-offset=3600", since)
    later = poll(page, lambda s: s["offline_pending"] > 0, 10, "the offline earnings")
    check("a reload an hour later offers the offline earnings", later["money"] == bought["money"],
          f"{later['offline_pending']} coins waiting")


def replay(page, base, native, check, figures):
    since = page.mark()
    started = time.monotonic()
    page.open(f"{base}index.html?seed={REPLAY_SEED}&input={REPLAY}&frames={REPLAY_FRAMES}&consent=agree", timeout=LOAD_TIMEOUT)
    ended = page.wait_for_line(lambda l: l.startswith("reeldeep: run ended") or l.startswith("uncaught"), 120, since)
    check("the replay page runs to its end", ended == "reeldeep: run ended with status 0", ended)
    figures["replay_page_s"] = time.monotonic() - started
    web = json.loads(page.evaluate("document.getElementById('state').textContent") or "null")
    script = pathlib.Path(__file__).resolve().parent / REPLAY
    with tempfile.TemporaryDirectory(prefix="reeldeep-replay-") as data:
        started = time.monotonic()
        run = subprocess.run([native, "--headless", "--seed", str(REPLAY_SEED), "--input", str(script),
                              "--frames", str(REPLAY_FRAMES), "--dump-state", "--data-dir", data, "--consent", "agree"],
                             capture_output=True, text=True, timeout=300)
        figures["replay_desktop_s"] = time.monotonic() - started
    desktop = json.loads(run.stdout.strip().splitlines()[-1]) if run.returncode == 0 and run.stdout.strip() else None
    check("the desktop build replays the same script", desktop is not None, f"status {run.returncode}")
    if not (web and desktop):
        return
    check("the replay casts, collects and casts again", web["casts"] == 2 and web["payouts"]["plain"]["count"] == 1,
          f"casts {web['casts']}, plain payouts {web['payouts']['plain']}")
    differ = [key for key in COMPARED if web.get(key) != desktop.get(key)]
    check("browser and desktop agree in casts, payouts, levels and catch", not differ,
          ", ".join(f"{k}: web {web.get(k)} desktop {desktop.get(k)}" for k in differ))
    rest = sorted(k for k in set(web) | set(desktop) if k not in COMPARED and web.get(k) != desktop.get(k))
    check("browser and desktop agree in every other field of the dump", not rest,
          ", ".join(f"{k}: web {web.get(k)} desktop {desktop.get(k)}" for k in rest))


def unit_tests(page, base, check):
    """The GoogleTest files built against the web layers (build/web/tests/), in the page."""
    since = page.mark()
    page.open(base + "tests/index.html", timeout=LOAD_TIMEOUT)
    page.wait_for_line(lambda l: l.startswith("[==========]") and "ran." in l or l.startswith("uncaught"), 120, since)
    time.sleep(0.5)  # the summary's last lines
    lines = page.lines[since:]
    passed = next((l for l in lines if l.startswith("[  PASSED  ]")), "")
    failed = [l for l in lines if l.startswith("[  FAILED  ]") and "listed below" not in l]
    check("the web layers pass their GoogleTest cases in the browser", passed and not failed,
          passed.replace("[  PASSED  ] ", "") + (("; " + "; ".join(failed)) if failed else ""))


def downloads(page, base, check):
    """Engine::Downloads over the browser's fetch, against CheckHandler's routes (build/web/fetch/)."""
    since = page.mark()
    page.open(base + "fetch/index.html", timeout=LOAD_TIMEOUT)
    summary = page.wait_for_line(lambda l: l.startswith("fetch: ") and " passed, " in l or l.startswith("uncaught"),
                                 60, since)
    failed = [l[len("fetch: FAIL "):] for l in page.lines[since:] if l.startswith("fetch: FAIL")]
    check("downloads through fetch keep the caps, time-outs and redirect rules", summary.endswith(" 0 failed"),
          summary[len("fetch: "):] + (("; " + "; ".join(failed)) if failed else ""))


def run(site, native, out):
    check = Check()
    figures = {}
    out.mkdir(parents=True, exist_ok=True)
    server = start_server(site)
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    try:
        with browser.Chromium(log_path=out / "chromium.log") as chromium:
            page = chromium.page()
            try:
                play_and_reload(page, base, out, check, figures)
            except browser.BrowserError as error:
                check("playing in the page", False, str(error))
            try:
                unit_tests(page, base, check)
            except browser.BrowserError as error:
                check("the web layers' tests in the page", False, str(error))
            try:
                downloads(page, base, check)
            except browser.BrowserError as error:
                check("downloads in the page", False, str(error))
            try:
                replay(page, base, native, check, figures)
            except browser.BrowserError as error:
                check("replaying in the page", False, str(error))
    finally:
        server.shutdown()
        server.server_close()
    for name in ("reeldeep.wasm", "reeldeep.data", "reeldeep.js"):
        figures[name] = (site / name).stat().st_size
    (out / "web-figures.json").write_text(json.dumps(figures, indent=1) + "\n")
    print(f"web: screenshots {out / 'web-idle.png'} {out / 'web-collect.png'}; figures {out / 'web-figures.json'}")
    passed = sum(check.results)
    print(f"web: {passed} passed, {len(check.results) - passed} failed")
    return passed == len(check.results)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    ok = run(pathlib.Path(sys.argv[1]).resolve(), sys.argv[2], pathlib.Path(sys.argv[3]).resolve())
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
