#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "fish/FishContent.h"
#include "fish/TrophyConfig.h"
#include "platform/scene/Wiring.h"

namespace Engine {
class AudioClip;
class GameObject;
namespace UI {
class ScrollView;
class Text;
}  // namespace UI
}  // namespace Engine
class CellFish;
class IWallet;

// The trophy book: a page per fish kind, and each kind's record in the save. A kind's first catch
// (revealed in a payout) records it with its price; its page then shows it new, and the badge on
// the book's button counts the new kinds until their bonus is claimed.
class TrophyController : public Singleton<TrophyController>, public Engine::Wiring::Linked {
public:
    // What is stored under a kind's name: caught with its bonus waiting, and bonus claimed.
    static constexpr int kNewCatch = 2;
    static constexpr int kClaimed = 3;
    static constexpr const char* kPriceSuffix = FishContent::kTrophyPriceSuffix;

    TrophyConfig trophyConfig;            // the kinds, in book order
    Engine::GameObject* content = nullptr;  // the pages' parent, the scroll content of the panel
    std::string cellPrefab = "TrophyCell";  // the page template; it carries a CellFish
    std::vector<CellFish*> fishes;
    Engine::UI::Text* countNewFish = nullptr;  // the badge's number; its parent is the badge
    int newFish = 0;
    int countFishes = 0;

    // What the pages are handed: the wallet a claim pays into, its sound, the list they scroll in.
    IWallet* wallet = nullptr;
    std::shared_ptr<Engine::AudioClip> clipCollect;
    Engine::UI::ScrollView* scrollView = nullptr;  // optional

    // Makes the pages once, when the book first runs.
    void Start() override;
    void CreateCells();
    // Every page's look from the records, and the badge.
    void RefreshCell();
    // Records the first catch of a kind; later catches change neither its state nor its price.
    void CatchFish(const std::string& nameFish, int price);

    // The kinds of the book whose record reads `stored` now.
    int CountRecorded(int stored) const;

    void DeclareLinks(Engine::Wiring& wiring) const override;
};
