#pragma once

#include <string>
#include <string_view>

namespace Engine {

// The small checks on URL text that the download and device code share.
class UrlText {
public:
    // Whether `text` starts with `prefix`, ASCII letters compared without case (schemes, hosts).
    static bool StartsWithNoCase(std::string_view text, std::string_view prefix);
    static bool EqualsNoCase(std::string_view a, std::string_view b);
    static std::string ToLower(std::string_view text);
    // Whether any byte is a control character (below 0x20, or DEL), or with `orSpace` a space.
    static bool HasControlBytes(std::string_view text, bool orSpace);
};

}  // namespace Engine
