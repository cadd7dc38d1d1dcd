#!/usr/bin/env python3
"""Fits the cast model of economy.py to the bot's casts.

    tools/balance/calibrate.py ASSETS REPORT.csv [REPORT.csv ...]

Every report is a `reeldeep --autoplay ... --report FILE.csv` run on the content of ASSETS. Its
`cast` rows give each cast's depth, fish and coins, its `upgrade` rows the hook's size at the
time; the time from one cast to the next, less the purchases and ads between them, is the cast's
length. The fit picks the model numbers that best give the casts' fish, coins and seconds, and
prints them as CastModel arguments, with the mean error left of each.
"""

import csv
import itertools
import random
import statistics
import sys

import economy


def casts_of(path, content):
    tables = content.tables
    upgrades, casts = [], []
    with open(path) as f:
        for row in csv.DictReader(f):
            if row["record"] == "upgrade":
                upgrades.append((float(row["minute"]) * 60, row["name"], int(row["level"]), int(row["value"])))
            elif row["record"] == "cast":
                casts.append([float(row["minute"]) * 60, float(row["name"]), int(row["level"]), int(row["value"])])
    out = []
    for i, (at, depth, fish, paid) in enumerate(casts[:-1]):
        nxt = casts[i + 1][0]
        level = -1
        ads = 0
        for (u_at, name, lvl, price) in upgrades:
            if name == "catch" and u_at <= at:
                level = lvl - 1
            if at < u_at <= nxt and price == 0:
                ads += 1
        out.append((depth, tables.value("catch", level), fish, paid, nxt - at, ads))
    return out


def predict(content, model, depth, capacity, samples, rng):
    caster = economy.Caster(content, model, rng)
    caster.active = {i for i, z in enumerate(content.zones) if z.top <= depth}
    secs, coins, fish = [], [], []
    for _ in range(samples):
        s, c, _k = caster.cast(depth, capacity)
        secs.append(s)
        coins.append(c)
    return statistics.mean(secs), statistics.mean(coins)


def main():
    assets = sys.argv[1]
    content = economy.load(assets)
    data = []
    for path in sys.argv[2:]:
        data += casts_of(path, content)
    # Casts with ads or interstitials between them are left out of the timing.
    rng = random.Random(1)
    sample = data if len(data) < 400 else rng.sample(data, 400)
    best = None
    for fixed, take, dense, sink in itertools.product([9, 10, 11, 12, 13], [0.3, 0.45, 0.6, 0.8], [1.0, 2.0, 3.0, 5.0], [0.0, 0.03]):
        m = economy.CastModel(fixed=fixed, take=take, take_dense=dense, sink_per_m=sink)
        err_t, err_c = [], []
        for (depth, cap, fish, paid, dur, ads) in sample:
            s, c = predict(content, m, depth, cap, 3, rng)
            if ads == 0 and dur < 200:
                err_t.append(s - dur)
            err_c.append((c - paid) / max(1, paid))
        loss = statistics.mean(e * e for e in err_t) / 25 + statistics.mean(e * e for e in err_c) * 10
        if not best or loss < best[0]:
            best = (loss, m, statistics.mean(err_t), statistics.mean(err_c))
    loss, m, et, ec = best
    print(f"CastModel(fixed={m.fixed}, take={m.take}, take_dense={m.take_dense}, sink_per_m={m.sink_per_m})")
    print(f"mean error: {et:+.2f} s a cast, {ec * 100:+.1f} % coins a cast; loss {loss:.3f}")


if __name__ == "__main__":
    main()
