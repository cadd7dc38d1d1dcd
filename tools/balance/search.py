#!/usr/bin/env python3
"""Searches the first hour's line steps for zones that come every few minutes to every player.

    tools/balance/search.py SEED ITERATIONS [--set JSON]    (prints the best steps as JSON)

A local search over the metres (1 to 3) of the line's first `search_steps` steps (default 45; the
shipped layout.json: `--set '{"line_steps": [1]*58 + strides, "search_steps": 58}'`, seed 1, 250
rounds): each round changes a few steps by a metre, lays the zones on the new line (tune.place, the smallest wait that 25 zones can keep for
casual and perfect players over three seeds each) and plays the players on that layout; a change
that shortens the longest wait for a new zone in the first hour, over all the players, is kept.
Run several with other SEEDs side by side and keep the best.
"""

import json
import random
import sys

import economy
import tune

SEEDS = (1, 2, 3)


def runs_of(c, tops, minutes=66):
    config, fish_json, zones_json = tune.build(c, tops)
    content = economy.content_of(config, fish_json, zones_json)
    runs = [economy.play(content, p, s, minutes * 60, tune.MODEL) for p in ("casual", "perfect") for s in SEEDS]
    return content, runs


def lay(runs, values, zones=25):
    """The shortest wait (s) 25 zones keep for every run through the first hour, and their tops."""
    lo, hi = 60.0, 600.0
    best = None
    while hi - lo > 4:
        gap = (lo + hi) / 2
        tune.GAP = gap
        tops = tune.place(runs, values, zones)
        covered = all(3600 - tune.arrival(r, tops[-1]) <= gap for r in runs) if tops else False
        if covered and len(tops) <= zones:
            hi, best = gap, tops
        else:
            lo = gap
    return hi, best


def worst_gap(runs, tops):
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
    gap, new = lay(runs, content.tables.u["lengthLine"])
    if not new:
        return 1e9, tops
    content, runs = runs_of(c2, new)
    return worst_gap(runs, new), new


def main():
    seed, iterations = int(sys.argv[1]), int(sys.argv[2])
    c = tune.candidate()
    if len(sys.argv) > 4 and sys.argv[3] == "--set":
        c.update(json.loads(sys.argv[4]))
    rng = random.Random(seed)
    steps = list(c["line_steps"])
    tops = [31 + 3 * i for i in range(25)]
    best, tops = score(c, steps, tops)
    for _ in range(iterations):
        trial = list(steps)
        for _ in range(rng.randint(1, 3)):
            i = rng.randrange(c.get("search_steps", 45))
            trial[i] = min(3, max(1, trial[i] + rng.choice((-1, 1))))
        s, t = score(c, trial, tops)
        if s <= best:
            best, steps, tops = s, trial, t
    print(json.dumps({"worst_zone_gap": best, "line_steps": steps, "tops": tops}))


if __name__ == "__main__":
    main()
