// Makes the binary half of the sample publisher content at build time, so the repository holds
// only sources we wrote:
//
//   reeldeep_publishergen picture SOURCE.svg OUTPUT.png WIDTH HEIGHT   rasterise one of our SVGs
//   reeldeep_publishergen video OUTPUT.mp4                             draw and encode the promo clip
//
// The clip is drawn frame by frame in code (a fish swimming through a sunlit deep, bubbles, swaying
// weed) and encoded as MPEG-4 Part 2 in an MP4, a codec every libavcodec build carries; bit-exact
// flags keep the bytes the same from build to build.

#include <SDL.h>
#include <SDL_image.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Both sizes are even, as the 4:2:0 format the encoder takes halves the colour planes in each
// direction.
constexpr int kVideoWidth = 480;
constexpr int kVideoHeight = 272;
constexpr int kVideoFps = 24;
// Four seconds, 96 frames. The sound's length and the fish's crossing are worked out from this,
// but the swell in AddSound has its own 4.0 second period.
constexpr int kVideoFrames = kVideoFps * 4;
constexpr int kAudioRate = 44100;

// Takes whole numbers from 1 to 8192 with nothing before or after them: "640" passes, while
// "640px", "+640" and "0" are refused. `out` may already have been changed when the result is
// false, as "9000" is stored before the range is tested.
bool ParseInt(const char* text, int& out) {
    const std::string_view view(text);
    const auto result = std::from_chars(view.data(), view.data() + view.size(), out);
    return result.ec == std::errc() && result.ptr == view.data() + view.size() && out > 0 && out <= 8192;
}

bool MakeFolderFor(const std::filesystem::path& file) {
    // The error code is tested instead of the return value, which is also false when the folder
    // already exists.
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    return !error;
}

int Picture(const char* source, const char* output, int width, int height) {
    SDL_RWops* rw = SDL_RWFromFile(source, "rb");
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
    // The SVG loader leaves the stream open, so it is closed here whether or not loading worked.
    if (rw) SDL_RWclose(rw);
    if (!surface) {
        std::fprintf(stderr, "reeldeep_publishergen: cannot read %s: %s\n", source, IMG_GetError());
        return 1;
    }
    // The folder has to exist before the PNG can be created. The result is kept in a flag so that
    // the surface is freed once, ahead of both outcomes.
    const bool saved = MakeFolderFor(output) && IMG_SavePNG(surface, output) == 0;
    SDL_FreeSurface(surface);
    if (!saved) {
        std::fprintf(stderr, "reeldeep_publishergen: cannot write %s: %s\n", output, IMG_GetError());
        return 1;
    }
    return 0;
}

// ---- The promo clip ------------------------------------------------------------------------------

struct Rgb {
    float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Coverage from a signed distance in pixels, negative inside the shape. The ramp is one pixel
// wide: -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
float SmoothEdge(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// A float picture that shapes are blended onto in call order, so later ones cover earlier ones.
// Ellipse and Triangle each turn a pixel into a signed distance, SmoothEdge makes that a coverage,
// and Paint blends by it.
class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height), pixels_(static_cast<size_t>(width * height)) {}

    int width() const { return width_; }
    int height() const { return height_; }
    // Rows follow one another from the top. There is no bounds check here; Paint clips before it
    // calls this.
    Rgb& At(int x, int y) { return pixels_[static_cast<size_t>(y * width_ + x)]; }

    // Blends `colour` into every pixel by the coverage `shape(x, y)` gives (0 outside, 1 inside).
    template <class Shape>
    void Paint(int x0, int y0, int x1, int y1, Rgb colour, float alpha, Shape&& shape) {
        // The box is half-open (x1 and y1 are left out) and cut to the canvas, so shapes may hang
        // over a side, as the fish does when it enters.
        for (int y = std::max(0, y0); y < std::min(height_, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width_, x1); ++x) {
                // Shapes are sampled at the pixel's centre, hence the half pixel.
                const float cover = shape(x + 0.5f, y + 0.5f) * alpha;
                if (cover > 0.0f) At(x, y) = Mix(At(x, y), colour, cover);
            }
    }

    void Ellipse(float cx, float cy, float rx, float ry, Rgb colour, float alpha = 1.0f) {
        // The box is a little larger than the ellipse to hold its soft edge. The upper bounds get
        // one more because Paint leaves them out.
        Paint(static_cast<int>(cx - rx - 1), static_cast<int>(cy - ry - 1), static_cast<int>(cx + rx + 2),
              static_cast<int>(cy + ry + 2), colour, alpha, [&](float x, float y) {
                  const float dx = (x - cx) / rx;
                  const float dy = (y - cy) / ry;
                  // The scaled radius minus 1 is 0 on the outline; multiplying by the smaller
                  // radius brings it roughly to pixels. This is exact for a circle. On a 40 by 22
                  // ellipse, half a pixel past the long end gives 0.0125 * 22 = 0.275, so the edge
                  // is a little softer there.
                  return SmoothEdge((std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry));
              });
    }

    void Triangle(float ax, float ay, float bx, float by, float cx, float cy, Rgb colour) {
        // Signed distance of (x, y) from the line through p and q: the cross product divided by
        // the side's length. From (0, 0) to (10, 0), a point at y = 3 gives 30 / 10 = 3. The two
        // ends must differ, or the length is zero.
        const auto edge = [](float px, float py, float qx, float qy, float x, float y) {
            const float length = std::hypot(qx - px, qy - py);
            return ((qx - px) * (y - py) - (qy - py) * (x - px)) / length;
        };
        // The third corner tells which side of the first edge is inside, so the corners may be
        // given in either winding order.
        const float sign = edge(ax, ay, bx, by, cx, cy) > 0.0f ? 1.0f : -1.0f;
        Paint(static_cast<int>(std::min({ax, bx, cx}) - 1), static_cast<int>(std::min({ay, by, cy}) - 1),
              static_cast<int>(std::max({ax, bx, cx}) + 2), static_cast<int>(std::max({ay, by, cy}) + 2), colour, 1.0f,
              [&](float x, float y) {
                  // The smallest of the three distances belongs to the nearest side, and it is
                  // negative as soon as the point lies beyond one of them. SmoothEdge wants
                  // negative inside, so it is negated below.
                  const float inside = std::min({sign * edge(ax, ay, bx, by, x, y), sign * edge(bx, by, cx, cy, x, y),
                                                 sign * edge(cx, cy, ax, ay, x, y)});
                  return SmoothEdge(-inside);
              });
    }

    // Packed RGB, three bytes a pixel with no padding between rows, which is the layout
    // Encoder::Add describes with its stride. Values outside 0 to 1 are clamped first, as they
    // would not fit a byte.
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> bytes(pixels_.size() * 3);
        for (size_t i = 0; i < pixels_.size(); ++i) {
            bytes[i * 3 + 0] = static_cast<uint8_t>(std::lround(std::clamp(pixels_[i].r, 0.0f, 1.0f) * 255.0f));
            bytes[i * 3 + 1] = static_cast<uint8_t>(std::lround(std::clamp(pixels_[i].g, 0.0f, 1.0f) * 255.0f));
            bytes[i * 3 + 2] = static_cast<uint8_t>(std::lround(std::clamp(pixels_[i].b, 0.0f, 1.0f) * 255.0f));
        }
        return bytes;
    }

private:
    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};

// The picture depends on the frame number alone. The gradient overwrites the whole canvas first,
// so one canvas can serve for frame after frame, and the rest is painted from back to front.
void DrawFrame(Canvas& canvas, int frame) {
    const float t = static_cast<float>(frame) / kVideoFps;
    const float w = static_cast<float>(canvas.width());
    const float h = static_cast<float>(canvas.height());
    const Rgb surface{0.16f, 0.62f, 0.78f};
    const Rgb deep{0.02f, 0.10f, 0.25f};
    // The power below 1 darkens the water early: halfway down, 0.5 to the 0.8 is about 0.57,
    // already more than half way to the deep colour.
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) canvas.At(x, y) = Mix(surface, deep, std::pow(y / h, 0.8f));

    // Sun shafts drifting slowly, brightest near the surface.
    for (int ray = 0; ray < 4; ++ray) {
        const float base = w * (0.15f + 0.25f * ray) + 18.0f * std::sin(t * 0.7f + ray);
        canvas.Paint(0, 0, canvas.width(), canvas.height(), {0.75f, 0.95f, 1.0f}, 0.16f, [&](float x, float y) {
            // The shaft leans to the right by 0.35 pixels a row, about 95 pixels over the full
            // height.
            const float centre = base + y * 0.35f;
            // The factor 0.25 stretches the one-pixel ramp to four, so a shaft fades out between
            // 12 and 16 pixels from its centre line. The last factor dims it to nothing towards
            // the bottom.
            return SmoothEdge((std::fabs(x - centre) - 14.0f) * 0.25f) * (1.0f - y / h);
        });
    }

    // Sand and swaying weed.
    canvas.Paint(0, static_cast<int>(h * 0.82f), canvas.width(), canvas.height(), {0.76f, 0.66f, 0.42f}, 1.0f,
                 [&](float x, float y) { return SmoothEdge(h * 0.86f + 6.0f * std::sin(x * 0.03f) - y); });
    for (int weed = 0; weed < 7; ++weed) {
        const float root = w * (0.06f + 0.14f * weed);
        const float sway = 10.0f * std::sin(t * 1.6f + weed * 1.3f);
        for (int segment = 0; segment < 12; ++segment) {
            // The sway grows with the square of k, so the root stays put and the tip swings
            // furthest. Segments are about 6.3 pixels apart and 7 in vertical radius, so they
            // overlap into one stalk.
            const float k = segment / 12.0f;
            canvas.Ellipse(root + sway * k * k, h * 0.86f - k * h * 0.28f, 4.0f - 2.0f * k, 7.0f,
                           {0.10f, 0.45f + 0.1f * (weed % 2), 0.25f});
        }
    }

    // Bubbles rising with a wobble, wrapping round.
    for (int bubble = 0; bubble < 14; ++bubble) {
        const float speed = 30.0f + 7.0f * (bubble % 5);
        // The wrap is 20 pixels longer than the picture is high, so a bubble, at most 4.5 in
        // radius, has left the top before it starts again at the bottom. The multiple of 53
        // staggers the bubbles.
        const float y = h - std::fmod(t * speed + bubble * 53.0f, h + 20.0f);
        // 37 and 100 share no factor, so the 14 bubbles get 14 different columns: 0, 37, 74, 11
        // and so on, in hundredths of the width.
        const float x = w * ((bubble * 37 % 100) / 100.0f) + 5.0f * std::sin(t * 3.0f + bubble);
        const float r = 2.5f + (bubble % 3);
        canvas.Ellipse(x, y, r, r, {0.85f, 0.97f, 1.0f}, 0.55f);
        canvas.Ellipse(x - r * 0.3f, y - r * 0.3f, r * 0.35f, r * 0.35f, {1.0f, 1.0f, 1.0f}, 0.8f);
    }

    // The fish: across the clip once, bobbing, its tail beating.
    const float fx = -60.0f + (w + 120.0f) * (t / (kVideoFrames / static_cast<float>(kVideoFps)));
    const float fy = h * 0.45f + 16.0f * std::sin(t * 2.2f);
    const float beat = 9.0f * std::sin(t * 11.0f);
    const Rgb body{1.0f, 0.55f, 0.12f};
    // The beat moves the two rear corners while the front one stays inside the body, whose ellipse
    // is painted next and hides the joint.
    canvas.Triangle(fx - 34.0f, fy, fx - 62.0f, fy - 20.0f + beat, fx - 62.0f, fy + 20.0f + beat, {0.95f, 0.42f, 0.08f});
    canvas.Ellipse(fx, fy, 40.0f, 22.0f, body);
    canvas.Triangle(fx - 6.0f, fy - 18.0f, fx + 14.0f, fy - 18.0f, fx - 2.0f, fy - 34.0f, {0.95f, 0.42f, 0.08f});
    canvas.Ellipse(fx + 4.0f, fy, 5.0f, 18.0f, {1.0f, 1.0f, 1.0f}, 0.85f);
    canvas.Ellipse(fx + 24.0f, fy - 6.0f, 5.5f, 5.5f, {1.0f, 1.0f, 1.0f});
    canvas.Ellipse(fx + 25.0f, fy - 6.0f, 3.0f, 3.0f, {0.05f, 0.05f, 0.1f});
}

// Writes one MP4 with a picture and a sound stream. Open comes first, then Add with rising frame
// numbers, AddSound, and Finish last. A step that fails prints its reason and returns false, and
// the destructor cleans up from whatever point was reached.
class Encoder {
public:
    // The pointers start as null, so this also works after an Open that stopped halfway. The
    // streams belong to format_ and go with it; the output file must be closed before that, while
    // format_ still holds its handle.
    ~Encoder() {
        if (scaler_) sws_freeContext(scaler_);
        if (frame_) av_frame_free(&frame_);
        if (packet_) av_packet_free(&packet_);
        if (codec_) avcodec_free_context(&codec_);
        if (audio_) avcodec_free_context(&audio_);
        if (sound_) av_frame_free(&sound_);
        if (format_) {
            if (format_->pb) avio_closep(&format_->pb);
            avformat_free_context(format_);
        }
    }

    bool Open(const char* file) {
        if (avformat_alloc_output_context2(&format_, nullptr, "mp4", file) < 0 || !format_) return Fail("no mp4 muxer");
        format_->flags |= AVFMT_FLAG_BITEXACT;
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
        if (!codec) return Fail("no MPEG-4 encoder");
        stream_ = avformat_new_stream(format_, nullptr);
        codec_ = avcodec_alloc_context3(codec);
        if (!stream_ || !codec_) return Fail("out of memory");
        codec_->width = kVideoWidth;
        codec_->height = kVideoHeight;
        // One tick is one frame, so the frame number can serve directly as the timestamp in Add.
        codec_->time_base = AVRational{1, kVideoFps};
        codec_->framerate = AVRational{kVideoFps, 1};
        codec_->pix_fmt = AV_PIX_FMT_YUV420P;
        codec_->gop_size = kVideoFps;
        // Without B-frames, packets come out in the order the frames are shown.
        codec_->max_b_frames = 0;
        codec_->bit_rate = 700000;
        codec_->flags |= AV_CODEC_FLAG_BITEXACT;
        // MP4 keeps the codec's setup data in the file header instead of in the packets. The
        // encoder has to know this before it is opened.
        if (format_->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(codec_, codec, nullptr) < 0) return Fail("cannot open the encoder");
        if (avcodec_parameters_from_context(stream_->codecpar, codec_) < 0) return Fail("cannot describe the stream");
        // This is only a wish: writing the header may replace it, which is why Send converts
        // timestamps to the stream's own time base.
        stream_->time_base = codec_->time_base;
        // Both streams have to be described before the header is written.
        if (!OpenAudio()) return false;
        if (avio_open(&format_->pb, file, AVIO_FLAG_WRITE) < 0) return Fail("cannot create the file");
        if (avformat_write_header(format_, nullptr) < 0) return Fail("cannot write the header");
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        if (!frame_ || !packet_) return Fail("out of memory");
        frame_->format = codec_->pix_fmt;
        frame_->width = codec_->width;
        frame_->height = codec_->height;
        if (av_frame_get_buffer(frame_, 0) < 0) return Fail("out of memory");
        // The size stays the same; the scaler is here for the change from RGB to YUV with its
        // smaller colour planes.
        scaler_ = sws_getContext(kVideoWidth, kVideoHeight, AV_PIX_FMT_RGB24, kVideoWidth, kVideoHeight,
                                 AV_PIX_FMT_YUV420P, SWS_BICUBIC | SWS_BITEXACT | SWS_ACCURATE_RND, nullptr, nullptr,
                                 nullptr);
        return scaler_ ? true : Fail("no RGB to YUV converter");
    }

    // `rgb` must hold a full kVideoWidth by kVideoHeight picture as Canvas::Bytes lays it out; its
    // size is not checked.
    bool Add(const std::vector<uint8_t>& rgb, int64_t index) {
        // The encoder may still hold the buffers of the previous frame. In that case this gives
        // the frame new ones, so drawing does not alter a picture waiting to be encoded.
        if (av_frame_make_writable(frame_) < 0) return Fail("frame busy");
        const uint8_t* source[1] = {rgb.data()};
        const int stride[1] = {kVideoWidth * 3};
        sws_scale(scaler_, source, stride, 0, kVideoHeight, frame_->data, frame_->linesize);
        frame_->pts = index;
        return Send(frame_);
    }

    // The clip's sound: a slow swell of low notes under the water, as long as the picture.
    bool AddSound() {
        // Multiplying first keeps the division exact: 44100 * 96 / 24 = 176400 samples, four
        // seconds.
        const int total = kAudioRate * kVideoFrames / kVideoFps;
        for (int64_t at = 0; at < total; at += audio_->frame_size) {
            if (av_frame_make_writable(sound_) < 0) return Fail("sound frame busy");
            // Only the last block may be shorter. With blocks of 1024 samples, 172 full ones leave
            // 272.
            const int count = static_cast<int>(std::min<int64_t>(audio_->frame_size, total - at));
            sound_->nb_samples = count;
            for (int i = 0; i < count; ++i) {
                const double t = static_cast<double>(at + i) / kAudioRate;
                // Rises from silence to full at two seconds and is back to silence at four, so the
                // sound neither starts nor ends with a click.
                const double swell = 0.5 - 0.5 * std::cos(2.0 * M_PI * t / 4.0);
                // The three weights add up to 1, so after the factor 0.25 no sample can exceed a
                // quarter of full scale.
                const double tone = 0.5 * std::sin(2.0 * M_PI * 110.0 * t) + 0.3 * std::sin(2.0 * M_PI * 164.8 * t) +
                                    0.2 * std::sin(2.0 * M_PI * 220.0 * t + std::sin(2.0 * M_PI * 0.5 * t));
                const float sample = static_cast<float>(0.25 * swell * tone);
                // The sample format is planar: each channel has its own array, and the second is
                // slightly quieter.
                reinterpret_cast<float*>(sound_->data[0])[i] = sample;
                reinterpret_cast<float*>(sound_->data[1])[i] = sample * 0.9f;
            }
            // Counted in samples, to match the encoder's time base of one tick per sample.
            sound_->pts = at;
            if (!SendAudio(sound_)) return false;
        }
        return true;
    }

    // A null frame tells an encoder that no more input comes and brings out the packets it still
    // holds. Both must be drained before the trailer, which completes the file; nothing can be
    // added afterwards.
    bool Finish() { return Send(nullptr) && SendAudio(nullptr) && av_write_trailer(format_) == 0; }

private:
    bool OpenAudio() {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!codec) return Fail("no AAC encoder");
        audioStream_ = avformat_new_stream(format_, nullptr);
        audio_ = avcodec_alloc_context3(codec);
        if (!audioStream_ || !audio_) return Fail("out of memory");
        audio_->sample_fmt = AV_SAMPLE_FMT_FLTP;
        audio_->sample_rate = kAudioRate;
        // Two channels, matching the two planes that AddSound fills.
        av_channel_layout_default(&audio_->ch_layout, 2);
        audio_->bit_rate = 96000;
        audio_->time_base = AVRational{1, kAudioRate};
        audio_->flags |= AV_CODEC_FLAG_BITEXACT;
        if (format_->oformat->flags & AVFMT_GLOBALHEADER) audio_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(audio_, codec, nullptr) < 0) return Fail("cannot open the AAC encoder");
        if (avcodec_parameters_from_context(audioStream_->codecpar, audio_) < 0) return Fail("cannot describe the sound");
        audioStream_->time_base = audio_->time_base;
        sound_ = av_frame_alloc();
        if (!sound_) return Fail("out of memory");
        sound_->format = audio_->sample_fmt;
        sound_->sample_rate = kAudioRate;
        // The encoder sets its block size when it is opened, so the sound buffer can be sized only
        // after that.
        sound_->nb_samples = audio_->frame_size;
        if (av_channel_layout_copy(&sound_->ch_layout, &audio_->ch_layout) < 0) return Fail("out of memory");
        if (av_frame_get_buffer(sound_, 0) < 0) return Fail("out of memory");
        return true;
    }

    bool SendAudio(AVFrame* frame) {
        if (avcodec_send_frame(audio_, frame) < 0) return Fail("the AAC encoder refused a frame");
        while (true) {
            const int received = avcodec_receive_packet(audio_, packet_);
            // Wanting more input and having reached the end are both normal ways out: one frame
            // may yield no packet or several, so the loop runs until the encoder has none left.
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
            if (received < 0) return Fail("the AAC encoder failed");
            av_packet_rescale_ts(packet_, audio_->time_base, audioStream_->time_base);
            packet_->stream_index = audioStream_->index;
            // This call takes over the packet's data and leaves packet_ blank for reuse. It also
            // holds packets back to order the two streams by time, which lets the sound be sent
            // after all the pictures.
            if (av_interleaved_write_frame(format_, packet_) < 0) return Fail("cannot write a sound packet");
        }
    }

    bool Send(AVFrame* frame) {
        if (avcodec_send_frame(codec_, frame) < 0) return Fail("the encoder refused a frame");
        while (true) {
            const int received = avcodec_receive_packet(codec_, packet_);
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
            if (received < 0) return Fail("the encoder failed");
            // From frame numbers to the stream's ticks: with a stream time base of 1/12288, frame
            // 24 becomes 12288, one second.
            av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
            packet_->stream_index = stream_->index;
            if (av_interleaved_write_frame(format_, packet_) < 0) return Fail("cannot write a packet");
        }
    }

    // Returns false so that a caller can report and leave in one statement.
    static bool Fail(const char* why) {
        std::fprintf(stderr, "reeldeep_publishergen: video: %s\n", why);
        return false;
    }

    AVFormatContext* format_ = nullptr;
    AVStream* stream_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVStream* audioStream_ = nullptr;
    AVCodecContext* audio_ = nullptr;
    AVFrame* sound_ = nullptr;
    AVFrame* frame_ = nullptr;
    // Shared by Send and SendAudio, which each drain their encoder before returning.
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
};

int Video(const char* output) {
    if (!MakeFolderFor(output)) return 1;
    Encoder encoder;
    if (!encoder.Open(output)) return 1;
    Canvas canvas(kVideoWidth, kVideoHeight);
    for (int frame = 0; frame < kVideoFrames; ++frame) {
        DrawFrame(canvas, frame);
        if (!encoder.Add(canvas.Bytes(), frame)) return 1;
    }
    if (!encoder.AddSound()) return 1;
    return encoder.Finish() ? 0 : 1;
}

// Returns 2 for a wrong command line, apart from the 1 that means the work itself failed.
int Usage() {
    std::fprintf(stderr,
                 "usage: reeldeep_publishergen picture SOURCE.svg OUTPUT.png WIDTH HEIGHT\n"
                 "       reeldeep_publishergen video OUTPUT.mp4\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    av_log_set_level(AV_LOG_ERROR);  // the encoders' statistics are no news for a build
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "picture" && argc == 6) {
        int width = 0;
        int height = 0;
        // Sizes are checked before a file is opened or a folder made.
        if (!ParseInt(argv[4], width) || !ParseInt(argv[5], height)) return Usage();
        return Picture(argv[2], argv[3], width, height);
    }
    if (command == "video" && argc == 3) return Video(argv[2]);
    return Usage();
}
