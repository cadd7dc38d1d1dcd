// The offline bar's operations of the hook controller.
#include "ads/OruAdsManager.h"
#include "cycle/MoveScript.h"
#include "economy/DataManager.h"
#include "economy/OfflineEarningTimer.h"
#include "fish/BaitScript.h"
#include "platform/AudioListener.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/UI.h"

using namespace Engine;

void MoveScript::PayOffline() {
    const int64_t amount = OfflineEarningTimer::totalEarned;
    const int64_t balance = baitScript ? baitScript->earnings : 0;
    Preferences::SetInt("Money", static_cast<int32_t>(static_cast<uint32_t>(balance + amount)));
    if (offlineEarn) offlineEarn->StampNow();
    Preferences::Save();
    if (niceFishing) niceFishing->SetActive(false);
    if (totalEarnedText) totalEarnedText->gameObject().SetActive(false);
    if (collectEarningBar) collectEarningBar->SetActive(false);
    if (baitScript) baitScript->AddMoney(amount);
    ++paidOffline.count;
    paidOffline.coins += amount;
    CheckUpgradeButtons();
    if (ui) ui->SetActive(true);
    DataManager::Instance()->panelPromoShowed(true);
    OfflineEarningTimer::isGet = true;
}

void MoveScript::CollectEarnings() {
    SoundPlayer::PlayOneShot(clipCollect);
    PayOffline();
}

void MoveScript::CollectEarningsX2() {
    SoundPlayer::PlayOneShot(clipCollect);
    CheckUpgradeButtons();
    RewardVideoEarn();
    Log::Info("watch ads");
}

void MoveScript::RewardVideoEarn() {
    OruAdsManager* ads = OruAdsManager::Instance;
    if (!ads) {
        NotGiveReward();
        return;
    }
    Ref<MoveScript> self(this);
    ads->ShowRewarded([self] { if (self) self->GiveReward(); }, [self] { if (self) self->NotGiveReward(); }, nullptr);
}

void MoveScript::GiveReward() {
    OfflineEarningTimer::totalEarned = OfflineEarningTimer::EarningsFor(OfflineEarningTimer::totalEarned, 2);
    NotGiveReward();
}

void MoveScript::NotGiveReward() { PayOffline(); }

Routine MoveScript::btnGetEarnCor() {
    if (btnGetEarn) btnGetEarn->SetActive(!OruAdsManager::IsAvailableRewarded());
    co_await WaitForSeconds{2.0};
    if (btnGetEarn) btnGetEarn->SetActive(true);
}

void MoveScript::EarnCor() { StartRoutine(btnGetEarnCor()); }
