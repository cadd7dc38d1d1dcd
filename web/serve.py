#!/usr/bin/env python3
"""Serves a built browser folder on 127.0.0.1 with the content types the page's loader needs:
WebAssembly streaming compilation refuses a .wasm that is not sent as application/wasm.

    python3 web/serve.py [--port N] FOLDER

Tools import start() to run the same server on a free port for the length of a check."""

import argparse
import functools
import http.server
import sys
import threading

CONTENT_TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".css": "text/css; charset=utf-8",
    ".txt": "text/plain; charset=utf-8",
}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, quiet=False, **kwargs):
        self.quiet = quiet
        super().__init__(*args, **kwargs)

    def guess_type(self, path):
        for suffix, content_type in CONTENT_TYPES.items():
            if str(path).lower().endswith(suffix):
                return content_type
        return "application/octet-stream"

    def end_headers(self):
        # A page rebuilt between two loads must never come from the browser's cache.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)


def make_server(folder, port=0, quiet=False):
    handler = functools.partial(SiteHandler, directory=str(folder), quiet=quiet)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    server.daemon_threads = True
    return server


def start(folder, port=0):
    """Serves FOLDER from a background thread; the caller shuts the returned server down."""
    server = make_server(folder, port, quiet=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8765)
    parser.add_argument("folder")
    options = parser.parse_args()
    try:
        server = make_server(options.folder, options.port)
    except OSError as error:
        sys.exit(f"web: cannot listen on 127.0.0.1:{options.port}: {error.strerror}")
    print(f"web: serving {options.folder} at http://127.0.0.1:{server.server_address[1]}/ (Ctrl-C stops)",
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
