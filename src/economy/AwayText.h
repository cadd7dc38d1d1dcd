#pragma once

#include <cstdint>
#include <string>

// The offline bar's line that says how long the player was away, in the language shown:
// "YOU WERE AWAY 1 h 30 min", "ВАС НЕ БЫЛО 2 ч", "你离开了1天 3小时". The two largest parts of the
// absence are shown (days and hours, hours and minutes, or minutes), a part of 0 left out, each
// with its unit as the language file writes it.
class AwayText {
public:
    static std::string Format(int64_t minutes);
    // The duration alone ("1 h 30 min").
    static std::string Duration(int64_t minutes);
};
