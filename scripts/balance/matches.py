"""Plays seeded headless matches as parallel processes, one per core, and
reads each one's trace."""
import os
import signal
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor, as_completed
from dataclasses import dataclass

from match_trace import TraceError, read_match_file


@dataclass
class Job:
    label: str  # which content folder: "A", or "B" when comparing
    content: str
    seed: int


@dataclass
class Failure:
    label: str
    seed: int
    reason: str

    def __str__(self):
        return f"seed {self.seed} ({self.label}): {self.reason}"


def _tail(text, lines=3):
    kept = [line for line in text.strip().splitlines() if line.strip()][-lines:]
    return " / ".join(kept)


def play(job, korvo, autopilot, traces, timeout_s):
    """One match: its MatchRecord, or a Failure that says what went wrong."""
    trace = os.path.join(traces, f"{job.label}-seed{job.seed}.jsonl")
    command = [korvo, "--headless", "--matches", "1", "--seed", str(job.seed), "--content", job.content,
               "--autopilot", autopilot, "--trace", trace]
    try:
        # A process group of its own, so that a stalled match is killed with everything it started.
        game = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                start_new_session=True)
    except OSError as e:
        return Failure(job.label, job.seed, f"cannot start {korvo}: {e.strerror}")
    try:
        stdout, stderr = game.communicate(timeout=timeout_s)
    except subprocess.TimeoutExpired:
        os.killpg(game.pid, signal.SIGKILL)
        game.communicate()
        return Failure(job.label, job.seed, f"stalled: no result after {timeout_s:g} s")
    if game.returncode != 0:
        why = _tail(stderr) or _tail(stdout) or "no output"
        return Failure(job.label, job.seed, f"korvo exited with status {game.returncode}: {why}")
    try:
        return read_match_file(trace, job.seed)
    except (OSError, TraceError) as e:
        return Failure(job.label, job.seed, f"unreadable trace {trace}: {e}")


class Progress:
    """One line on stderr that counts the matches as they end; on a terminal
    it is rewritten in place, elsewhere it is printed every tenth of the way."""

    def __init__(self, total, stream=sys.stderr):
        self.total, self.done, self.failed = total, 0, 0
        self.stream = stream
        self.live = stream.isatty()
        self.start = time.monotonic()
        self.next_print = 0

    def step(self, failed):
        self.done += 1
        self.failed += failed
        if self.live:
            self.stream.write("\r" + self.line())
        elif self.done >= self.next_print or self.done == self.total:
            self.stream.write(self.line() + "\n")
            self.next_print = self.done + max(1, self.total // 10)
        self.stream.flush()

    def line(self):
        failed = f", {self.failed} failed" if self.failed else ""
        return f"balance: {self.done}/{self.total} matches{failed}, {time.monotonic() - self.start:.1f} s"

    def close(self):
        if self.live:
            self.stream.write("\n")
            self.stream.flush()


def play_all(jobs, korvo, autopilot, traces, timeout_s, workers=None):
    """Plays every job; returns {label: [MatchRecord in seed order]} and the failures."""
    os.makedirs(traces, exist_ok=True)
    records = {job.label: [] for job in jobs}
    failures = []
    progress = Progress(len(jobs))
    with ThreadPoolExecutor(max_workers=workers or os.cpu_count() or 1) as pool:
        running = {pool.submit(play, job, korvo, autopilot, traces, timeout_s): job for job in jobs}
        for done in as_completed(running):
            outcome = done.result()
            if isinstance(outcome, Failure):
                failures.append(outcome)
            else:
                records[running[done].label].append(outcome)
            progress.step(isinstance(outcome, Failure))
    progress.close()
    for label in records:
        records[label].sort(key=lambda r: r.seed)
    failures.sort(key=lambda f: (f.label, f.seed))
    return records, failures
