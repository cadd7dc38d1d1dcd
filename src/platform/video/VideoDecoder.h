#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Engine {

class AudioStream;

// One decoded picture of a video, RGBA rows top down, and when it is due.
struct VideoFrame {
    std::vector<uint8_t> rgba;
    double time = 0.0;  // seconds from the start of the first pass; later passes of a loop go on counting
};

// Decodes a video on a thread of its own into a small queue of RGBA frames that the main thread
// takes from. The decoder waits while the queue is full, so memory stays at `queueCapacity` frames
// however long the video plays; at the end it starts over (a loop), counting time on.
//
// Only two sources are opened: an http or https URL, which libav streams with its protocols
// limited to http, https and what they run over (tcp, tls), redirects included; and bytes already
// in memory (the game's bundled clip, read through the download layer), for which libav opens no
// protocol at all. Only the MP4/QuickTime and Matroska/WebM containers are read. A source that does
// not open within `openSeconds` fails.
class VideoDecoder {
public:
    enum class State { Opening, Ready, Failed };

    struct Source {
        std::string url;                           // http(s): streamed by libav
        std::shared_ptr<const std::string> bytes;  // set: decoded from memory; url only names it
        std::shared_ptr<AudioStream> audio;        // set: the video's sound goes there
    };

    static constexpr int kMaxSide = 2048;  // a larger video is refused

    VideoDecoder(Source source, size_t queueCapacity, double openSeconds);
    // Stops the thread and waits for it; libav is interrupted wherever it waits.
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Whether libav may stream this URL: http or https, nothing else.
    static bool IsStreamUrl(const std::string& url);

    State state() const { return state_.load(); }
    // Known once Ready.
    int width() const { return width_; }
    int height() const { return height_; }
    // Why it failed, for the log.
    std::string error() const;

    // The time of the oldest frame in the queue; false when the queue is empty.
    bool FrontTime(double& time) const;
    // Moves the oldest frame into `frame` (whose old pixels go back to be reused); false when empty.
    bool Pop(VideoFrame& frame);
    size_t queued() const;
    size_t queueCapacity() const { return capacity_; }
    // Whether the video has a sound track that decodes (known once Ready).
    bool hasAudio() const { return hasAudio_.load(); }
    // Passes started over from the beginning so far.
    int loops() const { return loops_.load(); }
    // Frame bytes held by the queue and its spare buffers.
    size_t memoryBytes() const;

private:
    struct Impl;
    void Run();
    void Fail(std::string why);

    Source source_;
    size_t capacity_;
    double openSeconds_;
    std::atomic<State> state_{State::Opening};
    std::atomic<bool> stop_{false};
    std::atomic<int> loops_{0};
    std::atomic<bool> hasAudio_{false};
    int width_ = 0;
    int height_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable room_;
    std::deque<VideoFrame> queue_;
    std::vector<std::vector<uint8_t>> spare_;
    std::string error_;
    std::thread thread_;
};

}  // namespace Engine
