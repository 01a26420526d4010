#!/usr/bin/python3
"""The web build in a real browser posing as a phone: 412x915 CSS pixels,
devicePixelRatio 2.625, touch. The page runs with ?trace, so the game's
events reach the console as JSON lines. In turn: the loading screen and the
lobby are drawn, a tap leads from one to the other and a tap starts a match,
a held drag steers the fighter and so do the steering keys and a gamepad's
stick, T drops a tank; the canvas follows a turn to landscape and back and
keeps drawing; hidden behind another tab the match stands still; an
autopilot match buzzes the phone and rumbles the gamepad for its kills and
death, and its best score is there after a reload; a damaged stored score is
kept aside with a warning and bad options in the address only warn; with the
server gone the game still loads from the offline copy; a browser too old
for the game's WebAssembly or without WebGL 2 gets a page that says so.

browser_game.py WEB_BUILD_DIR OUT_DIR   (Debian's python3: python3-websocket)"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402
from pictures import Picture, save  # noqa: E402
from web_server import Server  # noqa: E402

PREFERENCES = "/Korvo/preferences.json"
KEPT_ASIDE = "/Korvo/preferences.damaged.json"
BEST_SCORE_KEY = "best_score_key"
YELLOW = (0xFF, 0xC8, 0x3D)  # the start button's face
RENDER_SCALE_CAP = 2.0
# Where the loading screen's start button sits, and a spot of open floor, in CSS pixels.
START_BUTTON = (206, 741)
OPEN_FLOOR = (206, 600)

# Every buzz the page asks for is written down (headless chromium has no vibrator), and a gamepad that
# the test plugs in (plugPad) and pushes (pad.axes) writes down its rumbles.
WATCH_HAPTICS_AND_A_PAD = """
    window.vibrations = [];
    navigator.vibrate = (milliseconds) => { window.vibrations.push(milliseconds); return true; };
    window.rumbles = [];
    window.pad = {
        id: 'Test pad', index: 0, mapping: 'standard', connected: false, timestamp: 0,
        axes: [0, 0, 0, 0], buttons: [],
        vibrationActuator: { type: 'dual-rumble', playEffect: (kind, effect) => {
            window.rumbles.push([kind, effect.duration, effect.strongMagnitude, effect.weakMagnitude]);
            return Promise.resolve('complete');
        } },
    };
    navigator.getGamepads = () => [window.pad.connected ? window.pad : null];
    window.plugPad = (connected) => {
        window.pad.connected = connected;
        const event = new Event(connected ? 'gamepadconnected' : 'gamepaddisconnected');
        event.gamepad = window.pad;
        dispatchEvent(event);
        return true;
    };"""


class Game:
    """The page, and the game's events on its console since the last load."""

    def __init__(self, page, server, out):
        self.page = page
        self.server = server
        self.out = out
        self.mark = 0

    def load(self, query=""):
        self.mark = len(self.page.console)
        self.page.navigate(self.server.url + query)
        self.page.wait_for(lambda: self.said("korvo "), 90, f"the game to start ({query or 'no options'})")

    def lines(self):
        return self.page.console[self.mark:]

    def said(self, words):
        return any(words in text for _, _, text in self.lines())

    def events(self, name):
        found = []
        for _, _, text in self.lines():
            if text.startswith('{"frame"'):
                event = json.loads(text)
                if event["ev"] == name:
                    found.append(event)
        return found

    def wait_event(self, name, timeout, count=1):
        self.page.wait_for(lambda: len(self.events(name)) >= count, timeout, f"the trace event {name}")
        return self.events(name)[count - 1]

    def picture(self, name):
        png = self.page.screenshot(scale=1 / devtools.PHONE[2])
        save(png, self.out, name)
        return Picture(png)

    def canvas_size(self):
        return tuple(self.page.evaluate_or("[document.getElementById('canvas').width, "
                                           "document.getElementById('canvas').height]", ()))


def check_drawn(picture, what):
    problem = picture.drawn()
    if problem:
        raise AssertionError(f"{what} looks blank: {problem}")


def player_x_while(game, do):
    """The player's x in the once-a-second samples taken while `do` runs."""
    before = len(game.events("sample"))
    do()
    samples = game.events("sample")[before:]
    if len(samples) < 2:
        raise AssertionError("the player was not sampled while the finger or key was down")
    return samples[0]["x"], samples[-1]["x"]


def loading_lobby_and_match(game):
    game.load("?trace")
    game.page.pump(2.0)  # the loading screen fades in for 0.9 s
    loading = game.picture("web_loading.png")
    check_drawn(loading, "the loading screen")
    if loading.share_near(YELLOW, (0.2, 0.75, 0.8, 0.87)) < 0.2:
        raise AssertionError("the loading screen shows no start button")

    game.page.tap(*START_BUTTON)
    game.wait_event("lobby", 30)
    game.page.pump(1.5)
    lobby = game.picture("web_lobby.png")
    check_drawn(lobby, "the lobby")
    if lobby.difference(loading) < 10:
        raise AssertionError("the tap on the start button left the loading screen up")

    game.page.tap(*OPEN_FLOOR)
    game.wait_event("match_start", 30)
    game.page.pump(1.0)
    print("loading screen, lobby and match start by taps: ok")


def went_right_then_left(right, left):
    return right[1] - right[0] > 2 and left[1] - left[0] < -2


def push_stick(game, x, y, hold):
    """The pad's left stick pushed for `hold` seconds (y down, as gamepads give it) and let go."""
    game.page.evaluate(f"pad.axes[0] = {x}; pad.axes[1] = {y}; true")
    game.page.pump(hold)
    game.page.evaluate("pad.axes[0] = 0; pad.axes[1] = 0; true")


def steering(game):
    right = player_x_while(game, lambda: game.page.drag((206, 700), (296, 700), hold=2.5))
    left = player_x_while(game, lambda: game.page.drag((206, 700), (116, 700), hold=2.5))
    if not went_right_then_left(right, left):
        raise AssertionError(f"a held drag did not steer: x went {right} dragging right, {left} dragging left")
    # Every keydown the page leaves to the browser (an arrow it does not take would scroll the page).
    game.page.evaluate("window.keysLeft = []; addEventListener('keydown', (e) => { "
                       "if (!e.defaultPrevented) keysLeft.push(e.code); }); true")
    right = player_x_while(game, lambda: game.page.key("KeyD", "d", hold=2.5))
    left = player_x_while(game, lambda: game.page.key("ArrowLeft", "ArrowLeft", hold=2.5))
    if not went_right_then_left(right, left):
        raise AssertionError(f"held keys did not steer: x went {right} holding D, {left} holding the left arrow")
    if game.page.evaluate("keysLeft"):
        raise AssertionError(f"the page left {game.page.evaluate('keysLeft')} to the browser as well")
    game.page.evaluate("plugPad(true)")
    right = player_x_while(game, lambda: push_stick(game, 1.0, 0.0, 2.5))
    game.page.evaluate("plugPad(false)")
    if not right[1] - right[0] > 2:
        raise AssertionError(f"a gamepad's left stick pushed right did not steer: x went {right}")
    game.page.key("KeyT", "t")
    drop = game.wait_event("weapon_drop", 10)
    if drop["weapon"] != "Weapon/Tank01":
        raise AssertionError(f"T dropped {drop['weapon']}, not a tank")
    game.picture("web_match.png")
    print("a held drag, D, the left arrow and a gamepad's stick steer, and T drops a tank: ok")


def keeps_drawing(game, name, width, height):
    wanted = (round(width * RENDER_SCALE_CAP), round(height * RENDER_SCALE_CAP))
    game.page.become_phone(width, height)
    game.page.wait_for(lambda: game.canvas_size() == wanted, 10, f"the canvas to be {wanted} pixels")
    game.page.pump(1.0)
    first = game.picture(f"web_{name}.png")
    game.page.pump(1.2)  # the match clock shows another second by then
    second = game.picture(f"web_{name}_later.png")
    check_drawn(first, f"the game in {name}")
    if first.largest_local_change(second) < 8:
        raise AssertionError(f"the game stopped drawing in {name}")


def turning(game):
    keeps_drawing(game, "landscape", devtools.PHONE[1], devtools.PHONE[0])
    keeps_drawing(game, "portrait", devtools.PHONE[0], devtools.PHONE[1])
    print("a turn to landscape and back keeps the game drawing: ok")


def pauses_when_hidden(game):
    """Another tab in front hides the page: the match stands still until it is shown again."""
    game.wait_event("sample", 10, count=len(game.events("sample")) + 1)
    before = game.events("sample")[-1]
    other = game.page.send("Target.createTarget", url="about:blank")["targetId"]
    game.page.wait_for(lambda: game.page.evaluate("document.visibilityState") == "hidden", 10,
                       "the page to be hidden behind another tab")
    game.page.pump(3.0)
    hidden_samples = len(game.events("sample"))
    game.page.send("Target.closeTarget", targetId=other)
    game.page.send("Page.bringToFront")
    after = game.wait_event("sample", 15, count=hidden_samples + 1)
    if hidden_samples > game.events("sample").index(before) + 2 or after["t"] - before["t"] > 2.5:
        raise AssertionError(f"the match went on while the page was hidden: t {before['t']} -> {after['t']}")
    print("a hidden page pauses the match and plays on when shown: ok")


def wait_for_offline_copy(game):
    game.page.evaluate("navigator.serviceWorker.ready.then(() => true)")
    controlled = "!!navigator.serviceWorker.controller"
    game.page.wait_for(lambda: game.page.evaluate_or(controlled, False), 60,
                       "the service worker to take the page over")


def stored_best_score(game):
    text = game.page.evaluate(f"localStorage.getItem('{PREFERENCES}')")
    return json.loads(text).get(BEST_SCORE_KEY) if text else None


def haptics_heard(game):
    """The buzzes the game asked navigator.vibrate for and the rumbles it asked of the gamepad (milliseconds,
    both motors' strengths), and the (milliseconds, strength) its kills and the player's death call for."""
    asked = game.page.evaluate("window.vibrations")
    rumbled = [(ms, round(strong, 2), round(weak, 2)) for kind, ms, strong, weak in
               game.page.evaluate("window.rumbles") if kind == "dual-rumble"]
    wanted = []
    for _, _, text in game.lines():
        if text.startswith('{"frame"'):
            name = json.loads(text)["ev"]
            if name in ("kill", "player_dead"):
                wanted.append((25, 0.35) if name == "kill" else (60, 0.7))  # Light and Medium
    return asked, rumbled, wanted


def best_score_survives_reload(game):
    game.load("?autoplay&trace&seed=5")
    game.page.evaluate("plugPad(true)")
    ended = game.wait_event("best_score", 300)
    game.wait_event("lobby", 60, count=2)  # the autopilot is back in the lobby
    asked, rumbled, wanted = haptics_heard(game)
    if asked != [ms for ms, _ in wanted]:
        raise AssertionError(f"navigator.vibrate got {asked}; the match's kills and death call for {wanted}")
    if rumbled != [(ms, strength, strength) for ms, strength in wanted]:
        raise AssertionError(f"the gamepad rumbled {rumbled}; the match's kills and death call for {wanted}")


    best = ended["after"]
    if best < 1 or stored_best_score(game) != best:
        raise AssertionError(f"the match set best score {best}, localStorage holds {stored_best_score(game)}")
    game.load("?trace")
    game.page.pump(1.5)
    game.page.tap(*START_BUTTON)
    shown = game.wait_event("lobby", 30)["best_score"]
    if shown != best:
        raise AssertionError(f"after a reload the lobby shows best score {shown}, not {best}")
    print(f"an autopilot match buzzed the phone {asked} and rumbled the gamepad for its kills and death, its best "
          f"score ({best}) is there after a reload: ok")


def damaged_score_kept_aside(game):
    damaged = '{"' + BEST_SCORE_KEY + '": 12'
    game.page.evaluate(f"localStorage.setItem('{PREFERENCES}', {json.dumps(damaged)})")
    game.load("?trace&seed=abc&frames=0&colour=red")
    game.page.pump(1.5)
    game.page.tap(*START_BUTTON)
    lobby = game.wait_event("lobby", 30)
    warnings = [text for _, kind, text in game.lines() if kind == "warning"]
    for words in ("cannot be used", "?seed=abc", "?frames=0", "?colour"):
        if not any(words in text for text in warnings):
            raise AssertionError(f"no console warning says {words!r}: {warnings}")
    kept = game.page.evaluate(f"localStorage.getItem('{KEPT_ASIDE}')")
    if kept != damaged:
        raise AssertionError(f"the damaged score was not kept aside: {KEPT_ASIDE} holds {kept!r}")
    if lobby["best_score"] != 0 or not lobby["save_problem"]:
        raise AssertionError(f"the lobby after a damaged save: {lobby}")
    print("a damaged stored score is kept aside with a warning, bad options only warn: ok")


def plays_offline(game):
    game.server.stop()
    game.load("?trace")
    game.page.pump(2.0)
    check_drawn(game.picture("web_offline.png"), "the game loaded offline")
    game.page.tap(*START_BUTTON)
    game.wait_event("lobby", 30)
    print("with the server stopped, a reload still plays: ok")


def says_what_the_browser_lacks(game):
    """A browser that cannot run the game's module, then one without WebGL 2 (both stay so on this page)."""
    message = "document.getElementById('message').innerText"
    for lack, words, script in (
            ("WebAssembly exceptions", "too old", "WebAssembly.validate = () => false;"),
            ("WebGL 2", "WebGL 2", """
                const getContext = HTMLCanvasElement.prototype.getContext;
                HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
                    return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
                };""")):
        game.page.send("Page.addScriptToEvaluateOnNewDocument", source=script)
        game.page.navigate(game.server.url)
        game.page.wait_for(lambda: words in (game.page.evaluate_or(message, "") or ""), 30,
                           f"the page to say that {lack} are missing")
    game.picture("web_no_webgl2.png")
    print("without WebAssembly exceptions or WebGL 2 the page says so: ok")


def play_on_a_phone(name, web_dir, out, page_script, steps):
    """Serves the web build to a page posing as a phone, with `page_script`
    run before each document, and runs each step on it with a Game; any
    failed check or anything the page threw ends the process with 1."""
    if not os.path.exists(os.path.join(web_dir, "korvo.wasm")):
        sys.exit(f"no web build in {web_dir}: run scripts/build-web.sh")
    os.makedirs(out, exist_ok=True)
    server = Server(web_dir)
    try:
        with open(os.path.join(out, f"chromium-{name}.log"), "w") as log, devtools.Browser(log) as browser:
            page = browser.page()
            page.send("Runtime.enable")
            page.send("Page.enable")
            page.become_phone()
            page.send("Page.addScriptToEvaluateOnNewDocument", source=page_script)
            game = Game(page, server, out)
            for step in steps:
                step(game)
            thrown = [text for _, kind, text in page.console if kind == "exception"]
            if thrown:
                raise AssertionError(f"the page threw: {thrown[:3]}")
    except AssertionError as failure:
        print(f"{name}: {failure}", file=sys.stderr)
        sys.exit(1)
    finally:
        server.stop()


def main():
    play_on_a_phone("browser_game", sys.argv[1], sys.argv[2], WATCH_HAPTICS_AND_A_PAD, [
        loading_lobby_and_match, steering, turning, pauses_when_hidden, wait_for_offline_copy,
        best_score_survives_reload, damaged_score_kept_aside, plays_offline, says_what_the_browser_lacks])


if __name__ == "__main__":
    main()
