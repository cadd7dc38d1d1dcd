#pragma once

#include <string>
#include <vector>

#include "fish/FishScript.h"
#include "platform/base/Math.h"

// One kind of fish: what its templates are built from.
struct FishKind {
    std::string name;  // the trophy book's key, and the name of its template
    int price = 0;
    FishScript::FishCategory category = FishScript::FishCategory::REGULAR;
    // A regular kind also comes as a shining rare variant, the template "<name>_rare", at this price
    // (which the bait doubles when it hooks a rare fish).
    int rarePrice = 0;
    std::string sprite;      // under assets/, facing right
    Engine::Vec2 size;       // metres on screen, at FishScript::kScale
    Engine::Vec2 collider;   // the box around the body, as fractions of `size`
    float mass = 1.0f;       // kg, what hangs from the hook
};

// A template the zones can name: a kind as it is, or a regular kind's rare variant.
struct FishTemplate {
    std::string name;
    size_t kind = 0;  // index into FishContent::kinds
    FishScript::FishCategory category = FishScript::FishCategory::REGULAR;
    int price = 0;
};

// One depth zone of the water and the templates it spawns.
struct ZoneLayout {
    std::string name;
    float minDepth = 0.0f;
    float maxDepth = 0.0f;
    int fishNumber = 0;
    int fishRareNumber = 0;
    std::vector<std::string> fishList;
    std::vector<std::string> fishListRare;
};

// The fish kinds (assets/config/fish.json) and the zone layout (assets/config/zones.json).
struct FishContent {
    static constexpr const char* kKindsFile = "config/fish.json";
    static constexpr const char* kZonesFile = "config/zones.json";
    // Drawn over every rare fish, as its first child; its clear middle lets the fish show through.
    static constexpr const char* kShineSprite = "sprites/fish/shine.svg";

    static constexpr const char* kRareSuffix = "_rare";
    // The trophy book keeps a kind's first price under its name followed by this.
    static constexpr const char* kTrophyPriceSuffix = "price";
    // Every zone switched on at once, after scaling, holds no more: past a few thousand fish a
    // frame takes longer than a frame.
    static constexpr int kMostFishInWater = 5000;

    std::vector<FishKind> kinds;
    std::vector<FishTemplate> templates;
    std::vector<ZoneLayout> zones;

    const FishKind* FindKind(const std::string& name) const;
    const FishTemplate* FindTemplate(const std::string& name) const;

    // Parses both files' text. Throws ContentError naming the file and the field that is wrong: a
    // missing field, a wrong type, a number out of its range, a sprite path that is not a file
    // inside the assets folder, a zone naming a template that does not exist, a kind whose trophy
    // keys (its name, its name + "price") would be another key of the game or another kind's.
    static FishContent Parse(const std::string& kindsJson, const std::string& zonesJson);
    // Throws ContentError naming the zone at which the zones, with their counts scaled as each
    // zone scales them when it starts, hold more than kMostFishInWater fish.
    void CheckFishInWater(float fishNumberFactor, float fishRareNumFactor) const;
    // Reads, parses and checks the shipped files against the shipped MainConfig (once; later
    // calls return the same content).
    static const FishContent& Shipped();
};
