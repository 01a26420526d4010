"""The report's plots, one PNG each; with two content folders both are drawn
side by side in every plot."""
import os

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402  (the backend comes first)
import numpy as np  # noqa: E402

from summary import EARLY_DEATH_S  # noqa: E402

COLOURS = {"A": "tab:blue", "B": "tab:orange"}
DPI = 90


def _save(fig, out, name):
    path = os.path.join(out, name)
    fig.tight_layout()
    fig.savefig(path, dpi=DPI)
    plt.close(fig)
    return path


def _play_time(runs):
    return max((r.play_time for records in runs.values() for r in records), default=120.0)


def survival(runs, names, out):
    fig, (hist, curve) = plt.subplots(1, 2, figsize=(11, 4))
    end = _play_time(runs)
    bins = np.arange(0, end + 10, 10)
    for label, records in runs.items():
        deaths = [r.survival_s for r in records if not r.timed_out]
        hist.hist(deaths, bins=bins, histtype="step", linewidth=2, color=COLOURS[label], label=names[label])
        times = np.linspace(0, end, 241)
        alive = [np.mean([r.timed_out or r.survival_s > t for r in records]) if records else 0 for t in times]
        curve.plot(times, np.array(alive) * 100, color=COLOURS[label], label=names[label])
    hist.set(title="When the player died", xlabel="match time, s", ylabel="deaths")
    curve.axvline(EARLY_DEATH_S, color="grey", linestyle=":")
    curve.set(title="Player still alive", xlabel="match time, s", ylabel="% of matches", ylim=(0, 102))
    for axis in (hist, curve):
        axis.legend()
    return _save(fig, out, "survival.png")


def _grouped_bars(axis, runs_counts, names, keys, labels=None):
    width = 0.8 / max(1, len(runs_counts))
    positions = np.arange(len(keys))
    for i, (label, counts) in enumerate(runs_counts.items()):
        axis.bar(positions + i * width - 0.4 + width / 2, [counts.get(k, 0) for k in keys], width,
                 color=COLOURS[label], label=names[label])
    axis.set_xticks(positions)
    axis.set_xticklabels(labels or keys)
    axis.legend()


def final_rank(runs, names, out):
    fig, axis = plt.subplots(figsize=(11, 4))
    fighters = max((r.fighters for records in runs.values() for r in records), default=1)
    counts = {label: {rank: sum(r.final_rank == rank for r in records) for rank in range(1, fighters + 1)}
              for label, records in runs.items()}
    _grouped_bars(axis, counts, names, list(range(1, fighters + 1)))
    axis.set(title="The player's final rank", xlabel="rank", ylabel="matches")
    return _save(fig, out, "final_rank.png")


def _level_by_second(records, which):
    """Per match second: the levels (of the player or of the leader) in the
    matches where the player still lived."""
    seconds = {}
    for r in records:
        for s in r.samples:
            seconds.setdefault(int(round(s.t)), []).append(getattr(s, which))
    ts = sorted(seconds)
    return ts, [seconds[t] for t in ts]


def level_over_time(runs, names, out):
    fig, axis = plt.subplots(figsize=(11, 4))
    for label, records in runs.items():
        ts, levels = _level_by_second(records, "level")
        if not ts:
            continue
        p10, median, p90 = ([np.percentile(v, q) for v in levels] for q in (10, 50, 90))
        axis.fill_between(ts, p10, p90, color=COLOURS[label], alpha=0.2)
        axis.plot(ts, median, color=COLOURS[label], label=f"{names[label]}: median, 10-90% band")
    axis.set(title="The player's level over match time (matches where it still lives)", xlabel="match time, s",
             ylabel="level")
    axis.legend()
    return _save(fig, out, "level_over_time.png")


def leader_and_player(runs, names, out):
    fig, axis = plt.subplots(figsize=(11, 4))
    for label, records in runs.items():
        for which, style, what in (("leader_level", "-", "leader"), ("level", "--", "player")):
            ts, levels = _level_by_second(records, which)
            axis.plot(ts, [np.median(v) for v in levels], style, color=COLOURS[label],
                      label=f"{names[label]}: {what}, median")
    axis.set(title="The leader's and the player's level (matches where the player still lives)",
             xlabel="match time, s", ylabel="level")
    axis.legend()
    return _save(fig, out, "leader_and_player.png")


def hit_map(runs, names, out):
    """Where the player was hit (cells of the arena, one colour scale for all
    panels) and where it died."""
    fig, axes = plt.subplots(1, len(runs), figsize=(5.5 * len(runs) + 1, 5), squeeze=False)
    maps = {}
    for label, records in runs.items():
        arena = records[0].arena if records else (-1, -1, 1, 1)
        hits = np.array([h for r in records for h in r.hits_taken]).reshape(-1, 2)
        counts, xs, zs = np.histogram2d(hits[:, 0], hits[:, 1], bins=18,
                                        range=[[arena[0], arena[2]], [arena[1], arena[3]]])
        maps[label] = (counts, xs, zs, len(hits))
    top = max((m[0].max() for m in maps.values()), default=1) or 1
    for axis, (label, records) in zip(axes[0], runs.items()):
        counts, xs, zs, total = maps[label]
        cells = axis.pcolormesh(xs, zs, counts.T, cmap="Reds", vmin=0, vmax=top)
        deaths = np.array([r.death_at for r in records if r.death_at]).reshape(-1, 2)
        axis.scatter(deaths[:, 0], deaths[:, 1], marker="x", color="black", s=18, label="deaths")
        axis.set(title=f"{names[label]}: {total} hits on the player", xlabel="x", ylabel="z", aspect="equal")
        axis.legend(loc="upper right")
    fig.colorbar(cells, ax=axes[0].tolist(), label="hits per cell")
    path = os.path.join(out, "hit_map.png")
    fig.savefig(path, dpi=DPI)
    plt.close(fig)
    return path


def weapon_share(summaries, names, out):
    fig, axes = plt.subplots(1, 2, figsize=(12, 4))
    for axis, holder in zip(axes, ("player", "bots")):
        per_run = {label: {w: share * 100 for w, share in s["weapon_share"][holder].items()}
                   for label, s in summaries.items()}
        weapons = sorted({w for shares in per_run.values() for w in shares})
        _grouped_bars(axis, per_run, names, weapons, [w.split("/")[-1] for w in weapons])
        axis.set(title=f"Weapons held by the {holder}", ylabel="% of the time")
    return _save(fig, out, "weapon_share.png")


def draw_all(runs, summaries, names, out):
    """Every plot into `out`; returns their paths, in the report's order."""
    os.makedirs(out, exist_ok=True)
    return [survival(runs, names, out), final_rank(runs, names, out), level_over_time(runs, names, out),
            leader_and_player(runs, names, out), hit_map(runs, names, out), weapon_share(summaries, names, out)]
