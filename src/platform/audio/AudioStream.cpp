#include "platform/audio/AudioStream.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {
namespace {

// The streams the sound device reads from; the hook runs on SDL's audio thread.
struct Streams {
    std::mutex mutex;
    std::vector<AudioStream*> all;
};

Streams& AllStreams() {
    static Streams streams;
    return streams;
}

// SDL_mixer gives its music hook the device's buffer; only a 16-bit stereo device at our rate gets
// the streams' sound. The device may open, close and open again at any time, so this is asked
// again each time a level is set (once a frame); it takes SDL's audio lock, which the audio thread
// holds while it reads, so no lock of the streams may be held here.
void HookIfOpen() {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) return;
    if (rate != AudioStream::kRate || format != AUDIO_S16SYS || channels != 2) return;
    Mix_HookMusic(&AudioStream::MixAll, nullptr);
}

}  // namespace

AudioStream::AudioStream() : ring_(static_cast<size_t>(kRate * kCapacitySeconds) * 2, 0) {
    Streams& streams = AllStreams();
    std::lock_guard lock(streams.mutex);
    streams.all.push_back(this);
}

AudioStream::~AudioStream() {
    Streams& streams = AllStreams();
    // Under the streams' lock, so the audio thread is never inside this stream's Read meanwhile.
    std::lock_guard lock(streams.mutex);
    std::erase(streams.all, this);
}

void AudioStream::SetLevel(float level) {
    level_ = std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : 0.0f;
    HookIfOpen();
}

void AudioStream::Write(const int16_t* samples, size_t frames) {
    std::lock_guard lock(mutex_);
    const size_t capacity = ring_.size() / 2;
    for (size_t i = 0; i < frames; ++i) {
        if (count_ == capacity) {
            start_ = (start_ + 1) % capacity;
            --count_;
            ++dropped_;
        }
        const size_t at = (start_ + count_) % capacity;
        ring_[at * 2] = samples[i * 2];
        ring_[at * 2 + 1] = samples[i * 2 + 1];
        ++count_;
    }
}

size_t AudioStream::Read(int16_t* out, size_t frames) {
    std::memset(out, 0, frames * 2 * sizeof(int16_t));
    if (paused_) return 0;
    const float gain = level_;
    std::lock_guard lock(mutex_);
    const size_t capacity = ring_.size() / 2;
    const size_t taken = std::min(frames, count_);
    for (size_t i = 0; i < taken; ++i) {
        const size_t at = (start_ + i) % capacity;
        out[i * 2] = static_cast<int16_t>(std::lround(ring_[at * 2] * gain));
        out[i * 2 + 1] = static_cast<int16_t>(std::lround(ring_[at * 2 + 1] * gain));
    }
    start_ = (start_ + taken) % capacity;
    count_ -= taken;
    return taken;
}

size_t AudioStream::buffered() const {
    std::lock_guard lock(mutex_);
    return count_;
}

uint64_t AudioStream::dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

void AudioStream::MixAll(void*, uint8_t* stream, int bytes) {
    const size_t frames = static_cast<size_t>(std::max(bytes, 0)) / (2 * sizeof(int16_t));
    auto* out = reinterpret_cast<int16_t*>(stream);
    std::memset(stream, 0, static_cast<size_t>(std::max(bytes, 0)));
    std::vector<int16_t> one(frames * 2);
    Streams& streams = AllStreams();
    std::lock_guard lock(streams.mutex);
    for (AudioStream* s : streams.all) {
        s->Read(one.data(), frames);
        for (size_t i = 0; i < frames * 2; ++i)
            out[i] = static_cast<int16_t>(std::clamp(static_cast<int>(out[i]) + one[i], -32768, 32767));
    }
}

}  // namespace Engine
