#include "economy/DataManager.h"

#include "cycle/MoveScript.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

const MainConfig& DataManager::config() const { return mainConfig ? *mainConfig : MainConfig::Shipped(); }

int DataManager::GetLength() const {
    const UpgradesConfig& u = config().upgradesConfig;
    if (numLength < 0) return u.lengthStart;
    return u.lengthLine[static_cast<size_t>(numLength)];
}

int DataManager::CatchCount() const { return Engine::Preferences::GetInt("CATCH_COUNT", 0); }

void DataManager::CatchCount(int value) {
    Engine::Preferences::SetInt("CATCH_COUNT", value);
    Engine::Log::Info("CatchCount: " + std::to_string(value));
}

void DataManager::Start() {
    numCatch = Engine::Preferences::GetInt("numCatch", -1);
    numLength = Engine::Preferences::GetInt("numLength", -1);
    numEarn = Engine::Preferences::GetInt("numEarn", -1);
    if (MoveScript::instance) MoveScript::instance->Init();
}
