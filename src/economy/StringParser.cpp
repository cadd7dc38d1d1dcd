/*
 * Turns numbers into display text: money is grouped digit by digit from its unsigned magnitude,
 * percentages are printed and then cut.
 */
#include "economy/StringParser.h"

#include <cstdio>

std::string StringParser::GetMoneyStringFormat(int64_t money) {
    if (money == 0) return "0";
    const bool negative = money < 0;
    // Through unsigned, so that the most negative amount has digits too.
    uint64_t magnitude = negative ? 0u - static_cast<uint64_t>(money) : static_cast<uint64_t>(money);
    std::string digits = std::to_string(magnitude);
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3 + 1);
    const size_t head = digits.size() % 3;
    for (size_t i = 0; i < digits.size(); ++i) {
        // For 1234567 head is 1, so spaces go before i = 1 and i = 4. Adding 3 first keeps the
        // unsigned subtraction from wrapping.
        if (i != 0 && (i + 3 - head) % 3 == 0) grouped.push_back(' ');
        grouped.push_back(digits[i]);
    }
    return negative ? "-" + grouped : grouped;
}

std::string StringParser::GetPercentString(int maxLenght, float f) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(f));
    std::string text = buffer;
    // 12.5 cut to 3 characters is "12.", which then becomes "12"; a negative limit cuts nothing.
    if (maxLenght >= 0 && text.size() > static_cast<size_t>(maxLenght)) text.resize(static_cast<size_t>(maxLenght));
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}
