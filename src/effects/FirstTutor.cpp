/*
 * Switches the object off on the press itself, without waiting for the release.
 */
#include "effects/FirstTutor.h"

#include "platform/scene/GameObject.h"

void FirstTutor::OnPointerDown() { gameObject().SetActive(false); }
