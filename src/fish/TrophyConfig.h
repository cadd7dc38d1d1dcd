#pragma once

#include <string>
#include <vector>

#include "platform/drawing/Sprite.h"

struct FishContent;

// One kind of the trophy book: its name (the fish's fishName and the key of its record) and its
// picture.
struct FishInformation {
    std::string nameFish;
    Engine::Sprite spriteFish;
};

// The trophy book's kinds, in book order. Made from the fish kinds themselves (the order of
// config/fish.json), so that every kind the water holds has exactly one page and no page names a
// fish that does not exist.
struct TrophyConfig {
    std::vector<FishInformation> fishList;

    static TrophyConfig FromKinds(const FishContent& content);
};
