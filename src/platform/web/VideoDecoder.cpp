// The browser build decodes no video: libav is not built for it (without SIMD it would be too slow
// to play), so every decoder fails at once with the reason, which VideoPlayer logs, and the
// cross-promotion shows its picture in place of the clip.
#include "platform/video/VideoDecoder.h"

#include <algorithm>

namespace Engine {

struct VideoDecoder::Impl {};

VideoDecoder::VideoDecoder(Source source, size_t queueCapacity, double openSeconds)
    : source_(std::move(source)), capacity_(std::max<size_t>(queueCapacity, 1)), openSeconds_(openSeconds) {
    Fail("video is not available in the browser build; the picture is shown instead");
}

VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::FrontTime(double&) const { return false; }

bool VideoDecoder::Pop(VideoFrame&) { return false; }

size_t VideoDecoder::queued() const { return 0; }

size_t VideoDecoder::memoryBytes() const { return 0; }

void VideoDecoder::Run() {}

}  // namespace Engine
