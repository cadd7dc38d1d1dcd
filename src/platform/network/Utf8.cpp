#include "platform/network/Utf8.h"

#include <cstdint>

namespace Engine {

Utf8::Sequence Utf8::At(std::string_view text, size_t at) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(at);
    if (lead < 0x80) return {1, 1};
    size_t length = 0;
    // The smallest first continuation byte a lead allows rules out overlong forms, the largest
    // rules out surrogates (after 0xED) and code points past U+10FFFF (after 0xF4).
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {0, 1};
    }
    size_t good = 1;
    while (good < length && at + good < text.size()) {
        const uint8_t next = byte(at + good);
        const bool fits = good == 1 ? (next >= low && next <= high) : (next >= 0x80 && next <= 0xBF);
        if (!fits) break;
        ++good;
    }
    return good == length ? Sequence{length, length} : Sequence{0, good};
}

bool Utf8::IsValid(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const Sequence s = At(text, i);
        if (s.length == 0) return false;
        i += s.length;
    }
    return true;
}

}  // namespace Engine
