#include "economy/DataLoader.h"

#include "economy/ButtonScript.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/Preferences.h"

using Engine::Preferences;

void DataLoader::Start() {
    if (Preferences::GetString("SavedGame", "") == "yes") {
        if (btnScript) {
            btnScript->lMultiplier = Preferences::GetFloat("LengthMultiplier", 0.0f);
            btnScript->sMultiplier = Preferences::GetFloat("StrengthMultiplier", 0.0f);
            btnScript->oMultiplier = Preferences::GetFloat("OfflineEarnMultiplier", 0.0f);
        }
    } else {
        Preferences::SetFloat("LengthMultiplier", 1.25f);
        Preferences::SetFloat("StrengthMultiplier", 1.25f);
        Preferences::SetFloat("OfflineEarnMultiplier", 1.25f);
        Preferences::SetString("SavedGame", "yes");
        Preferences::Save();
    }
    if (btnScript) btnScript->Init();
}
