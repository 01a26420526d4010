#!/usr/bin/env python3
"""Runs the headless game on broken copies of the content, one case a row:
each run must end by itself (no signal, no hang), with exit code 1, before a
match is played, and with one error line that names the culprit.

usage: broken_content.py KORVO CONTENT_DIR WORK_DIR
"""
import json
import os
import shutil
import subprocess
import sys

korvo, content, work = sys.argv[1:4]


def read(root, rel):
    with open(os.path.join(root, rel)) as f:
        return json.load(f)


def write(root, rel, text):
    with open(os.path.join(root, rel), "w") as f:
        f.write(text if isinstance(text, str) else json.dumps(text))


def remove(rel):
    return lambda root: os.remove(os.path.join(root, rel))


def replace(rel, text):
    return lambda root: write(root, rel, text)


def component(document, type_name):
    nodes = [document]
    while nodes:
        node = nodes.pop()
        for entry in node.get("components", []):
            if entry.get("type") == type_name:
                return entry
        nodes.extend(node.get("children", []))
    raise KeyError(type_name)


def set_field(rel, type_name, field, value):
    def mutate(root):
        document = read(root, rel)
        entry = component(document, type_name)
        if value is KeyError:
            del entry[field]
        else:
            entry[field] = value
        write(root, rel, document)
    return mutate


def tuning(field, value_text):
    """Sets a field of the tuning record to the JSON text given, as it stands."""
    def mutate(root):
        document = read(root, "System/BellanceData.json")
        document["fields"][field] = "@value@"
        write(root, "System/BellanceData.json", json.dumps(document).replace('"@value@"', value_text))
    return mutate


# What breaks, and what the error line must hold.
CASES = [
    ("a screen only a time-out shows", remove("UI/ResultRankView.json"),
     ['"UI/ResultRankView"', "content/UI/ResultRankView.json", "no such file"]),
    ("an embedded template", remove("UI/StickManPanel.json"),
     ['"Character/Player"', "content/UI/StickManPanel.json"]),
    ("garbled JSON", replace("UI/FadeView.json", '{"name": "FadeView", '),
     ['"UI/FadeView"', "content/UI/FadeView.json", "not valid JSON"]),
    ("a required reference left out", set_field("UI/LobbyView.json", "LobbyView", "TMP_BestScore", KeyError),
     ["content/UI/LobbyView.json", "TMP_BestScore", "missing"]),
    ("a required reference set to nothing", set_field("InGame/Meat.json", "Meat", "_collider", None),
     ["content/InGame/Meat.json", "_collider"]),
    ("a child path that is not there", set_field("UI/LoadingView.json", "LoadingView", "BTN_Start", "Nowhere"),
     ["content/UI/LoadingView.json", "BTN_Start", '"Nowhere"']),
    ("a mesh the tuning record names", remove("Character/Bodies/Body01.json"),
     ['"System/BellanceData"', "DefaultBodys[0]", "content/Character/Bodies/Body01.json"]),
    ("a sprite of the loading screen", remove("UI/Sprites/Pill.json"),
     ['"UI/LoadingView"', "content/UI/Sprites/Pill.json"]),
    ("a sound the match plays", remove("Audio/Hit.json"),
     ['"Audio/Hit"', "content/Audio/Hit.json", "no such file"]),
    ("an animation controller", replace("Animation/StickMan.json", "[]"),
     ["content/Animation/StickMan.json"]),
    ("a count that hung the game", tuning("MeatSpawnSize", "100000"),
     ["content/System/BellanceData.json", "MeatSpawnSize", "100000", "0 to 500"]),
    ("an interval of nothing", tuning("RandomBoxSpawnInterval", "0"),
     ["RandomBoxSpawnInterval", "0.05 to 3600"]),
    ("a count beyond 32 bits", tuning("AISpawnSize", "4294967311"),
     ["AISpawnSize", "4294967311", "32-bit"]),
    ("the physics layer table", replace("System/PhysicsLayers.json", '{"layers": [1]}'),
     ["content/System/PhysicsLayers.json", "layers[0]"]),
    ("a number beyond any float", replace("InGame/Field.json", '{"name": "Field", "position": [1e400, 0, 0]}'),
     ['"InGame/Field"', "content/InGame/Field.json", "not valid JSON", "1e400"]),
    ("children nested 20000 deep", replace("InGame/Field.json", '{"name": "x", "children": [' * 20000 + "{}" + "]}" * 20000),
     ['"InGame/Field"', "content/InGame/Field.json", "nested deeper"]),
    ("a 200000-deep list in the tuning record", tuning("MeatSpawnSize", "[" * 200000 + "]" * 200000),
     ["content/System/BellanceData.json", "nested deeper"]),
]


def run(name, mutate, expected):
    root = os.path.join(work, "case")
    shutil.rmtree(root, ignore_errors=True)
    shutil.copytree(content, os.path.join(root, "content"))
    mutate(os.path.join(root, "content"))
    try:
        done = subprocess.run([korvo, "--headless", "--seed", "1", "--matches", "1",
                               "--content", os.path.join(root, "content"), "--prefs-dir", os.path.join(root, "prefs")],
                              capture_output=True, text=True, timeout=60)
    except subprocess.TimeoutExpired:
        return "did not end within 60 s"
    if done.returncode != 1:
        return f"exit code {done.returncode}, not 1\n{done.stderr}"
    if "match 1:" in done.stdout:
        return "a match was played before the error was found"
    errors = [line for line in done.stderr.splitlines() if line.startswith("error: ")]
    if len(errors) != 1:
        return f"{len(errors)} error lines, not 1:\n{done.stderr}"
    missing = [word for word in expected if word not in errors[0]]
    if missing:
        return f"the error does not name {missing}: {errors[0]}"
    if len(errors[0]) > 400:
        return f"an error of {len(errors[0])} characters"
    return None


failures = 0
for name, mutate, expected in CASES:
    problem = run(name, mutate, expected)
    print(("ok    " if problem is None else "FAIL  ") + name)
    if problem:
        print("      " + problem.replace("\n", "\n      "))
        failures += 1
print(f"broken_content: {len(CASES) - failures} of {len(CASES)} cases end cleanly and name the culprit")
sys.exit(1 if failures else 0)
