#include "economy/CellFish.h"

#include "core/IWallet.h"
#include "economy/TrophyController.h"
#include "platform/audio/AudioListener.h"
#include "platform/drawing/ParticleEmitter.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/UI.h"

using namespace Engine;

void CellFish::DeclareLinks(Wiring& wiring) const {
    wiring.Need("imgFish", imgFish);
    wiring.Need("imgFishNone", imgFishNone);
    wiring.Need("nonCatch", nonCatch);
    wiring.Need("newCatch", newCatch);
    wiring.Need("oldCatch", oldCatch);
    wiring.Need("btnNewCatch", btnNewCatch);
    wiring.Need("txtFish", txtFish);
    wiring.Need("explFirst", explFirst);
    wiring.Need("bonusForOpenText", bonusForOpenText);
    wiring.Need("wallet", wallet);
    wiring.Need("book", book);
}

void CellFish::Init(const Sprite& sprite, const std::string& name) {
    imgFish->SetSprite(sprite);
    imgFishNone->SetSprite(sprite);
    imgFishNone->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    txtFish->SetText(name);
    nameFish = name;
}

void CellFish::SetType(TypeTrophyFish newType) {
    if (newType == type) return;
    type = newType;
    nonCatch->SetActive(false);
    newCatch->SetActive(false);
    oldCatch->SetActive(false);
    if (type == TypeTrophyFish::OLD) oldCatch->SetActive(true);
    else if (type == TypeTrophyFish::NEW) newCatch->SetActive(true);
    else nonCatch->SetActive(true);
}

int64_t CellFish::BonusFor(int recordedPrice) {
    // In 64 bits: three times the largest price a save can hold still fits. An edited save with a
    // negative price pays nothing rather than taking coins away.
    return recordedPrice > 0 ? static_cast<int64_t>(recordedPrice) * 3 : 0;
}

void CellFish::NewCatchClick() {
    // Only a waiting bonus pays: a second press in the same frame, a key or a stale callback after
    // the claim finds the record at 3 and does nothing.
    if (Preferences::GetInt(nameFish, -1) != TrophyController::kNewCatch) return;
    Preferences::SetInt(nameFish, TrophyController::kClaimed);
    const int64_t bonus = BonusFor(Preferences::GetInt(nameFish + TrophyController::kPriceSuffix, 0));
    if (wallet) wallet->AddMoney(bonus);
    SoundPlayer::PlayOneShot(clipCollect);
    SetType(TypeTrophyFish::OLD);

    if (explFirst) {
        // Over the list's bar the burst is not clipped by the list, and draws over every page.
        UI::Scrollbar* bar = scrollView ? scrollView->verticalScrollbar() : nullptr;
        if (auto* rect = explFirst->GetComponent<UI::Rect>(); bar && rect) UI::MoveKeepingPlace(*rect, bar->transform());
        explFirst->SetActive(true);
        ParticleEmitter::PlayWithChildren(*explFirst);
    }
    if (bonusForOpenText) {
        bonusForOpenText->SetText(std::to_string(bonus) + "$");
        bonusForOpenText->gameObject().SetActive(true);
    }
    // The badge counts one new kind fewer at once, not only at the book's next refresh.
    if (book) book->RefreshCell();
}
