#pragma once

#include <array>

#include "platform/drawing/Drawable.h"
#include "platform/base/Math.h"

namespace Engine {

// A straight line between two points (the fishing line), drawn with a width in world units.
class LineRenderer : public Drawable {
public:
    static constexpr int kPositionCount = 2;

    int positionCount() const { return kPositionCount; }
    // Points are in world space, or in the object's local space when useWorldSpace is off.
    Vec3 GetPosition(int index) const;
    void SetPosition(int index, Vec3 position);

    bool useWorldSpace = true;
    float width = 0.02f;  // world units
    Color color = Color::FromRgba8(235, 235, 225, 220);

    void Draw(RenderContext& context) override;

private:
    std::array<Vec3, kPositionCount> points_{};
};

}  // namespace Engine
