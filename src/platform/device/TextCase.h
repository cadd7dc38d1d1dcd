#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Case rules and white space of any script, through ICU, for text the player reads.
class TextCase {
public:
    // Upper-cases UTF-8 text by the rules of an ICU locale id: "tr" and "az" turn i into İ,
    // "el" drops the accents and upper-cases the final sigma, "lt" handles its dot above; every
    // other id, and the empty one, uses the root rules, which still cover Cyrillic, Greek and
    // every other cased script (ß becomes SS). Malformed UTF-8 comes back with U+FFFD in place of
    // each bad sequence.
    static std::string ToUpper(std::string_view utf8, std::string_view localeId);

    // `utf8` without the Unicode white space (spaces, tabs, CR, LF, no-break and ideographic
    // spaces...) at either end. A view into the argument.
    static std::string_view TrimWhiteSpace(std::string_view utf8);
};

}  // namespace Engine
