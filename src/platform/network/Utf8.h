#pragma once

#include <string_view>

namespace Engine {

// Checks of UTF-8 text that arrives from outside the game.
class Utf8 {
public:
    // True when `text` is well-formed UTF-8: no stray continuation bytes, no truncated sequence, no
    // overlong form, no surrogate half and nothing above U+10FFFF.
    static bool IsValid(std::string_view text);
};

}  // namespace Engine
