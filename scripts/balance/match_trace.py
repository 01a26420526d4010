"""Reads the event trace of one headless match into the figures the balance
report is made of."""
import json
from dataclasses import dataclass, field


class TraceError(Exception):
    """The trace does not tell a whole match."""


@dataclass
class Sample:
    t: float
    x: float
    z: float
    level: int
    lives: int
    rank: int
    weapon: str
    leader_level: int
    bot_weapons: list
    meat_seen: int
    boxes_seen: int
    fighters_seen: int


@dataclass
class MatchRecord:
    seed: int
    timed_out: bool
    survival_s: float
    play_time: float
    fighters: int
    final_rank: int
    final_level: int
    kills: int
    arena: tuple  # (min_x, min_z, max_x, max_z)
    hits_taken: list = field(default_factory=list)  # (x, z) of each hit on the player
    death_at: tuple = None  # (x, z), or None at a time-out
    zoom_levels: list = field(default_factory=list)
    samples: list = field(default_factory=list)

    @property
    def died_ranked_first(self):
        return not self.timed_out and self.final_rank == 1


def _events(lines):
    for number, text in enumerate(lines, 1):
        if not text.strip():
            continue
        try:
            yield json.loads(text)
        except json.JSONDecodeError as e:
            raise TraceError(f"line {number} is not JSON: {e}") from None


def read_match(lines, seed):
    """The first match of a trace (an iterable of its lines)."""
    try:
        return _read_first_match(lines, seed)
    except KeyError as missing:
        raise TraceError(f"an event lacks its member {missing}") from None


def _read_first_match(lines, seed):
    record = None
    ended = False
    for e in _events(lines):
        kind = e.get("ev")
        if kind == "match_start":
            if record is not None:
                break
            record = MatchRecord(seed=seed, timed_out=False, survival_s=0.0, play_time=float(e["play_time"]),
                                 fighters=int(e["bots"]) + 1, final_rank=0, final_level=0, kills=0,
                                 arena=(0.0, 0.0, 0.0, 0.0))
        elif record is None:
            continue
        elif kind == "arena":
            record.arena = (e["min_x"], e["min_z"], e["max_x"], e["max_z"])
        elif kind == "result":
            record.final_rank, record.final_level, record.kills = e["rank"], e["level"], e["kills"]
            return _checked(record, ended)
        elif ended:
            # After the player's death the bots fight on behind the reward screen.
            continue
        elif kind == "sample":
            record.samples.append(Sample(**{k: e[k] for k in Sample.__dataclass_fields__}))
        elif kind == "hit" and e["victim"] == "player":
            record.hits_taken.append((e["x"], e["z"]))
        elif kind == "death" and e["fighter"] == "player":
            record.death_at = (e["x"], e["z"])
        elif kind == "zoom":
            record.zoom_levels.append(e["level"])
        elif kind in ("timeout", "player_dead"):
            record.timed_out = kind == "timeout"
            record.survival_s = e["t"]
            ended = True
    if record is None:
        raise TraceError("no match started")
    raise TraceError("the trace ends before the match's result")


def _checked(record, ended):
    if not ended:
        raise TraceError("a result without a time-out or the player's death")
    return record


def read_match_file(path, seed):
    with open(path) as f:
        return read_match(f, seed)
