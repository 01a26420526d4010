"""The designers' balance report: plays seeded headless matches, one process
per core, and writes summary.json, PNG plots and report.html. With --compare
it plays the same seeds on a second content folder and shows both side by
side. Exits with 1, naming the seeds, when a match fails or stalls."""
import argparse
import json
import os
import sys
import time

import plots
import report_page
from matches import Job, play_all
from summary import summarise

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def parse_arguments(argv):
    parser = argparse.ArgumentParser(prog="balance.sh", description=__doc__)
    parser.add_argument("--matches", type=int, default=100, metavar="N", help="matches per content folder (100)")
    parser.add_argument("--seed-from", type=int, default=1, metavar="S", help="the first seed; N seeds in a row (1)")
    parser.add_argument("--content", default=os.path.join(ROOT, "content"), metavar="DIR",
                        help="the content folder (the shipped one)")
    parser.add_argument("--compare", metavar="DIR2", help="a second content folder, played on the same seeds")
    parser.add_argument("--autopilot", choices=("careful", "greedy"), default="careful",
                        help="how the autopilot plays (careful)")
    parser.add_argument("--out", default="balance-report", metavar="DIR", help="where the report goes (balance-report)")
    parser.add_argument("--korvo", default=os.path.join(ROOT, "build", "korvo"), metavar="PATH",
                        help="the game executable (build/korvo)")
    parser.add_argument("--match-timeout", type=float, default=60.0, metavar="SECONDS",
                        help="wall time after which a match counts as stalled (60)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1, metavar="J",
                        help="matches played at once (one per core)")
    parser.add_argument("--keep-traces", action="store_true",
                        help="keep every match's trace (those of failed matches are always kept)")
    args = parser.parse_args(argv)
    if args.matches < 1:
        parser.error("--matches must be at least 1")
    for folder in filter(None, (args.content, args.compare)):
        if not os.path.isdir(folder):
            parser.error(f"no content folder {folder}")
    if not os.access(args.korvo, os.X_OK):
        parser.error(f"no game executable at {args.korvo} (build it, or name it with --korvo)")
    return args


def short_name(label, folder):
    return f"{label} ({os.path.basename(os.path.normpath(folder))})"


def remove_read_traces(traces, records):
    for label, played in records.items():
        for r in played:
            os.remove(os.path.join(traces, f"{label}-seed{r.seed}.jsonl"))
    if not os.listdir(traces):
        os.rmdir(traces)


def main(argv):
    args = parse_arguments(argv)
    folders = {"A": os.path.abspath(args.content)}
    if args.compare:
        folders["B"] = os.path.abspath(args.compare)
    names = {label: short_name(label, folder) for label, folder in folders.items()}
    seeds = range(args.seed_from, args.seed_from + args.matches)
    jobs = [Job(label, folder, seed) for label, folder in folders.items() for seed in seeds]
    os.makedirs(args.out, exist_ok=True)
    traces = os.path.join(args.out, "traces")

    started = time.monotonic()
    records, failures = play_all(jobs, os.path.abspath(args.korvo), args.autopilot, traces, args.match_timeout,
                                 args.jobs)
    wall = time.monotonic() - started
    if not args.keep_traces:
        remove_read_traces(traces, records)

    summaries = {label: summarise(records[label], [f for f in failures if f.label == label]) for label in folders}
    settings = [("seeds", f"{seeds.start} to {seeds.stop - 1}"), ("autopilot", args.autopilot)]
    settings += [(f"content {names[label]}", folder) for label, folder in folders.items()]
    settings += [("game", os.path.abspath(args.korvo)), ("wall time", f"{wall:.1f} s on {args.jobs} processes")]

    summary = {"content": folders["A"], "autopilot": args.autopilot, "seeds": [seeds.start, seeds.stop - 1],
               **summaries["A"]}
    if "B" in summaries:
        summary["compare"] = {"content": folders["B"], **summaries["B"]}
    with open(os.path.join(args.out, "summary.json"), "w") as f:
        json.dump(summary, f, indent=2)
        f.write("\n")
    drawn = plots.draw_all(records, summaries, names, os.path.join(args.out, "plots"))
    report_page.write(os.path.join(args.out, "report.html"), summaries, names, settings, drawn)

    print(f"balance: {len(jobs) - len(failures)} matches in {wall:.1f} s; report in "
          f"{os.path.join(args.out, 'report.html')}")
    if failures:
        print(f"balance: {len(failures)} of {len(jobs)} matches failed:", file=sys.stderr)
        for failure in failures:
            print(f"balance:   {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
