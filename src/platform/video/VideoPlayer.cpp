/*
 * Ties a VideoDecoder and its AudioStream to the main thread's frame loop. Prepare either
 * downloads a bundled file first or goes straight to Open, which creates both. From then on Update
 * advances a clock, takes the frames that are due from the decoder and uploads the newest to the
 * target. Stop takes all of it down and is also the first step of SetUrl and Prepare, so a player
 * has at most one source open.
 */
#include "platform/video/VideoPlayer.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioStream.h"
#include "platform/base/Log.h"
#include "platform/drawing/RenderTexture.h"
#include "platform/network/Downloads.h"
#include "platform/network/FileUrl.h"
#include "platform/scene/Time.h"

namespace Engine {
namespace {

// A frame further behind the clock than this means the decoder fell behind (a slow machine, a
// stalled stream): the clock waits for it instead of racing through the frames that follow.
constexpr double kMaxLagSeconds = 0.25;

}  // namespace

void VideoPlayer::SetUrl(std::string url) {
    Stop();
    url_ = std::move(url);
}

// Stop also clears playing_, so Play has to be called after Prepare, though it need not wait for
// the source to open.
void VideoPlayer::Prepare() {
    Stop();
    failureLogged_ = false;
    if (FileUrl::IsFileUrl(url_)) {
        status_ = Status::Preparing;
        Ref<VideoPlayer> self(this);
        const std::string url = url_;
        download_ = Downloads::Bytes(url_).OnDone([self, url](const DownloadResult& result) {
            VideoPlayer* player = self.Get();
            // By the time the bytes arrive the player may be gone or have been given another URL;
            // the result is then ignored.
            if (!player || player->url_ != url) return;
            if (!result.ok) {
                player->status_ = Status::Failed;
                Log::Warning("VideoPlayer: the bundled video " + url + " did not load (" +
                             std::string(DownloadErrorName(result.error)) + ")");
                return;
            }
            player->Open({url, std::make_shared<const std::string>(result.body), nullptr});
        });
        return;
    }
    if (!VideoDecoder::IsStreamUrl(url_)) {
        status_ = Status::Failed;
        Log::Warning("VideoPlayer: only http, https and bundled videos play; refused a URL");
        return;
    }
    Open({url_, nullptr, nullptr});
}

void VideoPlayer::Open(VideoDecoder::Source source) {
    status_ = Status::Preparing;
    audio_ = std::make_shared<AudioStream>();
    // Silent until Update finds the player playing.
    audio_->SetPaused(true);
    source.audio = audio_;
    decoder_ = std::make_unique<VideoDecoder>(std::move(source), kQueueFrames, prepareSeconds);
}

VideoPlayer::Status VideoPlayer::status() const {
    if (!decoder_) return status_;
    switch (decoder_->state()) {
        case VideoDecoder::State::Opening: return Status::Preparing;
        case VideoDecoder::State::Ready: return Status::Prepared;
        case VideoDecoder::State::Failed: return framesShown_ > 0 ? Status::Prepared : Status::Failed;
    }
    return Status::Failed;
}

// The decoding thread writes the size while opening, so it is read only after the state has moved
// on.
int VideoPlayer::width() const { return decoder_ && decoder_->state() != VideoDecoder::State::Opening ? decoder_->width() : 0; }

int VideoPlayer::height() const { return decoder_ && decoder_->state() != VideoDecoder::State::Opening ? decoder_->height() : 0; }

// Sets the flag alone; the next Update starts the clock and the sound.
void VideoPlayer::Play() { playing_ = true; }

void VideoPlayer::Pause() {
    playing_ = false;
    if (audio_) audio_->SetPaused(true);
}

// playing_ stays set, so the sound resumes with the next Update.
void VideoPlayer::OnDisable() {
    if (audio_) audio_->SetPaused(true);
}

void VideoPlayer::Stop() {
    playing_ = false;
    download_.Cancel();
    download_ = {};
    decoder_.reset();  // first: its thread writes into the sound
    audio_.reset();
    status_ = Status::Idle;
    clock_ = 0.0;
    clockStarted_ = false;
    frame_ = {};
}

int VideoPlayer::loops() const { return decoder_ ? decoder_->loops() : 0; }

size_t VideoPlayer::queuedFrames() const { return decoder_ ? decoder_->queued() : 0; }

size_t VideoPlayer::memoryBytes() const { return frame_.rgba.capacity() + (decoder_ ? decoder_->memoryBytes() : 0); }

void VideoPlayer::Update() {
    if (!decoder_) return;
    // Logs once per Prepare. There is no return here, so frames still queued when the stream broke
    // off are shown.
    if (decoder_->state() == VideoDecoder::State::Failed && !failureLogged_) {
        failureLogged_ = true;
        Log::Warning("VideoPlayer: " + url_ + ": " + decoder_->error());
    }
    if (audio_) {
        audio_->SetLevel(volume * AudioDevice::MasterVolume());
        audio_->SetPaused(!playing_ || AudioDevice::paused());
    }
    if (!playing_ || decoder_->state() == VideoDecoder::State::Opening) return;
    double front = 0.0;
    // Starts at the first frame's own time, so the time spent opening does not count as lag.
    if (!clockStarted_) {
        if (!decoder_->FrontTime(front)) return;
        clock_ = front;
        clockStarted_ = true;
    } else {
        clock_ += Time::deltaTime();
    }
    // Takes all due frames and keeps the last: with the clock at 0.10 and frames at 0.04, 0.08 and
    // 0.12, the one at 0.08 is shown. Pop stands before `took` so that it runs on each round.
    bool took = false;
    while (decoder_->FrontTime(front) && front <= clock_) took = decoder_->Pop(frame_) || took;
    if (took) {
        // With the clock at 5.0 and the newest due frame at 4.6, the lag is 0.4 s and the clock
        // goes back to 4.6.
        if (clock_ - frame_.time > kMaxLagSeconds) clock_ = frame_.time;
        // A target of another size gets nothing, and the frame is not counted as shown.
        if (targetTexture && targetTexture->width() == decoder_->width() && targetTexture->height() == decoder_->height()) {
            targetTexture->Upload(frame_.rgba.data(), static_cast<size_t>(decoder_->width()) * 4);
            ++framesShown_;
        }
    }
}

void VideoPlayer::OnDestroy() { Stop(); }

}  // namespace Engine
