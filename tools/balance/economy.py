"""A fast model of Reel Deep's economy, for tuning the content with many seeds at once.

It plays the greedy spender of the bot (`reeldeep --autoplay`) cast by cast: the upgrade prices
and values are the game's own formulas (src/economy/Upgrade.cpp), the content is read from an
assets folder, and a cast is modelled from the fish the zones spawn: the hook sinks to the line
(plus the cast's bonus), rises at a steady speed and takes each fish it passes with a chance,
until it is full. The few numbers of the cast (the fixed time of a cast, the chance to take a
fish, the sink) are calibrated on the bot's CSV reports (`calibrate.py`).
"""

import json
import math
import os
import random
from dataclasses import dataclass, field

# --- The game's formulas (src/economy/Upgrade.cpp) -------------------------------------------

LAST_TABLE_INDEX = 63


def table_at(table, start, index):
    if 0 <= index <= LAST_TABLE_INDEX and index < len(table):
        return table[index]
    return start


def earn_value(start, level):
    return start if level < 0 else start + 2 + level * (level + 1) // 2 + 2 * level


class Tables:
    """The three upgrades; a level is the index the game stores (-1: nothing bought)."""

    def __init__(self, upgrades):
        self.u = upgrades

    def value(self, name, level):
        u = self.u
        if name == "length":
            return table_at(u["lengthLine"], u["lengthStart"], level)
        if name == "catch":
            return table_at(u["maxFishes"], u["maxFishesStart"], level)
        return earn_value(u["offlineEarnStart"], level)

    def last(self):
        return len(self.u["lengthLine"]) - 1

    def price(self, name, level):
        gain = self.value(name, level + 1) - self.value(name, level)
        if name == "length":
            return gain * (level + 2) * 130
        if name == "catch":
            return gain * (level + 2) * (level + 2) * 150
        return (70 * level + 210) * gain


# --- Content ---------------------------------------------------------------------------------


@dataclass
class Zone:
    name: str
    top: float
    bottom: float
    number: int
    rare_number: int
    drawn: list  # kind names the spawner can draw (every entry but the last of a longer list)
    drawn_rare: list


@dataclass
class Content:
    config: dict
    kinds: dict  # name -> (price, rare price)
    kind_order: list
    zones: list
    factor: float = 1.0
    rare_factor: float = 1.0

    @property
    def tables(self):
        return Tables(self.config["upgradesConfig"])


def drawn(names):
    return list(names) if len(names) < 2 else list(names[:-1])


def load(assets):
    with open(os.path.join(assets, "config", "MainConfig.json")) as f:
        config = json.load(f)
    with open(os.path.join(assets, "config", "fish.json")) as f:
        fish = json.load(f)
    with open(os.path.join(assets, "config", "zones.json")) as f:
        zones = json.load(f)
    return content_of(config, fish, zones)


def content_of(config, fish, zones):
    kinds = {}
    order = []
    for k in fish["kinds"]:
        kinds[k["name"]] = (k["price"], k.get("rarePrice", k["price"]))
        order.append(k["name"])
    zs = []
    for z in zones["zones"]:
        zs.append(Zone(z["name"], z["minDepth"], z["maxDepth"], z["fishNumber"], z["fishRareNumber"],
                       drawn(z["fishList"]), drawn(z.get("fishListRare", []))))
    return Content(config, kinds, order, zs, config.get("fishNumberFactor", 1.0), config.get("fishRareNumFactor", 1.0))


# --- The cast --------------------------------------------------------------------------------


@dataclass
class CastModel:
    fixed: float = 12.0        # s of a cast that does not depend on depth: bar, reveal, collect
    sink_per_m: float = 0.02   # s a metre of the way down
    sink_fixed: float = 1.0
    rise_speed: float = 1.5    # m/s below 20 m (Tuning::Hook::kRiseStartSpeed)
    take: float = 0.5          # chance that a fish the rising hook passes is taken
    take_dense: float = 3.0    # fish a metre the hook takes at most, however dense the water
    pull_per_m: float = 0.013  # s a metre of the fast pull of a full hook
    ad_seconds: float = 7.0    # a rewarded ad's step: its watch and the panel around it
    interstitial_seconds: float = 4.5
    casual_wait: float = 0.8      # s more a casual tap waits than one that waits for the middle
    perfect_share: float = 0.107  # a casual tap that lands in the perfect band
    good_share: float = 0.11


def rare_price(content, name):
    base = name[:-5] if name.endswith("_rare") else None
    if base is None:
        return content.kinds[name][0]
    return content.kinds[base][1] * 2  # a rare fish is worth twice its rarePrice on the hook


class Caster:
    def __init__(self, content, model, rng):
        self.c = content
        self.m = model
        self.rng = rng
        self.active = set()
        self.prices = {}
        for name in content.kind_order:
            self.prices[name] = content.kinds[name][0]
            self.prices[name + "_rare"] = content.kinds[name][1] * 2

    def cast(self, bottom, capacity):
        """(seconds, coins, kinds caught) of one cast down to `bottom` metres."""
        m, rng = self.m, self.rng
        for i, z in enumerate(self.c.zones):
            if z.top <= bottom:
                self.active.add(i)
        # The fish the hook passes on its way up, deepest first.
        fish = []
        for i in self.active:
            z = self.c.zones[i]
            lo, hi = z.top, min(z.bottom, bottom)
            if hi <= lo:
                continue
            share = (hi - lo) / (z.bottom - z.top)
            n = int(self.c.factor * z.number)
            r = int(self.c.rare_factor * z.rare_number)
            # The hook takes at most take_dense a metre: a thick school is not all caught.
            dens = (n + r) / max(1e-6, z.bottom - z.top)
            p = m.take * min(1.0, m.take_dense / max(1e-6, m.take * dens))
            for count, names in ((n, z.drawn), (r, z.drawn_rare)):
                if not names:
                    continue
                for _ in range(count):
                    if rng.random() < share and rng.random() < p:
                        fish.append((rng.uniform(lo, hi), names[rng.randrange(len(names))]))
        fish.sort(reverse=True)
        taken = fish[:capacity]
        coins = sum(self.prices[name] for _, name in taken)
        full = len(taken) >= capacity
        top = taken[-1][0] if full else 20.0
        rise = max(0.0, bottom - max(top, 20.0)) / m.rise_speed
        seconds = m.fixed + m.sink_fixed + m.sink_per_m * bottom + rise + (m.pull_per_m * top if full else 0.0)
        return seconds, coins, {name[:-5] if name.endswith("_rare") else name for _, name in taken}


# --- The player ------------------------------------------------------------------------------


@dataclass
class Run:
    upgrades: list = field(default_factory=list)  # (seconds, name, level 1.., price)
    zones: list = field(default_factory=list)     # (seconds, name)
    first: dict = field(default_factory=dict)     # kind -> seconds
    book: float = None
    minutes: list = field(default_factory=list)   # (coins paid, line, levels...) each minute
    casts: list = field(default_factory=list)     # (seconds, bottom, coins)
    play: float = 0.0
    offline_shares: list = field(default_factory=list)
    line_at: list = field(default_factory=list)   # (seconds, line)


def play(content, policy="casual", seed=1, seconds=3600.0, model=None, ads=True, sessions=None):
    """Greedy spending, plain payouts; `sessions` = (count, seconds each, away seconds)."""
    model = model or CastModel()
    rng = random.Random(seed * 7919 + {"casual": 1, "perfect": 2, "good": 3}[policy])
    tables = content.tables
    last = tables.last()
    levels = {"length": -1, "catch": -1, "earn": -1}
    money = 0
    t = 0.0
    casts = 0
    last_interstitial = 0.0
    run = Run()
    caster = Caster(content, model, rng)
    reached = set()
    order = ("length", "catch", "earn")
    minute_coins = {}
    session_plan = [(seconds, 0.0)] if not sessions else [(sessions[1], sessions[2] if i else 0.0) for i in range(sessions[0])]
    session_paid = []

    def pay(at, coins):
        minute_coins[int(at // 60)] = minute_coins.get(int(at // 60), 0) + coins

    for s_index, (length, away) in enumerate(session_plan):
        start = t
        if away > 0:
            rate = tables.value("earn", levels["earn"])
            off = int(away // 60) * rate
            money += off
            pay(t, off)
            before_caught = session_paid[-1] if session_paid else None
            if before_caught:
                run.offline_shares.append((off / away) / before_caught)
        caught = 0
        while t - start < length:
            # Spending: a step offered for an ad first, then the cheapest affordable one.
            while True:
                free = [n for n in order if levels[n] < last and ads and (levels[n] + 2) % 3 == 0]
                if free:
                    n = free[0]
                    levels[n] += 1
                    t += model.ad_seconds
                    run.upgrades.append((t, n, levels[n] + 1, 0))
                    continue
                best = None
                for n in order:
                    if levels[n] < last:
                        p = tables.price(n, levels[n])
                        if p <= money and (best is None or p < best[1]):
                            best = (n, p)
                if not best:
                    break
                money -= best[1]
                levels[best[0]] += 1
                t += 0.1
                run.upgrades.append((t, best[0], levels[best[0]] + 1, best[1]))
            line = tables.value("length", levels["length"])
            for z in content.zones:
                if line >= z.top and z.name not in reached:
                    reached.add(z.name)
                    run.zones.append((t, z.name))
            run.line_at.append((t, line))
            if policy == "perfect":
                bonus = 20
            elif policy == "good":
                bonus = 5
            else:
                r = rng.random()
                bonus = 20 if r < model.perfect_share else 5 if r < model.perfect_share + model.good_share else 0
            dur, coins, kinds = caster.cast(line + bonus, tables.value("catch", levels["catch"]))
            if policy == "casual":
                dur += model.casual_wait
            t += dur
            casts += 1
            for k in kinds:
                if k not in run.first:
                    run.first[k] = t
                    if len(run.first) == len(content.kind_order):
                        run.book = t
            money += coins
            caught += coins
            pay(t, coins)
            run.casts.append((t, line + bonus, coins))
            if casts > 10 and t - last_interstitial >= 90.0:
                t += model.interstitial_seconds
                last_interstitial = t
        session_paid.append(caught / max(1.0, t - start))
    run.play = t
    # Hourly offline share of a one-session run: the rate at the hour's end against its catches.
    if not sessions:
        for h in range(1, int(t // 3600) + 1):
            coins = sum(minute_coins.get(m, 0) for m in range((h - 1) * 60, h * 60))
            lvl = -1
            for (at, n, level, _) in run.upgrades:
                if n == "earn" and at < h * 3600:
                    lvl = level - 1
            if coins > 0:
                run.offline_shares.append(tables.value("earn", lvl) * 60 / coins)
    run.levels = levels
    return run


def figures(run, content):
    """The pacing figures of the bot's report (app/autoplay/AutoplayReport.cpp), from a model run."""
    f = {}
    gaps15, gaps2h = [], []
    prev, longest = 0.0, 0.0
    for (at, *_ ) in run.upgrades:
        gap = at - prev
        if at <= 900:
            gaps15.append(gap)
        if at <= 7200:
            gaps2h.append(gap)
        longest = max(longest, gap)
        prev = at
    last = content.tables.last()
    if any(v < last for v in run.levels.values()):
        longest = max(longest, run.play - prev)
    med = lambda v: sorted(v)[len(v) // 2] if v else None
    f["median15"] = med(gaps15)
    f["median2h"] = med(gaps2h)
    f["longest_buy"] = longest
    zg, lz = 0.0, 0.0
    n10 = 0
    for (at, name) in run.zones:
        if at > 3600:
            break
        zg = max(zg, at - lz)
        lz = at
        n10 += at <= 600
    if len(run.zones) < len(content.zones):
        zg = max(zg, min(run.play, 3600) - lz)
    f["zone_gap"] = zg
    f["zones10"] = n10
    f["book_h"] = run.book / 3600 if run.book else None
    lastlen = [at for (at, n, level, _) in run.upgrades if n == "length" and level == last + 1]
    f["last_length_h"] = lastlen[0] / 3600 if lastlen else None
    f["offline"] = (min(run.offline_shares), max(run.offline_shares)) if run.offline_shares else None
    f["levels"] = dict(run.levels)
    return f
