/*
 * Turns a banner position's text into its enum value through a table in which both spellings of
 * center lead to the same place.
 */
#include "platform/sdk/AdsSdk.h"

#include <utility>

namespace Engine {

bool ParseBannerPosition(const std::string& text, BannerPosition& out) {
    static const std::pair<const char*, BannerPosition> kNames[] = {
        {"top-left", BannerPosition::TopLeft},         {"top-center", BannerPosition::TopCenter},
        {"top-centre", BannerPosition::TopCenter},     {"top-right", BannerPosition::TopRight},
        {"centered", BannerPosition::Centered},        {"bottom-left", BannerPosition::BottomLeft},
        {"bottom-center", BannerPosition::BottomCenter}, {"bottom-centre", BannerPosition::BottomCenter},
        {"bottom-right", BannerPosition::BottomRight},
    };
    // The match is exact, including case, so "Top-Left" fails; on failure `out` keeps the value it
    // had.
    for (const auto& [name, position] : kNames)
        if (text == name) {
            out = position;
            return true;
        }
    return false;
}

}  // namespace Engine
