#!/usr/bin/env python3
"""Lays out a candidate content with the economy model and prints its pacing figures.

    tools/balance/tune.py [--layout FILE] [--set JSON] [--write DIR] [--seeds N] [--hours H]

The candidate is candidate() below (the shipped numbers; --set changes some) with the line's steps
and the zone tops of a layout file (default layout.json, found by search.py; --fit lays the first
hour's line by fit_line instead). It prints the model's pacing figures for casual and perfect
players. With --write the content goes into DIR/config
(DIR a copy of assets/), ready for `REELDEEP_ASSETS=DIR reeldeep --autoplay ...`.
"""

import argparse
import json
import os
import statistics
import sys

import content as cc
import economy

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ASSETS = os.path.join(ROOT, "assets")
# Calibrated on the bot's casts (calibrate.py on 70-minute casual and perfect runs, seeds 1 and 2:
# 10 s, 0.8, 3 a metre), the fixed time then trimmed until the model's coins and casts in 70 minutes
# matched the runs' (casual 198 k against 196-201 k, perfect 219 k against 216-221 k).
MODEL = economy.CastModel(fixed=9.0, take=0.8, take_dense=3.0, sink_per_m=0.0)
GAP = 150.0  # seconds between two zones the layout aims for (the target is 180)


def candidate():
    """The shipped tuning's numbers (docs/balance.md explains each); the first hour's line steps and
    zone tops come from a layout file (layout.json, found by search.py)."""
    return dict(line_steps=[1] * 58 + TAIL, catch_start=5, catch_plus2=0, earn_start=330,
                # One coin more every second kind through the first hour's zones: a cast past the
                # line pays only a little more, so a perfect player is not much ahead of a casual
                # one. The long game's kinds grow pricier, so its income keeps up with its prices.
                prices=[45 + (i + 1) // 2 for i in range(34)] + [63, 64, 68, 90, 120, 160, 210, 250, 280],
                density=2.5, thinning=0.01, rare_every=12, old=50,
                deep_tops=[96, 99, 105, 112, 118, 126, 136, 150], deep_density=1.0, last_bottom=400.0,
                search_steps=58)


# The line's last six steps, after the first hour's: each is bought when the catch and offline steps
# have grown as dear (greedy buys the cheapest), from about 1.7 h to about 20 h of play.
TAIL = [3, 12, 8, 18, 26, 66]


def kinds():
    with open(os.path.join(ASSETS, "config", "fish.json")) as f:
        return [k["name"] for k in json.load(f)["kinds"]]


def first_hour_zones(c):
    """The number of zones laid on the first hour's line: one a kind, but for the sardines' and the
    long game's."""
    return len(kinds()) - 1 - len(c["deep_tops"])


def build(c, tops):
    base = json.load(open(os.path.join(ASSETS, "config", "MainConfig.json")))
    fish = json.load(open(os.path.join(ASSETS, "config", "fish.json")))
    names = [k["name"] for k in fish["kinds"]]
    config = cc.tables(base, c["line_steps"], c["catch_start"], c["catch_plus2"], c["earn_start"],
                       c.get("catch_early", 0), c.get("catch_early_step", 2))
    fish_json = cc.fish(fish, c["prices"])
    zones_json = cc.zones(names, c["prices"], tops, c["density"], c["rare_every"], c["old"], c["deep_tops"],
                          c["deep_density"], c["last_bottom"], c.get("thinning", 0.0))
    return config, fish_json, zones_json


def arrival(run, depth):
    for at, line in run.line_at:
        if line >= depth:
            return at
    return float("inf")


def place(runs, line_values, count, gap=GAP):
    """Zone tops on line depths, each reached by every run within `gap` seconds of the one before
    (in the first hour: a run that gets there later waits only to the hour's end)."""
    tops = []
    previous = {id(r): 0.0 for r in runs}
    candidates = [v for v in line_values if v > 30]
    for _ in range(count):
        best = None
        for v in candidates:
            if tops and v <= tops[-1]:
                continue
            times = {id(r): min(arrival(r, v), 3600.0) for r in runs}
            if all(times[k] - previous[k] <= gap for k in times):
                best = (v, times)
            elif best is not None or any(times[k] - previous[k] > gap for k in times):
                if best is None:
                    best = (v, times)
                break
        if best is None:
            break
        tops.append(best[0])
        previous = best[1]
    return tops


def evaluate(c, seeds, hours, tops=None):
    config, fish_json, zones_json = build(c, tops or [])
    content = economy.content_of(config, fish_json, zones_json)
    out = {}
    for policy in ("casual", "perfect"):
        figs = []
        for s in range(1, seeds + 1):
            run = economy.play(content, policy, s, hours * 3600, MODEL)
            figs.append((run, economy.figures(run, content)))
        out[policy] = figs
    return content, out


def event_levels(n_levels):
    """The line levels bought for coins (every third step is offered for an ad and follows at once)."""
    return [k for k in range(1, n_levels + 1) if k % 3 != 0]


def fit_line(c, seeds, events, gap, rounds=12):
    """Steps of the first hour's line so that its paid steps (and zones) come `gap` seconds apart.

    The steps of later levels stay as the candidate has them. A step that comes too late is made
    shorter (so cheaper), one too early longer; the zones follow the line."""
    steps = list(c["line_steps"])
    paid = event_levels(len(steps))[:events]
    for _ in range(rounds):
        tops = tops_of(steps, paid)
        c2 = dict(c, line_steps=steps)
        content, out = evaluate(c2, seeds, (events * gap + 300) / 3600, tops)
        runs = [r for p in out.values() for r, _ in p]
        changed = False
        for j, level in enumerate(paid):
            target = gap * (j + 1)
            # The players' mean arrival at this level.
            at = statistics.mean(arrival(r, 30 + sum(steps[:level])) for r in runs)
            if at > target * 1.08 and steps[level - 1] > 1:
                steps[level - 1] -= 1
                changed = True
            elif at < target * 0.92:
                steps[level - 1] += 1
                changed = True
        if not changed:
            break
    return steps, tops_of(steps, paid)


def tops_of(steps, paid):
    """The depth the line has after each paid step and the free step that follows it."""
    tops = []
    for level in paid:
        glued = level + 1 if (level + 1) % 3 == 0 else level
        tops.append(30 + sum(steps[:glued]))
    return tops


def summary(out):
    for policy, figs in out.items():
        keys = ["median15", "median2h", "longest_buy", "zone_gap", "zones10", "book_h", "last_length_h"]
        row = []
        for k in keys:
            vals = [f[k] for _, f in figs if f[k] is not None]
            row.append(f"{k}={max(vals):.1f}" if vals else f"{k}=-")
        offs = [f["offline"] for _, f in figs if f["offline"]]
        if offs:
            row.append(f"offline={min(o[0] for o in offs) * 100:.0f}-{max(o[1] for o in offs) * 100:.0f}%")
        zs = [[round(a / 60, 1) for a, _ in r.zones] for r, _ in figs]
        row.append("zones(seed1)=" + ",".join(str(z) for z in zs[0]))
        row.append("levels=" + "/".join(str(figs[0][1]["levels"][n] + 1) for n in ("length", "catch", "earn")))
        print(policy, " ".join(row))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--write")
    ap.add_argument("--seeds", type=int, default=3)
    ap.add_argument("--hours", type=float, default=1.2)
    ap.add_argument("--set", default="{}", help="candidate numbers to change, as JSON")
    ap.add_argument("--gap", type=float, default=150.0)
    ap.add_argument("--layout", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "layout.json"),
                    help="a search.py result: the line's steps and the zone tops")
    ap.add_argument("--fit", action="store_true", help="fit the first hour's line by tune.fit_line instead")
    a = ap.parse_args()
    c = candidate()
    c.update(json.loads(a.set))
    if not a.fit:
        d = json.load(open(a.layout))
        steps, tops = d["line_steps"][:len(d["line_steps"])], d["tops"]
    else:
        steps, tops = fit_line(c, a.seeds, first_hour_zones(c), a.gap)
    c["line_steps"] = steps
    print("line steps:", steps)
    print("zone tops:", tops)
    content, out = evaluate(c, a.seeds, a.hours, tops)
    summary(out)
    if a.write:
        cc.write(ASSETS, a.write, *build(c, tops))


if __name__ == "__main__":
    main()
