#pragma once

namespace Engine {
class GameObject;
}

// The cross-promotion canvas: the object template the start-up control instantiates once per
// process under its own object (so it survives scene changes). BuildCrossPromoCanvas makes the
// canvas on `root` and is the one place where the cross-promotion banner and its panel are built
// into it.
inline constexpr const char* kCrossPromoCanvasTemplate = "CrossPromoCanvas";

// Its draw order: over the game's panels and the payout, under popups, the development menu and ads.
inline constexpr int kCrossPromoCanvasOrder = 50;

void BuildCrossPromoCanvas(Engine::GameObject& root);
