// The bot's options as the command line names them; kept apart from the bot so that the manual
// page's generator, which reads the option table, builds without the game.
#include <cmath>
#include <cstdlib>
#include <string>

#include "autoplay/Autoplay.h"

// Reads a number and a one-letter unit: "1.5h" gives 1.5 * 3600 = 5400 seconds. On false, the
// caller's value is left as it was.
bool ParseDuration(const std::string& text, double& seconds) {
    if (text.size() < 2) return false;
    const char unit = text.back();
    const double scale = unit == 'h' ? 3600.0 : unit == 'm' ? 60.0 : unit == 's' ? 1.0 : 0.0;
    if (scale == 0.0) return false;
    const std::string number = text.substr(0, text.size() - 1);
    // Only digits and points may pass, because strtod would also take signs, exponents, hex and
    // "inf".
    if (number.empty() || number.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    // The end check refuses what strtod reads only in part, such as "1.2.3". Zero is refused too,
    // and so is a span over 366 days.
    if (end != number.c_str() + number.size() || !std::isfinite(value) || value <= 0.0 || value * scale > 366.0 * 86400.0)
        return false;
    seconds = value * scale;
    return true;
}

// Splits at the first 'x': "3x20m" gives 3 sessions of 1200 seconds. Both results are stored only
// after both halves have passed.
bool ParseSessions(const std::string& text, int& count, double& seconds) {
    const size_t x = text.find('x');
    if (x == std::string::npos || x == 0) return false;
    const std::string number = text.substr(0, x);
    // Four digits at most keep stoi from overflowing; the range check below then narrows the count
    // to 1-1000.
    if (number.find_first_not_of("0123456789") != std::string::npos || number.size() > 4) return false;
    const int n = std::stoi(number);
    if (n < 1 || n > 1000) return false;
    double length = 0.0;
    if (!ParseDuration(text.substr(x + 1), length)) return false;
    count = n;
    seconds = length;
    return true;
}

// Matches the exact lower-case word and leaves the output alone on false. The words must stay the
// same as those in Name below, which turns the value back into text.
bool ParseCastTiming(const std::string& text, CastTiming& out) {
    if (text == "perfect") out = CastTiming::Perfect;
    else if (text == "good") out = CastTiming::Good;
    else if (text == "casual") out = CastTiming::Casual;
    else return false;
    return true;
}

bool ParseSpending(const std::string& text, Spending& out) {
    if (text == "greedy") out = Spending::Greedy;
    else if (text == "length-first") out = Spending::LengthFirst;
    else if (text == "balanced") out = Spending::Balanced;
    else return false;
    return true;
}

bool ParsePayouts(const std::string& text, Payouts& out) {
    if (text == "plain") out = Payouts::Plain;
    else if (text == "x2") out = Payouts::Double;
    else return false;
    return true;
}

const char* Name(CastTiming timing) {
    switch (timing) {
        case CastTiming::Perfect: return "perfect";
        case CastTiming::Good: return "good";
        case CastTiming::Casual: return "casual";
    }
    // Reached only by a value outside the enumerators, so the caller still gets a valid string.
    return "";
}

const char* Name(Spending spending) {
    switch (spending) {
        case Spending::Greedy: return "greedy";
        case Spending::LengthFirst: return "length-first";
        case Spending::Balanced: return "balanced";
    }
    return "";
}

const char* Name(Payouts payouts) { return payouts == Payouts::Plain ? "plain" : "x2"; }

