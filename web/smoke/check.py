#!/usr/bin/env python3
"""Loads the smoke program (build/web-smoke/) from a loopback server in headless Chromium, checks
what each library reported, clicks, screenshots, then reloads the page and checks that the SQLite
row of the first load came back out of IndexedDB.

    python3 web/smoke/check.py build/web-smoke
"""

import pathlib
import re
import secrets
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))

import browser  # noqa: E402
import serve  # noqa: E402

LOAD_TIMEOUT = 60  # seconds for one load to report "smoke: ready"


def run(site):
    results = []

    def check(name, ok, detail=""):
        results.append(ok)
        print(f"smoke: {'ok  ' if ok else 'FAIL'} {name}" + (f" ({detail})" if detail else ""))

    def until_ready(page, since):
        line = page.wait_for_line(lambda l: l == "smoke: ready" or l.startswith("smoke: FAIL")
                                  or l.startswith("uncaught"), LOAD_TIMEOUT, since)
        return {"ready": line == "smoke: ready", "lines": page.lines[since:], "last": line}

    def reported(load, pattern):
        for line in load["lines"]:
            match = re.fullmatch(pattern, line)
            if match:
                return match
        return None

    token = "run-" + secrets.token_hex(4)
    server = serve.start(site)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html?token={token}"
    try:
        with browser.Chromium(log_path=site / "chromium.log") as chromium:
            page = chromium.page()
            page.open(url)
            first = until_ready(page, 0)
            check("first load ready", first["ready"], first["last"])
            renderer = reported(first, r"smoke: renderer (\S+)")
            check("SDL2 window and renderer", renderer is not None, renderer and renderer[1])
            svg = reported(first, r"smoke: svg (\d+)x(\d+)")
            # The pufferfish is drawn 384 x 320; asked for 360 wide it keeps its proportions.
            check("SDL2_image SVG", svg is not None and svg.groups() == ("360", "300"), svg and svg[0])
            text = reported(first, r"smoke: text (\d+)x(\d+)")
            check("SDL2_ttf text", text is not None and int(text[1]) > 200 and int(text[2]) > 30, text and text[0])
            audio = reported(first, r"smoke: audio (\d+) Hz (\d+) channels")
            check("SDL2_mixer audio", audio is not None and int(audio[1]) > 0 and audio[2] == "2", audio and audio[0])
            body = reported(first, r"smoke: box2d y (-?[\d.]+) after 60 steps")
            # One second of fall from 10 m at 10 m/s^2, with Box2D's step-wise integration.
            check("Box2D world", body is not None and 4.8 < float(body[1]) < 5.1, body and body[0])
            rows = reported(first, r"smoke: sqlite rows (\d+) last (\S+)")
            check("SQLite in a new profile", rows is not None and rows.groups() == ("0", "-"), rows and rows[0])

            since = page.mark()
            page.click(270, 480)
            click = page.wait_for_line(lambda l: l.startswith("smoke: click"), 10, since)
            check("mouse click reaches SDL", click == "smoke: click 270 480", click)
            state = page.evaluate("new Promise(r => setTimeout(() => r(Module.SDL2 && Module.SDL2.audioContext"
                                  " ? Module.SDL2.audioContext.state : 'none'), 500))")
            check("audio runs after the click", state == "running", state)
            shot = site / "smoke.png"
            page.screenshot(shot)

            since = page.mark()
            page.reload()
            second = until_ready(page, since)
            check("reloaded page ready", second["ready"], second["last"])
            rows = reported(second, r"smoke: sqlite rows (\d+) last (\S+)")
            check("SQLite row kept in IndexedDB across the reload", rows is not None and rows.groups() == ("1", token),
                  rows and rows[0])
            print(f"smoke: screenshot {shot}")
    finally:
        server.shutdown()
        server.server_close()

    passed = sum(results)
    print(f"smoke: {passed} passed, {len(results) - passed} failed")
    return passed == len(results)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    try:
        ok = run(pathlib.Path(sys.argv[1]).resolve())
    except browser.BrowserError as error:
        print(f"smoke: FAIL {error}")
        ok = False
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
