/*
 * Compares and scans URL text byte by byte; the prefix test, the equality test and the
 * lower-casing share one case-folding helper.
 */
#include "platform/network/UrlText.h"

#include <algorithm>
#include <cctype>

namespace Engine {
namespace {
// tolower() is undefined for negative values other than EOF, which bytes from 0x80 up would be
// where char is signed.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
}  // namespace

bool UrlText::StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool UrlText::EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string UrlText::ToLower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    return lower;
}

bool UrlText::HasControlBytes(std::string_view text, bool orSpace) {
    return std::any_of(text.begin(), text.end(), [orSpace](char c) {
        // Unsigned, so that bytes from 0x80 up do not count as below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F || (orSpace && byte == 0x20);
    });
}

}  // namespace Engine
