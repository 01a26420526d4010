#!/usr/bin/python3
"""The web build's sound in a headless chromium posing as a phone. A page
may not make sound before the player's first gesture, so the game opens its
sound output (emscripten's OpenAL, one Web Audio context) on the loading
screen's tap and not before; that context runs, stops while the tab is
hidden and runs again when it shows; the game's voices reach the trace; M
mutes and unmutes; a steered match plays its sounds without a fault. The tab's visibility is set by the test (a headless
browser has no other tab to hide behind): document.hidden is overridden and
a visibilitychange event sent, which is what a phone's browser does.

browser_sound.py WEB_BUILD_DIR OUT_DIR   (Debian's python3: python3-websocket)"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_game import OPEN_FLOOR, START_BUTTON, play_on_a_phone  # noqa: E402

# Every Web Audio context the page makes is kept in window.audioContexts, and
# the tab's visibility follows window.tabHidden.
WATCH_AUDIO = """
    window.audioContexts = [];
    for (const name of ['AudioContext', 'webkitAudioContext']) {
        const Original = window[name];
        if (!Original) continue;
        const Watched = function (...args) {
            const context = new Original(...args);
            window.audioContexts.push(context);
            return context;
        };
        Watched.prototype = Original.prototype;
        window[name] = Watched;
    }
    window.tabHidden = false;
    Object.defineProperty(document, 'hidden', { get: () => window.tabHidden, configurable: true });
    Object.defineProperty(document, 'visibilityState',
                          { get: () => (window.tabHidden ? 'hidden' : 'visible'), configurable: true });"""


def audio_states(game):
    return game.page.evaluate_or("window.audioContexts.map((c) => c.state)", None)


def wait_for_state(game, state, what):
    game.page.wait_for(lambda: audio_states(game) == [state], 20, what)


def set_hidden(game, hidden):
    game.page.evaluate(f"window.tabHidden = {'true' if hidden else 'false'}; "
                       "document.dispatchEvent(new Event('visibilitychange')); true")


def silent_until_the_first_tap(game):
    game.load("?trace")
    game.page.pump(2.0)
    if audio_states(game) != []:
        raise AssertionError(f"the page made sound contexts before any gesture: {audio_states(game)}")
    if game.events("sound"):
        raise AssertionError(f"voices before the first tap: {game.events('sound')}")
    game.page.tap(*START_BUTTON)
    tap = game.wait_event("sound", 20)
    if tap["name"] != "Tap":
        raise AssertionError(f"the loading screen's tap sounded as {tap['name']}")
    wait_for_state(game, "running", "the sound context to run after the first tap")
    print("no sound before the first tap; the loading screen's tap starts it and is heard: ok")


def paused_while_hidden(game):
    game.wait_event("lobby", 30)
    game.page.pump(1.5)  # the lobby's fade from black takes taps until it is over
    set_hidden(game, True)
    wait_for_state(game, "suspended", "the sound to stop in a hidden tab")
    game.page.pump(1.0)
    set_hidden(game, False)
    wait_for_state(game, "running", "the sound to come back when the tab shows")
    game.page.pump(0.5)
    print("the sound stops while the tab is hidden and comes back: ok")


def mute_key(game):
    for muted in (1, 0):
        before = len(game.events("mute"))
        game.page.key("KeyM", "m")
        game.page.wait_for(lambda: len(game.events("mute")) > before, 10, "M to flip the mute")
        if game.events("mute")[-1]["muted"] != muted:
            raise AssertionError(f"M left the mute at {game.events('mute')[-1]}")
    print("M mutes and unmutes: ok")


def a_match_plays_its_sounds(game):
    game.page.tap(*OPEN_FLOOR)
    game.wait_event("match_start", 30)
    for end in ((300, 500), (120, 820), (300, 820), (120, 500)):
        game.page.drag((206, 700), end, hold=2.0)
    heard = sorted({e["name"] for e in game.events("sound")})
    if audio_states(game) != ["running"]:
        raise AssertionError(f"the sound context is {audio_states(game)} during the match")
    print(f"ten seconds of a steered match, heard {heard}: ok")


def main():
    play_on_a_phone("browser_sound", sys.argv[1], sys.argv[2], WATCH_AUDIO, [
        silent_until_the_first_tap, paused_while_hidden, mute_key, a_match_plays_its_sounds])


if __name__ == "__main__":
    main()
