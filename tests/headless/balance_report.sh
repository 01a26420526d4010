#!/usr/bin/env bash
# The balance report on a handful of short matches: its counts add up and
# agree with the matches' own traces, a comparison carries both content
# folders, a match that fails or stalls is named rather than hidden, and the
# two autopilot strategies play the same seed differently.
# Arguments: the korvo executable and a folder for the reports.
set -euo pipefail
korvo=$1
out=$2/balance_report
here=$(cd "$(dirname "$0")" && pwd)
balance=$here/../../scripts/balance.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$out"
mkdir -p "$out"

# A copy of the shipped content with some tuning fields changed.
tuned() {
    local dir=$1 fields=$2
    cp -r "$here/../../content" "$dir"
    /usr/bin/python3 - "$dir/System/BellanceData.json" "$fields" <<'PY'
import json, sys
path, fields = sys.argv[1], json.loads(sys.argv[2])
data = json.load(open(path))
data["fields"].update(fields)
json.dump(data, open(path, "w"))
PY
}
tuned "$work/short" '{"PlayTimeSec": 25}'
tuned "$work/fragile" '{"PlayTimeSec": 25, "DefaultLifeCount": 1}'

"$balance" --korvo "$korvo" --matches 6 --seed-from 3 --content "$work/short" --compare "$work/fragile" \
    --out "$out/ab" --keep-traces 2> "$out/ab.err"
/usr/bin/python3 - "$out/ab" <<'PY'
import glob, json, os, sys
out = sys.argv[1]
summary = json.load(open(os.path.join(out, "summary.json")))

def check(condition, message):
    if not condition:
        sys.exit(f"balance_report: {message}")

for label, s in (("A", summary), ("B", summary["compare"])):
    check(s["matches"] == 6 and not s["failed"], f"{label}: {s['matches']} matches, failed {s['failed']}")
    check(s["timeouts"] + s["deaths"] == s["matches"], f"{label}: time-outs and deaths do not add up")
    check(sum(s["final_rank"].values()) == s["matches"], f"{label}: the ranks do not add up")
    check(s["early_deaths"] <= s["deaths"] and s["died_ranked_first"] <= s["deaths"], f"{label}: odd death counts")
    for holder in ("player", "bots"):
        check(abs(sum(s["weapon_share"][holder].values()) - 1) < 1e-9, f"{label}: {holder} weapon shares")
    # The summary agrees with the traces the matches wrote.
    traces = sorted(glob.glob(os.path.join(out, "traces", f"{label}-seed*.jsonl")))
    check(len(traces) == 6, f"{label}: {len(traces)} traces kept")
    timeouts = sum('"ev":"timeout"' in open(t).read() for t in traces)
    check(timeouts == s["timeouts"], f"{label}: {timeouts} traces time out, the summary says {s['timeouts']}")
    hits = sum(sum('"ev":"hit","victim":"player"' in line for line in open(t)) for t in traces)
    check(hits >= s["hits_taken"]["mean"] * 6 - 1e-9, f"{label}: more hits counted than traced")
check(summary["seeds"] == [3, 8], f"seeds {summary['seeds']}")
check(summary["compare"]["deaths"] >= summary["deaths"], "one life died less often than three")
page = open(os.path.join(out, "report.html")).read()
check(page.count("data:image/png;base64,") == 6, "the page does not embed its six plots")
check("A (short)" in page and "B (fragile)" in page, "the page does not name both content folders")
check(len(glob.glob(os.path.join(out, "plots", "*.png"))) == 6, "six plots expected")
PY
grep -q "^balance: 12/12 matches" "$out/ab.err" || { echo "no progress line reached the end" >&2; exit 1; }

# A game that fails on seed 4 and hangs on seed 5.
cat > "$work/flaky-korvo" <<SH
#!/usr/bin/env bash
case " \$* " in
    *" --seed 4 "*) echo "korvo: content broke" >&2; exit 3 ;;
    *" --seed 5 "*) sleep 30 ;;
esac
exec "$korvo" "\$@"
SH
chmod +x "$work/flaky-korvo"
if "$balance" --korvo "$work/flaky-korvo" --matches 4 --seed-from 3 --content "$work/short" \
    --match-timeout 3 --out "$out/flaky" 2> "$out/flaky.err"; then
    echo "a failed match was not reported as a failure" >&2
    exit 1
fi
grep -q "seed 4 (A): korvo exited with status 3: korvo: content broke" "$out/flaky.err" ||
    { cat "$out/flaky.err" >&2; echo "the failing seed is not named" >&2; exit 1; }
grep -q "seed 5 (A): stalled" "$out/flaky.err" || { echo "the stalling seed is not named" >&2; exit 1; }
/usr/bin/python3 - "$out/flaky/summary.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
if s["matches"] != 2 or [f["seed"] for f in s["failed"]] != [4, 5]:
    sys.exit(f"balance_report: the summary hides the failures: {s['matches']} matches, {s['failed']}")
PY
grep -q "Matches that failed" "$out/flaky/report.html"

# The same seed, played carefully and greedily: the player goes different ways.
for strategy in careful greedy; do
    "$korvo" --headless --seed 9 --matches 1 --autopilot "$strategy" --trace "$out/$strategy.jsonl" > /dev/null
    grep '"ev":"sample"' "$out/$strategy.jsonl" | sed -n '3,12p' | grep -o '"x":[^,]*,"z":[^,]*' > "$out/$strategy.path"
done
[ -s "$out/careful.path" ] || { echo "no samples of the player's path" >&2; exit 1; }
if cmp -s "$out/careful.path" "$out/greedy.path"; then
    echo "careful and greedy walked the same path on one seed" >&2
    exit 1
fi
