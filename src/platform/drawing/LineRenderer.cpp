/*
 * Stores two points and draws the line between them as two triangles. Draw brings both ends to
 * world space, drops z, converts them to pixels and only then adds the thickness. GetPosition and
 * SetPosition tolerate an index out of range: the first returns a default Vec3, the second changes
 * nothing.
 */
#include "platform/drawing/LineRenderer.h"

#include <SDL.h>

#include <cmath>

#include "platform/drawing/RenderContext.h"
#include "platform/scene/Transform.h"

namespace Engine {

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= kPositionCount) return {};
    return points_[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    if (index < 0 || index >= kPositionCount) return;
    points_[static_cast<size_t>(index)] = position;
}

void LineRenderer::Draw(RenderContext& context) {
    Vec2 a = points_[0].xy();
    Vec2 b = points_[1].xy();
    if (!useWorldSpace) {
        a = transform().TransformPoint(points_[0]).xy();
        b = transform().TransformPoint(points_[1]).xy();
    }
    const Vec2 pa = context.WorldToPixel(a);
    const Vec2 pb = context.WorldToPixel(b);
    const Vec2 d = pb - pa;
    const float length = d.Length();
    // The normal below divides by this length, so ends that practically coincide on screen must
    // draw nothing.
    if (length < 1e-3f) return;
    // A quad, so the line keeps its width at every zoom; at least one pixel so it never vanishes.
    const float half = std::max(width * context.pixelsPerUnit(), 1.0f) * 0.5f;
    // The direction turned by 90 degrees and scaled to half the width: d = (10, 0) with half = 2
    // gives n = (0, 2), a quad 4 pixels thick.
    const Vec2 n{-d.y / length * half, d.x / length * half};
    const SDL_Color c{static_cast<Uint8>(Mathf::Clamp01(color.r) * 255), static_cast<Uint8>(Mathf::Clamp01(color.g) * 255),
                      static_cast<Uint8>(Mathf::Clamp01(color.b) * 255), static_cast<Uint8>(Mathf::Clamp01(color.a) * 255)};
    const SDL_Vertex v[4] = {{{pa.x + n.x, pa.y + n.y}, c, {0, 0}},
                             {{pa.x - n.x, pa.y - n.y}, c, {0, 0}},
                             {{pb.x - n.x, pb.y - n.y}, c, {0, 0}},
                             {{pb.x + n.x, pb.y + n.y}, c, {0, 0}}};
    // Both triangles share the diagonal from corner 0 to corner 2, so the vertices must stay in
    // order around the quad.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    context.Shape(v, 4, indices, 6, SDL_BLENDMODE_BLEND);
}

}  // namespace Engine
