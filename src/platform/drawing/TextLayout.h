#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"

// Text as the text components hold it: laid out in lines and styled, with nothing of the renderer
// that turns it into pixels (TextTextures).
namespace Engine {

// One line of a laid-out text.
struct TextLine {
    std::string text;  // UTF-8, without the line break and without trailing spaces
    int width = 0;     // pixels
};

// A text broken into lines at one pixel size, as Fonts::Layout makes it.
struct TextLayout {
    std::vector<TextLine> lines;
    int pixelSize = 0;
    bool bold = false;
    int width = 0;       // of the widest line
    int lineHeight = 0;  // from one line's top to the next one's; every line's picture is this tall
    bool cutWords = false;  // a word wider than the wrap width had to be cut between its letters

    int height() const { return lineHeight * static_cast<int>(lines.size()); }
};

enum class TextAlign : uint8_t { Left, Center, Right };

// Extra copies drawn under the text so that it reads over a busy background: a soft dark shadow,
// or an outline all around.
enum class TextEffect : uint8_t { None, Shadow, Outline };

struct TextStyle {
    Color color = Color::White();               // alpha fades the text and its effect
    TextEffect effect = TextEffect::None;
    Color effectColor{0.0f, 0.0f, 0.0f, 0.6f};
    Vec2 effectDistance{2.0f, -2.0f};           // output pixels, x right, y up; an outline uses |x|
};

// Where a laid-out text block goes on the output.
struct TextPlacement {
    Vec2 topLeft;            // output pixels of the block's top-left corner, before turning
    float boxWidth = 0.0f;   // lines are aligned within this width (output pixels)
    TextAlign align = TextAlign::Left;
    float scale = 1.0f;      // output pixels per pixel of the rasterised text
    float rotation = 0.0f;   // degrees, counter-clockwise as seen, about `pivot`
    Vec2 pivot;              // output pixels
};

// The last layout of one text element, made again only when its text, size or fonts change.
class TextLayoutCache {
public:
    const TextLayout& Get(std::string_view text, int pixelSize, bool bold, int wrapWidth = 0);

private:
    std::string text_;
    int pixelSize_ = -1;
    bool bold_ = false;
    int wrapWidth_ = 0;
    uint32_t generation_ = 0;
    TextLayout layout_;
};

}  // namespace Engine
