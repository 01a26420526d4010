"""Serves a folder over HTTP with the types a browser wants for the game's
files (application/wasm above all), asking it to check for a newer copy on
every load."""
import argparse
import functools
import http.server
import sys


class GameFiles(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
        ".html": "text/html; charset=utf-8",
        ".png": "image/png",
    }

    def end_headers(self):
        # Without it a browser may pair a cached korvo.js with a newer korvo.wasm.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if self.server.quiet:
            return
        super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description="Serves the browser version of the game.")
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    parser.add_argument("--port", type=int, default=8080, help="port (default 8080)")
    parser.add_argument("--dir", required=True, help="the web build's folder")
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    options = parser.parse_args()
    handler = functools.partial(GameFiles, directory=options.dir)
    try:
        server = http.server.ThreadingHTTPServer((options.host, options.port), handler)
    except OSError as error:
        sys.exit(f"serve-web: cannot listen on {options.host}:{options.port}: {error.strerror}")
    server.quiet = options.quiet
    shown = "localhost" if options.host in ("127.0.0.1", "::1") else options.host
    print(f"Korvo is served at http://{shown}:{server.server_address[1]}/ (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
