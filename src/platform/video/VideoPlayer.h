#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/network/Download.h"
#include "platform/scene/Component.h"
#include "platform/video/VideoDecoder.h"

namespace Engine {

class AudioStream;
class RenderTexture;

// Plays a video from a URL into a RenderTexture, over and over.
//
// Prepare() opens the source: an http or https URL is streamed by libav (see VideoDecoder); a
// `file:` URL is the game's bundled content, read whole through the download layer (so only the
// assets folder can be reached) and decoded from memory; any other URL is refused. Frames are
// decoded on a thread of the decoder into a queue of a few frames; each frame the player takes the
// ones that are due by its clock, on the main thread, and writes the latest into its target. The
// clock runs on scaled game time while playing, so a paused game (an ad) holds the picture.
//
// A sound track plays through an AudioStream at `volume` times the master volume, so the game's
// mute and an ad's silence reach it; it is silent while the player is paused, stopped or disabled.
class VideoPlayer : public Component {
public:
    enum class Status { Idle, Preparing, Prepared, Failed };

    static constexpr size_t kQueueFrames = 4;
    static constexpr double kDefaultPrepareSeconds = 8.0;

    // Where the frames go; not owned. Frames decoded while it is empty are dropped.
    RenderTexture* targetTexture = nullptr;
    // How long Prepare() may take before it fails (a server that never answers).
    double prepareSeconds = kDefaultPrepareSeconds;
    // The sound's own volume, 0..1.
    float volume = 1.0f;

    const std::string& url() const { return url_; }
    // Stops what played and forgets it; the next Prepare() opens the new URL.
    void SetUrl(std::string url);

    void Prepare();
    Status status() const;
    bool isPrepared() const { return status() == Status::Prepared; }
    // The video's size, known once prepared.
    int width() const;
    int height() const;

    void Play();
    void Pause();
    // Stops playing and closes the source.
    void Stop();
    bool isPlaying() const { return playing_; }

    // The video's sound, while a source is open; nullptr otherwise.
    const AudioStream* audio() const { return audio_.get(); }
    bool hasAudio() const { return decoder_ && decoder_->hasAudio(); }

    // Frames written into the target so far.
    uint64_t framesShown() const { return framesShown_; }
    // Times the video started over.
    int loops() const;
    size_t queuedFrames() const;
    // Frame bytes the player holds (queue, spare buffers, the frame in hand); the target not included.
    size_t memoryBytes() const;

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Open(VideoDecoder::Source source);

    std::string url_;
    Status status_ = Status::Idle;  // Idle, Preparing (download) or Failed before the decoder exists
    std::shared_ptr<AudioStream> audio_;
    std::unique_ptr<VideoDecoder> decoder_;
    Download download_;
    VideoFrame frame_;
    double clock_ = 0.0;
    bool clockStarted_ = false;
    bool playing_ = false;
    bool failureLogged_ = false;
    uint64_t framesShown_ = 0;
};

}  // namespace Engine
