// The offline bar's operations of the hook controller.
#include "ads/OruAdsManager.h"
#include "core/SaturatingAdd.h"
#include "cycle/MoveScript.h"
#include "economy/DataManager.h"
#include "economy/OfflineEarningTimer.h"
#include "fish/BaitScript.h"
#include "platform/audio/AudioListener.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/UI.h"

using namespace Engine;

// The bar's amount is paid once: the first collect takes it, and the stamp written with it starts
// the next absence.
void MoveScript::PayOffline() {
    if (!OfflineEarningTimer::IsOffered()) return;
    // Copied out and cleared before the calls below, so no later step here finds the amount still
    // waiting.
    const int64_t amount = OfflineEarningTimer::totalEarned;
    OfflineEarningTimer::totalEarned = 0;
    OfflineEarningTimer::isGet = true;
    // Read before AddMoney, because the sum for "Money" is worked out here; a balance that already
    // held the amount would count it twice.
    const int64_t balance = baitScript ? baitScript->earnings : 0;
    // Keeps the low 32 bits: a sum of 3 000 000 000 is stored as −1 294 967 296.
    Preferences::SetInt("Money", static_cast<int32_t>(static_cast<uint32_t>(SaturatingAdd(balance, amount))));
    if (offlineEarn) offlineEarn->StampNow();
    if (baitScript) baitScript->AddMoney(amount);
    SavePayout(amount);
    if (niceFishing) niceFishing->SetActive(false);
    if (totalEarnedText) totalEarnedText->gameObject().SetActive(false);
    if (collectEarningBar) collectEarningBar->SetActive(false);
    ++paidOffline.count;
    paidOffline.coins += amount;
    CheckUpgradeButtons();
    if (ui) ui->SetActive(true);
    DataManager::Instance()->panelPromoShowed(true);
}

void MoveScript::CollectEarnings() {
    if (!OfflineEarningTimer::IsOffered()) return;
    SoundPlayer::PlayOneShot(clipCollect);
    PayOffline();
}

void MoveScript::CollectEarningsX2() {
    if (!OfflineEarningTimer::IsOffered()) return;
    SoundPlayer::PlayOneShot(clipCollect);
    CheckUpgradeButtons();
    // The payment comes from the ad's callbacks, or at once when there is no ads manager.
    RewardVideoEarn();
    Log::Info("watch ads");
}

void MoveScript::RewardVideoEarn() {
    OruAdsManager* ads = OruAdsManager::Instance;
    if (!ads) {
        NotGiveReward();
        return;
    }
    // The ad can finish after this object is gone; the Ref lets the callbacks notice that and do
    // nothing.
    Ref<MoveScript> self(this);
    ads->ShowRewarded([self] { if (self) self->GiveReward(); }, [self] { if (self) self->NotGiveReward(); }, nullptr);
}

void MoveScript::GiveReward() {
    if (!OfflineEarningTimer::IsOffered()) return;
    // EarningsFor serves as a capped doubling: 500 becomes 1000, and an amount above 1 073 741 823
    // becomes 2 147 483 647.
    OfflineEarningTimer::totalEarned = OfflineEarningTimer::EarningsFor(OfflineEarningTimer::totalEarned, 2);
    // Despite its name this pays whatever totalEarned holds, here the doubled amount.
    NotGiveReward();
}

void MoveScript::NotGiveReward() { PayOffline(); }

Routine MoveScript::btnGetEarnCor() {
    // While a rewarded ad is available the plain button stays hidden for two seconds; otherwise it
    // shows at once.
    if (btnGetEarn) btnGetEarn->SetActive(!OruAdsManager::IsAvailableRewarded());
    co_await WaitForSeconds{2.0};
    if (btnGetEarn) btnGetEarn->SetActive(true);
}

void MoveScript::EarnCor() { StartRoutine(btnGetEarnCor()); }
