/*
 * Lays text out in its element's rectangle and draws it, shrinking it first when best fit is on.
 * DrawGraphic works in screen pixels, so glyphs are rasterised at the size they show, while
 * preferredSize and FitsItsBox measure in reference pixels. Layouts and the last fitted size are
 * cached between draws. A wrap width of 0 means no wrapping throughout.
 */
#include "platform/ui/UIText.h"

#include <algorithm>
#include <cmath>

#include "platform/drawing/TextTextures.h"
#include "platform/drawing/Fonts.h"

namespace Engine::UI {
namespace {

// Both rely on TextAnchor listing three columns per row: LowerCenter is 7, so row 2 and column 1.
// Reordering the enum would break the placement.
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }

int PixelSize(float size) { return std::clamp(static_cast<int>(std::lround(size)), 1, Fonts::kMaxPixelSize); }

}  // namespace

void Text::SetEffect(TextEffect effect, Color color, Vec2 distance) {
    effect_ = effect;
    effectColor_ = color;
    effectDistance_ = distance;
}

Vec2 Text::preferredSize() const {
    // Measured at the full font size, so best fit does not affect the result.
    const int wrapWidth = wrap_ ? static_cast<int>(FrameOnScreen(gameObject()).rect.width) : 0;
    return Fonts::Measure(text_, PixelSize(fontSize_), bold_, wrapWidth);
}

int Text::FittedSize(int largest, int smallest, int wrapWidth, Vec2 box) {
    const int boxWidth = static_cast<int>(std::ceil(box.x));
    const int boxHeight = static_cast<int>(std::ceil(box.y));
    // Everything the result depends on is compared, so an unchanged label skips the search. A new
    // input to the layout has to join this key.
    if (fit_.largest == largest && fit_.smallest == smallest && fit_.wrapWidth == wrapWidth && fit_.boxWidth == boxWidth &&
        fit_.boxHeight == boxHeight && fit_.bold == bold_ && fit_.generation == Fonts::generation() && fit_.text == text_)
        return fit_.size;
    // A size at which a word has to be cut between its letters does not fit either.
    const auto fits = [&](int size) {
        const TextLayout layout = Fonts::Layout(text_, size, bold_, wrapWidth);
        return !layout.cutWords && layout.width <= boxWidth && layout.height() <= boxHeight;
    };
    // Sizes that fit form a run from the smallest up (one more pixel never makes text narrower), so
    // the largest is found by halving.
    int lo = smallest;
    // Needs smallest to be no more than largest. The smallest size is never tested: it is returned
    // when nothing larger fits, even if it overflows.
    int hi = largest;
    if (fits(hi)) {
        lo = hi;
    } else {
        while (lo < hi) {
            // Rounding up guarantees progress: with lo 16 and hi 17, rounding down would pick 16
            // again and never end.
            const int mid = (lo + hi + 1) / 2;
            if (fits(mid)) lo = mid;
            else hi = mid - 1;
        }
    }
    fit_ = {text_, largest, smallest, wrapWidth, boxWidth, boxHeight, bold_, Fonts::generation(), lo};
    return lo;
}

bool Text::FitsItsBox() const {
    if (text_.empty() || fontSize_ <= 0.0f) return true;
    const RectF box = FrameOnScreen(gameObject()).rect;
    // Kept at 1 or more, because a very narrow box rounded down to 0 would turn wrapping off.
    const int wrapWidth = wrap_ ? std::max(1, static_cast<int>(std::floor(box.width))) : 0;
    const auto fits = [&](int size) {
        const TextLayout layout = Fonts::Layout(text_, size, bold_, wrapWidth);
        return !layout.cutWords && static_cast<float>(layout.width) <= std::ceil(box.width) &&
               static_cast<float>(layout.height()) <= std::ceil(box.height);
    };
    const int largest = PixelSize(fontSize_);
    if (fits(largest)) return true;
    // Best fit draws at the smallest size when nothing fits; that one must fit then.
    return bestFit_ && fits(std::min(largest, PixelSize(minFontSize_)));
}

void Text::DrawGraphic(const GraphicDraw& draw) {
    const Color color = DrawnColor(draw.alpha);
    if (text_.empty() || color.a <= 0.0f || fontSize_ <= 0.0f) return;
    const float em = fontSize_ * draw.pixelScale.y;
    int pixelSize = PixelSize(em);
    // Rasterised at the size it shows it stays sharp; only text past the largest raster size is stretched.
    const float scale = em > static_cast<float>(Fonts::kMaxPixelSize) ? em / static_cast<float>(pixelSize) : 1.0f;
    // The layout is made at raster size and enlarged afterwards, so the box is divided by the
    // scale first: at scale 1.5, a box of 600 wraps at 400.
    const int wrapWidth = wrap_ ? std::max(1, static_cast<int>(std::floor(draw.rect.width / scale))) : 0;
    if (bestFit_) {
        // A minimum above the font size is lowered to it, so best fit never enlarges text and the
        // search bounds stay in order.
        const int smallest = std::min(pixelSize, PixelSize(minFontSize_ * draw.pixelScale.y));
        pixelSize = FittedSize(pixelSize, smallest, wrapWidth, {draw.rect.width / scale, draw.rect.height / scale});
    }
    const TextLayout& layout = layout_.Get(text_, pixelSize, bold_, wrapWidth);

    const float height = static_cast<float>(layout.height()) * scale;
    const int row = Row(alignment_);
    // Screen y runs down from the top edge. Text taller than its box gives a negative shift: 140
    // in a box of 100 moves up 20 when centred, overflowing both edges equally, while lower
    // alignment overflows only at the top.
    float top = draw.rect.y;
    if (row == 1) top += (draw.rect.height - height) * 0.5f;
    else if (row == 2) top += draw.rect.height - height;

    TextPlacement placement;
    placement.topLeft = {draw.rect.x, top};
    placement.boxWidth = draw.rect.width;
    placement.align = static_cast<TextAlign>(Column(alignment_));
    placement.scale = scale;

    TextStyle style;
    style.color = color;
    style.effect = effect_;
    style.effectColor = effectColor_;
    // Scaled along with the canvas so a shadow keeps its proportion to the glyphs; y still points
    // up here.
    style.effectDistance = {effectDistance_.x * draw.pixelScale.x, effectDistance_.y * draw.pixelScale.y};
    draw.text.Draw(draw.context, layout, placement, style);
}

}  // namespace Engine::UI
