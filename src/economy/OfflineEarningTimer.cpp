#include "economy/OfflineEarningTimer.h"

#include <cstdlib>
#include <limits>

#include "ads/OruAdsManager.h"
#include "cycle/MoveScript.h"
#include "economy/DataManager.h"
#include "economy/LocalTimeStamp.h"
#include "economy/StringParser.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Time.h"
#include "platform/UI.h"

using namespace Engine;

int32_t OfflineEarningTimer::EarningsFor(int64_t minutes, int32_t ratePerMinute) {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    if (minutes <= 0 || ratePerMinute <= 0) return 0;
    // Checked by division first: ten years of minutes times any int rate fits, but a stamp from
    // an absurd clock could still overflow the product itself.
    if (minutes > kMax / ratePerMinute) return static_cast<int32_t>(kMax);
    return static_cast<int32_t>(minutes * ratePerMinute);
}

int64_t OfflineEarningTimer::MinutesBetween(std::chrono::system_clock::time_point a,
                                            std::chrono::system_clock::time_point b) {
    return std::llabs(std::chrono::duration_cast<std::chrono::minutes>(b - a).count());
}

void OfflineEarningTimer::SetOldSession(std::string time) {
    oldSessionDate = std::move(time);
    Preferences::SetString("SavedTimeOld", oldSessionDate);
}

void OfflineEarningTimer::StampNow() { SetOldSession(LocalTimeStamp::EncodeText(Time::Now())); }

void OfflineEarningTimer::Init() {
    isGet = true;
    totalEarned = 0;
    const std::string stored = Preferences::GetString("SavedTimeOld", "");
    if (stored.empty()) {
        StampNow();
        return;
    }
    const auto then = LocalTimeStamp::DecodeText(stored);
    if (!then) {
        // Only the game writes the key, so this is a damaged save: start the clock again rather
        // than guess an absence, and let the rest of the start go on.
        Log::Warning("OfflineEarningTimer: the stored time stamp does not parse; starting a new one");
        StampNow();
        return;
    }
    oldSessionDate = stored;
    const int64_t minutes = MinutesBetween(*then, Time::Now());
    if (minutes < 1) return;
    totalEarned = EarningsFor(minutes, DataManager::Instance()->GetEarn());
    if (earnedText) earnedText->SetText(StringParser::GetMoneyStringFormat(totalEarned));
    if (offLineBar) offLineBar->SetActive(true);
    if (MoveScript* hook = MoveScript::instance) hook->StartRoutine(hook->btnGetEarnCor());
    isGet = false;
}

void OfflineEarningTimer::Update() {
    if (btnDoubleEarn) btnDoubleEarn->SetInteractable(OruAdsManager::IsAvailableRewarded());
    if (!isGet) return;
    timer -= Time::deltaTime();
    if (timer < 0.0f) {
        // Saved at once: a stamp only in memory would let a crash count this playing time as an
        // absence at the next start.
        StampNow();
        Preferences::Save();
        timer = kStampInterval;
    }
}
