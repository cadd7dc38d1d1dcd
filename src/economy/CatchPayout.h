#pragma once

#include <memory>
#include <string>

#include "core/Tuning.h"
#include "cycle/IHookPayout.h"
#include "economy/PayoutTally.h"
#include "economy/SmoothInt64Changer.h"
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Wiring.h"

namespace Engine {
class AudioClip;
class GameObject;
class RateUsDialog;
namespace UI {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace UI
}  // namespace Engine
class BaitScript;
class ButtonScript;
class FishZoneActivator;
class MoveScript;
class RotatingBar;
class Wallet;

// The payout of a cast, from the moment the hook surfaces: the catch is revealed cheapest first as
// pop-ups with a flying coin while a running total counts up, then the collect panel offers it
// plainly, doubled for a rewarded ad or, every countToTripleRew-th payout, tripled. A collect pays
// once, into the wallet, in one commit; a failed or skipped ad pays the plain amount.
class CatchPayout : public Engine::Component, public IHookPayout, public Engine::Wiring::Linked {
public:
    // Partners, handed over by the scene's builder.
    MoveScript* moveScript = nullptr;
    BaitScript* baitScript = nullptr;
    RotatingBar* rotatingBar = nullptr;
    Wallet* wallet = nullptr;
    ButtonScript* btnScript = nullptr;     // the upgrade panel, refreshed after a collect
    FishZoneActivator* zones = nullptr;    // respawned at the end of every payout

    // The interface the payout drives.
    Engine::GameObject* collectCatchBar = nullptr;  // the collect panel
    Engine::GameObject* btnDoubleRew = nullptr;     // its x2 button
    Engine::GameObject* btnTripleRew = nullptr;     // its x3 button, in the same place
    Engine::GameObject* btnGetCatch = nullptr;      // its plain collect button
    Engine::UI::Button* btnDoubleEarn = nullptr;    // optional: a further x2 button kept in step with the offers
    Engine::GameObject* niceFishing = nullptr;      // optional: a banner every collect hides
    Engine::UI::Text* money = nullptr;              // the money label, shown again and the coin's target
    Engine::GameObject* ui = nullptr;               // the idle screen, back after the collect
    Engine::RateUsDialog* rateUs = nullptr;         // optional: told of every paid catch
    Engine::GameObject* textBar = nullptr;          // the cast result, hidden as the payout starts
    Engine::GameObject* lengthButton = nullptr;     // the upgrade buttons, shown again
    Engine::GameObject* strengthButton = nullptr;
    Engine::GameObject* earningsButton = nullptr;
    Engine::UI::Text* totalEarnedText = nullptr;        // the running total, "$" + coins
    Engine::UI::Text* totalEarnedRewardPanel = nullptr; // the total on the collect panel
    Engine::UI::Canvas* fishRewardCanvas = nullptr;     // parent of the pop-ups and the coin
    std::string fishRewardPrefab = "FishReward";        // pop-up template: audio source, image, text
    std::string flyCoinPrefab = "FlyCoin";
    std::shared_ptr<Engine::AudioClip> clipCollect;
    std::shared_ptr<Engine::AudioClip> clipCatch;
    std::shared_ptr<Engine::AudioClip> clipCatchRare;

    int countToTripleRew = Tuning::Payout::kTripleEvery;  // every this many payouts (empty ones too) offer x3

    // Where the payout stands.
    int countRewardShow = 0;    // payouts since the last x3 offer
    int tempTotalEarned = 0;    // revealed so far; 0 when no reveal is running
    int curValue = 0;           // what the running total shows
    Engine::Ref<Engine::GameObject> flyCoin;  // made on first use and reused
    Engine::Vec2 defCoin;                     // where the coin starts
    bool isStartCoin = false;                 // a coin is flying
    // From the surface until the catch is collected (or, with nothing caught, until the controls
    // come back) no new throw may start, and only an offered payout can be paid, once.
    enum class Stage { None, Revealing, Offered };
    Stage stage = Stage::None;
    // Counts the payouts offered, so that an ad callback can tell whether its payout is still the
    // one on offer.
    int payoutNumber = 0;
    PayoutTally paidPlain, paidX2, paidX3;

    void OnHookSurfaced() override;
    bool IsTakingCatch() const override { return stage != Stage::None; }

    Engine::Routine countingFish();
    Engine::Routine displayFishValue();
    void SortFish();
    void CreateCoin();
    Engine::Routine MovePiggyCoin(float timeFly);
    // Fades a pop-up's image `i` and `text` out over `t` seconds as it rises, then removes it.
    void fadeThenDeleteFishReward(float t, Engine::UI::Image* i, Engine::UI::Text* text);
    Engine::Routine btnGetCatchCor();
    // The running total's step towards what is revealed so far, every frame.
    void UpdtEarn();
    // Bound to the collect panel's buttons.
    void CollectMoney();
    void CollectMoneyX2();
    void CollectMoneyX3();
    void RewardVideoMoney();
    void RewardVideoMoneyx3();
    void GiveRewardMoney();
    void NotGiveRewardMoney();
    void GiveRewardMoneyx3();
    void NotGiveRewardMoneyx3();

    void DeclareLinks(Engine::Wiring& wiring) const override;
    void Update() override;

private:
    void PayCatch(PayoutTally& tally);
    bool Offered(int number) const;
    void RewardVideo(void (CatchPayout::*granted)(), void (CatchPayout::*refused)());
    void Multiply(int factor, PayoutTally& tally);
    // The running total over the catch: curValue and its label.
    void ShowTotal(int coins);

    SmoothInt64Changer runningTotal_;  // what curValue shows, rolling towards tempTotalEarned
};
