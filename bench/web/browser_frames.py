#!/usr/bin/python3
"""The web build in headless chromium at a phone's viewport (412x915 CSS
pixels, devicePixelRatio 2.625), the autopilot playing a seeded match:
the time from navigation to the first frame and to the lobby, and the frame
times of the match (intervals between animation frames, measured in the
page) with the render-scale cap and without it. Run with Debian's python3
(python3-websocket): bench/web/browser_frames.py [WEB_BUILD_DIR] [SECONDS]"""
import json
import os
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))
import devtools  # noqa: E402
from web_server import Server  # noqa: E402

# Collects every animation frame's time from the moment it is started.
FRAME_RECORDER = """
window.frameTimes = [];
(function record(now) { window.frameTimes.push(now); requestAnimationFrame(record); })(performance.now());
"""


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * (len(ordered) - 1)))]


def measure(page, url, seconds):
    mark = len(page.console)
    page.navigate(url)

    def event_time(name):
        for stamp, _, text in page.console[mark:]:
            if text.startswith('{"frame"') and json.loads(text)["ev"] == name:
                return stamp
        return None

    page.wait_for(lambda: event_time("match_start") is not None, 120, "the autopilot's match to start")
    origin = page.evaluate("performance.timeOrigin")
    first_frame = page.evaluate("performance.getEntriesByName('first-frame')[0].startTime")
    lobby = event_time("lobby") - origin
    canvas = page.evaluate("[document.getElementById('canvas').width, document.getElementById('canvas').height]")
    page.evaluate(FRAME_RECORDER)
    page.pump(seconds)
    times = page.evaluate("window.frameTimes")
    intervals = [b - a for a, b in zip(times, times[1:])]
    return first_frame, lobby, canvas, intervals


def main():
    web_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "build-web")
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20.0
    server = Server(web_dir)
    try:
        with devtools.Browser() as browser:
            page = browser.page()
            page.send("Runtime.enable")
            page.send("Page.enable")
            page.become_phone()
            # The first visit fetches everything and fills the offline copy; the frame figures come from later ones.
            first_frame, lobby, _, _ = measure(page, server.url + "?autoplay&seed=3&trace", 1.0)
            print(f"first visit, nothing cached: first frame {first_frame:.0f} ms, lobby {lobby:.0f} ms "
                  "after navigation")
            for label, query in (("render scale capped (default)", ""), ("no cap (?scale=8)", "&scale=8")):
                first_frame, lobby, canvas, intervals = measure(
                    page, server.url + "?autoplay&seed=3&trace" + query, seconds)
                print(f"{label}: canvas {canvas[0]}x{canvas[1]}, first frame {first_frame:.0f} ms, "
                      f"lobby {lobby:.0f} ms after navigation; {len(intervals)} frames of the match: "
                      f"median {statistics.median(intervals):.1f} ms, p99 {percentile(intervals, 0.99):.1f} ms")
    finally:
        server.stop()


if __name__ == "__main__":
    main()
