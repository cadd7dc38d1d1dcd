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
# Calibrated on the bot's casts (calibrate.py on 70-minute casual and perfect runs: 9 s, 0.6, 3 a
# metre), the fixed time then trimmed until the model's coins an hour matched the runs'.
MODEL = economy.CastModel(fixed=8.6, take=0.6, take_dense=3.0, sink_per_m=0.0)
GAP = 150.0  # seconds between two zones the layout aims for (the target is 180)


def candidate():
    """The shipped tuning's numbers (docs/balance.md explains each); the line's steps and the zone
    tops come from a layout file (layout.json, found by search.py)."""
    return dict(line_steps=[1] * 58 + [12, 12, 20, 25, 30, 40], catch_start=5, catch_plus2=0, earn_start=220,
                # One coin more every second kind down to the ghost shark: a cast past the line pays
                # only a little more, so a perfect player is not much ahead of a casual one.
                prices=[45 + (i + 1) // 2 for i in range(25)] + [58, 300],
                density=2.5, thinning=0.01, rare_every=12, old=50,
                rich=[], last_top=126.0, last_bottom=400.0, last_density=1.0, rich_density=2.0, search_steps=58)


def build(c, tops):
    base = json.load(open(os.path.join(ASSETS, "config", "MainConfig.json")))
    fish = json.load(open(os.path.join(ASSETS, "config", "fish.json")))
    names = [k["name"] for k in fish["kinds"]]
    config = cc.tables(base, c["line_steps"], c["catch_start"], c["catch_plus2"], c["earn_start"],
                       c.get("catch_early", 0), c.get("catch_early_step", 2))
    fish_json = cc.fish(fish, c["prices"])
    zones_json = cc.zones(names, c["prices"], tops, c["density"], c["rare_every"], c["old"], c["rich"], c["last_top"],
                          c["last_bottom"], c["last_density"], c["rich_density"], c.get("thinning", 0.0))
    return config, fish_json, zones_json


def arrival(run, depth):
    for at, line in run.line_at:
        if line >= depth:
            return at
    return float("inf")


def place(runs, line_values, count):
    """Zone tops on line depths, each reached by every run within GAP of the one before."""
    tops = []
    previous = {id(r): 0.0 for r in runs}
    candidates = [v for v in line_values if v > 30]
    for _ in range(count):
        best = None
        for v in candidates:
            if tops and v <= tops[-1]:
                continue
            times = {id(r): arrival(r, v) for r in runs}
            if all(times[k] - previous[k] <= GAP for k in times):
                best = (v, times)
            elif best is not None or any(times[k] - previous[k] > GAP for k in times):
                if best is None:
                    best = (v, times)
                break
        if best is None:
            break
        tops.append(best[0])
        previous = best[1]
    return tops


def evaluate(c, seeds, hours, tops=None, verbose=True):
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


def settle(c, seeds):
    tops = [31 + 2 * i for i in range(25)]
    for _ in range(4):
        content, out = evaluate(c, seeds, 1.1, tops)
        runs = [r for p in out.values() for r, _ in p]
        values = content.tables.u["lengthLine"]
        new = place(runs, values, 25)
        if new == tops:
            break
        tops = new
    return tops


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
            # The slowest player's arrival at this level.
            depth = 30 + sum(steps[:level + (1 if (level + 1) % 3 == 0 else 0)])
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
        steps, tops = fit_line(c, a.seeds, 25, a.gap)
    c["line_steps"] = steps
    print("line steps:", steps)
    print("zone tops:", tops)
    content, out = evaluate(c, a.seeds, a.hours, tops)
    summary(out)
    if a.write:
        cc.write(ASSETS, a.write, *build(c, tops))


if __name__ == "__main__":
    main()
