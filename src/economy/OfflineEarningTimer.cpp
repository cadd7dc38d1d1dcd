#include "economy/OfflineEarningTimer.h"

#include <limits>
#include <optional>

#include "ads/OruAdsManager.h"
#include "economy/AwayText.h"
#include "economy/ButtonScript.h"
#include "economy/DataManager.h"
#include "economy/LocalTimeStamp.h"
#include "economy/StringParser.h"
#include "economy/Wallet.h"
#include "platform/audio/AudioListener.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/scene/Time.h"
#include "platform/ui/UI.h"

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
    // Two instants of the clock can lie further apart than its ticks reach: the difference is taken
    // in 128 bits, in the clock's own ticks (nanoseconds with GCC's library, microseconds with
    // libc++'s, as in the browser build).
    using Period = std::chrono::system_clock::period;
    constexpr __int128 kTicksPerMinute = static_cast<__int128>(60) * Period::den / Period::num;
    __int128 gap = static_cast<__int128>(b.time_since_epoch().count()) - a.time_since_epoch().count();
    if (gap < 0) gap = -gap;
    return static_cast<int64_t>(gap / kTicksPerMinute);
}

void OfflineEarningTimer::DeclareLinks(Wiring& wiring) const {
    wiring.Need("wallet", wallet);
    wiring.Need("btnScript", btnScript);
    wiring.Need("earnedText", earnedText);
    wiring.Need("offLineBar", offLineBar);
    wiring.Need("btnDoubleEarn", btnDoubleEarn);
    wiring.Need("btnGetEarn", btnGetEarn);
    wiring.Need("collectEarningBar", collectEarningBar);
    wiring.Need("totalEarnedText", totalEarnedText);
    wiring.Need("ui", ui);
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
    // Only the game writes the key, so a stamp that does not read is a damaged or edited save:
    // the clock starts again rather than guess an absence, and the rest of the start goes on.
    const std::optional<int64_t> packed = LocalTimeStamp::ParseText(stored);
    if (!packed) {
        Log::Warning("OfflineEarningTimer: the stored time stamp does not parse; starting a new one");
        StampNow();
        return;
    }
    const std::optional<std::chrono::system_clock::time_point> then = LocalTimeStamp::Decode(*packed);
    if (!then) {
        const auto year = [](std::chrono::system_clock::time_point t) {
            return std::to_string(static_cast<int>(std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(t)}.year()));
        };
        Log::Warning("OfflineEarningTimer: the stored time stamp " + stored + " is not a time from " +
                     year(LocalTimeStamp::kEarliest) + " to " + year(LocalTimeStamp::kLatest - std::chrono::days(1)) +
                     "; starting a new one");
        StampNow();
        return;
    }
    oldSessionDate = stored;
    const int64_t minutes = MinutesBetween(*then, Time::Now());
    if (minutes < 1) return;
    totalEarned = EarningsFor(minutes, DataManager::Instance()->GetEarn());
    earnedText->SetText(StringParser::GetMoneyStringFormat(totalEarned));
    if (awayText) awayText->SetText(AwayText::Format(minutes));
    offLineBar->SetActive(true);
    StartRoutine(btnGetEarnCor());
    isGet = false;
}

void OfflineEarningTimer::Update() {
    btnDoubleEarn->SetInteractable(OruAdsManager::IsAvailableRewarded());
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

void OfflineEarningTimer::PayOffline() {
    if (!IsOffered()) return;
    const int64_t amount = totalEarned;
    totalEarned = 0;
    isGet = true;
    StampNow();
    wallet->PayIn(amount);
    if (niceFishing) niceFishing->SetActive(false);
    totalEarnedText->gameObject().SetActive(false);
    collectEarningBar->SetActive(false);
    paidOffline.Add(amount);
    btnScript->CheckUpgradeButtons();
    ui->SetActive(true);
    DataManager::Instance()->panelPromoShowed(true);
}

void OfflineEarningTimer::CollectEarnings() {
    if (!IsOffered()) return;
    SoundPlayer::PlayOneShot(clipCollect);
    PayOffline();
}

void OfflineEarningTimer::CollectEarningsX2() {
    if (!IsOffered()) return;
    SoundPlayer::PlayOneShot(clipCollect);
    btnScript->CheckUpgradeButtons();
    RewardVideoEarn();
    Log::Info("watch ads");
}

void OfflineEarningTimer::RewardVideoEarn() {
    OruAdsManager* ads = OruAdsManager::Instance;
    if (!ads) return NotGiveReward();
    Ref<OfflineEarningTimer> self(this);
    ads->ShowRewarded([self] { if (self) self->GiveReward(); }, [self] { if (self) self->NotGiveReward(); }, nullptr);
}

void OfflineEarningTimer::GiveReward() {
    if (!IsOffered()) return;
    totalEarned = EarningsFor(totalEarned, 2);
    NotGiveReward();
}

void OfflineEarningTimer::NotGiveReward() { PayOffline(); }

Routine OfflineEarningTimer::btnGetEarnCor() {
    btnGetEarn->SetActive(!OruAdsManager::IsAvailableRewarded());
    co_await WaitForSeconds{Tuning::Offline::kPlainCollectDelay};
    btnGetEarn->SetActive(true);
}

void OfflineEarningTimer::EarnCor() { StartRoutine(btnGetEarnCor()); }
