/*
 * Holds the camera at the height above the hook that Start measured.
 */
#include "cycle/FollowScript.h"

#include "platform/scene/GameObject.h"

void FollowScript::Start() {
    offset = transform().position().y - hook->transform().position().y;
}

void FollowScript::Update() {
    transform().SetPosition({0.0f, hook->transform().position().y + offset, -10.0f});
}
