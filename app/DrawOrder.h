#pragma once

// The sorting orders of everything the world draws, back to front; the interface draws over all.
enum DrawOrder : int {
    kOrderSky = -100,
    kOrderSun = -95,
    kOrderClouds = -90,
    kOrderShore = -85,
    kOrderWater = -80,
    kOrderLightRays = -75,
    kOrderBoat = -72,
    kOrderSurface = -70,
    kOrderFish = 0,
    kOrderShine = 1,
    kOrderBubbles = 5,
    kOrderLine = 10,
    kOrderHook = 11,
    kOrderBait = 12,
    kOrderLabels = 20,
    kOrderPrice = 21,
    kOrderBar = 30,
    kOrderNeedle = 31,
};

// The canvas of a dialog that can be open while a catch is paid (the trophy book, the settings): over
// the payout's canvas (10), so the pop-ups and the collect panel never cover it, under the ads' (500).
constexpr int kDialogCanvasOrder = 20;
