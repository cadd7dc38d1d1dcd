/*
 * Decodes one video source on its own thread and hands finished RGBA frames to another thread
 * through a bounded queue. The constructor starts Run, which loads libav, lets Impl open the
 * source, sets the state to Ready and then loops: take a picture from the codec, wait for room,
 * convert it, queue it, and feed the codec a packet when it asks for more. Sound packets met on
 * the way are converted and written straight to the AudioStream. When the input ends, the loop
 * seeks back and adds the finished pass to the frame times, so they keep rising. Queue and spare
 * buffers are shared under mutex_; state, stop flag and counters are atomics.
 */
#include "platform/video/VideoDecoder.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>

#include "platform/audio/AudioStream.h"
#include "platform/video/LibAv.h"

namespace Engine {
namespace {

using Clock = std::chrono::steady_clock;

// What libav may open for a streamed URL: the two web schemes and the transports under them. A
// redirect or a nested reference to anything else (file, pipe, data, a playlist's local path) is
// refused by libav itself.
constexpr const char* kStreamProtocols = "http,https,tcp,tls";
// For bytes in memory no protocol is needed; a name that matches none refuses them all.
constexpr const char* kNoProtocols = "none";
// Spelled like the names of libav's demuxers. The container is recognised from its content and its
// demuxer is then matched against this list, so a file's extension does not matter.
constexpr const char* kContainers = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm";
constexpr int kIoBufferBytes = 64 * 1024;
// Limits one network read or write to five seconds. It still applies after opening, when the open
// deadline no longer does.
constexpr int64_t kReadTimeoutMicroseconds = 5'000'000;

// Reads the bundled bytes as libav's input.
struct MemoryInput {
    // Shared ownership keeps the bytes alive for as long as libav may read them.
    std::shared_ptr<const std::string> bytes;
    int64_t at = 0;

    static int Read(void* opaque, uint8_t* buffer, int size) {
        auto* input = static_cast<MemoryInput*>(opaque);
        const int64_t total = static_cast<int64_t>(input->bytes->size());
        const int64_t left = total - input->at;
        // libav expects the end of input as AVERROR_EOF, not as a count of zero.
        if (left <= 0) return AVERROR_EOF;
        const int count = static_cast<int>(std::min<int64_t>(left, size));
        std::memcpy(buffer, input->bytes->data() + input->at, static_cast<size_t>(count));
        input->at += count;
        return count;
    }
    static int64_t Seek(void* opaque, int64_t offset, int whence) {
        auto* input = static_cast<MemoryInput*>(opaque);
        const int64_t total = static_cast<int64_t>(input->bytes->size());
        // Here libav asks for the total size and does not move; the position must stay as it is.
        if (whence == AVSEEK_SIZE) return total;
        int64_t target = 0;
        // AVSEEK_FORCE is a flag added to the origin, so it is masked off before the origins are
        // compared.
        switch (whence & ~AVSEEK_FORCE) {
            case SEEK_SET: target = offset; break;
            case SEEK_CUR: target = input->at + offset; break;
            case SEEK_END: target = total + offset; break;
            default: return AVERROR(EINVAL);
        }
        // The end itself is a valid position: with 100 bytes, target 100 is accepted and the next
        // Read reports the end, while 101 is refused and leaves the position unchanged.
        if (target < 0 || target > total) return AVERROR(EINVAL);
        input->at = target;
        return target;
    }
};

}  // namespace

// The libav side of one decoder; lives on the decoding thread only.
struct VideoDecoder::Impl {
    VideoDecoder& owner;
    // Null until Run has loaded libav. If loading fails, the handles below are null too, so Close
    // makes no call through it.
    const LibAv* av = nullptr;
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVCodecContext* codec = nullptr;
    AVCodecContext* audioCodec = nullptr;
    int audioStream = -1;
    std::vector<int16_t> pcm;  // one converted audio frame
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    // libav holds this member's address as the opaque pointer of `io`, so Impl must stay in place
    // while a source is open.
    MemoryInput memory;
    int stream = -1;
    double timeBase = 0.0;
    // Stays at this value when the stream states no usable rate.
    double frameSeconds = 1.0 / 30.0;
    int64_t startPts = 0;
    Clock::time_point openDeadline;
    bool opening = true;

    explicit Impl(VideoDecoder& o) : owner(o) {}
    ~Impl() { Close(); }

    // libav polls this while it blocks, and a nonzero result aborts the call. The stop flag counts
    // at any time, the deadline only until Open has finished.
    static int Interrupt(void* opaque) {
        const auto* impl = static_cast<const Impl*>(opaque);
        if (impl->owner.stop_.load()) return 1;
        return impl->opening && Clock::now() > impl->openDeadline ? 1 : 0;
    }

    // The format goes before `io`, because it may still read through it while closing. With custom
    // I/O, avformat_close_input leaves `io` to its creator. The buffer is freed through
    // io->buffer, as libav may have replaced the one first passed in.
    void Close() {
        if (scaler) av->sws_freeContext(scaler);
        scaler = nullptr;
        if (frame) av->av_frame_free(&frame);
        if (packet) av->av_packet_free(&packet);
        if (codec) av->avcodec_free_context(&codec);
        if (audioCodec) av->avcodec_free_context(&audioCodec);
        if (format) av->avformat_close_input(&format);
        if (io) {
            av->av_freep(&io->buffer);
            av->avio_context_free(&io);
        }
    }

    // Opens the source and its best video stream; the reason when it cannot.
    std::string Open() {
        opening = true;
        openDeadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(owner.openSeconds_));
        // Allocated here instead of by avformat_open_input, so that the interrupt callback is in
        // place before the first blocking call.
        format = av->avformat_alloc_context();
        if (!format) return "out of memory";
        format->interrupt_callback = {&Impl::Interrupt, this};
        AVDictionary* options = nullptr;
        const bool inMemory = owner.source_.bytes != nullptr;
        if (inMemory) {
            memory = {owner.source_.bytes, 0};
            auto* buffer = static_cast<uint8_t*>(av->av_malloc(kIoBufferBytes));
            // The zero and the null callback make the context read-only.
            io = buffer ? av->avio_alloc_context(buffer, kIoBufferBytes, 0, &memory, &MemoryInput::Read, nullptr, &MemoryInput::Seek) : nullptr;
            // Without a context nothing owns the buffer yet, so it is freed here; av_free accepts
            // null if the buffer itself could not be allocated.
            if (!io) {
                av->av_free(buffer);
                return "out of memory";
            }
            format->pb = io;
            format->flags |= AVFMT_FLAG_CUSTOM_IO;
            av->av_dict_set(&options, "protocol_whitelist", kNoProtocols, 0);
        } else {
            if (!IsStreamUrl(owner.source_.url)) return "not an http or https URL";
            av->av_dict_set(&options, "protocol_whitelist", kStreamProtocols, 0);
            av->av_dict_set_int(&options, "rw_timeout", kReadTimeoutMicroseconds, 0);
        }
        av->av_dict_set(&options, "format_whitelist", kContainers, 0);
        const char* url = inMemory ? nullptr : owner.source_.url.c_str();
        const int opened = av->avformat_open_input(&format, url, nullptr, &options);
        // libav leaves the options it did not use in the dictionary, so it is freed whether
        // opening worked or not.
        av->av_dict_free(&options);
        if (opened < 0) {
            format = nullptr;  // freed by avformat_open_input
            return Clock::now() > openDeadline ? "did not open in time" : "cannot open it";
        }
        if (av->avformat_find_stream_info(format, nullptr) < 0) return "no stream information";
        const AVCodec* decoder = nullptr;
        stream = av->av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (stream < 0 || !decoder) return "no video stream it can decode";
        const AVStream* video = format->streams[stream];
        const AVCodecParameters* parameters = video->codecpar;
        // Checked before a decoder is created. At the limit, 2048 x 2048 x 4 bytes makes 16 MiB
        // for one queued frame.
        if (parameters->width <= 0 || parameters->height <= 0 || parameters->width > kMaxSide ||
            parameters->height > kMaxSide)
            return "its size is out of bounds";
        codec = av->avcodec_alloc_context3(decoder);
        if (!codec || av->avcodec_parameters_to_context(codec, parameters) < 0) return "out of memory";
        // Must be set before avcodec_open2. The codec then starts no worker threads of its own.
        codec->thread_count = 1;
        if (av->avcodec_open2(codec, decoder, nullptr) < 0) return "cannot open its decoder";
        packet = av->av_packet_alloc();
        frame = av->av_frame_alloc();
        if (!packet || !frame) return "out of memory";
        // Seconds in one timestamp tick: with a base of 1/12800, a step of 512 ticks is 0.04 s.
        timeBase = av_q2d(video->time_base);
        const AVRational rate = video->avg_frame_rate.num > 0 ? video->avg_frame_rate : video->r_frame_rate;
        // The inverse of the rate, so 25/1 gives 0.04 s. The clamp keeps odd headers usable: a
        // stated 1000 frames a second becomes 1/240 s.
        if (rate.num > 0 && rate.den > 0) frameSeconds = std::clamp(av_q2d(av_inv_q(rate)), 1.0 / 240.0, 1.0);
        // Timestamps need not begin at zero; Run subtracts this so that a pass does.
        startPts = video->start_time != AV_NOPTS_VALUE ? video->start_time : 0;
        owner.width_ = parameters->width;
        owner.height_ = parameters->height;
        if (owner.source_.audio) OpenAudio();
        // From here on Interrupt ignores the deadline, which would otherwise cut off playback once
        // it passed.
        opening = false;
        return {};
    }

    // The sound track, when there is one that decodes; the picture plays without it otherwise.
    void OpenAudio() {
        const AVCodec* decoder = nullptr;
        // Passing the video stream makes libav prefer sound that belongs to the same program.
        const int found = av->av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, stream, &decoder, 0);
        if (found < 0 || !decoder) return;
        audioCodec = av->avcodec_alloc_context3(decoder);
        if (!audioCodec || av->avcodec_parameters_to_context(audioCodec, format->streams[found]->codecpar) < 0 ||
            av->avcodec_open2(audioCodec, decoder, nullptr) < 0) {
            // Freeing also nulls the pointer, and Run takes a null audioCodec to mean that sound
            // packets are skipped.
            if (audioCodec) av->avcodec_free_context(&audioCodec);
            return;
        }
        audioStream = found;
        owner.hasAudio_ = true;
    }

    // One sample of channel `c` at index `i` of the decoded frame, as a float in -1..1.
    float Sample(const AVFrame& f, int c, int i) const {
        const auto format = static_cast<AVSampleFormat>(f.format);
        const bool planar = av->av_sample_fmt_is_planar(format);
        const int channels = f.ch_layout.nb_channels;
        // Planar formats keep one array per channel; packed ones interleave them in the first. In
        // packed stereo, channel 1 of sample 3 is at 3 * 2 + 1 = 7.
        const uint8_t* data = planar ? f.extended_data[c] : f.extended_data[0];
        const int at = planar ? i : i * channels + c;
        // Maps a planar format to its packed twin, so each case covers both layouts. Formats not
        // listed come out as silence.
        switch (av->av_get_packed_sample_fmt(format)) {
            case AV_SAMPLE_FMT_FLT: return reinterpret_cast<const float*>(data)[at];
            case AV_SAMPLE_FMT_DBL: return static_cast<float>(reinterpret_cast<const double*>(data)[at]);
            case AV_SAMPLE_FMT_S16: return reinterpret_cast<const int16_t*>(data)[at] / 32768.0f;
            case AV_SAMPLE_FMT_S32: return static_cast<float>(reinterpret_cast<const int32_t*>(data)[at] / 2147483648.0);
            case AV_SAMPLE_FMT_U8: return (data[at] - 128) / 128.0f;
            default: return 0.0f;
        }
    }

    // Converts a decoded audio frame to 16-bit stereo at the device's rate and hands it on.
    void PassAudio(const AVFrame& f) {
        const int channels = f.ch_layout.nb_channels;
        if (channels <= 0 || f.nb_samples <= 0 || f.sample_rate <= 0) return;
        // Source samples per output frame. At twice the device's rate it is 2.0, so 1024 samples
        // give 512 frames, and output 511 reads sample 1022. The sample at or before the position
        // is taken, without interpolation.
        const double step = static_cast<double>(f.sample_rate) / AudioStream::kRate;
        const auto frames = static_cast<size_t>(f.nb_samples / step);
        pcm.resize(frames * 2);
        for (size_t o = 0; o < frames; ++o) {
            const int i = std::min(static_cast<int>(o * step), f.nb_samples - 1);
            const float left = Sample(f, 0, i);
            // Mono goes to both sides; channels beyond the second are not used.
            const float right = channels > 1 ? Sample(f, 1, i) : left;
            // Decoded floats can exceed the range, hence the clamp. Scaling by 32767 keeps +1.0
            // within int16_t, where 32768 would not fit.
            pcm[o * 2] = static_cast<int16_t>(std::lround(std::clamp(left, -1.0f, 1.0f) * 32767.0f));
            pcm[o * 2 + 1] = static_cast<int16_t>(std::lround(std::clamp(right, -1.0f, 1.0f) * 32767.0f));
        }
        // `audio` is set here: OpenAudio, without which no sound is decoded, runs only when the
        // source has one.
        owner.source_.audio->Write(pcm.data(), frames);
    }

    // Sends an audio packet and passes on what it gives.
    void DecodeAudio(const AVPacket* packet) {
        // A sound packet the codec refuses is dropped, and the video goes on.
        if (av->avcodec_send_packet(audioCodec, packet) < 0) return;
        // Uses the same `frame` as the picture. Run calls this only after the video codec had no
        // picture to give, so none is overwritten.
        while (av->avcodec_receive_frame(audioCodec, frame) == 0) {
            PassAudio(*frame);
            av->av_frame_unref(frame);
        }
    }

    // Seeks to a key frame at or before the first timestamp. The flush is needed as well: a
    // drained codec takes no packets until it is flushed, and old sound must not run into the new
    // pass.
    bool Rewind() {
        if (av->av_seek_frame(format, stream, startPts, AVSEEK_FLAG_BACKWARD) < 0) return false;
        av->avcodec_flush_buffers(codec);
        if (audioCodec) av->avcodec_flush_buffers(audioCodec);
        return true;
    }

    // Converts the decoded frame to RGBA in `rgba`; false when the frame has another size.
    bool Convert(std::vector<uint8_t>& rgba) {
        // A stream that changes its size midway loses those frames, as readers rely on width_ and
        // height_ staying fixed.
        if (frame->width != owner.width_ || frame->height != owner.height_) return false;
        // Returns the same scaler while the parameters match and replaces it when they change,
        // such as a new pixel format.
        scaler = av->sws_getCachedContext(scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                      owner.width_, owner.height_, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) return false;
        rgba.resize(static_cast<size_t>(owner.width_) * static_cast<size_t>(owner.height_) * 4);
        uint8_t* planes[1] = {rgba.data()};
        // Rows are packed without padding: 640 pixels take 2560 bytes.
        const int strides[1] = {owner.width_ * 4};
        av->sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
        return true;
    }
};

// A capacity of zero would leave Run waiting for room that never comes, so it is raised to one.
// The thread starts in the body, after the members it uses are built.
VideoDecoder::VideoDecoder(Source source, size_t queueCapacity, double openSeconds)
    : source_(std::move(source)), capacity_(std::max<size_t>(queueCapacity, 1)), openSeconds_(openSeconds) {
    thread_ = std::thread([this] { Run(); });
}

VideoDecoder::~VideoDecoder() {
    stop_ = true;
    room_.notify_all();
    // The thread uses this object's members, so it has to end before they are destroyed.
    if (thread_.joinable()) thread_.join();
}

// Leaves `time` untouched when the queue is empty. Frames leave the queue only through Pop, so a
// single reader that calls Pop next gets the frame this time belongs to.
bool VideoDecoder::FrontTime(double& time) const {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return false;
    time = queue_.front().time;
    return true;
}

bool VideoDecoder::Pop(VideoFrame& frame) {
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return false;
        // A frame that has held pixels returns its buffer for Run to fill again, which saves an
        // allocation per picture.
        if (!frame.rgba.empty()) spare_.push_back(std::move(frame.rgba));
        frame = std::move(queue_.front());
        queue_.pop_front();
    }
    // Notified after the lock is released, so the woken thread does not run straight into a held
    // mutex.
    room_.notify_one();
    return true;
}

size_t VideoDecoder::queued() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

// Counts capacity, since that is what the buffers occupy. The frame the caller holds and the one
// being converted are in neither list.
size_t VideoDecoder::memoryBytes() const {
    std::lock_guard lock(mutex_);
    size_t bytes = 0;
    for (const VideoFrame& frame : queue_) bytes += frame.rgba.capacity();
    for (const auto& buffer : spare_) bytes += buffer.capacity();
    return bytes;
}

// Asks the codec for a picture first and reads a packet only when it answers EAGAIN, so decoded
// pictures do not pile up. Impl is a local, so each return releases the libav objects on this
// thread.
void VideoDecoder::Run() {
    Impl impl(*this);
    std::string loadError;
    const LibAv* av = impl.av = LibAv::Load(loadError);
    if (!av) {
        Fail(std::move(loadError));
        return;
    }
    if (std::string why = impl.Open(); !why.empty()) {
        Fail(std::move(why));
        return;
    }
    // width_ and height_ are plain ints written before this atomic store; a thread that has seen
    // Ready may read them.
    state_ = State::Ready;

    double passOffset = 0.0;   // where the current pass starts on the frames' clock
    double passEnd = 0.0;      // the end of the latest frame of this pass, relative to the pass
    bool framesThisPass = false;
    bool draining = false;     // the input ended: the decoder gives out what it holds
    while (!stop_) {
        const int received = av->avcodec_receive_frame(impl.codec, impl.frame);
        if (received == 0) {
            const int64_t pts = impl.frame->best_effort_timestamp != AV_NOPTS_VALUE ? impl.frame->best_effort_timestamp : impl.frame->pts;
            // Without a timestamp the frame follows directly after the latest one. Times before
            // the start of the stream are raised to zero.
            const double inPass = pts != AV_NOPTS_VALUE ? std::max(0.0, (pts - impl.startPts) * impl.timeBase) : passEnd;
            std::vector<uint8_t> rgba;
            {
                std::unique_lock lock(mutex_);
                // The decoded picture waits in impl.frame meanwhile. This thread alone adds to the
                // queue, so the room found here is still there after the conversion, which runs
                // unlocked to keep the reader from waiting.
                room_.wait(lock, [this] { return stop_ || queue_.size() < capacity_; });
                if (stop_) break;
                if (!spare_.empty()) {
                    rgba = std::move(spare_.back());
                    spare_.pop_back();
                }
            }
            if (impl.Convert(rgba)) {
                std::lock_guard lock(mutex_);
                queue_.push_back({std::move(rgba), passOffset + inPass});
                framesThisPass = true;
                // The maximum guards against frames arriving out of order. A last frame at 1.96 s
                // lasting 0.04 s ends the pass at 2.0 s.
                passEnd = std::max(passEnd, inPass + impl.frameSeconds);
            }
            av->av_frame_unref(impl.frame);
            continue;
        }
        // The codec has given out all it held: it says so itself, or asks for input when there is
        // none left.
        if (received == AVERROR_EOF || (received == AVERROR(EAGAIN) && draining)) {
            // One pass is over: start again from the first frame.
            if (!framesThisPass) {
                Fail("no frame decodes");
                return;
            }
            if (!impl.Rewind()) {
                Fail("cannot start it over");
                return;
            }
            // The next pass starts where this one ended: after a pass of 2.0 s its first frame is
            // due at 2.0 s, not at zero.
            passOffset += passEnd;
            passEnd = 0.0;
            framesThisPass = false;
            draining = false;
            ++loops_;
            continue;
        }
        if (received != AVERROR(EAGAIN)) {
            Fail("a frame does not decode");
            return;
        }
        const int read = av->av_read_frame(impl.format, impl.packet);
        if (read < 0) {
            // A stop interrupts the read, which then returns an error; that is a normal end, not a
            // failure to report.
            if (stop_) break;
            if (read != AVERROR_EOF) {
                Fail("the stream broke off");
                return;
            }
            // A null packet tells the codec that the input is over, so it releases the pictures it
            // was holding back for reordering.
            av->avcodec_send_packet(impl.codec, nullptr);
            draining = true;
            continue;
        }
        // The video codec has just asked for input, so it has room for this packet. Packets of
        // other streams are read and dropped.
        if (impl.packet->stream_index == impl.stream)
            av->avcodec_send_packet(impl.codec, impl.packet);
        else if (impl.audioCodec && impl.packet->stream_index == impl.audioStream)
            impl.DecodeAudio(impl.packet);
        av->av_packet_unref(impl.packet);
    }
}

}  // namespace Engine
