#include "StateDump.h"

#include <nlohmann/json.hpp>

#include "ads/OruAdsManager.h"
#include "cycle/MoveScript.h"
#include "economy/ButtonScript.h"
#include "economy/DataManager.h"
#include "economy/OfflineEarningTimer.h"
#include "fish/BaitScript.h"
#include "fish/FishZone.h"
#include "fish/FishZoneActivator.h"
#include "platform/scene/GameObject.h"
#include "platform/runtime/Runtime.h"

std::string DumpState(Engine::Runtime& runtime) {
    nlohmann::json state;
    state["frames"] = runtime.framesRun();
    if (MoveScript* hook = MoveScript::instance) {
        state["hook_state"] = hook->HOOK_STATE;
        state["depth"] = hook->depth;
        state["hook_y"] = hook->transform().position().y;
    }
    state["casts"] = DataManager::Instance()->CatchCount();
    int inWater = 0;
    if (FishZoneActivator* zones = FishZoneActivator::instance)
        for (FishZone* zone : zones->listOfZones)
            for (const auto& fish : zone->Spawned)
                if (fish && !fish->destroyQueued()) ++inWater;
    state["fish_in_water"] = inWater;
    if (BaitScript* bait = BaitScript::instance) {
        state["hooked_regular"] = bait->hookedRegular;
        state["hooked_rare"] = bait->hookedRare;
        state["catch_total"] = bait->totalEarningSingleCatch;
    }
    state["money"] = BaitScript::instance ? BaitScript::instance->earnings : 0;
    const DataManager* data = DataManager::Instance();
    state["levels"] = {{"length", data->numLength}, {"catch", data->numCatch}, {"earn", data->numEarn}};
    state["values"] = {{"length", data->GetLength()}, {"catch", data->GetCatch()}, {"earn", data->GetEarn()}};
    state["prices"] = {
        {"length", data->GetPriceLength()}, {"catch", data->GetPriceCatch()}, {"earn", data->GetPriceEarn()}};
    if (const ButtonScript* panel = MoveScript::instance ? MoveScript::instance->btnScript : nullptr)
        state["ad_offers"] = {{"length", panel->depthRew}, {"catch", panel->catchRew}, {"earn", panel->earnRew}};
    const OruAdsManager* ads = OruAdsManager::Instance;
    state["ads_shown"] = {{"interstitial", ads ? ads->interstitialsShown : 0},
                          {"rewarded", ads ? ads->rewardedShown : 0},
                          {"banner", ads ? ads->bannersShown : 0}};
    auto tally = [](const MoveScript::PayoutTally& t) { return nlohmann::json{{"count", t.count}, {"coins", t.coins}}; };
    const MoveScript::PayoutTally none;
    const MoveScript* payer = MoveScript::instance;
    state["payouts"] = {{"plain", tally(payer ? payer->paidPlain : none)},
                        {"x2", tally(payer ? payer->paidX2 : none)},
                        {"x3", tally(payer ? payer->paidX3 : none)},
                        {"offline", tally(payer ? payer->paidOffline : none)}};
    state["offline_pending"] = OfflineEarningTimer::isGet ? 0 : OfflineEarningTimer::totalEarned;
    return state.dump();
}
