"""Serves the page's own files out of a web build folder, with the types a
browser wants for them (application/wasm above all), asking it to check for
a newer copy on every load. The folder also holds the build's own files
(CMake's, static libraries): those, and any other path, get a 404."""
import argparse
import functools
import http.server
import os
import sys
import urllib.parse

# Written by the build beside the page: the page's files, one a line.
PAGE_FILES = "page-files.txt"


def read_page_files(folder):
    with open(os.path.join(folder, PAGE_FILES)) as listing:
        return frozenset(line.strip() for line in listing if line.strip())


class PageFiles(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
        ".html": "text/html; charset=utf-8",
        ".png": "image/png",
    }

    def page_file(self):
        """The page's file this request names, or None. Names are matched
        whole, so no folder, no listing and no way out of the build folder."""
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        name = "index.html" if path == "/" else path[1:]
        return name if name in self.server.page_files else None

    def send_head(self):
        name = self.page_file()
        if name is None:
            self.send_error(http.HTTPStatus.NOT_FOUND, "Not a file of the game's page")
            return None
        self.path = "/" + name
        return super().send_head()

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
    try:
        page_files = read_page_files(options.dir)
    except OSError as error:
        sys.exit(f"serve-web: no list of the page's files in {options.dir} ({error.strerror}): "
                 "run scripts/build-web.sh")
    handler = functools.partial(PageFiles, directory=options.dir)
    try:
        server = http.server.ThreadingHTTPServer((options.host, options.port), handler)
    except OSError as error:
        sys.exit(f"serve-web: cannot listen on {options.host}:{options.port}: {error.strerror}")
    server.quiet = options.quiet
    server.page_files = page_files
    shown = "localhost" if options.host in ("127.0.0.1", "::1") else options.host
    print(f"Korvo is served at http://{shown}:{server.server_address[1]}/ (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
