/*
 * Measures text, breaks it into lines and draws lines as white pictures, choosing for each
 * character a font face that has its glyph. SplitRuns cuts a line into runs of one face each, and
 * both measuring and drawing work on those runs, so their positions agree. Open fonts, glyph
 * coverage and line metrics are cached in one shared State until SetFontPath empties it. There is
 * no lock around that state, so calls from several threads must not overlap. A face that cannot be
 * opened is reported once, and the remaining faces stand in for it where they can.
 */
#include "platform/drawing/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <unordered_map>

#include "platform/base/Log.h"

namespace Engine {
namespace {

constexpr int kFaceCount = 3;
// Glyph coverage does not depend on the size, so one small size answers "does this face have it".
constexpr int kProbeSize = 16;
// Sizes in use are few (a handful of text sizes times the canvas scale), but a window being resized
// or a label zooming passes through many; the least recently used ones are closed past this.
constexpr size_t kMaxOpenFonts = 40;

struct FaceInfo {
    const char* defaultPath;
    const char* environment;
    const char* covers;
};

constexpr FaceInfo kFaces[kFaceCount] = {
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "REELDEEP_FONT_REGULAR", "Latin, Cyrillic and Greek text"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "REELDEEP_FONT_BOLD", "bold text"},
    {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "REELDEEP_FONT_CJK", "Chinese text"},
};

// A face, and whether SDL_ttf emboldens it (a bold text falling back to a face without a bold cut).
struct Pick {
    FontFace face = FontFace::Regular;
    bool embolden = false;
    bool operator==(const Pick&) const = default;
};

// Faces in order of preference; Choose takes the first that has the glyph. In bold text a
// character that only the Cjk face has ends up as that face, emboldened.
constexpr Pick kRegularChain[] = {{FontFace::Regular, false}, {FontFace::Cjk, false}};
constexpr Pick kBoldChain[] = {{FontFace::Bold, false}, {FontFace::Regular, true}, {FontFace::Cjk, true}};

struct Run {
    Pick pick;
    std::string text;
};

struct LineMetrics {
    int ascent = 0;
    int height = 0;
};

struct OpenFont {
    TTF_Font* font = nullptr;
    uint64_t lastUse = 0;
};

struct FaceState {
    std::filesystem::path override;
    bool failed = false;  // reported once; not retried until its path changes
};

struct State {
    bool ttfReady = false;
    bool ttfFailed = false;
    std::array<FaceState, kFaceCount> faces;
    std::unordered_map<uint32_t, OpenFont> fonts;
    uint64_t clock = 0;
    // Bit f set: face f has the glyph. Bit 7: looked up.
    std::unordered_map<char32_t, uint8_t> coverage;
    std::unordered_map<uint32_t, LineMetrics> metrics;
    // Goes up with each SetFontPath, so that a holder of older pictures or measurements can tell
    // that they are out of date.
    uint32_t generation = 1;

    // The fonts must be closed while SDL_ttf is still running, so TTF_Quit comes last.
    ~State() {
        for (auto& [key, open] : fonts) TTF_CloseFont(open.font);
        fonts.clear();
        if (ttfReady) TTF_Quit();
    }
};

State& S() {
    static State state;
    return state;
}

size_t Index(FontFace face) { return static_cast<size_t>(face); }

// Starts SDL_ttf the first time a font is needed. A failure is remembered, so the warning is
// logged once and later calls give up at once.
bool EnsureTtf() {
    State& s = S();
    if (s.ttfReady) return true;
    if (s.ttfFailed) return false;
    if (TTF_Init() != 0) {
        s.ttfFailed = true;
        Log::Warning(std::string("text cannot be drawn: SDL_ttf did not start: ") + TTF_GetError());
        return false;
    }
    s.ttfReady = true;
    return true;
}

// `keep` is the font just opened, which the caller is about to use. The search looks at every open
// font, which is cheap at this limit and happens only when a new one was opened.
void CloseLeastRecentlyUsed(uint32_t keep) {
    State& s = S();
    auto oldest = s.fonts.end();
    for (auto it = s.fonts.begin(); it != s.fonts.end(); ++it)
        if (it->first != keep && (oldest == s.fonts.end() || it->second.lastUse < oldest->second.lastUse)) oldest = it;
    if (oldest == s.fonts.end()) return;
    TTF_CloseFont(oldest->second.font);
    s.fonts.erase(oldest);
}

// The open font for a face at a size; nullptr when the face's file cannot be opened. Pointers stay
// valid only until the next call (it may close a font to make room).
TTF_Font* GetFont(Pick pick, int pixelSize) {
    if (!EnsureTtf()) return nullptr;
    State& s = S();
    FaceState& face = s.faces[Index(pick.face)];
    if (face.failed) return nullptr;
    // The face takes the two lowest bits, emboldening the third, and the size the rest: face 1,
    // emboldened, at size 20 gives 1 + 4 + 160 = 165.
    const uint32_t key = static_cast<uint32_t>(Index(pick.face)) | (pick.embolden ? 4u : 0u) |
                         (static_cast<uint32_t>(pixelSize) << 3);
    auto found = s.fonts.find(key);
    if (found != s.fonts.end()) {
        found->second.lastUse = ++s.clock;
        return found->second.font;
    }
    const std::filesystem::path path = Fonts::FontPath(pick.face);
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        // Applies to the face at every size, until SetFontPath gives it a path again.
        face.failed = true;
        const FaceInfo& info = kFaces[Index(pick.face)];
        Log::Warning(std::string("font file for ") + info.covers + " is missing or unreadable: " + path.string() +
                     " (" + TTF_GetError() + "); set " + info.environment +
                     " to another font file, or install the font package");
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (pick.embolden) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    s.fonts.emplace(key, OpenFont{font, ++s.clock});
    if (s.fonts.size() > kMaxOpenFonts) CloseLeastRecentlyUsed(key);
    return font;
}

// Asks each face once per character and remembers the answer. A glyph in faces 0 and 2 gives 0x80
// + 1 + 4 = 0x85, and one that no face has gives 0x80. A face that cannot be opened counts as not
// having the glyph.
uint8_t Coverage(char32_t cp) {
    State& s = S();
    auto [it, inserted] = s.coverage.try_emplace(cp, uint8_t{0x80});
    if (!inserted) return it->second;
    uint8_t mask = 0x80;
    for (int f = 0; f < kFaceCount; ++f) {
        TTF_Font* font = GetFont({static_cast<FontFace>(f), false}, kProbeSize);
        if (font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp))) mask |= static_cast<uint8_t>(1u << f);
    }
    it->second = mask;
    return mask;
}

// Emboldening is left out because it does not change which file is opened.
bool Available(Pick pick) { return GetFont({pick.face, false}, kProbeSize) != nullptr; }

template <size_t N>
Pick Choose(const Pick (&chain)[N], char32_t cp) {
    const uint8_t mask = Coverage(cp);
    for (const Pick& p : chain)
        if (mask & (1u << Index(p.face))) return p;
    // No face has it: the first face that opens draws its "missing glyph" box.
    for (const Pick& p : chain)
        if (Available(p)) return p;
    // No face opens at all: GetFont will return nullptr for this one too, and the run then has no
    // width and no picture.
    return chain[0];
}

Pick PickFor(char32_t cp, bool bold) { return bold ? Choose(kBoldChain, cp) : Choose(kRegularChain, cp); }

// Reads the code point at s[i] and moves i past it. A malformed byte reads as U+FFFD and is skipped
// alone, so broken text still shows up and never loops.
char32_t NextCodepoint(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // The sequence would run past the end of the text.
    if (i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // Refuses values written with more bytes than they need (C0 80 would read as 0), values past
    // the end of Unicode, and surrogates, which UTF-8 does not allow.
    if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

// Expects a valid code point, as NextCodepoint returns. Since runs are built from these, their
// text is valid UTF-8 even where the input was not.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsSpace(char32_t cp) { return cp == ' ' || cp == '\t'; }

// Splits a line into runs of one face each. Spaces stay in the run they follow, so a Chinese word
// between Latin ones does not break the line into more pieces than it needs.
std::vector<Run> SplitRuns(std::string_view line, bool bold) {
    std::vector<Run> runs;
    for (size_t i = 0; i < line.size();) {
        char32_t cp = NextCodepoint(line, i);
        if (cp == '\t') cp = ' ';
        // Control characters have no picture. Dropping zero matters most: the run's text goes to
        // SDL_ttf as a C string and would end there.
        if (cp < 0x20 || cp == 0x7F) continue;
        if (IsSpace(cp) && !runs.empty()) {
            runs.back().text += ' ';
            continue;
        }
        const Pick pick = PickFor(cp, bold);
        // If only the Cjk face has X, "ab X c" gives the runs "ab ", "X " and "c".
        if (runs.empty() || !(runs.back().pick == pick)) runs.push_back({pick, {}});
        AppendUtf8(runs.back().text, cp);
    }
    return runs;
}

// A run that cannot be measured counts as 0 wide, in line with RenderLine, which leaves out a run
// without a font.
int RunWidth(const Run& run, int pixelSize) {
    TTF_Font* font = GetFont(run.pick, pixelSize);
    int w = 0;
    int h = 0;
    if (!font || TTF_SizeUTF8(font, run.text.c_str(), &w, &h) != 0) return 0;
    return w;
}

int ClampSize(int pixelSize) { return std::clamp(pixelSize, 1, Fonts::kMaxPixelSize); }

// Every face a text of this weight may use counts, so that all texts of one size share one line box.
LineMetrics Metrics(int pixelSize, bool bold) {
    State& s = S();
    const uint32_t key = (static_cast<uint32_t>(pixelSize) << 1) | (bold ? 1u : 0u);
    if (auto it = s.metrics.find(key); it != s.metrics.end()) return it->second;
    int ascent = 0;
    int descent = 0;
    int skip = 0;
    // Generic because the two chains are arrays of different lengths.
    const auto add = [&](const auto& chain) {
        for (const Pick& p : chain) {
            TTF_Font* font = GetFont(p, pixelSize);
            if (!font) continue;
            ascent = std::max(ascent, TTF_FontAscent(font));
            descent = std::min(descent, TTF_FontDescent(font));
            skip = std::max(skip, TTF_FontLineSkip(font));
        }
    };
    if (bold) add(kBoldChain);
    else add(kRegularChain);
    // SDL_ttf gives the descent as a negative number, so subtracting it adds the part below the
    // baseline: ascent 19, descent -5 and skip 23 give a height of 24.
    LineMetrics m{ascent, std::max(skip, ascent - descent)};
    s.metrics.emplace(key, m);
    return m;
}

bool IsCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Punctuation that must not start a line, and that must not end one.
bool NoBreakBefore(char32_t c) {
    static constexpr char32_t kClosing[] = {
        '!', '%', ')', ',', '.', ':', ';', '?', ']', '}', 0x00BB, 0x2019, 0x201D, 0x2026, 0x3001, 0x3002,
        0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x30FC, 0xFF01, 0xFF05, 0xFF09, 0xFF0C, 0xFF0E,
        0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D, 0xFF5E};
    return std::find(std::begin(kClosing), std::end(kClosing), c) != std::end(kClosing);
}

bool NoBreakAfter(char32_t c) {
    static constexpr char32_t kOpening[] = {'(', '[', '{', 0x00AB, 0x2018, 0x201C, 0x3008, 0x300A,
                                            0x300C, 0x300E, 0x3010, 0x3014, 0xFF08, 0xFF3B, 0xFF5B};
    return std::find(std::begin(kOpening), std::end(kOpening), c) != std::end(kOpening);
}

// Spaces belong to the word before them, so a break comes after the last space of a row and never
// before one. That test comes first, so after a space even closing punctuation may start a line.
// Without a space, a break needs a CJK character on at least one side and no punctuation that
// forbids it.
bool CanBreakBetween(char32_t a, char32_t b) {
    if (IsSpace(a)) return !IsSpace(b);
    if (IsSpace(b) || NoBreakBefore(b) || NoBreakAfter(a)) return false;
    return IsCjk(a) || IsCjk(b);
}

// Looking at single bytes is enough: in UTF-8 the bytes of longer characters are all 0x80 or
// above, so none can look like a space or tab.
std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && IsSpace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Trailing spaces are dropped from both the text and the width, so a line that was broken after a
// space does not count it.
void Emit(TextLayout& layout, std::string_view line) {
    const std::string_view trimmed = TrimRight(line);
    layout.lines.push_back({std::string(trimmed), Fonts::Width(trimmed, layout.pixelSize, layout.bold)});
}

// Cuts a word too wide for any line into pieces that fit (at least one character each); the last
// piece stays in `line` for what follows.
void BreakWord(TextLayout& layout, std::string_view word, int wrapWidth, std::string& line) {
    line.clear();
    layout.cutWords = true;
    for (size_t i = 0; i < word.size();) {
        const size_t start = i;
        NextCodepoint(word, i);
        std::string candidate = line;
        candidate.append(word.substr(start, i - start));
        // The test for an empty line lets a single character through even when it is wider than
        // the wrap width, so every piece holds something. With characters 10 wide and a wrap width
        // of 25, "abcde" emits "ab" and "cd" and leaves "e" in `line`.
        if (!line.empty() && Fonts::Width(TrimRight(candidate), layout.pixelSize, layout.bold) > wrapWidth) {
            Emit(layout, line);
            line.assign(word.substr(start, i - start));
        } else {
            line = std::move(candidate);
        }
    }
}

// Cuts the paragraph into segments at the places where a break is allowed and fills each line with
// as many as fit. With characters 10 wide and a wrap width of 55, "aa bb cc" has the segments "aa
// ", "bb " and "cc"; "aa bb" is 50 wide and fits, the whole would be 80, so the lines are "aa bb"
// and "cc".
void WrapParagraph(TextLayout& layout, std::string_view paragraph, int wrapWidth) {
    struct Glyph {
        char32_t cp;
        size_t begin;
    };
    std::vector<Glyph> glyphs;
    for (size_t i = 0; i < paragraph.size();) {
        const size_t begin = i;
        glyphs.push_back({NextCodepoint(paragraph, i), begin});
    }
    std::string line;
    size_t segmentStart = 0;
    for (size_t g = 0; g < glyphs.size(); ++g) {
        const bool last = g + 1 == glyphs.size();
        if (!last && !CanBreakBetween(glyphs[g].cp, glyphs[g + 1].cp)) continue;
        const size_t end = last ? paragraph.size() : glyphs[g + 1].begin;
        const std::string_view segment = paragraph.substr(segmentStart, end - segmentStart);
        segmentStart = end;
        const int trimmedWidth = Fonts::Width(TrimRight(segment), layout.pixelSize, layout.bold);
        // The line is measured whole: glyphs measured one by one add up wider than set together.
        if (!line.empty() && Fonts::Width(TrimRight(line + std::string(segment)), layout.pixelSize, layout.bold) > wrapWidth) {
            Emit(layout, line);
            line.clear();
        }
        // Reached with an empty line when the segment is the first or the line before it was just
        // emitted, so BreakWord may clear `line` without losing text.
        if (line.empty() && trimmedWidth > wrapWidth) {
            BreakWord(layout, segment, wrapWidth, line);
            continue;
        }
        line.append(segment);
    }
    // Runs for an empty paragraph too, so a blank line in the text keeps its place in the layout.
    Emit(layout, line);
}

// Lays the run's white glyphs into the line picture, keeping the stronger alpha where runs touch so
// that a glyph reaching into its neighbour's box is not cut.
void Compose(SDL_Surface* line, SDL_Surface* run, int atX, int atY) {
    for (int y = 0; y < run->h; ++y) {
        const int ty = atY + y;
        if (ty < 0 || ty >= line->h) continue;
        // Rows are found through the pitch because they may be padded.
        const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(run->pixels) + y * run->pitch);
        auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(line->pixels) + ty * line->pitch);
        for (int x = 0; x < run->w; ++x) {
            const int tx = atX + x;
            if (tx < 0 || tx >= line->w) continue;
            const Uint32 a = std::max(src[x] >> 24, dst[tx] >> 24);
            dst[tx] = (a << 24) | 0x00FFFFFFu;
        }
    }
}

}  // namespace

// A path set by SetFontPath comes first, then a non-empty environment variable, then the default.
// Fonts that are already open are not affected by a later change of the variable.
std::filesystem::path Fonts::FontPath(FontFace face) {
    const FaceState& state = S().faces[Index(face)];
    if (!state.override.empty()) return state.override;
    const FaceInfo& info = kFaces[Index(face)];
    if (const char* env = std::getenv(info.environment); env && *env) return env;
    return info.defaultPath;
}

// Closes the fonts of all faces, not just this one, because coverage and metrics combine several
// faces and must be worked out afresh. An empty path returns the face to its environment variable
// or default.
void Fonts::SetFontPath(FontFace face, std::filesystem::path path) {
    State& s = S();
    for (auto& [key, open] : s.fonts) TTF_CloseFont(open.font);
    s.fonts.clear();
    s.coverage.clear();
    s.metrics.clear();
    s.faces[Index(face)].override = std::move(path);
    s.faces[Index(face)].failed = false;
    ++s.generation;
}

bool Fonts::IsAvailable(FontFace face) { return Available({face, false}); }

uint32_t Fonts::generation() { return S().generation; }

FontFace Fonts::FaceForGlyph(char32_t codepoint, bool bold) { return PickFor(codepoint, bold).face; }

int Fonts::LineHeight(int pixelSize, bool bold) { return Metrics(ClampSize(pixelSize), bold).height; }

// Takes a single line: a line break is dropped like other control characters and adds no width.
int Fonts::Width(std::string_view line, int pixelSize, bool bold) {
    pixelSize = ClampSize(pixelSize);
    int width = 0;
    for (const Run& run : SplitRuns(line, bold)) width += RunWidth(run, pixelSize);
    return width;
}

TextLayout Fonts::Layout(std::string_view text, int pixelSize, bool bold, int wrapWidth) {
    TextLayout layout;
    layout.pixelSize = ClampSize(pixelSize);
    layout.bold = bold;
    layout.lineHeight = Metrics(layout.pixelSize, bold).height;
    size_t start = 0;
    // Goes round once more after the last line break, so "a\n" gives two lines, the second empty,
    // and empty text gives one.
    while (true) {
        const size_t end = text.find('\n', start);
        std::string_view paragraph = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        if (wrapWidth > 0) {
            WrapParagraph(layout, paragraph, wrapWidth);
        } else {
            // Without wrapping the line keeps its trailing spaces, and they count in its width.
            layout.lines.push_back({std::string(paragraph), Width(paragraph, layout.pixelSize, bold)});
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    for (const TextLine& line : layout.lines) layout.width = std::max(layout.width, line.width);
    return layout;
}

Vec2 Fonts::Measure(std::string_view text, int pixelSize, bool bold, int wrapWidth) {
    const TextLayout layout = Layout(text, pixelSize, bold, wrapWidth);
    return {static_cast<float>(layout.width), static_cast<float>(layout.height())};
}

// The caller owns the surface and must free it. The result is nullptr for a line with nothing but
// spaces, and when no picture could be made.
SDL_Surface* Fonts::RenderLine(std::string_view line, int pixelSize, bool bold) {
    pixelSize = ClampSize(pixelSize);
    const std::vector<Run> runs = SplitRuns(line, bold);
    const bool blank = std::all_of(runs.begin(), runs.end(), [](const Run& r) {
        return r.text.find_first_not_of(' ') == std::string::npos;
    });
    if (blank) return nullptr;
    const LineMetrics metrics = Metrics(pixelSize, bold);

    struct Piece {
        SDL_Surface* surface;
        int x;
        int y;
    };
    std::vector<Piece> pieces;
    int x = 0;
    int width = 0;
    for (const Run& run : runs) {
        // Used only within this round of the loop, since the next GetFont may close it.
        TTF_Font* font = GetFont(run.pick, pixelSize);
        if (!font) continue;
        const int ascent = TTF_FontAscent(font);
        int advance = 0;
        int h = 0;
        TTF_SizeUTF8(font, run.text.c_str(), &advance, &h);
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (rendered && rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
            SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(rendered);
            rendered = converted;
        }
        if (rendered) {
            // Moves each run down so that all share one baseline: in a line with ascent 19, a font
            // with ascent 15 starts at y = 4.
            pieces.push_back({rendered, x, metrics.ascent - ascent});
            // A run's picture may reach further than its advance, so the width follows the
            // pictures while x follows the advances that Width adds up.
            width = std::max(width, x + rendered->w);
        }
        x += advance;
    }
    SDL_Surface* out = nullptr;
    if (width > 0 && metrics.height > 0) {
        out = SDL_CreateRGBSurfaceWithFormat(0, width, metrics.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (out) {
            for (int row = 0; row < out->h; ++row) {
                auto* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + row * out->pitch);
                // Transparent white, not transparent black, so that filtering a scaled picture
                // does not mix dark colour into the glyph edges.
                std::fill(p, p + out->w, 0x00FFFFFFu);
            }
            for (const Piece& piece : pieces) Compose(out, piece.surface, piece.x, piece.y);
        }
    }
    // The pieces are freed whether or not the line picture could be made.
    for (const Piece& piece : pieces) SDL_FreeSurface(piece.surface);
    return out;
}

}  // namespace Engine
