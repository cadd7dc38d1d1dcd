#!/usr/bin/env python3
"""Random search over the content's broad numbers (fish prices, the hook, the water's fish) for
zones that come every few minutes to every player: each sample is laid out and scored as in
search.py. Prints the best sample as JSON.

    tools/balance/search_content.py SEED SECONDS
"""

import json
import random
import sys
import time

import search
import tune


def sample(rng, c):
    """The first hour's fish prices and the hook and water numbers; the long game's prices and the
    line's tail stay the candidate's."""
    base = rng.randint(30, 80)
    slope = rng.choice((1 / 3, 1 / 2, 2 / 3, 1.0))
    first = tune.first_hour_zones(c) + 1
    prices = [base + int((i + 1) * slope) for i in range(first)] + c["prices"][first:]
    return dict(prices=prices, catch_start=rng.randint(3, 6), catch_early=rng.choice((0, 0, 3, 6, 10)),
                catch_early_step=rng.choice((2, 3)), density=round(rng.uniform(1.2, 4.0), 2),
                thinning=round(rng.uniform(0.0, 0.015), 4), rare_every=rng.choice((8, 12, 20)))


def main():
    seed, seconds = int(sys.argv[1]), float(sys.argv[2])
    rng = random.Random(seed)
    end = time.time() + seconds
    best = None
    while time.time() < end:
        c = tune.candidate()
        s = sample(rng, c)
        if s["prices"][0] * s["catch_start"] < 150:
            continue
        c.update(s)
        try:
            score, tops = search.score(c, c["line_steps"], [31 + 1.5 * i for i in range(tune.first_hour_zones(c))])
        except Exception:
            continue
        if best is None or score < best[0]:
            best = (score, s, tops)
    print(json.dumps({"worst_zone_gap": best[0], "set": best[1], "tops": best[2]}))


if __name__ == "__main__":
    main()
