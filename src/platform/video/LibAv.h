#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace Engine {

// The libav functions the video decoder calls. libav and the hundred-odd libraries it pulls in
// (its codecs, TLS, ...) are loaded the first time a video opens, on the decoding thread, instead of
// at every start of the game: most starts show no video before the first frame, and loading them
// there took a tenth of a window start.
#define REELDEEP_LIBAV_FUNCTIONS(X)                                                                  \
    X(avutil, av_dict_free)                                                                          \
    X(avutil, av_dict_set)                                                                           \
    X(avutil, av_dict_set_int)                                                                       \
    X(avutil, av_frame_alloc)                                                                        \
    X(avutil, av_frame_free)                                                                         \
    X(avutil, av_frame_unref)                                                                        \
    X(avutil, av_free)                                                                               \
    X(avutil, av_freep)                                                                              \
    X(avutil, av_get_packed_sample_fmt)                                                              \
    X(avutil, av_log_set_level)                                                                      \
    X(avutil, av_malloc)                                                                             \
    X(avutil, av_sample_fmt_is_planar)                                                               \
    X(swscale, sws_freeContext)                                                                      \
    X(swscale, sws_getCachedContext)                                                                 \
    X(swscale, sws_scale)                                                                            \
    X(avcodec, av_packet_alloc)                                                                      \
    X(avcodec, av_packet_free)                                                                       \
    X(avcodec, av_packet_unref)                                                                      \
    X(avcodec, avcodec_alloc_context3)                                                               \
    X(avcodec, avcodec_flush_buffers)                                                                \
    X(avcodec, avcodec_free_context)                                                                 \
    X(avcodec, avcodec_open2)                                                                        \
    X(avcodec, avcodec_parameters_to_context)                                                        \
    X(avcodec, avcodec_receive_frame)                                                                \
    X(avcodec, avcodec_send_packet)                                                                  \
    X(avformat, av_find_best_stream)                                                                 \
    X(avformat, av_read_frame)                                                                       \
    X(avformat, av_seek_frame)                                                                       \
    X(avformat, avformat_alloc_context)                                                              \
    X(avformat, avformat_close_input)                                                                \
    X(avformat, avformat_find_stream_info)                                                           \
    X(avformat, avformat_open_input)                                                                 \
    X(avformat, avio_alloc_context)                                                                  \
    X(avformat, avio_context_free)

struct LibAv {
#define REELDEEP_LIBAV_MEMBER(library, name) decltype(&::name) name = nullptr;
    REELDEEP_LIBAV_FUNCTIONS(REELDEEP_LIBAV_MEMBER)
#undef REELDEEP_LIBAV_MEMBER

    // libav's functions, loaded on the first call (from any thread; later calls wait for the first
    // and get its result). Null when a library or a function is missing; `why` then says which.
    static const LibAv* Load(std::string& why);
};

}  // namespace Engine
