#!/usr/bin/env python3
"""Searches the first hour's line steps for zones that come every few minutes to every player.

    tools/balance/search.py SEED SECONDS [--set JSON]    (prints the best steps as JSON)

A local search over the metres (1 to 3) of the line's first `search_steps` steps (58; the shipped
layout.json is the best of twelve runs of eight minutes, SEEDs 1-12: seed 12): each round changes
a few steps by a metre (the first hour's line staying above the long game's first zone), lays the
first hour's zones on the new line (tune.place, the smallest wait that they can keep for casual
and perfect players over six seeds each) and plays the players on that layout;
a change that shortens the longest wait for a new zone in the first hour, over all the players,
is kept. Run several with other SEEDs side by side and keep the best.
"""

import json
import random
import sys
import time

import economy
import tune

SEEDS = (1, 2, 3, 4, 5, 6)


def runs_of(c, tops, minutes=66):
    config, fish_json, zones_json = tune.build(c, tops)
    content = economy.content_of(config, fish_json, zones_json)
    runs = [economy.play(content, p, s, minutes * 60, tune.MODEL) for p in ("casual", "perfect") for s in SEEDS]
    return content, runs


def lay(runs, values, zones, after):
    """The shortest wait (s) `zones` zones keep for every run through the first hour, and their tops.

    `after` is the top of the zone that follows them (the long game's first): a run that reaches it
    within the wait of the last is covered too."""
    lo, hi = 60.0, 600.0
    best = None
    while hi - lo > 4:
        gap = (lo + hi) / 2
        tops = fill(tune.place(runs, values, zones, gap), values, zones)
        covered = all(min(3600, tune.arrival(r, after)) - tune.arrival(r, tops[-1]) <= gap for r in runs) if tops else False
        if covered and len(tops) == zones:
            hi, best = gap, tops
        else:
            lo = gap
    return hi, best


def fill(tops, values, zones):
    """Adds zones on unused line depths, each splitting the widest stretch between two, until there
    are `zones` of them (a zone more only shortens a wait)."""
    tops = list(tops)
    free = [v for v in values if v > 30 and v not in tops]
    while tops and len(tops) < zones and free:
        bounds = [30] + sorted(tops)
        def widest(v):
            below = max(b for b in bounds if b < v)
            above = min([b for b in bounds if b > v] or [max(bounds)])
            return min(v - below, above - v) if above > v else (v - below) / 2
        v = max(free, key=widest)
        free.remove(v)
        tops = sorted(tops + [v])
    return tops


def worst_gap(runs, tops):
    """The longest wait for a new zone in the first hour (tops: every zone's, the long game's too)."""
    worst = 0.0
    for r in runs:
        prev = 0.0
        for d in tops:
            at = tune.arrival(r, d)
            if at > 3600:
                break
            worst = max(worst, at - prev)
            prev = at
        worst = max(worst, min(3600.0, r.play) - prev) if prev < 3600 else worst
    return worst


def score(c, steps, tops):
    c2 = dict(c, line_steps=steps)
    content, runs = runs_of(c2, tops)
    values = [v for v in content.tables.u["lengthLine"] if v < c["deep_tops"][0]]
    gap, new = lay(runs, values, tune.first_hour_zones(c), c["deep_tops"][0])
    if not new:
        return 1e9, tops
    content, runs = runs_of(c2, new)
    return worst_gap(runs, new + c["deep_tops"]), new


def main():
    seed, seconds = int(sys.argv[1]), float(sys.argv[2])
    c = tune.candidate()
    if len(sys.argv) > 4 and sys.argv[3] == "--set":
        c.update(json.loads(sys.argv[4]))
    rng = random.Random(seed)
    n = c["search_steps"]
    steps = list(c["line_steps"])
    tail = steps[n:]
    tops = [31 + 1.5 * i for i in range(tune.first_hour_zones(c))]
    best, tops = score(c, steps, tops)
    end = time.time() + seconds
    while time.time() < end:
        trial = list(steps)
        for _ in range(rng.randint(1, 3)):
            i = rng.randrange(n)
            trial[i] = min(3, max(1, trial[i] + rng.choice((-1, 1))))
        if 30 + sum(trial[:n]) > c["deep_tops"][0]:
            continue
        s, t = score(c, trial[:n] + tail, tops)
        if s <= best:
            best, steps, tops = s, trial[:n] + tail, t
    print(json.dumps({"worst_zone_gap": best, "line_steps": steps, "tops": tops}))


if __name__ == "__main__":
    main()
