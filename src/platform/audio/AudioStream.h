#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Engine {

// Sound that arrives while it plays, such as a video's: a producer thread writes 16-bit stereo
// frames at the sound device's rate (AudioStream::kRate) into a ring of kCapacitySeconds, and the
// sound device reads them out in its own thread, at the stream's level. When nothing reads (a
// headless run, a silent device) the oldest sound is dropped, so the producer never waits for it.
//
// The level is the stream's own volume times the master volume, set from the main thread
// (SetLevel), so the game's mute and an ad's silence reach it like every other sound. A paused
// stream gives silence and keeps what it holds.
class AudioStream {
public:
    static constexpr int kRate = 44100;
    static constexpr double kCapacitySeconds = 1.0;

    // Registers the stream with the sound device; it plays once the device is open.
    AudioStream();
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    // Producer: interleaved left/right samples, `frames` of them.
    void Write(const int16_t* samples, size_t frames);
    // Consumer: fills `frames` interleaved stereo frames, at the level, silence where it has none or
    // while paused; returns the frames of sound taken.
    size_t Read(int16_t* out, size_t frames);

    void SetLevel(float level);  // clamped to 0..1
    float level() const { return level_.load(); }
    void SetPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_.load(); }
    // Frames waiting to be heard.
    size_t buffered() const;
    // Frames dropped because nothing read them in time.
    uint64_t dropped() const;

    // Fills a buffer of the sound device with every stream's sound, summed (SDL_mixer's music hook).
    static void MixAll(void*, uint8_t* stream, int bytes);

private:
    mutable std::mutex mutex_;
    std::vector<int16_t> ring_;  // kCapacitySeconds of stereo frames
    size_t start_ = 0;           // first frame waiting, in frames
    size_t count_ = 0;           // frames waiting
    uint64_t dropped_ = 0;
    std::atomic<float> level_{1.0f};
    std::atomic<bool> paused_{false};
};

}  // namespace Engine
