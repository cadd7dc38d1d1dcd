#include "StateDump.h"

#include <nlohmann/json.hpp>

#include "cycle/MoveScript.h"
#include "economy/DataManager.h"
#include "platform/GameObject.h"
#include "platform/Runtime.h"

std::string DumpState(Engine::Runtime& runtime) {
    nlohmann::json state;
    state["frames"] = runtime.framesRun();
    if (MoveScript* hook = MoveScript::instance) {
        state["hook_state"] = hook->HOOK_STATE;
        state["depth"] = hook->depth;
        state["hook_y"] = hook->transform().position().y;
    }
    state["casts"] = DataManager::Instance()->CatchCount();
    return state.dump();
}
