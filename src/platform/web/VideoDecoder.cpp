// The browser build decodes no video: libav is not built for it (without SIMD it would be too slow
// to play), so every decoder fails at once with the reason, which VideoPlayer logs, and the
// cross-promotion shows its picture in place of the clip.
#include "platform/video/VideoDecoder.h"

#include <algorithm>
#include <cstring>

#include "platform/network/UrlText.h"

namespace Engine {

struct VideoDecoder::Impl {};

bool VideoDecoder::IsStreamUrl(const std::string& url) {
    if (UrlText::HasControlBytes(url, true)) return false;
    for (const char* scheme : {"http://", "https://"})
        if (UrlText::StartsWithNoCase(url, scheme) && url.size() > std::strlen(scheme)) return true;
    return false;
}

VideoDecoder::VideoDecoder(Source source, size_t queueCapacity, double openSeconds)
    : source_(std::move(source)), capacity_(std::max<size_t>(queueCapacity, 1)), openSeconds_(openSeconds) {
    Fail("video is not available in the browser build; the picture is shown instead");
}

VideoDecoder::~VideoDecoder() = default;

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

bool VideoDecoder::FrontTime(double&) const { return false; }

bool VideoDecoder::Pop(VideoFrame&) { return false; }

size_t VideoDecoder::queued() const { return 0; }

size_t VideoDecoder::memoryBytes() const { return 0; }

void VideoDecoder::Run() {}

}  // namespace Engine
