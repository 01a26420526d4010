#!/usr/bin/python3
"""scripts/serve-web.sh lets out of a web build folder the page's own files
and nothing else: not the build's own files, no folder listing, no path
that climbs out of the folder.

serve_web_test.py WEB_BUILD_DIR"""
import http.client
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from web_server import Server  # noqa: E402

# (method, path as sent, status wanted, content type wanted)
CASES = [
    ("GET", "/", 200, "text/html; charset=utf-8"),
    ("GET", "/index.html?seed=3&trace", 200, "text/html; charset=utf-8"),
    ("GET", "/korvo.wasm", 200, "application/wasm"),
    ("HEAD", "/korvo.data", 200, "application/octet-stream"),
    ("GET", "/manifest.webmanifest", 200, "application/manifest+json"),
    ("GET", "/service-worker.js", 200, "text/javascript"),
    ("GET", "/CMakeCache.txt", 404, None),
    ("GET", "/libkorvo_engine.a", 404, None),
    ("GET", "/build.ninja", 404, None),
    ("GET", "/page-files.txt", 404, None),
    ("GET", "/CMakeFiles/", 404, None),
    ("GET", "/CMakeFiles", 404, None),
    ("GET", "/../README.md", 404, None),
    ("GET", "/%2e%2e/README.md", 404, None),
    ("GET", "/generated/../korvo.wasm", 404, None),
]


def main():
    web_dir = sys.argv[1]
    for name in ("CMakeCache.txt", "libkorvo_engine.a", "korvo.wasm"):
        if not os.path.exists(os.path.join(web_dir, name)):
            sys.exit(f"no web build in {web_dir} (no {name}): run scripts/build-web.sh")
    server = Server(web_dir)
    failures = []
    try:
        port = int(server.url.rsplit(":", 1)[1].strip("/"))
        for method, path, status, content_type in CASES:
            connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
            connection.request(method, path)
            reply = connection.getresponse()
            reply.read()
            connection.close()
            got = (reply.status, reply.getheader("Content-Type") if status == 200 else None)
            if got != (status, content_type):
                failures.append(f"{method} {path}: {got}, wanted {(status, content_type)}")
    finally:
        server.stop()
    if failures:
        sys.exit("serve-web.sh:\n  " + "\n  ".join(failures))
    print(f"serve-web.sh serves the page's files and refuses the rest: {len(CASES)} requests ok")


if __name__ == "__main__":
    main()
