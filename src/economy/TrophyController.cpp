/*
 * Builds a page for each configured kind and derives the pages' looks and the badge count from the
 * records in Preferences. Start makes the pages and CreateCells hands them their sprites and names
 * before RefreshCell looks the records up by page name. CatchFish writes a first record and runs
 * the same refresh, so the book follows the save.
 */
#include "economy/TrophyController.h"

#include "economy/CellFish.h"
#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/UI.h"

using namespace Engine;

void TrophyController::DeclareLinks(Wiring& wiring) const {
    wiring.Need("content", content);
    wiring.Need("countNewFish", countNewFish);
    wiring.Need("wallet", wallet);
    wiring.Need("clipCollect", clipCollect.get());
}

void TrophyController::Start() {
    countFishes = static_cast<int>(trophyConfig.fishList.size());
    if (content) {
        for (int i = 0; i < countFishes; ++i) {
            GameObject* cell = scene().Instantiate(cellPrefab, &content->transform());
            CellFish* page = cell ? cell->GetComponent<CellFish>() : nullptr;
            if (!page) {
                Log::Error("TrophyController: the page template '" + cellPrefab + "' makes no CellFish");
                if (cell) scene().Destroy(cell);
                // The same template would fail for the next kind too. The pages made so far stay
                // usable, since CreateCells stops at the shorter of the two lists.
                break;
            }
            page->wallet = wallet;
            page->clipCollect = clipCollect;
            page->book = this;
            page->scrollView = scrollView;
            fishes.push_back(page);
        }
        // The grid is laid out once, after the last page has joined it.
        if (auto* grid = content->GetComponent<UI::GridLayout>()) grid->Layout();
    }
    CreateCells();
}

void TrophyController::CreateCells() {
    for (size_t i = 0; i < fishes.size() && i < trophyConfig.fishList.size(); ++i)
        fishes[i]->Init(trophyConfig.fishList[i].spriteFish, trophyConfig.fishList[i].nameFish);
    RefreshCell();
}

void TrophyController::RefreshCell() {
    int fresh = 0;
    for (CellFish* cell : fishes) {
        switch (Preferences::GetInt(cell->nameFish, -1)) {
            case -1: cell->SetType(TypeTrophyFish::NONCATCH); break;
            case kNewCatch:
                cell->SetType(TypeTrophyFish::NEW);
                ++fresh;
                break;
            case kClaimed: cell->SetType(TypeTrophyFish::OLD); break;
            // A record with another number leaves the page's look as it was and is not counted as
            // new.
            default: break;
        }
    }
    newFish = fresh;
    if (countNewFish) {
        countNewFish->SetText(std::to_string(newFish));
        if (Transform* badge = countNewFish->transform().parent()) badge->gameObject().SetActive(newFish > 0);
    }
}

void TrophyController::CatchFish(const std::string& nameFish, int price) {
    // Without this check a repeated catch would set a claimed kind back to new and offer its bonus
    // again.
    if (Preferences::GetInt(nameFish, -1) != -1) return;
    Preferences::SetInt(nameFish, kNewCatch);
    Preferences::SetInt(nameFish + kPriceSuffix, price);
    RefreshCell();
}

int TrophyController::CountRecorded(int stored) const {
    int count = 0;
    for (const FishInformation& kind : trophyConfig.fishList)
        if (Preferences::GetInt(kind.nameFish, -1) == stored) ++count;
    return count;
}
