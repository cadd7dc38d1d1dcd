#pragma once

#include "platform/scene/Component.h"
#include "platform/base/Math.h"

namespace Engine {

class Scene;

// The orthographic view of the world that the renderer draws: centred on its object's position,
// orthographicSize world units from the centre to the top edge, as wide as the screen's aspect
// allows. Rotation of the camera object is not applied.
//
// Coordinate spaces: world (metres, y up); viewport (0..1, origin bottom left); screen (pixels of
// the current screen, Device::screenWidth × screenHeight, origin top left, as Input reports).
class Camera final : public Component {
public:
    float orthographicSize() const { return orthographicSize_; }
    // Sizes at or below zero are raised to a tiny positive size, so conversions stay finite.
    void SetOrthographicSize(float size);
    Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color color) { backgroundColor_ = color; }

    // Screen width / height.
    float aspect() const;

    Vec2 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec2 viewport) const;  // z is 0, the plane of the game
    Vec2 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec2 screen) const;      // z is 0
    Vec2 ViewportToScreenPoint(Vec2 viewport) const;
    Vec2 ScreenToViewportPoint(Vec2 screen) const;

    // The first enabled camera on an active object of the current scene (nullptr when there is
    // none), and the same for a given scene.
    static Camera* main();
    static Camera* main(Scene& scene);

    void OnEnable() override;
    void OnDisable() override;

private:
    float orthographicSize_ = 5.0f;
    Color backgroundColor_ = Color::FromRgba8(25, 40, 64);
};

}  // namespace Engine
