/*
 * Moves the parent object, and with it the whole row, then recycles one sprite per frame at most.
 * Start sorts spritePart from left to right, and Update keeps that order by moving the front entry
 * to the back whenever it moves the sprite itself.
 */
#include "cycle/ScrollScript.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/drawing/SpriteRenderer.h"
#include "platform/scene/Time.h"

using namespace Engine;

namespace {
float WorldWidth(const SpriteRenderer& sprite) {
    return std::fabs(sprite.size().x * sprite.transform().lossyScale().x);
}
}  // namespace

void ScrollScript::Start() {
    spritePart.clear();
    for (Transform* child : transform().children())
        if (auto* sprite = child->gameObject().GetComponent<SpriteRenderer>()) spritePart.push_back(sprite);
    // Update takes the front as the leftmost sprite and the back as the rightmost.
    std::sort(spritePart.begin(), spritePart.end(), [](SpriteRenderer* a, SpriteRenderer* b) {
        return a->transform().position().x < b->transform().position().x;
    });
}

void ScrollScript::Update() {
    if (spritePart.empty()) return;
    const float dt = Time::deltaTime();
    const float dx = speed.x * direction.x * dt;
    const float dy = speed.y * direction.y * dt;
    const float rad = transform().rotation() * Mathf::Deg2Rad;
    transform().Translate({std::cos(rad) * dx - std::sin(rad) * dy, std::sin(rad) * dx + std::cos(rad) * dy, 0.0f});

    SpriteRenderer* first = spritePart.front();
    SpriteRenderer* last = spritePart.back();
    if (first->transform().position().x >= maxPos) return;
    const Vec3 lastAt = last->transform().position();
    // Clouds are placed from a fixed x of 10, wherever the last one is: behind a last cloud 3
    // wide, the next lands at 13. Other types follow the last sprite's real position.
    lastPosition = type == "cloud" ? Vec3{10.0f, lastAt.y, 0.0f} : lastAt;
    Vec3 at = first->transform().position();
    at.x = lastPosition.x + WorldWidth(*last);
    first->transform().SetPosition(at);
    spritePart.erase(spritePart.begin());
    spritePart.push_back(first);
}
