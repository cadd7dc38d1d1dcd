#pragma once

#include <cstddef>
#include <string_view>

namespace Engine {

// Checks of UTF-8 text that arrives from outside the game.
class Utf8 {
public:
    // The byte sequence that starts at `at` (< text.size()).
    struct Sequence {
        size_t length = 0;   // its bytes when it is a well-formed character, else 0
        size_t subpart = 1;  // when it is not: the bytes of its maximal ill-formed subpart (at least
                             // one), which one U+FFFD replaces in Unicode's recommended practice
    };
    static Sequence At(std::string_view text, size_t at);

    // True when `text` is well-formed UTF-8: no stray continuation bytes, no truncated sequence, no
    // overlong form, no surrogate half and nothing above U+10FFFF.
    static bool IsValid(std::string_view text);
};

}  // namespace Engine
