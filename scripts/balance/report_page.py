"""report.html: one page with the figures and the plots, the plots embedded
so that the page opens from the folder, or anywhere it is copied, without a
server."""
import base64
import html
import os


def _percent(part, whole):
    return f"{part} ({100 * part / whole:.0f}%)" if whole else "-"


def _number(value, digits=1):
    return "-" if value is None else f"{value:.{digits}f}"


def _spread(s, digits=1):
    if s["median"] is None:
        return "-"
    return f"{_number(s['median'], digits)} ({_number(s['p10'], digits)} to {_number(s['p90'], digits)})"


ROWS = [
    ("matches played", lambda s: f"{s['matches']}" + (f", {len(s['failed'])} failed" if s["failed"] else "")),
    ("reached the time-out", lambda s: _percent(s["timeouts"], s["matches"])),
    ("died", lambda s: _percent(s["deaths"], s["matches"])),
    ("died in the first 20 s", lambda s: _percent(s["early_deaths"], s["matches"])),
    ("died while ranked first", lambda s: _percent(s["died_ranked_first"], s["matches"])),
    ("survival, s: median (p10 to p90)", lambda s: _spread(s["survival_s"])),
    ("ended ranked first", lambda s: _percent(s["final_rank"].get("1", 0), s["matches"])),
    ("final level", lambda s: _spread(s["final_level"], 0)),
    ("leader's level at the player's last sample", lambda s: _spread(s["final_leader_level"], 0)),
    ("reached the first camera zoom", lambda s: _percent(s["reached_first_zoom"], s["matches"])),
    ("kills", lambda s: _spread(s["kills"], 0) + f", mean {_number(s['kills']['mean'], 2)}"),
    ("hits taken", lambda s: _spread(s["hits_taken"], 0) + f", mean {_number(s['hits_taken']['mean'], 2)}"),
    ("meat on screen", lambda s: _spread(s["on_screen"]["meat"], 0)),
    ("closed boxes on screen", lambda s: _spread(s["on_screen"]["boxes"], 0)),
    ("other fighters on screen", lambda s: _spread(s["on_screen"]["fighters"], 0)),
]

STYLE = """
body { font-family: sans-serif; margin: 2em; color: #222; }
table { border-collapse: collapse; margin: 1em 0; }
th, td { border: 1px solid #ccc; padding: 0.3em 0.8em; text-align: left; }
th { background: #f0f0f0; }
.failed { color: #a00; }
img { display: block; margin: 1em 0; max-width: 100%; }
"""


def _table(header, rows):
    head = "".join(f"<th>{html.escape(h)}</th>" for h in header)
    body = "".join("<tr>" + "".join(f"<td>{html.escape(str(c))}</td>" for c in row) + "</tr>" for row in rows)
    return f"<table><tr>{head}</tr>{body}</table>"


def _weapon_table(summaries, names):
    header = ["weapon"] + [f"{holder}, {names[label]}" for holder in ("player", "bots") for label in summaries]
    weapons = sorted({w for s in summaries.values() for holder in ("player", "bots") for w in s["weapon_share"][holder]})
    rows = [[w.split("/")[-1]] + [f"{100 * s['weapon_share'][holder].get(w, 0):.0f}%" for holder in ("player", "bots")
                                  for s in summaries.values()] for w in weapons]
    return _table(header, rows)


def _image(path):
    with open(path, "rb") as f:
        data = base64.b64encode(f.read()).decode("ascii")
    return f'<img alt="{html.escape(os.path.basename(path))}" src="data:image/png;base64,{data}">'


def write(path, summaries, names, settings, plots):
    """`summaries` and `names` by label ("A", "B"); `settings` a list of
    (what, value) pairs that say how the matches were played."""
    failed = [f"seed {f['seed']} ({names[label]}): {f['reason']}" for label, s in summaries.items()
              for f in s["failed"]]
    parts = [
        "<!DOCTYPE html>", '<html lang="en"><head><meta charset="utf-8"><title>Korvo balance report</title>',
        f"<style>{STYLE}</style></head><body>", "<h1>Balance report</h1>",
        _table(["setting", "value"], settings),
    ]
    if failed:
        parts.append('<h2 class="failed">Matches that failed</h2><ul class="failed">' +
                     "".join(f"<li>{html.escape(line)}</li>" for line in failed) + "</ul>")
    parts += [
        "<h2>Figures</h2>",
        _table([""] + [names[label] for label in summaries],
               [[what] + [show(s) for s in summaries.values()] for what, show in ROWS]),
        "<h2>Weapons held, share of the time</h2>", _weapon_table(summaries, names),
        "<h2>Plots</h2>",
    ]
    parts += [_image(p) for p in plots]
    parts.append("</body></html>")
    with open(path, "w") as f:
        f.write("\n".join(parts) + "\n")
