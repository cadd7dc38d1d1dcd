#pragma once

#include <cstdint>
#include <string>

// Text forms of amounts shown to the player.
class StringParser {
public:
    // Decimal digits grouped in threes from the right with one space: 1234567 → "1 234 567".
    static std::string GetMoneyStringFormat(int64_t money);
    // `f` as plain float text, cut to `maxLenght` characters and without a dangling ".".
    static std::string GetPercentString(int maxLenght, float f);
    static std::string GetPercentString(float f) { return GetPercentString(3, f); }
};
