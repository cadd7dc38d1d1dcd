#pragma once

#include <string>

#include "platform/drawing/Drawable.h"
#include "platform/base/Math.h"
#include "platform/drawing/TextLayout.h"

namespace Engine {

// Text placed in the world on its object, like a sprite: a catch's "+25" over the sea, a fish's name.
// The text's block is centred vertically on the object's position; horizontally the position is its
// left edge, centre or right edge as the alignment says, and every line is aligned the same way.
// It turns with the object, grows with its scale (a negative scale does not mirror it: text stays
// readable on a fish that faces the other way), and draws in the world's sorting order.
class TextLabel : public Drawable {
public:
    TextLabel() : Drawable(DrawSpace::World) {}

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // Multiplies the white glyphs; alpha fades the label and its effect.
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    // World units from one line's top to the next one's, before the transform's scale.
    float characterSize() const { return characterSize_; }
    void SetCharacterSize(float size) { characterSize_ = size > 0.0f ? size : 0.0f; }
    TextAlign alignment() const { return alignment_; }
    void SetAlignment(TextAlign alignment) { alignment_ = alignment; }
    bool bold() const { return bold_; }
    void SetBold(bool bold) { bold_ = bold; }
    // A shadow or an outline under the glyphs; the distance is in world units.
    TextEffect effect() const { return effect_; }
    void SetEffect(TextEffect effect, Color color = {0.0f, 0.0f, 0.0f, 0.6f}, Vec2 distance = {0.03f, -0.03f});

    // The block's size in world units at the current scale, as the last frame drew it (zero before).
    Vec2 drawnSize() const { return drawnSize_; }
    // The block's size in world units as its text and character size lay it out now, at the
    // current scale, whether or not it was drawn yet: for placing a label made this frame.
    Vec2 measuredSize() const;

    void Draw(RenderContext& context) override;

private:
    std::string text_;
    Color color_ = Color::White();
    float characterSize_ = 0.5f;
    TextAlign alignment_ = TextAlign::Center;
    bool bold_ = false;
    TextEffect effect_ = TextEffect::None;
    Color effectColor_{0.0f, 0.0f, 0.0f, 0.6f};
    Vec2 effectDistance_{0.03f, -0.03f};
    Vec2 drawnSize_;
    TextLayoutCache layout_;
};

}  // namespace Engine
