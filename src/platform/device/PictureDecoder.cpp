/*
 * Reads a picture's format and size straight from its leading bytes, and lets SDL_image decode it
 * only when that size fits the limits. ReadHeader picks the PNG or JPEG reader by signature; a
 * recognised format with a zero size means the header was broken. Decode runs its checks from
 * cheapest to dearest and returns at the first failure, with the reason in the picture's error. On
 * success the sprite receives the encoded bytes, not the decoded pixels.
 */
#include "platform/device/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

namespace Engine {
namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Each byte is widened before the shift: a plain unsigned char promotes to int, where a first byte
// of 0x80 or more shifted by 24 would not fit.
uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
uint16_t BigEndian16(const unsigned char* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// Expects the 8-byte signature to have been matched already. The length then sits at 8, the chunk
// type at 12, width at 16 and height at 20, so 24 bytes are enough.
PictureDecoder::Header ReadPng(const unsigned char* data, size_t size) {
    // The first chunk is always IHDR: length 13, then width and height.
    if (size < 24 || BigEndian32(data + 8) != 13 || std::string_view(reinterpret_cast<const char*>(data + 12), 4) != "IHDR")
        return {PictureDecoder::Format::Png, 0, 0};
    const uint32_t width = BigEndian32(data + 16);
    const uint32_t height = BigEndian32(data + 20);
    // PNG sizes are below 2^31; anything else is a broken header.
    if (width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) return {PictureDecoder::Format::Png, 0, 0};
    return {PictureDecoder::Format::Png, static_cast<int>(width), static_cast<int>(height)};
}

bool IsStartOfFrame(unsigned char marker) {
    // SOF0–SOF15 except DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks from segment to segment until a frame header gives the size. The walk starts at 2, past
// the start-of-image marker that ReadHeader has matched.
PictureDecoder::Header ReadJpeg(const unsigned char* data, size_t size) {
    const PictureDecoder::Header broken{PictureDecoder::Format::Jpeg, 0, 0};
    size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) return broken;
        const unsigned char marker = data[at + 1];
        // Only one byte is skipped, because the second 0xFF may itself begin the real marker.
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
            at += 2;
            continue;
        }
        // The picture's data starts (SOS) or ends (EOI) without a frame header having said its size.
        if (marker == 0xD9 || marker == 0xDA) return broken;
        const size_t length = BigEndian16(data + at + 2);
        // The length counts its own two bytes, so a smaller value is malformed.
        if (length < 2) return broken;
        if (IsStartOfFrame(marker)) {
            // A frame header holds marker (2), length (2), precision (1), height (2) and width
            // (2): 9 bytes from the marker, 7 of them counted by the length.
            if (at + 9 > size || length < 7) return broken;
            // JPEG stores the height before the width.
            const int height = BigEndian16(data + at + 5);
            const int width = BigEndian16(data + at + 7);
            return {PictureDecoder::Format::Jpeg, width, height};
        }
        // The 2 is the marker, which the length leaves out: a segment at 2 with length 16 puts the
        // next marker at 20.
        at += 2 + length;
    }
    return broken;
}

}  // namespace

PictureDecoder::Header PictureDecoder::ReadHeader(std::string_view bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size >= sizeof kPngSignature && std::equal(kPngSignature, kPngSignature + sizeof kPngSignature, data))
        return ReadPng(data, size);
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ReadJpeg(data, size);
    return {};
}

PictureDecoder::Picture PictureDecoder::Decode(std::string bytes, std::string_view name, float height,
                                               const PictureLimits& limits, Vec2 pivot) {
    Picture picture;
    // A new Picture already carries Error::Empty, so it is returned as it stands.
    if (bytes.empty()) return picture;
    // SDL takes the buffer size as an int, so the second bound holds even if a caller raises
    // maxBytes beyond it.
    if (bytes.size() > limits.maxBytes || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        picture.error = Error::TooManyBytes;
        return picture;
    }
    const Header header = ReadHeader(bytes);
    if (header.format == Format::Unknown) {
        picture.error = Error::UnknownFormat;
        return picture;
    }
    if (header.width <= 0 || header.height <= 0) {
        picture.error = Error::BadHeader;
        return picture;
    }
    // The product is taken in 64 bits because limits may be set higher than the defaults: 65536 ×
    // 65536 is 2^32, which an int cannot hold.
    if (header.width > limits.maxSide || header.height > limits.maxSide ||
        int64_t{header.width} * header.height > limits.maxPixels) {
        picture.error = Error::TooLarge;
        return picture;
    }
    // Decoded once here, so that bytes the decoder refuses never become a sprite; the renderer
    // decodes them again whenever it makes a texture.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 tells SDL_image to close rw, also on failure. rw only points into bytes, so bytes must
    // stay untouched until the decode is over; they are moved away further down.
    SDL_Surface* surface = rw ? IMG_LoadTyped_RW(rw, 1, header.format == Format::Png ? "PNG" : "JPG") : nullptr;
    const bool sameSize = surface && surface->w == header.width && surface->h == header.height;
    if (surface) SDL_FreeSurface(surface);
    if (!sameSize) {
        picture.error = Error::Undecodable;
        return picture;
    }
    // Width follows from height: an 800 × 400 picture at height 1 has aspect 2 and becomes 2 units
    // wide and 1 tall.
    const float aspect = static_cast<float>(header.width) / static_cast<float>(header.height);
    picture.error = Error::None;
    picture.width = header.width;
    picture.height = header.height;
    picture.sprite = Sprite::FromEncodedImage(std::make_shared<const std::string>(std::move(bytes)), name, aspect,
                                              {height * aspect, height}, pivot);
    return picture;
}

std::string_view PictureDecoder::ErrorName(Error error) {
    switch (error) {
        case Error::None: return "none";
        case Error::Empty: return "empty";
        case Error::TooManyBytes: return "too many bytes";
        case Error::UnknownFormat: return "not PNG or JPEG";
        case Error::BadHeader: return "bad header";
        case Error::TooLarge: return "too large";
        case Error::Undecodable: return "undecodable";
    }
    // Reached only by a value outside the enum. With no default case, compilers can warn when a
    // new Error lacks its text.
    return "unknown";
}

}  // namespace Engine
