#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Tuning.h"
#include "economy/PayoutTally.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Wiring.h"

namespace Engine {
class AudioClip;
class GameObject;
namespace UI {
class Button;
class Text;
}  // namespace UI
}  // namespace Engine
class ButtonScript;
class Wallet;

// Pays for the time the game was closed: while it runs it keeps a time stamp under "SavedTimeOld"
// fresh, and at the next start every whole minute since that stamp earns the offline rate, offered
// on the offline bar, collected plainly or doubled for a rewarded ad, once.
class OfflineEarningTimer : public Engine::Component, public Engine::Wiring::Linked {
public:
    static constexpr float kStampInterval = Tuning::Offline::kStampInterval;

    // Partners, handed over by the scene's builder.
    Wallet* wallet = nullptr;
    ButtonScript* btnScript = nullptr;  // the upgrade panel, refreshed after the collect

    // The offline bar and what a collect changes besides it.
    Engine::UI::Text* earnedText = nullptr;
    Engine::UI::Text* awayText = nullptr;  // optional: "You were away 1 h 30 min"
    Engine::GameObject* offLineBar = nullptr;
    Engine::UI::Button* btnDoubleEarn = nullptr;
    Engine::GameObject* btnGetEarn = nullptr;         // the bar's plain collect button
    Engine::GameObject* collectEarningBar = nullptr;  // the bar again, as the collect hides it
    Engine::GameObject* niceFishing = nullptr;        // optional: a banner every collect hides
    Engine::UI::Text* totalEarnedText = nullptr;      // the catch payout's running total, hidden too
    Engine::GameObject* ui = nullptr;                 // the idle screen, back after the collect
    std::shared_ptr<Engine::AudioClip> clipCollect;
    std::string oldSessionDate;
    // The first stamp of a run waits a little, so that the start-up check reads the old one first.
    float timer = Tuning::Offline::kFirstStamp;

    // The amount on the bar, in coins.
    static inline int32_t totalEarned = 0;
    // Stamps are written; false while the bar waits, so that quitting without collecting pays the
    // whole absence again at the next start.
    static inline bool isGet = true;
    // The bar offers an amount that has not been paid yet.
    static bool IsOffered() { return !isGet; }

    // minutes × rate, kept at the largest 32-bit amount rather than wrapping into a negative one
    // after a long absence at a high rate.
    static int32_t EarningsFor(int64_t minutes, int32_t ratePerMinute);
    // Whole minutes between two instants, whichever comes first: a clock set back pays the same.
    static int64_t MinutesBetween(std::chrono::system_clock::time_point a, std::chrono::system_clock::time_point b);

    // The start-up check; DataManager runs it once when the game starts.
    void Init();
    void SetOldSession(std::string time);
    // Stamps the current wall-clock time.
    void StampNow();

    // Bound to the bar's buttons.
    void CollectEarnings();
    void CollectEarningsX2();
    void RewardVideoEarn();
    void GiveReward();
    void NotGiveReward();
    Engine::Routine btnGetEarnCor();
    void EarnCor();

    // What the bar has paid this run, for the state dump.
    PayoutTally paidOffline;

    void DeclareLinks(Engine::Wiring& wiring) const override;
    void Update() override;

private:
    // The bar's amount is paid once: the first collect takes it, and the stamp written with it
    // starts the next absence.
    void PayOffline();
};
