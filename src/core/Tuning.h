#pragma once

// The numbers of the game a player feels, in one place: how the hook sinks and rises, how the cast
// is graded, how long the payout takes. Balance that designers set per build (upgrade tables, fish
// kinds, zones, factors) is in assets/config/*.json instead. Seconds are game time unless said;
// waits that a routine does are doubles, as WaitForSeconds takes them.
#include <cstdint>

namespace Tuning {

// The hook's way down and up (MoveScript).
namespace Hook {
inline constexpr float kSinkStartSpeed = 15.0f;   // m/s as a throw begins
inline constexpr float kSinkAcceleration = 2.0f;  // m/s more every physics step on the way down
inline constexpr float kBrakeFromSpeed = 50.0f;   // the descent brakes only at this speed or faster
inline constexpr float kSlowestSink = 20.0f;      // m/s, the least a brake leaves
// How much speed one physics step takes off by the distance left to the target: farther than
// `above` and at most `upTo` metres. Nearer than kFinalBrakeWithin, kFinalBrake; farther than the
// first row, none.
struct Brake {
    float above;
    float upTo;
    float cut;  // m/s
};
inline constexpr Brake kBrakes[] = {{150.0f, 200.0f, 15.0f}, {100.0f, 150.0f, 25.0f}, {50.0f, 100.0f, 35.0f},
                                    {20.0f, 50.0f, 50.0f}};
inline constexpr float kFinalBrakeWithin = 20.0f;  // m
inline constexpr float kFinalBrake = 55.0f;         // m/s a step
inline constexpr float kRiseStartSpeed = 1.5f;      // m/s: a 30 m line comes up in about ten seconds
inline constexpr float kBottomPause = 0.5f;         // s at the target before it rises
inline constexpr float kSlowRiseBelow = -20.0f;     // y below which the hook rises at a steady speed
inline constexpr float kRiseAcceleration = 2.0f;    // m/s more a frame nearer the surface, and in the final pull
inline constexpr float kFullHookBrake = 0.3f;       // m/s less a frame once the hook is full
inline constexpr double kFullHookWait = 0.2;        // stopped, before the final pull
inline constexpr int kPullSway = 500;               // sideways force on a caught fish in the final pull: −500 … 499
inline constexpr float kPullLift = 500.0f;          // its upward force
inline constexpr float kReleaseGravity = 10.0f;     // gravity scale of a fish shaken off at the surface
inline constexpr int kReleaseSway = 50;             // its sideways impulse: −50 … 49
inline constexpr float kReleaseLift = 300.0f;       // its upward impulse
inline constexpr float kDepthLabelWithin = 20.0f;   // m from the target: the depth label fades in
inline constexpr float kDepthLabelFade = 1.0f;      // s in, and out again
inline constexpr double kDepthLabelHold = 2.0;      // shown in full before it fades out
inline constexpr float kCatchCounterFade = 1.0f;    // s for the catch counter to fade in or out
// The catch counter belongs to the water: it fades in only below this y (m), once the casting gauge
// has left the screen, and rising above it fades out quickly, before the gauge comes back under it.
inline constexpr float kCatchCounterHideAbove = -12.0f;
inline constexpr float kCatchCounterHideFade = 0.25f;
}  // namespace Hook

// The casting bar (RotatingBar): its swing and how a stop is graded.
namespace Cast {
inline constexpr float kSwingSpeed = 2.0f;      // radians per second of game time
inline constexpr float kSwingAmplitude = 90.0f; // degrees either way
inline constexpr float kPerfectWithin = 15.0f;  // degrees from the middle, both ends included
inline constexpr int kPerfectBonus = 20;        // m deeper
inline constexpr float kGoodWithin = 30.0f;     // degrees, both ends included
inline constexpr int kGoodBonus = 5;            // m deeper
inline constexpr double kThrowWithoutClip = 0.5;  // the throw's wait when the angler has no throw clip
inline constexpr float kLineSoundDelay = 0.35f;   // s before the reel's line sound, when asked to wait
inline constexpr float kUnderwaterDelay = 0.5f;   // s before the underwater sound after a stop
inline constexpr double kRiverFade = 0.7;         // the river goes quiet this long after a stop
}  // namespace Cast

// Steering the bait while it rises (DragScript).
namespace Steering {
inline constexpr float kGain = 0.6f;  // world units per second of frame time per screen pixel the finger moves
// The fastest drag, which the arrow keys and a controller's stick match at full tilt: a finger
// crossing the whole screen in this many seconds, seen at 60 frames per second.
inline constexpr float kTopDragSweep = 1.0f;
}  // namespace Steering

// The bait's catch (BaitScript).
namespace Catch {
inline constexpr int kRarePriceFactor = 2;         // a rare fish is worth this many times its template price
inline constexpr float kPriceLabelFade = 1.0f;     // s for the price label over a hooked fish to fade
inline constexpr float kPriceLabelLinger = 2.0f;   // s it stays, unseen, after that
inline constexpr float kPriceLabelGap = 0.08f;      // m between price labels stacked over each other
inline constexpr float kVibrationPause = 0.3f;     // s after a vibrating catch
}  // namespace Catch

// How the fish swim (FishScript).
namespace Fish {
inline constexpr float kRegularSpeed = 2.0f;    // m/s
inline constexpr float kRegularLeg = 3.5f;      // s of one leg of the patrol
inline constexpr float kRareSpeed = 3.5f;       // m/s: rare fish are quicker...
inline constexpr float kRareLeg = 3.0f;         // ...and turn sooner
inline constexpr float kTurnX = 4.0f;           // m from the middle of the water: a leg heading out ends there
inline constexpr float kHeavyGravity = 100.0f;  // gravity scale of a fish that touched the rising bait
}  // namespace Fish

// The payout of a cast (CatchPayout).
namespace Payout {
inline constexpr double kBeforeReveal = 0.5;     // from the surface to the first fish shown
inline constexpr double kReveal = 2.0;           // the whole catch is revealed in this time, however many fish
inline constexpr double kAfterReveal = 0.6;      // from the last fish to the collect panel
inline constexpr float kPopupFade = 0.7f;        // s a fish's pop-up takes to fade away
inline constexpr float kPopupRise = 1.4f / 3.0f; // reference pixels a frame, for each fish of the catch
inline constexpr float kCoinFlight = 1.0f;       // s for the coin to fly to the money label
inline constexpr double kPlainCollectDelay = 2.0;  // the plain collect waits this long while an ad could double
inline constexpr int kTripleEvery = 10;          // every this many payouts offer x3 instead of x2
}  // namespace Payout

// Offline earnings (OfflineEarningTimer).
namespace Offline {
inline constexpr float kStampInterval = 5.0f;       // s of play between two time stamps
inline constexpr float kFirstStamp = 2.0f;          // s after the start, once the old stamp was read
inline constexpr double kPlainCollectDelay = 2.0;   // as for a catch
}  // namespace Offline

// Ads (AdsChecker, AdsController, OruAdsManager).
namespace Ads {
inline constexpr float kInterstitialInterval = 90.0f;  // s of game time between two interstitials at least
inline constexpr int kAdFreeCasts = 10;                // a new player's casts without interstitials
inline constexpr float kReloadDelay = 2.0f;            // s after an ad event before the next load
inline constexpr float kBannerDelay = 1.0f;            // s before a requested banner shows
}  // namespace Ads

// The upgrade panel (ButtonScript).
namespace Panel {
inline constexpr int64_t kCheatMoney = 1000000;  // the development money button's coins
}  // namespace Panel

}  // namespace Tuning
