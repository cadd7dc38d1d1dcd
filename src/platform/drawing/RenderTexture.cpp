/*
 * Keeps the latest frame in a plain byte buffer and copies it into an SDL streaming texture when
 * something draws it. Upload only fills the buffer and raises version_; TextureFor makes the
 * texture if needed and refreshes it when shownVersion_ differs from version_, so several uploads
 * between draws cost one transfer.
 */
#include "platform/drawing/RenderTexture.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/drawing/RenderContext.h"

namespace Engine {

RenderTexture::RenderTexture(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {
    // The buffer starts as zeros, so setting bytes 3, 7, 11 and so on to 255 makes it opaque
    // black, not transparent.
    for (size_t alpha = 3; alpha < pixels_.size(); alpha += 4) pixels_[alpha] = 255;
}

RenderTexture::~RenderTexture() {
    if (!texture_) return;
    // The renderer may keep what it drew with the texture (a kept frame, a prescaled copy).
    if (context_) context_->Forget(static_cast<SDL_Texture*>(texture_));
    SDL_DestroyTexture(static_cast<SDL_Texture*>(texture_));
}

void RenderTexture::Upload(const uint8_t* rgba, size_t stride) {
    const size_t row = static_cast<size_t>(width_) * 4;
    // A refused frame leaves both the pixels and version_ untouched, so the previous picture
    // stays.
    if (!rgba || stride < row) return;
    for (int y = 0; y < height_; ++y) std::memcpy(&pixels_[row * static_cast<size_t>(y)], rgba + stride * static_cast<size_t>(y), row);
    ++version_;
}

size_t RenderTexture::memoryBytes() const { return pixels_.capacity() + (texture_ ? pixels_.size() : 0); }

Texture* RenderTexture::TextureFor(RenderContext& context) {
    if (context_ != &context) {
        // Another renderer: the old one may be destroyed, and its textures with it.
        texture_ = nullptr;
        context_ = &context;
        shownVersion_ = 0;
    }
    if (!texture_) {
        texture_ = SDL_CreateTexture(context.sdl(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width_, height_);
        if (!texture_) return nullptr;
        SDL_SetTextureBlendMode(static_cast<SDL_Texture*>(texture_), SDL_BLENDMODE_BLEND);
        // A new texture has undefined contents. This value differs from version_ even when that is
        // still 0, which forces the first copy below.
        shownVersion_ = ~uint64_t{0};
    }
    if (shownVersion_ != version_) {
        SDL_UpdateTexture(static_cast<SDL_Texture*>(texture_), nullptr, pixels_.data(), width_ * 4);
        shownVersion_ = version_;
    }
    return reinterpret_cast<Texture*>(texture_);
}

}  // namespace Engine
