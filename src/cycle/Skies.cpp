/*
 * Counts casts and, when countToChangeSky is reached, schedules a delayed switch that hides the
 * current backdrop and shows the next, going back to the first after the last.
 */
#include "cycle/Skies.h"

#include "platform/scene/GameObject.h"

void Skies::UpdateThrowing() {
    countThrowing += 1;
    if (countThrowing >= countToChangeSky) Invoke("ChangeSky", 0.5f, [this] { ChangeSky(); });
}

void Skies::ChangeSky() {
    countThrowing = 0;
    if (skies.empty()) return;
    if (skies[static_cast<size_t>(currentSky)]) skies[static_cast<size_t>(currentSky)]->SetActive(false);
    currentSky += 1;
    if (currentSky >= static_cast<int>(skies.size())) currentSky = 0;
    if (skies[static_cast<size_t>(currentSky)]) skies[static_cast<size_t>(currentSky)]->SetActive(true);
}
