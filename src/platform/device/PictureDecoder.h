#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/Math.h"
#include "platform/drawing/Sprite.h"
#include "platform/network/DownloadResult.h"

namespace Engine {

// How large a downloaded picture may be.
struct PictureLimits {
    size_t maxBytes = DownloadOptions::kBytesCap;  // encoded size: what an image download may bring
    int maxSide = 4096;                 // pixels, either way
    int64_t maxPixels = 4096 * 4096;    // width × height; decoded, each pixel takes 4 bytes
};

// Turns downloaded picture bytes into a Sprite that draws like any other. The bytes come from a
// server, so they are measured before anything decodes them: only PNG and JPEG, and only within the
// size limits, reach the image decoder.
class PictureDecoder {
public:
    enum class Format { Unknown, Png, Jpeg };
    enum class Error {
        None,
        Empty,
        TooManyBytes,   // more encoded bytes than maxBytes
        UnknownFormat,  // neither PNG nor JPEG
        BadHeader,      // the header ends early or names no size
        TooLarge,       // the header names a size over maxSide or maxPixels
        Undecodable,    // the decoder refused it, or decoded another size than the header said
    };
    struct Header {
        Format format = Format::Unknown;
        int width = 0;
        int height = 0;
    };
    struct Picture {
        Error error = Error::Empty;
        int width = 0;
        int height = 0;
        Sprite sprite;  // empty unless error is None
        bool ok() const { return error == Error::None; }
    };

    // The format and size the header claims, without decoding; format Unknown or a zero size when it
    // cannot tell.
    static Header ReadHeader(std::string_view bytes);
    // Checks and decodes `bytes`. The sprite is `height` world units tall and as wide as the picture
    // keeps its shape; `name` is what logs call it (the URL, say).
    static Picture Decode(std::string bytes, std::string_view name, float height = 1.0f, const PictureLimits& limits = {},
                          Vec2 pivot = {0.5f, 0.5f});

    static std::string_view ErrorName(Error error);
};

}  // namespace Engine
