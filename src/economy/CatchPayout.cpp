/*
 * Turns a surfaced hook into money in two halves joined by `stage`. `countingFish` runs once per
 * cast as a routine: it waits for the reveal, opens the offer and at once readies the scene for
 * the next cast. The collect buttons and ad callbacks come later and all end in `PayCatch`, which
 * takes its amount from the bait's `totalEarningSingleCatch`, not from the list of fish, already
 * cleared by then. While the reveal runs, `tempTotalEarned` links it to `Update`, which rolls the
 * shown total after it.
 */
#include "economy/CatchPayout.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "ads/AdsController.h"
#include "ads/OruAdsManager.h"
#include "core/Tuning.h"
#include "cycle/CastCount.h"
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
#include "platform/drawing/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/sdk/RateUsDialog.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UI.h"

using namespace Engine;
namespace Payout = Tuning::Payout;

namespace {

constexpr Color kRareYellow{1.0f, 0.92f, 0.016f, 1.0f};

// Gives null both for a fish object that is gone and for one without a `FishScript`, so callers
// test one result for both cases.
FishScript* FishOf(const Ref<GameObject>& ref) { return ref ? ref->GetComponent<FishScript>() : nullptr; }

void RaiseBy(UI::Graphic& graphic, float step) {
    if (auto* rect = graphic.GetComponent<UI::Rect>()) {
        Vec2 at = rect->anchoredPosition();
        at.y += step;
        rect->SetAnchoredPosition(at);
    }
}

void SetButtonInteractable(GameObject* object, bool interactable) {
    if (auto* button = object->GetComponent<UI::Button>()) button->SetInteractable(interactable);
}

// A reward multiplied without wrapping: a catch total is a 32-bit amount.
int Multiplied(int amount, int factor) {
    // The product is formed in 64 bits and then clamped: 1,000,000,000 times 3 is 3,000,000,000,
    // which comes back as 2,147,483,647 instead of a negative number.
    const int64_t product = static_cast<int64_t>(amount) * factor;
    return static_cast<int>(std::clamp<int64_t>(product, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// Names the links this code uses without a null test. `btnDoubleEarn`, `niceFishing` and `rateUs`
// are left out because they may be missing, and each use of them is guarded.
void CatchPayout::DeclareLinks(Wiring& wiring) const {
    wiring.Need("moveScript", moveScript);
    wiring.Need("baitScript", baitScript);
    wiring.Need("rotatingBar", rotatingBar);
    wiring.Need("wallet", wallet);
    wiring.Need("btnScript", btnScript);
    wiring.Need("zones", zones);
    wiring.Need("collectCatchBar", collectCatchBar);
    wiring.Need("btnDoubleRew", btnDoubleRew);
    wiring.Need("btnTripleRew", btnTripleRew);
    wiring.Need("btnGetCatch", btnGetCatch);
    wiring.Need("money", money);
    wiring.Need("ui", ui);
    wiring.Need("textBar", textBar);
    wiring.Need("lengthButton", lengthButton);
    wiring.Need("strengthButton", strengthButton);
    wiring.Need("earningsButton", earningsButton);
    wiring.Need("totalEarnedText", totalEarnedText);
    wiring.Need("totalEarnedRewardPanel", totalEarnedRewardPanel);
    wiring.Need("fishRewardCanvas", fishRewardCanvas);
}

void CatchPayout::OnHookSurfaced() { StartRoutine(countingFish()); }

void CatchPayout::Update() { UpdtEarn(); }

Routine CatchPayout::countingFish() {
    stage = Stage::Revealing;
    textBar->SetActive(false);
    co_await WaitForSeconds{Payout::kBeforeReveal};
    money->gameObject().SetActive(true);
    co_await displayFishValue();
    co_await WaitForSeconds{Payout::kAfterReveal};
    // The running total rolls toward the catch's total; a pricey last fish can leave it short when
    // the collect panel opens, and it stops rolling then: it shows the whole catch from here on.
    if (tempTotalEarned > 0) {
        runningTotal_.Init(tempTotalEarned);
        ShowTotal(tempTotalEarned);
    }
    // Zero switches `UpdtEarn` off, and it also gives the next reveal a clean start, since
    // `displayFishValue` only adds to this sum.
    tempTotalEarned = 0;

    // Must be asked before the list is cleared below. An empty catch has nothing to collect, so
    // the idle screen returns here; otherwise it stays away until `PayCatch` shows it.
    if (baitScript->Catched.empty()) {
        stage = Stage::None;
        ui->SetActive(true);
    } else {
        stage = Stage::Offered;
        ++payoutNumber;
        collectCatchBar->SetActive(true);
        const bool adReady = OruAdsManager::IsAvailableRewarded();
        if (btnDoubleEarn) btnDoubleEarn->SetInteractable(adReady);
        SetButtonInteractable(btnDoubleRew, adReady);
        SetButtonInteractable(btnTripleRew, adReady);
        StartRoutine(btnGetCatchCor());
    }
    DataManager::Instance()->panelPromoShowed(true);

    // Every payout counts, empty ones too, so the triple offer keeps its rhythm.
    ++countRewardShow;
    // With `countToTripleRew` at 3, counts 1 and 2 show the x2 button, and count 3 shows x3 and
    // goes back to 0.
    const bool triple = countRewardShow >= countToTripleRew;
    btnDoubleRew->SetActive(!triple);
    btnTripleRew->SetActive(triple);
    if (triple) countRewardShow = 0;

    // The cycle is over: the bar swings again and the hook is ready for the next cast.
    baitScript->catchCount = 0;
    // The offer is still open here, but the coins owed are held in `totalEarningSingleCatch`, so
    // emptying the list loses no money.
    baitScript->Catched.clear();
    for (GameObject* shown : {lengthButton, strengthButton, earningsButton}) shown->SetActive(true);
    rotatingBar->rotate = true;
    moveScript->alreadyWait = false;
    // The caught fish are still in their zones, hidden; the respawn removes them with the rest.
    zones->RespawnActiveZones();
}

Routine CatchPayout::displayFishValue() {
    // The fish only turn transparent. Their objects must live on through the reveal, which still
    // reads the price, name and sprite of each.
    for (const auto& ref : baitScript->Catched)
        if (FishScript* fish = FishOf(ref))
            if (fish->spriteR) fish->spriteR->SetColor(fish->spriteR->color().WithAlpha(0.0f));
    const size_t n = baitScript->Catched.size();
    if (n > 0) totalEarnedText->gameObject().SetActive(true);
    runningTotal_.Init(0);
    ShowTotal(0);
    totalEarnedRewardPanel->SetText("0");
    SortFish();

    // Copied after sorting, because the loop suspends between fish and a change to `Catched` in
    // the meantime would invalidate its iterators.
    const std::vector<Ref<GameObject>> order = baitScript->Catched;
    for (const auto& ref : order) {
        if (FishScript* fish = FishOf(ref)) {
            tempTotalEarned += fish->price;
            totalEarnedRewardPanel->SetText(std::to_string(tempTotalEarned));
            GameObject* popup = scene().Instantiate(fishRewardPrefab, &fishRewardCanvas->transform());
            CreateCoin();
            auto* image = popup ? popup->GetComponentInChildren<UI::Image>(true) : nullptr;
            auto* text = popup ? popup->GetComponentInChildren<UI::Text>(true) : nullptr;
            if (image && fish->spriteR) image->SetSprite(fish->spriteR->sprite());
            const bool rare = fish->fishCategory == FishScript::FishCategory::RARE;
            if (auto* source = popup ? popup->GetComponent<AudioSource>() : nullptr) {
                source->clip = rare ? clipCatchRare : clipCatch;
                source->Play();
            }
            if (rare && text) text->SetColor(kRareYellow);
            // Stands outside the pop-up checks, so a fish enters the trophy book even when its
            // pop-up could not be made.
            TrophyController::Instance()->CatchFish(fish->fishName, fish->price);
            if (text) text->SetText("+ $" + std::to_string(fish->price));
            if (image && text) fadeThenDeleteFishReward(Payout::kPopupFade, image, text);
        }
        // The reveal takes about `kReveal` seconds whatever the catch: with 4 fish each gets a
        // quarter of it. A fish that is gone still uses up its slot, and an empty catch never
        // reaches this division.
        co_await WaitForSeconds{Payout::kReveal / static_cast<double>(n)};
    }
}

// Sorts by price, ascending, within the first `catchCount` entries; any beyond stay where they
// are. Prices 30, 10, 20 become 10, 30, 20 after the first pass and 10, 20, 30 after the second. A
// missing fish counts as price 0 and moves to the front.
void CatchPayout::SortFish() {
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

void CatchPayout::fadeThenDeleteFishReward(float t, UI::Image* i, UI::Text* text) {
    i->SetColor(i->color().WithAlpha(1.0f));
    Tweens::Alpha(*text, 0.0f, t).SetEase(Ease::Linear);
    // The rise is a fixed step per frame that grows with the size of the catch, so a big catch
    // scatters its pop-ups further; it stops once the catch is cleared.
    const Ref<CatchPayout> self(this);
    // The tweens outlast this call, so the callbacks hold references they can test instead of bare
    // pointers.
    const Ref<UI::Image> image(i);
    const Ref<UI::Text> label(text);
    Tweens::Alpha(*i, 0.0f, t)
        .SetEase(Ease::Linear)
        .OnUpdate([self, image, label](float) {
            // A catch of 5 rises 5 times `kPopupRise` per update. Only the image's tween moves
            // things, and it carries the text along.
            const float step = static_cast<float>(self ? self->baitScript->Catched.size() : 0) * Payout::kPopupRise;
            if (image) RaiseBy(*image, step);
            if (label) RaiseBy(*label, step);
        })
        .OnComplete([image] {
            if (!image) return;
            // Removes the image's parent, so the image has to sit directly under the pop-up's root
            // for the whole pop-up to go.
            if (Transform* parent = image->transform().parent()) image->scene().Destroy(&parent->gameObject());
        });
}

void CatchPayout::CreateCoin() {
    if (!flyCoin) {
        GameObject* coin = scene().Instantiate(flyCoinPrefab, &fishRewardCanvas->transform());
        if (!coin) return;
        flyCoin = coin;
        // Read once, before any flight has moved the coin; each later flight starts from this
        // stored place.
        if (auto* rect = coin->GetComponent<UI::Rect>()) defCoin = rect->anchoredPosition();
    }
    // One coin serves all fish: a fish revealed while it is in the air launches no second one.
    if (isStartCoin) return;
    flyCoin->SetActive(true);
    if (auto* rect = flyCoin->GetComponent<UI::Rect>()) rect->SetAnchoredPosition(defCoin);
    StartRoutine(MovePiggyCoin(Payout::kCoinFlight));
}

Routine CatchPayout::MovePiggyCoin(float timeFly) {
    isStartCoin = true;
    GameObject* coin = flyCoin.Get();
    auto* rect = coin ? coin->GetComponent<UI::Rect>() : nullptr;
    auto* target = money->GetComponent<UI::Rect>();
    if (rect && target) {
        // Both hang directly under canvases of one reference size, so their frames share one space.
        const Vec2 to = defCoin + (target->Frame().rect.center() - rect->Frame().rect.center());
        const Vec2 from = defCoin;
        Tweens::Value(0.0f, 1.0f, timeFly, [rect, from, to](float p) { rect->SetAnchoredPosition(from + (to - from) * p); },
                      coin)
            .SetEase(Ease::InOutSine);
    }
    // Waited even when nothing could be animated, so `isStartCoin` is always cleared by the same
    // path. The coin may vanish during the wait, hence the fresh test afterwards.
    co_await WaitForSeconds{timeFly};
    if (flyCoin) flyCoin->SetActive(false);
    isStartCoin = false;
}

Routine CatchPayout::btnGetCatchCor() {
    // With an ad ready, the plain button stays hidden for `kPlainCollectDelay` seconds, leaving
    // the rewarded offer alone on the panel; with none it shows immediately.
    btnGetCatch->SetActive(!OruAdsManager::IsAvailableRewarded());
    co_await WaitForSeconds{Payout::kPlainCollectDelay};
    btnGetCatch->SetActive(true);
}

void CatchPayout::UpdtEarn() {
    // Zero means nothing has been revealed yet or the reveal is over, and the label must then keep
    // the value last written to it.
    if (tempTotalEarned == 0) return;
    runningTotal_.SetNewValue(tempTotalEarned);
    runningTotal_.UpdateValue();
    ShowTotal(static_cast<int>(runningTotal_.CurValue()));
}

void CatchPayout::ShowTotal(int coins) {
    curValue = coins;
    // Built by appending: GCC 12 warns falsely about a one-letter literal + a temporary string.
    std::string shown = "$";
    shown += std::to_string(coins);
    totalEarnedText->SetText(std::move(shown));
}

bool CatchPayout::Offered(int number) const { return stage == Stage::Offered && payoutNumber == number; }

void CatchPayout::PayCatch(PayoutTally& tally) {
    if (stage != Stage::Offered) return;
    // Closed before the wallet is touched, so a second press or a callback arriving during the
    // payment finds no offer.
    stage = Stage::None;
    const int amount = baitScript->totalEarningSingleCatch;
    baitScript->totalEarningSingleCatch = 0;
    wallet->PayIn(amount);
    tally.Add(amount);
    if (niceFishing) niceFishing->SetActive(false);
    totalEarnedText->gameObject().SetActive(false);
    collectCatchBar->SetActive(false);
    // Has to follow `PayIn`, since the panel judges what is affordable by the balance.
    btnScript->CheckUpgradeButtons();
    ui->SetActive(true);
    DataManager::Instance()->panelPromoShowed(true);
    if (rateUs) rateUs->OfferAfterPayout(CastCount::Get());
}

void CatchPayout::CollectMoney() {
    if (stage != Stage::Offered) return;
    SoundPlayer::PlayOneShot(clipCollect);
    PayCatch(paidPlain);
    // Belongs to the plain button alone: a refused rewarded ad pays through `PayCatch` directly
    // and skips this check.
    AdsController::Instance()->ShowAdsCheck();
}

void CatchPayout::CollectMoneyX2() {
    if (stage != Stage::Offered) return;
    SoundPlayer::PlayOneShot(clipCollect);
    btnScript->CheckUpgradeButtons();
    // Nothing is paid yet. The stage stays `Offered` until the ad answers, so whichever payment
    // comes first wins and the others do nothing.
    RewardVideoMoney();
}

void CatchPayout::CollectMoneyX3() {
    if (stage != Stage::Offered) return;
    SoundPlayer::PlayOneShot(clipCollect);
    btnScript->CheckUpgradeButtons();
    RewardVideoMoneyx3();
}

// The ad's callbacks name the payout they were asked for: one that arrives after it was paid,
// even after the next catch is on offer, pays nothing.
void CatchPayout::RewardVideo(void (CatchPayout::*granted)(), void (CatchPayout::*refused)()) {
    OruAdsManager* ads = OruAdsManager::Instance;
    // Without an ads manager no callback would ever come, so the refusal runs at once and pays the
    // plain amount.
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
    // Checked here as well as in `PayCatch`, because a call outside an offer would otherwise
    // enlarge the bait's stored total although nothing was paid.
    if (stage != Stage::Offered) return;
    // Written back because `PayCatch` reads its amount from there: a catch of 250 doubled is
    // stored as 500, then paid and zeroed.
    baitScript->totalEarningSingleCatch = Multiplied(baitScript->totalEarningSingleCatch, factor);
    PayCatch(tally);
}

void CatchPayout::GiveRewardMoney() { Multiply(2, paidX2); }

// A refused ad is tallied under `paidPlain`, together with ordinary collects.
void CatchPayout::NotGiveRewardMoney() { PayCatch(paidPlain); }

void CatchPayout::GiveRewardMoneyx3() { Multiply(3, paidX3); }

void CatchPayout::NotGiveRewardMoneyx3() { PayCatch(paidPlain); }
