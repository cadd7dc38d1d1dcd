#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Object.h"

namespace Engine {
class GameObject;
}
namespace OruUnified {
class CrossPromoBanner;
}

// The cross-promotion canvas: the object template the start-up control instantiates once per
// process under its own object (so it survives scene changes). BuildCrossPromoCanvas makes the
// canvas on `root` and is the one place where the cross-promotion banner and its panel are built
// into it.
inline constexpr const char* kCrossPromoCanvasTemplate = "CrossPromoCanvas";

// Its draw order: over the game's panels and the payout, under popups, the development menu and ads.
inline constexpr int kCrossPromoCanvasOrder = 50;

// What the scene's builder hands the canvas it will make: the panels that open over the banner's
// place (the banner gives way to them; references, since the canvas outlives a scene), and the slot
// where the banner made is told to the state dump and the tests.
struct CrossPromoContent {
    std::vector<Engine::Ref<Engine::GameObject>> givesWayTo;
    std::shared_ptr<Engine::Ref<OruUnified::CrossPromoBanner>> banner;
};

void BuildCrossPromoCanvas(Engine::GameObject& root, const CrossPromoContent& content);
