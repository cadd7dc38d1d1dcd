// The hook controller's payout of a cast: the reveal of the catch, the running total, the flying
// coin and the collect panel with its rewarded offers.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "ads/AdsController.h"
#include "ads/OruAdsManager.h"
#include "core/SaturatingAdd.h"
#include "cycle/MoveScript.h"
#include "cycle/RotatingBar.h"
#include "economy/DataManager.h"
#include "economy/TrophyController.h"
#include "fish/BaitScript.h"
#include "fish/FishScript.h"
#include "fish/FishZoneActivator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/scene/Scene.h"
#include "platform/drawing/SpriteRenderer.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UI.h"

using namespace Engine;

namespace {

constexpr Color kRareYellow{1.0f, 0.92f, 0.016f, 1.0f};
constexpr float kRevealSeconds = 2.0f;
constexpr float kPopupFadeSeconds = 0.7f;
constexpr float kCoinFlightSeconds = 1.0f;

FishScript* FishOf(const Ref<GameObject>& ref) { return ref ? ref->GetComponent<FishScript>() : nullptr; }

void SetAlpha(UI::Graphic& graphic, float alpha) {
    Color c = graphic.color();
    c.a = alpha;
    graphic.SetColor(c);
}

void RaiseBy(UI::Graphic& graphic, float step) {
    if (auto* rect = graphic.GetComponent<UI::Rect>()) {
        Vec2 at = rect->anchoredPosition();
        at.y += step;
        rect->SetAnchoredPosition(at);
    }
}

void SetButtonInteractable(GameObject* object, bool interactable) {
    if (!object) return;
    if (auto* button = object->GetComponent<UI::Button>()) button->SetInteractable(interactable);
}

// A reward multiplied without wrapping: a catch total is a 32-bit amount.
int Multiplied(int amount, int factor) {
    const int64_t product = static_cast<int64_t>(amount) * factor;
    return static_cast<int>(std::clamp<int64_t>(product, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

Routine MoveScript::countingFish() {
    catchPayout = CatchPayout::Revealing;
    if (rotatingBar && rotatingBar->textBar) rotatingBar->textBar->SetActive(false);
    co_await WaitForSeconds{0.5};
    if (money) money->gameObject().SetActive(true);
    co_await displayFishValue();
    co_await WaitForSeconds{0.6};
    tempTotalEarned = 0;

    const bool caughtAny = baitScript && !baitScript->Catched.empty();
    if (!caughtAny) {
        catchPayout = CatchPayout::None;
        if (ui) ui->SetActive(true);
    } else {
        catchPayout = CatchPayout::Offered;
        ++catchPayoutNumber;
        if (collectCatchBar) collectCatchBar->SetActive(true);
        const bool adReady = OruAdsManager::IsAvailableRewarded();
        if (btnDoubleEarn) btnDoubleEarn->SetInteractable(adReady);
        SetButtonInteractable(btnDoubleRew, adReady);
        SetButtonInteractable(btnTripleRew, adReady);
        StartRoutine(btnGetCatchCor());
    }
    DataManager::Instance()->panelPromoShowed(true);

    // Every payout counts, empty ones too, so the triple offer keeps its rhythm.
    ++countRewardShow;
    const bool triple = countRewardShow >= countToTripleRew;
    if (btnDoubleRew) btnDoubleRew->SetActive(!triple);
    if (btnTripleRew) btnTripleRew->SetActive(triple);
    if (triple) countRewardShow = 0;

    if (baitScript) {
        baitScript->catchCount = 0;
        baitScript->Catched.clear();
    }
    if (rotatingBar) {
        for (GameObject* shown : {rotatingBar->lengthButton, rotatingBar->strengthButton, rotatingBar->earningsButton})
            if (shown) shown->SetActive(true);
        rotatingBar->rotate = true;
    }
    alreadyWait = false;
    // The caught fish are still in their zones, hidden; the respawn removes them with the rest.
    if (FishZoneActivator::instance) FishZoneActivator::instance->RespawnActiveZones();
}

Routine MoveScript::displayFishValue() {
    if (!baitScript) co_return;
    for (const auto& ref : baitScript->Catched)
        if (FishScript* fish = FishOf(ref))
            if (fish->spriteR) {
                Color c = fish->spriteR->color();
                c.a = 0.0f;
                fish->spriteR->SetColor(c);
            }
    const size_t n = baitScript->Catched.size();
    if (totalEarnedText) {
        if (n > 0) totalEarnedText->gameObject().SetActive(true);
        totalEarnedText->SetText("$0");
    }
    curValue = 0;
    if (totalEarnedRewardPanel) totalEarnedRewardPanel->SetText("0");
    SortFish();

    const std::vector<Ref<GameObject>> order = baitScript->Catched;
    for (const auto& ref : order) {
        FishScript* fish = FishOf(ref);
        if (fish) {
            tempTotalEarned += fish->price;
            if (totalEarnedRewardPanel) totalEarnedRewardPanel->SetText(std::to_string(tempTotalEarned));
            Transform* canvas = fishRewardCanvas ? &fishRewardCanvas->transform() : nullptr;
            GameObject* popup = scene().Instantiate(fishRewardPrefab, canvas);
            CreateCoin();
            if (popup) {
                auto* image = popup->GetComponentInChildren<UI::Image>(true);
                auto* text = popup->GetComponentInChildren<UI::Text>(true);
                if (image && fish->spriteR) image->SetSprite(fish->spriteR->sprite());
                const bool rare = fish->fishCategory == FishScript::FishCategory::RARE;
                if (auto* source = popup->GetComponent<AudioSource>()) {
                    source->clip = rare ? clipCatchRare : clipCatch;
                    source->Play();
                }
                if (rare && text) text->SetColor(kRareYellow);
                TrophyController::Instance()->CatchFish(fish->fishName, fish->price);
                if (text) text->SetText("+ $" + std::to_string(fish->price));
                if (image && text) StartRoutine(fadeThenDeleteFishReward(kPopupFadeSeconds, image, text));
            } else {
                TrophyController::Instance()->CatchFish(fish->fishName, fish->price);
            }
        }
        co_await WaitForSeconds{kRevealSeconds / static_cast<double>(n)};
    }
}

void MoveScript::SortFish() {
    if (!baitScript) return;
    auto& fish = baitScript->Catched;
    auto price = [](const Ref<GameObject>& ref) {
        const FishScript* f = FishOf(ref);
        return f ? f->price : 0;
    };
    const size_t count = std::min(fish.size(), static_cast<size_t>(std::max(baitScript->catchCount, 0)));
    for (size_t i = 0; i < count; ++i)
        for (size_t j = i + 1; j < count; ++j)
            if (price(fish[j]) < price(fish[i])) std::swap(fish[i], fish[j]);
}

Routine MoveScript::fadeThenDeleteFishReward(float t, UI::Image* i, UI::Text* text) {
    Ref<UI::Image> image(i);
    Ref<UI::Text> label(text);
    SetAlpha(*image, 1.0f);
    while (image && image->color().a > 0.0f) {
        const float fade = Time::deltaTime() / t;
        SetAlpha(*image, image->color().a - fade);
        // The rise is a fixed step per frame that grows with the size of the catch, so a big catch
        // scatters its pop-ups further; it stops once the catch is cleared.
        const float step = static_cast<float>(baitScript ? baitScript->Catched.size() : 0) * 1.4f / 3.0f;
        RaiseBy(*image, step);
        if (label) {
            SetAlpha(*label, label->color().a - fade);
            RaiseBy(*label, step);
        }
        if (image->color().a <= 0.0f) {
            if (Transform* parent = image->transform().parent()) scene().Destroy(&parent->gameObject());
            co_return;
        }
        co_await NextFrame{};
    }
}

void MoveScript::CreateCoin() {
    if (!flyCoin) {
        Transform* canvas = fishRewardCanvas ? &fishRewardCanvas->transform() : nullptr;
        GameObject* coin = scene().Instantiate(flyCoinPrefab, canvas);
        if (!coin) return;
        flyCoin = coin;
        if (auto* rect = coin->GetComponent<UI::Rect>()) defCoin = rect->anchoredPosition();
    }
    if (isStartCoin) return;
    flyCoin->SetActive(true);
    if (auto* rect = flyCoin->GetComponent<UI::Rect>()) rect->SetAnchoredPosition(defCoin);
    StartRoutine(MovePiggyCoin(kCoinFlightSeconds));
}

Routine MoveScript::MovePiggyCoin(float timeFly) {
    isStartCoin = true;
    GameObject* coin = flyCoin.Get();
    auto* rect = coin ? coin->GetComponent<UI::Rect>() : nullptr;
    auto* target = money ? money->GetComponent<UI::Rect>() : nullptr;
    if (rect && target) {
        // Both hang directly under canvases of one reference size, so their frames share one space.
        const Vec2 to = defCoin + (target->Frame().rect.center() - rect->Frame().rect.center());
        const Vec2 from = defCoin;
        Tweens::Value(0.0f, 1.0f, timeFly, [rect, from, to](float p) { rect->SetAnchoredPosition(from + (to - from) * p); },
                      coin)
            .SetEase(Ease::InOutSine);
    }
    co_await WaitForSeconds{timeFly};
    if (flyCoin) flyCoin->SetActive(false);
    isStartCoin = false;
}

Routine MoveScript::btnGetCatchCor() {
    if (btnGetCatch) btnGetCatch->SetActive(!OruAdsManager::IsAvailableRewarded());
    co_await WaitForSeconds{2.0};
    if (btnGetCatch) btnGetCatch->SetActive(true);
}

void MoveScript::UpdtEarn() {
    if (tempTotalEarned == 0) return;
    const int d = tempTotalEarned - curValue;
    const float sign = d < 0 ? -1.0f : 1.0f;
    const float step = std::max(Time::deltaTime() * static_cast<float>(std::abs(d)) * 3.0f, 1.0f);
    curValue = static_cast<int>(static_cast<float>(curValue) + sign * step);
    if (std::abs(curValue - tempTotalEarned) < 2) curValue = tempTotalEarned;
    if (totalEarnedText) {
        // Built by appending: GCC 12 warns falsely about a one-letter literal + a temporary string.
        std::string text = "$";
        text += std::to_string(curValue);
        totalEarnedText->SetText(std::move(text));
    }
}

bool MoveScript::CatchOffered(int number) const {
    return catchPayout == CatchPayout::Offered && catchPayoutNumber == number;
}

void MoveScript::SavePayout(int64_t amount) {
    const int64_t balance = baitScript ? baitScript->earnings : 0;
    Log::Info("payout of " + std::to_string(amount) + " coins: balance " + std::to_string(balance));
    // The commit runs on the writer thread; its line comes only once the coins would survive the
    // process being killed, and no frame waits for the disk meanwhile.
    const int casts = DataManager::Instance()->CatchCount();
    Preferences::Save([balance, casts] {
        Log::Info("payout saved: balance " + std::to_string(balance) + ", casts " + std::to_string(casts));
    });
}

void MoveScript::PayCatch(PayoutTally& tally) {
    if (catchPayout != CatchPayout::Offered) return;
    catchPayout = CatchPayout::None;
    const int amount = baitScript ? baitScript->totalEarningSingleCatch : 0;
    const int64_t balance = baitScript ? baitScript->earnings : 0;
    Preferences::SetInt("Money", static_cast<int32_t>(static_cast<uint32_t>(SaturatingAdd(balance, amount))));
    if (baitScript) {
        baitScript->AddMoney(amount);
        baitScript->totalEarningSingleCatch = 0;
    }
    SavePayout(amount);
    ++tally.count;
    tally.coins += amount;
    if (niceFishing) niceFishing->SetActive(false);
    if (totalEarnedText) totalEarnedText->gameObject().SetActive(false);
    if (collectCatchBar) collectCatchBar->SetActive(false);
    CheckUpgradeButtons();
    if (ui) ui->SetActive(true);
    DataManager::Instance()->panelPromoShowed(true);
}

void MoveScript::CollectMoney() {
    if (catchPayout != CatchPayout::Offered) return;
    SoundPlayer::PlayOneShot(clipCollect);
    PayCatch(paidPlain);
    AdsController::Instance()->ShowAdsCheck();
}

void MoveScript::CollectMoneyX2() {
    if (catchPayout != CatchPayout::Offered) return;
    SoundPlayer::PlayOneShot(clipCollect);
    CheckUpgradeButtons();
    RewardVideoMoney();
}

void MoveScript::CollectMoneyX3() {
    if (catchPayout != CatchPayout::Offered) return;
    SoundPlayer::PlayOneShot(clipCollect);
    CheckUpgradeButtons();
    RewardVideoMoneyx3();
}

// The ad's callbacks name the payout they were asked for: one that arrives after it was paid,
// even after the next catch is on offer, pays nothing.
void MoveScript::RewardVideoMoney() {
    OruAdsManager* ads = OruAdsManager::Instance;
    if (!ads) return NotGiveRewardMoney();
    Ref<MoveScript> self(this);
    const int number = catchPayoutNumber;
    ads->ShowRewarded([self, number] { if (self && self->CatchOffered(number)) self->GiveRewardMoney(); },
                      [self, number] { if (self && self->CatchOffered(number)) self->NotGiveRewardMoney(); }, nullptr);
}

void MoveScript::RewardVideoMoneyx3() {
    OruAdsManager* ads = OruAdsManager::Instance;
    if (!ads) return NotGiveRewardMoneyx3();
    Ref<MoveScript> self(this);
    const int number = catchPayoutNumber;
    ads->ShowRewarded([self, number] { if (self && self->CatchOffered(number)) self->GiveRewardMoneyx3(); },
                      [self, number] { if (self && self->CatchOffered(number)) self->NotGiveRewardMoneyx3(); },
                      nullptr);
}

void MoveScript::GiveRewardMoney() {
    if (catchPayout != CatchPayout::Offered) return;
    if (baitScript) baitScript->totalEarningSingleCatch = Multiplied(baitScript->totalEarningSingleCatch, 2);
    PayCatch(paidX2);
}

void MoveScript::NotGiveRewardMoney() { PayCatch(paidPlain); }

void MoveScript::GiveRewardMoneyx3() {
    if (catchPayout != CatchPayout::Offered) return;
    if (baitScript) baitScript->totalEarningSingleCatch = Multiplied(baitScript->totalEarningSingleCatch, 3);
    PayCatch(paidX3);
}

void MoveScript::NotGiveRewardMoneyx3() { PayCatch(paidPlain); }
