#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class RenderContext;
struct Texture;

// A picture whose pixels change while the game runs, such as the frames of a video. The main thread
// writes whole frames of RGBA bytes into it; each time it is drawn, the renderer's texture is
// brought up to the latest frame (once per new frame, not per draw).
//
// It holds one texture, for the renderer that drew it last; when another renderer draws it, the
// old texture is forgotten rather than destroyed, since that renderer may be gone (SDL frees a
// renderer's textures with it). Free it with the scene, before the backend destroys its renderer.
class RenderTexture {
public:
    // A texture of this size, black until the first frame. Sizes are at least 1 × 1.
    RenderTexture(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // Copies a frame of width × height RGBA pixels, rows top down, `stride` bytes apart.
    void Upload(const uint8_t* rgba, size_t stride);
    // Frames uploaded so far.
    uint64_t version() const { return version_; }
    // The latest frame as uploaded (width × height × 4 bytes, rows top down).
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Bytes it holds in memory, the renderer's copy included.
    size_t memoryBytes() const;

    // The renderer's texture of the latest frame, for a RawImage's texture source; nullptr when the
    // renderer cannot make one.
    Texture* TextureFor(RenderContext& context);

private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 0;
    RenderContext* context_ = nullptr;  // whose renderer made texture_
    void* texture_ = nullptr;           // an SDL_Texture of that renderer
    uint64_t shownVersion_ = 0;         // the frame texture_ holds
};

}  // namespace Engine
