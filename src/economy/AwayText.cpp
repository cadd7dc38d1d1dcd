/*
 * Splits an absence into days, hours and minutes, words the largest parts through the localization
 * service and puts the result into the "AWAY" sentence.
 */
#include "economy/AwayText.h"

#include <string_view>
#include <vector>

#include "publisher/LocalizationService.h"

namespace {

// Replaces the first "{0}" only; a format without one comes back unchanged.
std::string Fill(std::string format, std::string_view value) {
    if (const size_t at = format.find("{0}"); at != std::string::npos) format.replace(at, 3, value);
    return format;
}

}  // namespace

std::string AwayText::Duration(int64_t minutes) {
    const auto* localization = Oru::Localization::LocalizationService::Instance();
    if (minutes < 0) minutes = 0;
    // 1530 minutes give 1 day, 1 hour and a rest of 30, and the rest is dropped because days are
    // shown.
    const int64_t days = minutes / (24 * 60);
    const int64_t hours = minutes / 60 % 24;
    const int64_t rest = minutes % 60;
    struct Part {
        int64_t count;
        const char* key;
    };
    std::vector<Part> parts;
    if (days > 0) parts = {{days, "TIME_DAYS"}, {hours, "TIME_HOURS"}};
    else if (hours > 0) parts = {{hours, "TIME_HOURS"}, {rest, "TIME_MINUTES"}};
    else parts = {{rest, "TIME_MINUTES"}};
    std::string out;
    for (const Part& part : parts) {
        // The first part stays even at 0, so an absence under a minute still shows "0" with its
        // unit.
        if (part.count == 0 && &part != &parts.front()) continue;  // "2 h", not "2 h 0 min"
        std::string piece = Fill(localization->GetTextByKeyAsWritten(part.key), std::to_string(part.count));
        if (!out.empty()) out += ' ';
        out += piece;
    }
    return out;
}

std::string AwayText::Format(int64_t minutes) {
    return Fill(Oru::Localization::LocalizationService::Instance()->GetTextByKey("AWAY"), Duration(minutes));
}
