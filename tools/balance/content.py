"""Writes candidate content: the upgrade tables, the fish prices and the zones, from a few numbers.

The shape of the content (docs/balance.md):
- the line grows by steps of `line_steps` metres (a list, one a step), from 30 m;
- the hook by one fish a step from `catch_start`, with `catch_plus2` steps of two fish at the end;
- the kinds of fish.json keep their order, names and sprites; their prices are `prices`;
- zone 0 holds the first kind; every later zone of the first hour brings the next kind (listed
  twice, with a kind `old` zones above it, so the first kinds swim deeper too, fewer of them);
  its top is a depth the line reaches; then the long game's zones (`deep_tops`), one new kind each
  where the line's last strides reach, the last kind's reaching down to `last_bottom`.
"""

import copy
import json
import os
import shutil


def tables(base_config, line_steps, catch_start, catch_plus2, earn_start, catch_early=0, catch_early_step=2):
    config = copy.deepcopy(base_config)
    u = config["upgradesConfig"]
    line = []
    depth = u["lengthStart"]
    for step in line_steps:
        depth += step
        line.append(depth)
    fishes = []
    n = catch_start
    for i in range(len(line)):
        n += 2 if i >= len(line) - catch_plus2 else catch_early_step if i < catch_early else 1
        fishes.append(n)
    u["lengthLine"] = line
    u["maxFishes"] = fishes
    u["maxFishesStart"] = catch_start
    u["offlineEarnStart"] = earn_start
    return config


def fish(base_fish, prices):
    out = copy.deepcopy(base_fish)
    for kind, price in zip(out["kinds"], prices):
        kind["price"] = int(price)
        kind["rarePrice"] = max(int(price) + 1, int(round(price * 1.5)))
    return out


ZONE_NAMES = ["Sunlit shallows", "Tide pools", "Reed beds", "Seagrass meadow", "Sandy slope", "Rocky shelf",
              "Kelp edge", "Kelp forest", "Coral garden", "Lagoon", "Reef", "Reef wall", "Sea cave", "Drop-off",
              "Blue drop", "Cold current", "Open blue", "Shelf break", "Sand plain", "Wreck", "Twilight",
              "Lantern water", "Dim water", "Deep blue", "Canyon rim", "Canyon", "Ribbon water", "Midnight",
              "Black water", "Still water", "Abyss", "Deep slope", "Cold seep", "Hadal edge", "Black canyon",
              "Lantern deep", "Angler's reach", "Gulper deep", "Dragon deep", "Old deep", "Ghost water",
              "Hadal plain", "Trench"]


def zone(name, top, bottom, number, rare, kinds):
    # The spawner never draws the last entry of a longer list: it closes the list as a spare.
    listed = kinds + [kinds[-1]] if len(kinds) > 1 else kinds
    return {"name": name, "minDepth": round(top, 2), "maxDepth": round(bottom, 2), "fishNumber": int(number),
            "fishRareNumber": int(rare), "fishList": listed, "fishListRare": [k + "_rare" for k in listed]}


def companions_of(kind_names, prices, tops, deep):
    """The kind that swims with each zone's new one: the first kinds again, once the zones lie at
    `deep` metres or more (where a hook cast past the line still fills), so that every kind swims
    where every player fishes; else the kind two zones up. Zone means rise strictly with depth."""
    price = dict(zip(kind_names, prices))
    waiting = [k for i, k in enumerate(kind_names[:len(tops) + 1]) if i == 0 or tops[i - 1] < deep]
    out = {}
    previous = price[kind_names[0]]
    for i in range(1, len(tops) + 1):
        new = kind_names[i]
        choice = None
        # The new kind twice (or three times, where a cheap first kind would lower the mean).
        def fits(times, k):
            return (times * price[new] + price[k]) / (times + 1) > previous + 1e-9
        if tops[i - 1] >= deep:
            choice = next(([new] * t + [k] for k in waiting for t in (2, 3) if fits(t, k)), None)
        if choice is None:
            choice = next(([new] * 2 + [kind_names[j]] for j in range(max(0, i - 2), i) if fits(2, kind_names[j])), None)
        if choice is None:
            choice = [new, new, kind_names[i - 1]]
        if choice[-1] in waiting and tops[i - 1] >= deep:
            waiting.remove(choice[-1])
        out[i] = choice
        previous = sum(price[k] for k in choice) / len(choice)
    return out


def zones(kind_names, prices, tops, density, rare_every, old, deep_tops, deep_density, last_bottom, thinning=0.0,
          first_fish=49, first_rare=2):
    """tops: the tops of zones 1 .. len(tops) (zone 0 starts at 1.5 m), the first hour's, one new kind
    each; deep_tops: the tops of the zones of the kinds after them (the long game's), one new kind
    each with the kind before it as its companion, `deep_density` fish a metre; the last reaches
    down to `last_bottom`."""
    out = []
    first_hour = len(tops)
    assert first_hour + 1 + len(deep_tops) == len(kind_names), "one zone a kind"
    companions = companions_of(kind_names, prices, tops, old)
    bounds = [1.5] + list(tops) + [deep_tops[0]]
    for i in range(first_hour + 1):
        top, bottom = bounds[i], bounds[i + 1]
        height = bottom - top
        new = kind_names[i]
        if i == 0:
            # The first zone is full of sardines: a new player's first hooks fill near the surface.
            kinds = [new]
            number = first_fish
        else:
            kinds = companions[i]
            # Deeper water holds fewer fish a metre: `thinning` a metre less, from the first zone's.
            here = density * max(0.25, 1.0 - thinning * (top - bounds[1]))
            number = max(4, int(round(here * height)))
        rare = max(1, int(round(number / rare_every))) if i else first_rare
        out.append(zone(ZONE_NAMES[i], top, bottom, number, rare, kinds))
    for j, top in enumerate(deep_tops):
        i = first_hour + 1 + j
        bottom = deep_tops[j + 1] if j + 1 < len(deep_tops) else last_bottom
        number = max(4, int(round(deep_density * (bottom - top))))
        out.append(zone(ZONE_NAMES[i], top, bottom, number, max(1, int(round(number / rare_every))),
                        [kind_names[i], kind_names[i], kind_names[i - 1]]))
    return {"zones": out}


def write(assets, target, config, fish_json, zones_json):
    if os.path.exists(target):
        shutil.rmtree(target)
    shutil.copytree(assets, target)
    for name, data in (("MainConfig.json", config), ("fish.json", fish_json), ("zones.json", zones_json)):
        with open(os.path.join(target, "config", name), "w") as f:
            f.write(dumps(data))


def dumps(data):
    """The files' own layout: MainConfig.json a value a line, the others one kind or zone a line."""
    if "upgradesConfig" in data:
        return json.dumps(data, indent=2) + "\n"
    (key, rows), = data.items()
    return "{\n  \"%s\": [\n    " % key + ",\n    ".join(json.dumps(r) for r in rows) + "\n  ]\n}\n"
