"""Turns the records of many matches into the report's figures."""
from collections import Counter

import numpy as np

# A death this early means the match was lost before it began.
EARLY_DEATH_S = 20.0


def spread(values):
    """Median and the 10th and 90th percentiles (none for no values)."""
    if not values:
        return {"median": None, "p10": None, "p90": None, "mean": None}
    p10, median, p90 = np.percentile(values, [10, 50, 90])
    return {"median": float(median), "p10": float(p10), "p90": float(p90), "mean": float(np.mean(values))}


def shares(counter):
    total = sum(counter.values())
    return {name: count / total for name, count in sorted(counter.items())} if total else {}


def weapon_shares(records):
    """Share of time each weapon was held, by the player and by the living
    bots, counted over the once-a-second samples."""
    player, bots = Counter(), Counter()
    for r in records:
        for s in r.samples:
            player[s.weapon] += 1
            bots.update(s.bot_weapons)
    return {"player": shares(player), "bots": shares(bots)}


def on_screen(records):
    """How full the player's screen is: meat, closed boxes and other living
    fighters per sample."""
    samples = [s for r in records for s in r.samples]
    return {what: spread([getattr(s, what + "_seen") for s in samples]) for what in ("meat", "boxes", "fighters")}


def summarise(records, failures):
    """The summary of one content folder's matches; `failures` are that
    folder's matches that did not finish."""
    timeouts = sum(r.timed_out for r in records)
    deaths = [r for r in records if not r.timed_out]
    ranks = Counter(r.final_rank for r in records)
    return {
        "matches": len(records),
        "failed": [{"seed": f.seed, "reason": f.reason} for f in failures],
        "timeouts": timeouts,
        "deaths": len(deaths),
        "timeout_share": timeouts / len(records) if records else None,
        "early_deaths": sum(r.survival_s < EARLY_DEATH_S for r in deaths),
        "died_ranked_first": sum(r.died_ranked_first for r in records),
        "survival_s": spread([r.survival_s for r in records]),
        "final_rank": {str(rank): ranks[rank] for rank in sorted(ranks)},
        "ranked_first_share": ranks[1] / len(records) if records else None,
        "final_level": spread([r.final_level for r in records]),
        "reached_first_zoom": sum(bool(r.zoom_levels) for r in records),
        "final_leader_level": spread([r.samples[-1].leader_level for r in records if r.samples]),
        "kills": spread([r.kills for r in records]),
        "hits_taken": spread([len(r.hits_taken) for r in records]),
        "weapon_share": weapon_shares(records),
        "on_screen": on_screen(records),
    }
