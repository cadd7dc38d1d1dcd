/*
 * Collects figures from the scene's components and from a few static values into one JSON object
 * and returns it as text. Most parts are followed without a test, so the scene must be fully
 * built; the promotion panel, the banner and the start-up control may be missing and then give
 * null or false. The JSON library keeps keys sorted, so the order of the assignments does not show
 * in the output.
 */
#include "StateDump.h"

#include <nlohmann/json.hpp>

#include "SceneParts.h"
#include "ads/OruAdsManager.h"
#include "cycle/CastCount.h"
#include "cycle/MoveScript.h"
#include "cycle/Skies.h"
#include "economy/ButtonScript.h"
#include "economy/CatchPayout.h"
#include "economy/DataManager.h"
#include "economy/OfflineEarningTimer.h"
#include "economy/TrophyController.h"
#include "economy/Upgrade.h"
#include "economy/Wallet.h"
#include "fish/BaitScript.h"
#include "fish/FishZone.h"
#include "fish/FishZoneActivator.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "publisher/CrossPromoBanner.h"
#include "publisher/CrossPromoPanel.h"
#include "publisher/OruUnifiedControl.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/sdk/RateUsDialog.h"

std::string DumpState(const Engine::Runtime& runtime, const SceneParts& parts) {
    nlohmann::json state;
    state["frames"] = runtime.framesRun();
    const MoveScript& hook = *parts.hook;
    state["hook_state"] = hook.HOOK_STATE;
    state["depth"] = hook.depth;
    state["hook_y"] = hook.transform().position().y;
    state["casts"] = CastCount::Get();
    // Entries that are gone or queued for destruction are left out: a zone with three entries, one
    // of them gone and one queued, adds 1.
    int inWater = 0;
    for (const FishZone* zone : parts.zones->listOfZones)
        for (const auto& fish : zone->Spawned)
            if (fish && !fish->destroyQueued()) ++inWater;
    state["fish_in_water"] = inWater;
    const BaitScript& bait = *parts.bait;
    state["hooked_regular"] = bait.hookedRegular;
    state["hooked_rare"] = bait.hookedRare;
    state["catch_total"] = bait.totalEarningSingleCatch;
    state["money"] = parts.wallet->Earnings();
    const DataManager& data = *parts.data;
    const ButtonScript& panel = *parts.panel;
    // Four objects are filled side by side, each keyed by the upgrade's name; the first assignment
    // turns the missing entry into an object.
    for (const Upgrade& upgrade : Upgrade::All()) {
        state["levels"][upgrade.name] = data.Level(upgrade);
        state["values"][upgrade.name] = data.Value(upgrade);
        state["prices"][upgrade.name] = data.Price(upgrade);
        // The upgrade carries a pointer to a member of ButtonScript, which picks the panel's own
        // field for that upgrade.
        state["ad_offers"][upgrade.name] = panel.*upgrade.offered;
    }
    const OruAdsManager& ads = *parts.ads;
    state["ads_shown"] = {
        {"interstitial", ads.interstitialsShown}, {"rewarded", ads.rewardedShown}, {"banner", ads.bannersShown}};
    // Pairs that start with a string become an object, so a count of 3 with 450 coins gives
    // {"coins":450,"count":3}.
    auto tally = [](const PayoutTally& t) { return nlohmann::json{{"count", t.count}, {"coins", t.coins}}; };
    const CatchPayout& payout = *parts.payout;
    state["payouts"] = {{"plain", tally(payout.paidPlain)},
                        {"x2", tally(payout.paidX2)},
                        {"x3", tally(payout.paidX3)},
                        {"offline", tally(parts.offline->paidOffline)}};
    // Once isGet is set nothing is pending, whatever amount totalEarned still holds.
    state["offline_pending"] = OfflineEarningTimer::isGet ? 0 : OfflineEarningTimer::totalEarned;
    const PromoGameInfo* promoted = parts.promoPanel ? parts.promoPanel->shownGame() : nullptr;
    // There are two levels to test: the shared slot itself, and the banner in it, which is absent
    // until the start-up control has made the canvas.
    const OruUnified::CrossPromoBanner* promoBanner = parts.promoBanner ? parts.promoBanner->Get() : nullptr;
    const std::string banner = promoBanner ? promoBanner->shownBundle() : std::string();
    // Null stands for nothing shown, and an empty bundle name counts as that too. Both branches
    // are wrapped as JSON because the conditional needs a common type.
    state["promo"] = {{"panel", promoted ? nlohmann::json(promoted->gameName) : nlohmann::json(nullptr)},
                      {"banner", banner.empty() ? nlohmann::json(nullptr) : nlohmann::json(banner)}};
    // The stored consent answer (-1 none, 0 declined, 1 agreed) and whether the last connectivity
    // check reached the publisher's server.
    state["consent"] = OruUnified::OruUnifiedControl::StoredConsent();
    // IsAwake is tested first, so that Instance is not asked for a control that is not awake; the
    // answer is then false.
    state["online"] = OruUnified::OruUnifiedControl::IsAwake() &&
                      OruUnified::OruUnifiedControl::Instance()->lastConnection() == 1;
    const TrophyController& book = *parts.trophies;
    // The total is the number of kinds in the book's configuration, caught or not, while the other
    // two count recorded states.
    state["trophies"] = {{"new", book.CountRecorded(TrophyController::kNewCatch)},
                         {"collected", book.CountRecorded(TrophyController::kClaimed)},
                         {"total", book.trophyConfig.fishList.size()}};
    state["sky"] = parts.skies->currentSky;
    // Starts as an array, so that no waiting notifications are written as [] and not as null.
    nlohmann::json scheduled = nlohmann::json::array();
    for (const Engine::ScheduledNotification& waiting : parts.notifications->Scheduled())
        scheduled.push_back({{"id", waiting.id}, {"due", waiting.due}});
    state["notifications"] = scheduled;
    state["rate_us"] = Engine::RateUsDialog::answered() ? 1 : 0;
    // Written without line breaks. The library throws if a string, such as the promoted game's
    // name, is not valid UTF-8.
    return state.dump();
}
