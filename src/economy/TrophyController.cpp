#include "economy/TrophyController.h"

#include "platform/storage/Preferences.h"

void TrophyController::CatchFish(const std::string& nameFish, int price) {
    if (Engine::Preferences::GetInt(nameFish, -1) != -1) return;
    Engine::Preferences::SetInt(nameFish, kNewCatch);
    Engine::Preferences::SetInt(nameFish + "price", price);
}
