/*
 * Compares each request with the inputs of the last one and lays the text out again only on a
 * difference.
 */
#include "platform/drawing/TextLayout.h"

#include "platform/drawing/Fonts.h"

namespace Engine {

const TextLayout& TextLayoutCache::Get(std::string_view text, int pixelSize, bool bold, int wrapWidth) {
    const uint32_t generation = Fonts::generation();
    if (pixelSize != pixelSize_ || bold != bold_ || wrapWidth != wrapWidth_ || generation != generation_ ||
        text != text_) {
        text_.assign(text);
        pixelSize_ = pixelSize;
        bold_ = bold;
        wrapWidth_ = wrapWidth;
        generation_ = generation;
        layout_ = Fonts::Layout(text, pixelSize, bold, wrapWidth);
    }
    // A later call with other inputs overwrites the layout this reference points to.
    return layout_;
}

}  // namespace Engine
