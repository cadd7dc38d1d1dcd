#include "platform/RenderContext.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Camera.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Transform.h"

namespace Engine {
namespace {

// Textures not drawn for this many frames are freed, so that a sprite drawn at many sizes over a
// run (a zoom, a pop-in tween) does not keep every step alive.
constexpr uint64_t kEvictAfterFrames = 600;
constexpr uint64_t kEvictEveryFrames = 256;
// The box the aspect ratio of an SVG is measured in: large enough for a precise ratio, small enough
// to rasterise at once.
constexpr int kMeasureBox = 512;
constexpr float kMinRasterWidth = 4.0f;

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

void MarkUnreadable(SpriteFile& file, const char* reason) {
    file.unreadable = true;
    const std::string where = file.encoded ? std::string("in memory") : file.file.string();
    Log::Warning("sprite '" + file.path + "' cannot be drawn: " + reason + " (" + where + ")");
}

// Reads the file; an SVG is rasterised to fit a box of fitWidth × fitHeight (0: free).
SDL_Surface* ReadSurface(SpriteFile& file, int fitWidth, int fitHeight) {
    SDL_RWops* rw = file.encoded ? SDL_RWFromConstMem(file.encoded->data(), static_cast<int>(file.encoded->size()))
                                 : SDL_RWFromFile(file.file.c_str(), "rb");
    if (!rw) {
        MarkUnreadable(file, "file missing or unreadable");
        return nullptr;
    }
    SDL_Surface* surface = file.vector ? IMG_LoadSizedSVG_RW(rw, fitWidth, fitHeight) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!surface) MarkUnreadable(file, IMG_GetError());
    return surface;
}

bool MeasureAspect(SpriteFile& file) {
    SDL_Surface* surface = ReadSurface(file, kMeasureBox, kMeasureBox);
    if (!surface) return false;
    file.aspect = surface->h > 0 ? static_cast<float>(surface->w) / static_cast<float>(surface->h) : 1.0f;
    SDL_FreeSurface(surface);
    return true;
}

// Raster widths step by √2, so a sprite that grows or shrinks smoothly is rasterised a handful of
// times, never more than √2 coarser than the screen.
int RasterWidth(float neededWidth, float aspect) {
    // Written so that NaN and huge sizes land in range before the conversion to int.
    float need = neededWidth;
    if (!(need > kMinRasterWidth)) need = kMinRasterWidth;
    if (need > RenderContext::kMaxRasterSize) need = RenderContext::kMaxRasterSize;
    const float step = std::ceil(2.0f * std::log2(need));
    int width = static_cast<int>(std::ceil(std::exp2(step * 0.5f)));
    const int widest = aspect >= 1.0f ? RenderContext::kMaxRasterSize
                                      : std::max(1, static_cast<int>(RenderContext::kMaxRasterSize * aspect));
    return std::clamp(width, 1, widest);
}

}  // namespace

RenderContext::RenderContext(SDL_Renderer* renderer) : renderer_(renderer) {}

RenderContext::~RenderContext() {
    for (auto& [key, cached] : textures_)
        if (cached.texture) SDL_DestroyTexture(cached.texture);
}

void RenderContext::BeginFrame(const Camera* camera) {
    ++frame_;
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    hasView_ = camera != nullptr && width_ > 0 && height_ > 0;
    if (!hasView_) return;
    viewCenter_ = camera->transform().position().xy() + Device::ShakeOffset();
    pixelsPerUnit_ = static_cast<float>(height_) / (2.0f * camera->orthographicSize());
    viewHalfExtent_ = {width_ * 0.5f / pixelsPerUnit_, height_ * 0.5f / pixelsPerUnit_};
}

void RenderContext::EndFrame() {
    if (frame_ % kEvictEveryFrames == 0) EvictUnused();
}

void RenderContext::EvictUnused() {
    std::erase_if(textures_, [this](auto& entry) {
        if (entry.second.lastUsed + kEvictAfterFrames >= frame_) return false;
        if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

bool RenderContext::InView(Vec2 center, float radius) const {
    return std::fabs(center.x - viewCenter_.x) <= viewHalfExtent_.x + radius &&
           std::fabs(center.y - viewCenter_.y) <= viewHalfExtent_.y + radius;
}

SDL_Texture* RenderContext::SpriteTexture(const Sprite& sprite, float pixelWidth, float pixelHeight) {
    SpriteFile* file = sprite.file();
    if (!file || file->unreadable) return nullptr;
    int rasterWidth = 0;
    if (file->vector) {
        if (file->aspect == 0.0f && !MeasureAspect(*file)) return nullptr;
        // Wide enough that neither axis has fewer texels than the pixels it covers.
        rasterWidth = RasterWidth(std::max(pixelWidth, pixelHeight * file->aspect), file->aspect);
    }
    const uint64_t key = (static_cast<uint64_t>(file->index) << 24) | static_cast<uint64_t>(rasterWidth);
    auto [it, inserted] = textures_.try_emplace(key);
    if (inserted) it->second.texture = Load(*file, rasterWidth);
    it->second.lastUsed = frame_;
    return it->second.texture;
}

SDL_Texture* RenderContext::Load(SpriteFile& file, int rasterWidth) {
    SDL_Surface* surface = ReadSurface(file, rasterWidth, 0);
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!texture) {
        MarkUnreadable(file, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

void RenderContext::DrawSprite(const Sprite& sprite, const SpriteQuad& quad) {
    if (!hasView_ || sprite.empty()) return;
    const float w = std::fabs(quad.size.x);
    const float h = std::fabs(quad.size.y);
    if (w == 0.0f || h == 0.0f || quad.color.a <= 0.0f) return;
    const float reachX = std::max(std::fabs(quad.pivot.x), std::fabs(1.0f - quad.pivot.x)) * w;
    const float reachY = std::max(std::fabs(quad.pivot.y), std::fabs(1.0f - quad.pivot.y)) * h;
    if (!InView(quad.position, std::hypot(reachX, reachY))) return;

    const float wPx = w * pixelsPerUnit_;
    const float hPx = h * pixelsPerUnit_;
    SDL_Texture* texture = SpriteTexture(sprite, wPx, hPx);
    if (!texture) {
        if (Device::isDevelopmentBuild()) DrawMissing(quad);
        return;
    }
    SDL_SetTextureColorMod(texture, ToByte(quad.color.r), ToByte(quad.color.g), ToByte(quad.color.b));
    SDL_SetTextureAlphaMod(texture, ToByte(quad.color.a));

    // Mirroring moves the pivot to the other side of the image; SDL flips inside the rectangle.
    const bool mirrorX = quad.size.x < 0.0f;
    const bool mirrorY = quad.size.y < 0.0f;
    const float pivotX = mirrorX ? 1.0f - quad.pivot.x : quad.pivot.x;
    const float pivotFromTop = mirrorY ? quad.pivot.y : 1.0f - quad.pivot.y;
    const Vec2 at = WorldToPixel(quad.position);
    const SDL_FRect rect{at.x - pivotX * wPx, at.y - pivotFromTop * hPx, wPx, hPx};
    const SDL_FPoint center{pivotX * wPx, pivotFromTop * hPx};
    const int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
    // SDL turns clockwise on a y-down screen; the world turns counter-clockwise with y up.
    SDL_RenderCopyExF(renderer_, texture, nullptr, &rect, -quad.rotation, &center, static_cast<SDL_RendererFlip>(flip));
}

void RenderContext::DrawMissing(const SpriteQuad& quad) {
    const float rad = quad.rotation * Mathf::Deg2Rad;
    const float c = std::cos(rad);
    const float s = std::sin(rad);
    const SDL_Color magenta{255, 0, 255, ToByte(quad.color.a)};
    SDL_Vertex vertices[4];
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        const float x = (corners[i].x - quad.pivot.x) * quad.size.x;
        const float y = (corners[i].y - quad.pivot.y) * quad.size.y;
        const Vec2 p = WorldToPixel({quad.position.x + c * x - s * y, quad.position.y + s * x + c * y});
        vertices[i] = SDL_Vertex{{p.x, p.y}, magenta, {0.0f, 0.0f}};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, vertices, 4, indices, 6);
}

}  // namespace Engine
