/*
 * Keeps a single integer in the preferences, which reads as 0 until the first write.
 */
#include "cycle/CastCount.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/storage/Preferences.h"

int CastCount::Get() { return Engine::Preferences::GetInt("CATCH_COUNT", 0); }

void CastCount::Set(int value) {
    Engine::Preferences::SetInt("CATCH_COUNT", value);
    Engine::Log::Info("CatchCount: " + std::to_string(value));
}
