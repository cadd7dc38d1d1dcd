#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/base/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

namespace Engine {
class AudioClip;
class Animator;
class GameObject;
class LineRenderer;
class TextLabel;
class Transform;
namespace UI {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace UI
}  // namespace Engine
class BaitScript;
class ButtonScript;
class OfflineEarningTimer;
class RotatingBar;

// The controller of one fishing cycle, on the hook: sinks it to the target depth, pauses, reels it
// back up while the bait collects fish, shakes the catch loose at the surface, resets the rig and
// hands over to the payout.
class MoveScript : public Engine::Component {
public:
    static inline MoveScript* instance = nullptr;

    std::string HOOK_STATE = "idle";
    float depth = 0.0f;            // target y, negative
    float speed = 15.0f;           // sinking speed, m/s
    float initialSpeed = 15.0f;
    float caughtspeed = 1.5f;      // rising speed, m/s; the scene sets the starting value
    float initialCaught = 1.5f;
    float currentHookDepth = 0.0f;
    float tempHookDistanceToTarget = 0.0f;
    bool isSlowDownHook = false;
    float timer = 0.0f;
    bool timeOut = false;
    bool slowingDown = true;
    bool alreadyWait = false;
    bool isStartLine = true;
    bool showDepth = true;
    bool isStarting = false;
    bool isStartingZero = false;

    // Scene references.
    Engine::GameObject* bait = nullptr;
    BaitScript* baitScript = nullptr;
    Engine::TextLabel* baitDepthText = nullptr;
    Engine::GameObject* line = nullptr;
    Engine::LineRenderer* linerend = nullptr;
    RotatingBar* rotatingBar = nullptr;
    Engine::GameObject* character = nullptr;
    Engine::GameObject* fishZone = nullptr;
    Engine::Transform* bubbles = nullptr;
    Engine::GameObject* CatchedBar = nullptr;
    Engine::UI::Image* fishImage = nullptr;
    Engine::UI::Text* numberText = nullptr;
    Engine::UI::Text* money = nullptr;
    Engine::GameObject* ui = nullptr;  // the main fishing controls (the idle screen)

    // The upgrade panel and what CheckUpgradeButtons shows on it: the rewarded-ad markers of the
    // three buttons and the localization keys of the fish word and of the last-level text.
    ButtonScript* btnScript = nullptr;
    Engine::GameObject* rewLength = nullptr;
    Engine::GameObject* rewCatch = nullptr;
    Engine::GameObject* rewEarn = nullptr;
    std::string keyFishes = "FISH_UNIT";
    std::string keyMax = "MAX";

    void Init();
    // Refreshes the upgrade panel: labels, affordability and the steps offered for a rewarded ad.
    void CheckUpgradeButtons();
    void updateLength(int length);
    void addLengthByRotatingBar(int length);
    float GetThrowDepth() const { return depth; }
    void SetDownBubble();
    void SetUpBubble();
    void slowDownHook();

    Engine::Routine waitBeforeUp();
    Engine::Routine FadeTextToFullAlpha(float t, Engine::TextLabel* label);
    Engine::Routine FadeTextToZeroAlpha(float t, Engine::TextLabel* label);
    Engine::Routine FadeObjectToFullAlpha(float t);
    Engine::Routine FadeObjectToZeroAlpha(float t);

    // The payout of a cast (economy/CatchPayout.cpp): the catch revealed cheapest first, then the
    // collect panel with its plain, x2 and, every countToTripleRew-th payout, x3 offers.
    Engine::GameObject* collectCatchBar = nullptr;
    int countToTripleRew = 10;
    int countRewardShow = 0;
    Engine::GameObject* btnDoubleRew = nullptr;
    Engine::GameObject* btnTripleRew = nullptr;
    Engine::UI::Button* btnDoubleEarn = nullptr;
    Engine::GameObject* btnGetCatch = nullptr;
    Engine::GameObject* niceFishing = nullptr;
    Engine::UI::Text* totalEarnedText = nullptr;
    Engine::UI::Text* totalEarnedRewardPanel = nullptr;
    int tempTotalEarned = 0;
    int curValue = 0;
    std::string fishRewardPrefab = "FishReward";
    std::string flyCoinPrefab = "FlyCoin";
    Engine::UI::Canvas* fishRewardCanvas = nullptr;
    std::shared_ptr<Engine::AudioClip> clipCollect;
    std::shared_ptr<Engine::AudioClip> clipCatch;
    std::shared_ptr<Engine::AudioClip> clipCatchRare;
    Engine::Ref<Engine::GameObject> flyCoin;
    Engine::Vec2 defCoin;
    bool isStartCoin = false;

    // Where the payout of the last cast stands. From the surface until it is collected (or, with
    // nothing caught, until the controls come back) no new throw may start, and only an offered
    // payout can be paid, once.
    enum class CatchPayout { None, Revealing, Offered };
    CatchPayout catchPayout = CatchPayout::None;
    // Counts the payouts offered, so that an ad callback can tell whether its payout is still
    // the one on offer.
    int catchPayoutNumber = 0;
    // A new throw may start: the hook is idle, its last catch is paid and the bar swings.
    bool ReadyToThrow() const;
    // Whether a rewarded ad was ready when CheckUpgradeButtons last ran; the panel refreshes when
    // that changes, so an ad offer never outlives its ad.
    bool rewardedReadyAtRefresh = false;

    // What each way of collecting has paid this run, for the state dump.
    struct PayoutTally {
        int count = 0;
        int64_t coins = 0;
    };
    PayoutTally paidPlain, paidX2, paidX3, paidOffline;

    Engine::Routine countingFish();
    Engine::Routine displayFishValue();
    void SortFish();
    void CreateCoin();
    Engine::Routine MovePiggyCoin(float timeFly);
    Engine::Routine fadeThenDeleteFishReward(float t, Engine::UI::Image* i, Engine::UI::Text* text);
    Engine::Routine btnGetCatchCor();
    void UpdtEarn();
    void CollectMoney();
    void CollectMoneyX2();
    void CollectMoneyX3();
    void RewardVideoMoney();
    void RewardVideoMoneyx3();
    void GiveRewardMoney();
    void NotGiveRewardMoney();
    void GiveRewardMoneyx3();
    void NotGiveRewardMoneyx3();

    // The offline bar's operations (economy/OfflineCollect.cpp).
    OfflineEarningTimer* offlineEarn = nullptr;
    Engine::GameObject* btnGetEarn = nullptr;
    Engine::GameObject* collectEarningBar = nullptr;
    void CollectEarnings();
    void CollectEarningsX2();
    void RewardVideoEarn();
    void GiveReward();
    void NotGiveReward();
    Engine::Routine btnGetEarnCor();
    void EarnCor();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Stretches the zone container for a target deeper than its layout.
    void StretchZones();
    void PayCatch(PayoutTally& tally);
    bool CatchOffered(int number) const;
    void PayOffline();
    // Makes a payout durable: one commit of everything it stored, logged once it is in the file.
    void SavePayout(int64_t amount);
    void Rise();
    void EndCycle();
    void PlaceCatch(float yOffset, bool pull);
    void SetCatchBarAlpha(float alpha);
    float CatchBarAlpha() const;
};
