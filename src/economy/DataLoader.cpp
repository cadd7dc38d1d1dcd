/*
 * Loads the saved multipliers into the panel, or on a first run stores the default for each and
 * marks the save; the panel is initialised last, once loaded values are in place.
 */
#include "economy/DataLoader.h"

#include "economy/ButtonScript.h"
#include "economy/Upgrade.h"
#include "platform/storage/Preferences.h"

using Engine::Preferences;

void DataLoader::Start() {
    if (Preferences::GetString("SavedGame", "") == "yes") {
        for (const Upgrade& upgrade : Upgrade::All())
            btnScript->*upgrade.multiplier = Preferences::GetFloat(upgrade.multiplierKey, 0.0f);
    } else {
        for (const Upgrade& upgrade : Upgrade::All())
            Preferences::SetFloat(upgrade.multiplierKey, ButtonScript::kFirstRunMultiplier);
        Preferences::SetString("SavedGame", "yes");
        Preferences::Save();
    }
    btnScript->Init();
}
