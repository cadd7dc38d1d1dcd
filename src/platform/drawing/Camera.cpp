/*
 * Converts points between world, viewport and screen space, and finds the camera a scene is seen
 * through. Viewport space is the hub: world and screen conversions are chained through it, so each
 * formula and its inverse must change together. Enabled cameras register with the scene's
 * DrawList, which main() asks first.
 */
#include "platform/drawing/Camera.h"

#include <algorithm>

#include "platform/device/Device.h"
#include "platform/drawing/DrawList.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace Engine {
namespace {

constexpr float kSmallestSize = 1e-4f;

struct ScreenSize {
    float width;
    float height;
};

ScreenSize Screen() {
    // A zero-sized window (minimised) must not turn every conversion into NaN.
    return {static_cast<float>(std::max(1, Device::screenWidth())), static_cast<float>(std::max(1, Device::screenHeight()))};
}

}  // namespace

// Written so that NaN, which fails the comparison, also ends up as the smallest size.
void Camera::SetOrthographicSize(float size) { orthographicSize_ = size > kSmallestSize ? size : kSmallestSize; }

float Camera::aspect() const {
    const ScreenSize s = Screen();
    return s.width / s.height;
}

Vec2 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec3 center = transform().position();
    const float halfHeight = orthographicSize_;
    const float halfWidth = orthographicSize_ * aspect();
    // With size 5 and aspect 2 the half width is 10, so a point 5 units right of the centre lands
    // at 0.5 + 5 / 20 = 0.75. Points out of view fall outside 0..1 and are not clamped.
    return {0.5f + (world.x - center.x) / (2.0f * halfWidth), 0.5f + (world.y - center.y) / (2.0f * halfHeight)};
}

Vec3 Camera::ViewportToWorldPoint(Vec2 viewport) const {
    const Vec3 center = transform().position();
    const float halfHeight = orthographicSize_;
    const float halfWidth = orthographicSize_ * aspect();
    return {center.x + (viewport.x - 0.5f) * 2.0f * halfWidth, center.y + (viewport.y - 0.5f) * 2.0f * halfHeight, 0.0f};
}

Vec2 Camera::ViewportToScreenPoint(Vec2 viewport) const {
    const ScreenSize s = Screen();
    // The y axis flips here, because the viewport counts up from the bottom and the screen down
    // from the top: viewport y 0.25 on a 400 pixel high screen is pixel 300.
    return {viewport.x * s.width, (1.0f - viewport.y) * s.height};
}

Vec2 Camera::ScreenToViewportPoint(Vec2 screen) const {
    const ScreenSize s = Screen();
    return {screen.x / s.width, 1.0f - screen.y / s.height};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Camera* Camera::main() {
    Scene* scene = Scene::Current();
    return scene ? main(*scene) : nullptr;
}

Camera* Camera::main(Scene& scene) {
    if (const DrawList* list = scene.FindSystem<DrawList>())
        if (Camera* camera = list->firstCamera()) return camera;
    // While a Scene::Batch is open nothing is enabled yet, but builders already ask for the camera.
    for (Camera* camera : scene.FindObjectsOfType<Camera>())
        if (camera->enabled()) return camera;
    return nullptr;
}

void Camera::OnEnable() { scene().System<DrawList>().AddCamera(*this); }

void Camera::OnDisable() {
    // The list may be absent, in which case there is nothing to unregister from.
    if (DrawList* list = scene().FindSystem<DrawList>()) list->RemoveCamera(*this);
}

}  // namespace Engine
