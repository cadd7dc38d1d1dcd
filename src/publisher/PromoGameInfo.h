#pragma once

#include <string>

#include "publisher/PromoContentType.h"

// One promoted game of the promotion panel, as a line of the publisher's promo list gives it.
class PromoGameInfo {
public:
    std::string title;       // the panel's title
    std::string gameName;
    std::string contentUrl;  // the picture or the video; empty when the entry has no media
    PromoContentType contentType = PromoContentType::None;
    std::string buttonUrl;   // the store link of the play button; empty for this game itself or a bad store id
};
