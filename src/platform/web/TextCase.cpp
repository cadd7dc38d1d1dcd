// The browser build's TextCase: the browser's own Unicode case rules (String.toLocaleUpperCase, which
// follows the same CLDR data as ICU) in place of ICU, whose data alone would outweigh the game.
#include "platform/device/TextCase.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/network/Utf8.h"

namespace Engine {
namespace {

// The text upper-cased by the rules of a BCP 47 tag (ICU's "zh_Hant" is "zh-Hant" there); a tag
// the browser refuses, and the empty one, use the root rules. Malformed UTF-8 reads as U+FFFD.
// The result is malloc'ed UTF-8 for the caller to free.
EM_JS(char*, reeldeep_to_upper, (const char* text, int size, const char* locale), {
    var source = UTF8ToString(text, size);
    var tag = UTF8ToString(locale).replace(/_/g, '-');
    var upper;
    try {
        upper = tag ? source.toLocaleUpperCase(tag) : source.toUpperCase();
    } catch (e) {
        upper = source.toUpperCase();
    }
    var bytes = lengthBytesUTF8(upper) + 1;
    var out = _malloc(bytes);
    stringToUTF8(upper, out, bytes);
    return out;
});

// `text` with each maximal ill-formed subpart replaced by U+FFFD (Unicode's recommended practice, as
// ICU does it): the browser's decoding of short strings does not check.
std::string WellFormed(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const Utf8::Sequence s = Utf8::At(text, i);
        if (s.length > 0) {
            out.append(text.substr(i, s.length));
            i += s.length;
        } else {
            out += "\xEF\xBF\xBD";
            i += s.subpart;
        }
    }
    return out;
}

// Unicode's White_Space property, the same set ICU's u_isUWhiteSpace answers for.
bool IsWhiteSpace(uint32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The code point that starts at `at` and its length; a malformed sequence reads as no white space.
uint32_t DecodeAt(std::string_view s, size_t at, size_t& length) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    const uint8_t first = byte(at);
    length = 1;
    if (first < 0x80) return first;
    int more = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : -1;
    if (more < 0 || at + static_cast<size_t>(more) >= s.size() || first > 0xF4) return 0xFFFD;
    uint32_t c = first & (0x3F >> more);
    for (int i = 1; i <= more; ++i) {
        const uint8_t next = byte(at + static_cast<size_t>(i));
        if ((next & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (next & 0x3F);
    }
    length = static_cast<size_t>(more) + 1;
    return c;
}

// Where the code point that ends just before `end` starts.
size_t StartBefore(std::string_view s, size_t begin, size_t end) {
    size_t at = end - 1;
    while (at > begin && end - at < 4 && (static_cast<uint8_t>(s[at]) & 0xC0) == 0x80) --at;
    return at;
}

}  // namespace

std::string TextCase::ToUpper(std::string_view utf8, std::string_view localeId) {
    const std::string locale(localeId);
    const std::string text = WellFormed(utf8);
    std::unique_ptr<char, decltype(&std::free)> upper(
        reeldeep_to_upper(text.data(), static_cast<int>(text.size()), locale.c_str()), &std::free);
    return upper ? std::string(upper.get()) : text;
}

std::string_view TextCase::TrimWhiteSpace(std::string_view utf8) {
    size_t begin = 0;
    while (begin < utf8.size()) {
        size_t length = 0;
        if (!IsWhiteSpace(DecodeAt(utf8, begin, length))) break;
        begin += length;
    }
    size_t end = utf8.size();
    while (end > begin) {
        const size_t start = StartBefore(utf8, begin, end);
        size_t length = 0;
        if (!IsWhiteSpace(DecodeAt(utf8, start, length)) || start + length != end) break;
        end = start;
    }
    return utf8.substr(begin, end - begin);
}

}  // namespace Engine
