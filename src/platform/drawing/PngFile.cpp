/*
 * Writes a surface as an RGB PNG, without alpha. WritePng compresses the rows one at a time into a
 * string, wraps it in chunks in memory, and writes the result to a neighbouring ".part" file that
 * is renamed at the end. Failures return false, and the caller keeps ownership of the surface.
 */
#include "platform/drawing/PngFile.h"

#include <SDL.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace Engine {
namespace {

// Most significant byte first, as PNG requires on every machine: 258 becomes 0, 0, 1, 2.
void PutBigEndian(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

// A chunk: length, type, data and the CRC of type and data.
void Chunk(std::string& out, const char (&type)[5], const std::string& data) {
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    // Remembers where the type begins, because the CRC leaves out the length field before it.
    const size_t typeAt = out.size();
    out.append(type, 4);
    out.append(data);
    const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + typeAt);
    PutBigEndian(out, static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), bytes, static_cast<uInt>(4 + data.size()))));
}

}  // namespace

bool WritePng(SDL_Surface* surface, const std::filesystem::path& file) {
    if (!surface || surface->w <= 0 || surface->h <= 0) return false;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) return false;
    const int w = rgb->w;
    const int h = rgb->h;

    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) {
        SDL_FreeSurface(rgb);
        return false;
    }
    std::string idat;
    // One filter byte and three bytes per pixel: a width of 4 needs 13 bytes.
    std::vector<Bytef> row(static_cast<size_t>(w) * 3 + 1);
    std::array<Bytef, 1 << 16> buffer{};
    bool ok = true;
    for (int y = 0; y < h && ok; ++y) {
        row[0] = 0;  // no filter
        // Steps by pitch, since a surface row may be padded beyond w * 3 bytes.
        const auto* pixels = static_cast<const Bytef*>(rgb->pixels) + static_cast<size_t>(y) * rgb->pitch;
        std::copy(pixels, pixels + static_cast<size_t>(w) * 3, row.begin() + 1);
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(row.size());
        // Only the last row ends the stream; earlier rows may leave data inside zlib until later
        // calls.
        const int flush = y + 1 == h ? Z_FINISH : Z_NO_FLUSH;
        int result = Z_OK;
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            result = deflate(&z, flush);
            if (result == Z_STREAM_ERROR) ok = false;
            idat.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - z.avail_out);
        } while (ok && (z.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END)));
    }
    deflateEnd(&z);
    SDL_FreeSurface(rgb);
    if (!ok) return false;

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutBigEndian(header, static_cast<uint32_t>(w));
    PutBigEndian(header, static_cast<uint32_t>(h));
    // The explicit length keeps the zero bytes, which would otherwise end the string early.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, adaptive filtering, no interlace
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", idat);
    Chunk(png, "IEND", {});

    std::filesystem::path part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(png.data(), static_cast<std::streamsize>(png.size()));
        // Closing flushes the stream, so the check below also catches a write that fails only
        // then.
        out.close();
        ok = static_cast<bool>(out);
    }
    std::error_code error;
    // Renaming only a completely written file keeps a failed write from touching an existing
    // `file`.
    if (ok) std::filesystem::rename(part, file, error);
    if (!ok || error) {
        std::filesystem::remove(part, error);
        return false;
    }
    return true;
}

}  // namespace Engine
