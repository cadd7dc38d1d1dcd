// The save store's loader on a made-up save.db, and the game's reads of what it loaded: the
// balance, the upgrade levels and the offline time stamp.
#include <fstream>

#include "FuzzTarget.h"
#include "economy/DataManager.h"
#include "economy/LocalTimeStamp.h"
#include "economy/MoneyStore.h"
#include "platform/base/Log.h"
#include "platform/storage/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder = Fuzz::TemporaryPath("save");
    Engine::Log::SetMuted(true);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "save.db", std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Engine::Preferences::Open(folder);
    MoneyStore::Load();
    for (const char* level : {"numLength", "numCatch", "numEarn"}) DataManager::BoundedLevel(Engine::Preferences::GetInt(level, -1), 63);
    LocalTimeStamp::DecodeText(Engine::Preferences::GetString("SavedTimeOld"));
    Engine::Preferences::GetString("localization");
    Engine::Preferences::GetFloat("LengthMultiplier");
    Engine::Preferences::Close();
    std::filesystem::remove_all(folder);
    return 0;
}
