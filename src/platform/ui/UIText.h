#pragma once

#include <string>

#include "platform/drawing/TextLayout.h"
#include "platform/ui/UIGraphic.h"

namespace Engine::UI {

// Interface texts and world labels share their effects.
using Engine::TextEffect;

// Where a text sits in its rectangle: the row says the vertical place, the column the alignment of
// every line.
enum class TextAnchor : uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// Text in its element's rectangle: "\n" starts a line, and long lines wrap at the rectangle's width
// (unless wrapping is off). Text that does not fit runs over the rectangle's edges rather than being
// cut, unless best fit shrinks it. The font size is in reference pixels per em, so it scales with the
// canvas. Not a raycast target by default, so labels laid over the sea never swallow a cast.
class Text : public Graphic {
public:
    Text() : Graphic(false) {}

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size > 0.0f ? size : 0.0f; }
    bool bold() const { return bold_; }
    void SetBold(bool bold) { bold_ = bold; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
    bool wrap() const { return wrap_; }
    void SetWrap(bool wrap) { wrap_ = wrap; }

    // Shrinks the text, down to minFontSize at most, until it fits its rectangle: for a button label
    // that is short in English and long in German.
    bool bestFit() const { return bestFit_; }
    float minFontSize() const { return minFontSize_; }
    void SetBestFit(bool fit, float minFontSize = 16.0f) {
        bestFit_ = fit;
        minFontSize_ = minFontSize;
    }

    // A shadow or an outline under the glyphs, for text over the moving sea. The distance is in
    // reference pixels, x right and y up.
    TextEffect effect() const { return effect_; }
    void SetEffect(TextEffect effect, Color color = {0.0f, 0.0f, 0.0f, 0.6f}, Vec2 distance = {3.0f, -3.0f});

    // The size the text takes at its font size, in reference pixels, wrapped at the rectangle's
    // width when wrapping is on: for fitting a panel or a bubble to it.
    Vec2 preferredSize() const;

    // Whether the text, at the size it is drawn at (best fit applied), lies within its rectangle
    // without a word cut between its letters, measured in reference pixels: what a layout check
    // asks of every label in every language.
    bool FitsItsBox() const;

    void DrawGraphic(const GraphicDraw& draw) override;

private:
    // The largest pixel size from `largest` down that fits the box.
    int FittedSize(int largest, int smallest, int wrapWidth, Vec2 box);

    std::string text_;
    float fontSize_ = 40.0f;
    bool bold_ = false;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    bool wrap_ = true;
    bool bestFit_ = false;
    float minFontSize_ = 16.0f;
    TextEffect effect_ = TextEffect::None;
    Color effectColor_{0.0f, 0.0f, 0.0f, 0.6f};
    Vec2 effectDistance_{3.0f, -3.0f};
    TextLayoutCache layout_;

    struct Fit {
        std::string text;
        int largest = -1, smallest = 0, wrapWidth = 0, boxWidth = 0, boxHeight = 0;
        bool bold = false;
        uint32_t generation = 0;
        int size = 0;
    };
    Fit fit_;
};

}  // namespace Engine::UI
