#include "economy/CatchPayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "ads/AdsController.h"
#include "ads/OruAdsManager.h"
#include "cycle/MoveScript.h"
#include "cycle/RotatingBar.h"
#include "economy/ButtonScript.h"
#include "economy/DataManager.h"
#include "economy/TrophyController.h"
#include "economy/Wallet.h"
#include "fish/BaitScript.h"
#include "fish/FishScript.h"
#include "fish/FishZoneActivator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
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

void CatchPayout::OnHookSurfaced() { StartRoutine(countingFish()); }

void CatchPayout::Update() { UpdtEarn(); }

Routine CatchPayout::countingFish() {
    stage = Stage::Revealing;
    if (textBar) textBar->SetActive(false);
    co_await WaitForSeconds{0.5};
    if (money) money->gameObject().SetActive(true);
    co_await displayFishValue();
    co_await WaitForSeconds{0.6};
    tempTotalEarned = 0;

    const bool caughtAny = baitScript && !baitScript->Catched.empty();
    if (!caughtAny) {
        stage = Stage::None;
        if (ui) ui->SetActive(true);
    } else {
        stage = Stage::Offered;
        ++payoutNumber;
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
    for (GameObject* shown : {lengthButton, strengthButton, earningsButton})
        if (shown) shown->SetActive(true);
    if (rotatingBar) rotatingBar->rotate = true;
    if (moveScript) moveScript->alreadyWait = false;
    // The caught fish are still in their zones, hidden; the respawn removes them with the rest.
    if (zones) zones->RespawnActiveZones();
}

Routine CatchPayout::displayFishValue() {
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

void CatchPayout::SortFish() {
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

Routine CatchPayout::fadeThenDeleteFishReward(float t, UI::Image* i, UI::Text* text) {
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

void CatchPayout::CreateCoin() {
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

Routine CatchPayout::MovePiggyCoin(float timeFly) {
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

Routine CatchPayout::btnGetCatchCor() {
    if (btnGetCatch) btnGetCatch->SetActive(!OruAdsManager::IsAvailableRewarded());
    co_await WaitForSeconds{2.0};
    if (btnGetCatch) btnGetCatch->SetActive(true);
}

void CatchPayout::UpdtEarn() {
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

bool CatchPayout::Offered(int number) const { return stage == Stage::Offered && payoutNumber == number; }

void CatchPayout::PayCatch(PayoutTally& tally) {
    if (stage != Stage::Offered) return;
    stage = Stage::None;
    const int amount = baitScript ? baitScript->totalEarningSingleCatch : 0;
    if (baitScript) baitScript->totalEarningSingleCatch = 0;
    if (wallet) wallet->PayIn(amount);
    tally.Add(amount);
    if (niceFishing) niceFishing->SetActive(false);
    if (totalEarnedText) totalEarnedText->gameObject().SetActive(false);
    if (collectCatchBar) collectCatchBar->SetActive(false);
    if (btnScript) btnScript->CheckUpgradeButtons();
    if (ui) ui->SetActive(true);
    DataManager::Instance()->panelPromoShowed(true);
}

void CatchPayout::CollectMoney() {
    if (stage != Stage::Offered) return;
    SoundPlayer::PlayOneShot(clipCollect);
    PayCatch(paidPlain);
    AdsController::Instance()->ShowAdsCheck();
}

void CatchPayout::CollectMoneyX2() {
    if (stage != Stage::Offered) return;
    SoundPlayer::PlayOneShot(clipCollect);
    if (btnScript) btnScript->CheckUpgradeButtons();
    RewardVideoMoney();
}

void CatchPayout::CollectMoneyX3() {
    if (stage != Stage::Offered) return;
    SoundPlayer::PlayOneShot(clipCollect);
    if (btnScript) btnScript->CheckUpgradeButtons();
    RewardVideoMoneyx3();
}

// The ad's callbacks name the payout they were asked for: one that arrives after it was paid,
// even after the next catch is on offer, pays nothing.
void CatchPayout::RewardVideo(void (CatchPayout::*granted)(), void (CatchPayout::*refused)()) {
    OruAdsManager* ads = OruAdsManager::Instance;
    if (!ads) return (this->*refused)();
    Engine::Ref<CatchPayout> self(this);
    const int number = payoutNumber;
    ads->ShowRewarded([self, number, granted] { if (self && self->Offered(number)) (self.Get()->*granted)(); },
                      [self, number, refused] { if (self && self->Offered(number)) (self.Get()->*refused)(); }, nullptr);
}

void CatchPayout::RewardVideoMoney() { RewardVideo(&CatchPayout::GiveRewardMoney, &CatchPayout::NotGiveRewardMoney); }

void CatchPayout::RewardVideoMoneyx3() {
    RewardVideo(&CatchPayout::GiveRewardMoneyx3, &CatchPayout::NotGiveRewardMoneyx3);
}

void CatchPayout::Multiply(int factor, PayoutTally& tally) {
    if (stage != Stage::Offered) return;
    if (baitScript) baitScript->totalEarningSingleCatch = Multiplied(baitScript->totalEarningSingleCatch, factor);
    PayCatch(tally);
}

void CatchPayout::GiveRewardMoney() { Multiply(2, paidX2); }

void CatchPayout::NotGiveRewardMoney() { PayCatch(paidPlain); }

void CatchPayout::GiveRewardMoneyx3() { Multiply(3, paidX3); }

void CatchPayout::NotGiveRewardMoneyx3() { PayCatch(paidPlain); }
