/*
 * Turns a label's world-unit size into pixels and hands the laid-out block to the scene's
 * TextTextures. Draw picks a font size from the line height on screen, takes the lines from the
 * layout cache, then places them about the object's position. measuredSize needs no context: it
 * lays the text out at a fixed size and scales the result.
 */
#include "platform/drawing/TextLabel.h"

#include <algorithm>
#include <cmath>

#include "platform/drawing/TextTextures.h"
#include "platform/drawing/RenderContext.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace Engine {
namespace {
// Line height per em, read from the fonts at a size large enough to be exact to a percent.
constexpr int kMeasureSize = 100;
}  // namespace

void TextLabel::SetEffect(TextEffect effect, Color color, Vec2 distance) {
    effect_ = effect;
    effectColor_ = color;
    effectDistance_ = distance;
}

Vec2 TextLabel::measuredSize() const {
    const int measured = Fonts::LineHeight(kMeasureSize, bold_);
    if (text_.empty() || measured <= 0) return {};
    const TextLayout layout = Fonts::Layout(text_, kMeasureSize, bold_);
    // World units per measured pixel: with a line height of 120, character size 0.5 and scale 1, a
    // layout 240 pixels wide measures 1 unit.
    const float unit = characterSize_ * std::fabs(transform().lossyScale().y) / static_cast<float>(measured);
    return {static_cast<float>(layout.width) * unit, static_cast<float>(layout.height()) * unit};
}

void TextLabel::Draw(RenderContext& context) {
    if (text_.empty() || color_.a <= 0.0f) return;
    const Transform& t = transform();
    const float scaleY = std::fabs(t.lossyScale().y);
    const float ppu = context.pixelsPerUnit();
    const float lineHeight = characterSize_ * scaleY * ppu;
    const int measured = Fonts::LineHeight(kMeasureSize, bold_);
    if (lineHeight < 1.0f || measured <= 0) return;

    // Fonts are asked for by em, not line height: if 100 per em measures 120, a 60-pixel line
    // needs an em of 50.
    const float em = lineHeight * kMeasureSize / static_cast<float>(measured);
    const int pixelSize = std::clamp(static_cast<int>(std::lround(em)), 1, Fonts::kMaxPixelSize);
    // Rasterised at the size asked for it stays sharp; only text larger than the fonts go is stretched.
    const float scale = em > static_cast<float>(Fonts::kMaxPixelSize) ? em / static_cast<float>(pixelSize) : 1.0f;
    const TextLayout& layout = layout_.Get(text_, pixelSize, bold_);
    const float width = static_cast<float>(layout.width) * scale;
    const float height = static_cast<float>(layout.height()) * scale;
    // Set before the view test, so a label outside the view still updates its size.
    drawnSize_ = {width / ppu, height / ppu};

    const Vec2 position = t.position().xy();
    // The full diagonal covers the block's reach from its position at any alignment and rotation.
    if (!context.InView(position, std::hypot(width, height) / ppu)) return;
    const Vec2 pivot = context.WorldToPixel(position);
    const float alignFactor = alignment_ == TextAlign::Left ? 0.0f : alignment_ == TextAlign::Center ? 0.5f : 1.0f;

    TextPlacement placement;
    placement.topLeft = {pivot.x - width * alignFactor, pivot.y - height * 0.5f};
    placement.boxWidth = width;
    placement.align = alignment_;
    placement.scale = scale;
    placement.rotation = t.rotation();
    placement.pivot = pivot;

    TextStyle style;
    style.color = color_;
    style.effect = effect_;
    style.effectColor = effectColor_;
    style.effectDistance = effectDistance_ * (ppu * scaleY);
    scene().System<TextTextures>().Draw(context, layout, placement, style);
}

}  // namespace Engine
