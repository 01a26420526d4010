#!/usr/bin/env python3
"""Reads a headless run's event trace and checks that it tells a whole game:
every line a JSON object with frame, t and ev, frames never going back, the
states in turn, and every match running from its start to a result screen."""
import json
import sys

REQUIRED = {
    "state": ["name"], "lobby": ["best_score", "save_problem"], "weapon_drop": ["weapon", "x", "z"],
    "match_start": ["play_time", "bots"], "meat_spawn": ["x", "z", "source"],
    "eat": ["fighter", "level"], "box_spawn": ["x", "z"], "box_open": ["x", "z", "weapons"],
    "weapon_take": ["fighter", "weapon"], "hit": ["victim", "attacker", "lives", "x", "z"],
    "death": ["fighter", "level", "x", "z"], "kill": ["count"], "respawn": ["fighter", "x", "z", "level"],
    "rank": ["order"], "timeout": [], "player_dead": [], "result": ["screen", "level", "kills", "rank"],
    "arena": ["min_x", "min_z", "max_x", "max_z"], "zoom": ["level"],
    "sample": ["x", "z", "level", "lives", "rank", "weapon", "leader_level", "bot_weapons", "meat_seen",
               "boxes_seen", "fighters_seen"],
    "sound": ["name", "gain", "pitch", "x", "placed", "merged", "clock", "seconds"], "mute": ["muted"],
}


def fail(message):
    print(f"check_trace: {message}", file=sys.stderr)
    sys.exit(1)


def main(path, matches):
    events = []
    with open(path) as f:
        for number, text in enumerate(f, 1):
            try:
                line = json.loads(text)
            except json.JSONDecodeError as e:
                fail(f"line {number} is not JSON: {e}")
            for key in ("frame", "t", "ev"):
                if key not in line:
                    fail(f"line {number} has no {key}: {text.strip()}")
            for key in REQUIRED.get(line["ev"], []):
                if key not in line:
                    fail(f"line {number} ({line['ev']}) has no {key}")
            if events and line["frame"] < events[-1]["frame"]:
                fail(f"line {number} goes back in frames")
            events.append(line)

    names = [e["ev"] for e in events]
    states = [e["name"] for e in events if e["ev"] == "state"]
    if not states or states[0] != "Lobby":
        fail(f"the game did not start in the lobby: {states[:3]}")
    if any(a == b for a, b in zip(states, states[1:])):
        fail(f"states do not alternate: {states}")
    starts = names.count("match_start")
    results = names.count("result")
    if starts < matches or results < matches:
        fail(f"{starts} matches started and {results} ended, wanted {matches}")
    for needed in ("arena", "meat_spawn", "eat", "rank", "sample", "box_spawn", "hit"):
        if needed not in names:
            fail(f"no {needed} event in the whole run")
    heard = {e["name"] for e in events if e["ev"] == "sound"}
    for needed in ("Tap", "Eat", "LevelUp", "PopIn"):
        if needed not in heard:
            fail(f"no {needed} sound in the whole run")
    in_match = False
    for e in events:
        if e["ev"] == "match_start":
            in_match = True
        elif e["ev"] == "state" and e["name"] == "Lobby":
            in_match = False
        elif not in_match and e["t"] != 0:
            fail(f"{e['ev']} outside a match has t {e['t']}")
        if e["ev"] == "rank" and len(e["order"]) != len(set(e["order"])):
            fail("a ranking names a fighter twice")
    print(f"check_trace: {len(events)} events, {starts} matches, states {' -> '.join(states)}")


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]))
