#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"
#include "platform/drawing/TextLayout.h"

struct SDL_Surface;

namespace Engine {

// The font files text is drawn with. Every glyph is drawn with the first face of its chain that has
// it: regular text tries Regular, then Cjk; bold text tries Bold, then Regular and Cjk emboldened.
// So Latin, Cyrillic and Greek come from DejaVu Sans and Chinese from WenQuanYi Micro Hei, even
// inside one string ("ПОЙМАЛ 鱼 Ωμέγα").
enum class FontFace : uint8_t { Regular, Bold, Cjk };

// Text rasterisation with SDL_ttf. Sizes are pixels per em (a font's nominal size). Everything runs
// on the main thread; no window or video subsystem is needed, so headless runs draw text too.
//
// A face whose file is missing is reported once with a warning that names the file and how to
// point at another one; its glyphs then fall to the next face of the chain, and text that no face
// can draw measures 0 and draws nothing.
class Fonts {
public:
    // The largest pixel size rasterised; larger text is drawn from this size, scaled.
    static constexpr int kMaxPixelSize = 256;

    // The file of a face: the one set with SetFontPath, else $REELDEEP_FONT_REGULAR,
    // $REELDEEP_FONT_BOLD or $REELDEEP_FONT_CJK, else the Debian package's file under
    // /usr/share/fonts/truetype.
    static std::filesystem::path FontPath(FontFace face);
    // Points a face at another file (an empty path: back to the environment or the default). Every
    // text laid out or rasterised before is done again with it.
    static void SetFontPath(FontFace face, std::filesystem::path path);
    // Whether the face's file could be opened.
    static bool IsAvailable(FontFace face);
    // Changes whenever a font path changes, so that caches of laid-out or rasterised text can tell.
    static uint32_t generation();

    // The face that draws this code point in regular or bold text.
    static FontFace FaceForGlyph(char32_t codepoint, bool bold);

    // Height of one line at this size (the same for every text, whichever faces it uses, so that a
    // label keeps its place when its language changes).
    static int LineHeight(int pixelSize, bool bold);
    // Width of one line of text, in pixels ("\n" is not a break here).
    static int Width(std::string_view line, int pixelSize, bool bold);
    // Breaks a text into lines at "\n" and, when wrapWidth > 0, wherever a line would grow wider than
    // wrapWidth pixels: after spaces, between Chinese characters (not before closing punctuation
    // such as "，" or "。"), and inside a word only when the word alone is too wide.
    static TextLayout Layout(std::string_view text, int pixelSize, bool bold, int wrapWidth = 0);
    // Width and height in pixels of the laid-out text.
    static Vec2 Measure(std::string_view text, int pixelSize, bool bold, int wrapWidth = 0);

    // One line drawn in white on transparent black (ARGB8888), LineHeight tall, to be tinted when
    // drawn. The caller frees it. nullptr when there is nothing to draw (empty or blank text, no font).
    static SDL_Surface* RenderLine(std::string_view line, int pixelSize, bool bold);
};

}  // namespace Engine
