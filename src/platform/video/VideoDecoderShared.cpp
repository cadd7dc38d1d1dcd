// What the desktop decoder and the browser build's (which decodes nothing) share: which URLs may be
// streamed, and how a decoder fails.
#include <cstring>

#include "platform/network/UrlText.h"
#include "platform/video/VideoDecoder.h"

namespace Engine {

bool VideoDecoder::IsStreamUrl(const std::string& url) {
    if (UrlText::HasControlBytes(url, true)) return false;
    for (const char* scheme : {"http://", "https://"})
        if (UrlText::StartsWithNoCase(url, scheme) && url.size() > std::strlen(scheme)) return true;
    return false;
}

std::string VideoDecoder::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void VideoDecoder::Fail(std::string why) {
    {
        std::lock_guard lock(mutex_);
        error_ = std::move(why);
    }
    state_ = State::Failed;
}

}  // namespace Engine
