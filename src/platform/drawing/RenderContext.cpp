#include "platform/drawing/RenderContext.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/drawing/Camera.h"
#include "platform/device/Device.h"
#include "platform/base/Log.h"
#include "platform/drawing/RasterCache.h"
#include "platform/drawing/SvgGradient.h"
#include "platform/scene/Transform.h"

namespace Engine {
namespace {

// Textures not drawn for this many frames are freed, so that a sprite drawn at many sizes over a
// run (a zoom, a pop-in tween) does not keep every step alive.
constexpr uint64_t kEvictAfterFrames = 600;
constexpr uint64_t kEvictEveryFrames = 256;
// A texture scaled for one size on a software renderer, not drawn at that size for this many frames,
// is freed: a sprite that stopped changing size keeps one, one that keeps changing none.
constexpr uint64_t kPrescaledFrames = 30;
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

// The file's bytes, or the picture held in memory.
bool ReadBytes(const SpriteFile& file, std::string& out) {
    if (file.encoded) {
        out = *file.encoded;
        return true;
    }
    std::ifstream in(file.file, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    out = std::move(all).str();
    return !in.bad();
}

// Rasterises SVG bytes to fit a box of fitWidth × fitHeight (0: free).
SDL_Surface* Rasterise(SpriteFile& file, const std::string& svg, int fitWidth, int fitHeight) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, fitWidth, fitHeight) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!surface) MarkUnreadable(file, IMG_GetError());
    return surface;
}

// The width / height the root element gives (its width and height, else its viewBox), as the
// rasteriser reads them; 0 when it gives neither in plain numbers.
float DeclaredAspect(std::string_view svg) {
    const size_t open = svg.find("<svg");
    if (open == std::string_view::npos) return 0.0f;
    const size_t close = svg.find('>', open);
    if (close == std::string_view::npos) return 0.0f;
    const std::string_view tag = svg.substr(open, close - open);
    const auto attribute = [&tag](std::string_view name) -> std::string_view {
        for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
            const char before = tag[at - 1];
            if (before != ' ' && before != '\t' && before != '\n' && before != '\r') continue;
            size_t k = at + name.size();
            if (k + 1 >= tag.size() || tag[k] != '=' || (tag[k + 1] != '"' && tag[k + 1] != '\'')) continue;
            const size_t end = tag.find(tag[k + 1], k + 2);
            if (end == std::string_view::npos) return {};
            return tag.substr(k + 2, end - k - 2);
        }
        return {};
    };
    const auto number = [](std::string_view v, bool allowUnit) {
        std::string text(v);
        char* end = nullptr;
        const float value = std::strtof(text.c_str(), &end);
        const std::string_view rest(end);
        return (rest.empty() || (allowUnit && rest == "px")) && value > 0.0f ? value : 0.0f;
    };
    const float w = number(attribute("width"), true);
    const float h = number(attribute("height"), true);
    if (w > 0.0f && h > 0.0f) return w / h;
    std::istringstream box{std::string(attribute("viewBox"))};
    float x = 0.0f, y = 0.0f, bw = 0.0f, bh = 0.0f;
    if (box >> x >> y >> bw >> bh && bw > 0.0f && bh > 0.0f) return bw / bh;
    return 0.0f;
}

// Reads an SVG once for what drawing it needs before any raster: its aspect ratio and whether it is
// a plain gradient.
bool Inspect(SpriteFile& file) {
    if (file.inspected) return !file.unreadable;
    file.inspected = true;
    std::string svg;
    if (!ReadBytes(file, svg)) {
        MarkUnreadable(file, "file missing or unreadable");
        return false;
    }
    if (std::optional<SvgGradient> gradient = SvgGradient::Parse(svg)) file.gradient = std::make_shared<const SvgGradient>(std::move(*gradient));
    file.aspect = DeclaredAspect(svg);
    if (file.aspect > 0.0f) return true;
    SDL_Surface* surface = Rasterise(file, svg, kMeasureBox, kMeasureBox);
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

RenderContext::RenderContext(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
                (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
}

RenderContext::~RenderContext() {
    for (auto& [key, cached] : prescaled_)
        if (cached.texture) SDL_DestroyTexture(cached.texture);
    for (auto& [key, cached] : textures_)
        if (cached.texture) SDL_DestroyTexture(cached.texture);
}

size_t RenderContext::PrescaledHash::operator()(const PrescaledKey& k) const {
    size_t h = std::hash<const void*>()(k.texture);
    for (const int v : {k.x, k.y, k.w, k.h, k.width, k.height}) h = h * 1000003u ^ static_cast<size_t>(v);
    return h;
}

void RenderContext::BeginFrame(const Camera* camera) {
    ++frame_;
    stats_ = {};
    // The viewport, not the whole output: a letterboxed window draws the game into part of it.
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    width_ = viewport.w;
    height_ = viewport.h;
    hasView_ = camera != nullptr && width_ > 0 && height_ > 0;
    if (!hasView_) return;
    viewCenter_ = camera->transform().position().xy() + Device::ShakeOffset();
    pixelsPerUnit_ = static_cast<float>(height_) / (2.0f * camera->orthographicSize());
    viewHalfExtent_ = {width_ * 0.5f / pixelsPerUnit_, height_ * 0.5f / pixelsPerUnit_};
}

void RenderContext::EndFrame() {
    if (!prescaled_.empty()) EvictPrescaled();
    if (frame_ % kEvictEveryFrames == 0) EvictUnused();
}

void RenderContext::EvictPrescaled() {
    std::erase_if(prescaled_, [this](auto& entry) {
        // Sizes seen once are forgotten at once; made textures live a little longer.
        const uint64_t keep = entry.second.texture ? kPrescaledFrames : 1;
        if (entry.second.lastUsed + keep >= frame_) return false;
        if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

SDL_Texture* RenderContext::Prescaled(SDL_Texture* texture, const SDL_Rect& source, int width, int height) {
    auto [it, inserted] = prescaled_.try_emplace(PrescaledKey{texture, source.x, source.y, source.w, source.h, width, height});
    PrescaledTexture& entry = it->second;
    const bool lastFrame = !inserted && entry.lastUsed + 1 == frame_;
    entry.lastUsed = frame_;
    if (entry.texture || !lastFrame) return entry.texture;
    Uint32 format = 0;
    SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    SDL_Texture* scaled = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!scaled) return nullptr;
    Uint8 r, g, b, a;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &blend);
    // The texels as they are, alpha included: the tint and the blending happen when it is drawn.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, scaled);
    const SDL_Rect all{0, 0, width, height};
    SDL_RenderCopy(renderer_, texture, &source, &all);
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureBlendMode(scaled, blend);
    entry.texture = scaled;
    return scaled;
}

void RenderContext::EvictUnused() {
    std::erase_if(textures_, [this](auto& entry) {
        if (entry.second.lastUsed + kEvictAfterFrames >= frame_) return false;
        if (entry.second.texture) {
            Forget(entry.second.texture);
            SDL_DestroyTexture(entry.second.texture);
        }
        return true;
    });
}

void RenderContext::Forget(SDL_Texture* texture) {
    std::erase_if(prescaled_, [texture](auto& entry) {
        if (entry.first.texture != texture) return false;
        if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

bool RenderContext::InView(Vec2 center, float radius) const {
    // The plain way draws everything, so that a picture drawn with culling can be checked against it.
    if (plain_) return true;
    return std::fabs(center.x - viewCenter_.x) <= viewHalfExtent_.x + radius &&
           std::fabs(center.y - viewCenter_.y) <= viewHalfExtent_.y + radius;
}

SDL_Texture* RenderContext::SpriteTexture(const Sprite& sprite, float pixelWidth, float pixelHeight) {
    SpriteFile* file = sprite.file();
    if (!file || file->unreadable) return nullptr;
    int rasterWidth = 0;
    if (file->vector) {
        if (!Inspect(*file)) return nullptr;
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
    SDL_Surface* surface = nullptr;
    if (file.vector) {
        std::string svg;
        if (!ReadBytes(file, svg)) {
            MarkUnreadable(file, "file missing or unreadable");
            return nullptr;
        }
        surface = RasterCache::Read(svg, rasterWidth);
        if (!surface) {
            surface = Rasterise(file, svg, rasterWidth, 0);
            if (surface) RasterCache::Write(svg, rasterWidth, surface);
        }
    } else {
        SDL_RWops* rw = file.encoded ? SDL_RWFromConstMem(file.encoded->data(), static_cast<int>(file.encoded->size()))
                                     : SDL_RWFromFile(file.file.c_str(), "rb");
        if (!rw) {
            MarkUnreadable(file, "file missing or unreadable");
            return nullptr;
        }
        surface = IMG_Load_RW(rw, 1);
        if (!surface) MarkUnreadable(file, IMG_GetError());
    }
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

RenderContext::Box RenderContext::Bounds() const {
    Box box{0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)};
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer_, &clip);
        box.x0 = std::max(box.x0, static_cast<float>(clip.x));
        box.y0 = std::max(box.y0, static_cast<float>(clip.y));
        box.x1 = std::min(box.x1, static_cast<float>(clip.x + clip.w));
        box.y1 = std::min(box.y1, static_cast<float>(clip.y + clip.h));
    }
    return box;
}

void RenderContext::Log(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target) {
    if (log_) log_->push_back({texture, source.x, source.y, source.w, source.h, target.x, target.y, target.w, target.h});
}

void RenderContext::Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target, float clockwise,
                         const SDL_FPoint* center, int flip, bool fixedPixels) {
    int tw = 0;
    int th = 0;
    if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return;
    const SDL_Rect whole = source ? *source : SDL_Rect{0, 0, tw, th};
    if (whole.w <= 0 || whole.h <= 0 || !(target.w > 0.0f) || !(target.h > 0.0f)) return;
    const auto sdlFlip = static_cast<SDL_RendererFlip>(flip);
    const bool turned = std::fabs(std::remainder(clockwise, 360.0f)) > 1e-4f;
    if (plain_) {
        ++stats_.copies;
        Log(texture, whole, target);
        if (turned || flip) SDL_RenderCopyExF(renderer_, texture, &whole, &target, clockwise, center, sdlFlip);
        else SDL_RenderCopyF(renderer_, texture, &whole, &target);
        return;
    }

    const Box bounds = Bounds();
    if (turned) {
        // Turned copies are small (a needle, a hooked fish): skipped when their bounds miss the
        // output, else drawn whole.
        const SDL_FPoint pivot = center ? *center : SDL_FPoint{target.w * 0.5f, target.h * 0.5f};
        const float rad = clockwise * Mathf::Deg2Rad;
        const float c = std::cos(rad);
        const float sn = std::sin(rad);
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (const SDL_FPoint corner : {SDL_FPoint{0.0f, 0.0f}, SDL_FPoint{target.w, 0.0f}, SDL_FPoint{0.0f, target.h},
                                        SDL_FPoint{target.w, target.h}}) {
            const float dx = corner.x - pivot.x;
            const float dy = corner.y - pivot.y;
            const float x = target.x + pivot.x + dx * c - dy * sn;
            const float y = target.y + pivot.y + dx * sn + dy * c;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
        if (x1 <= bounds.x0 || x0 >= bounds.x1 || y1 <= bounds.y0 || y0 >= bounds.y1) {
            ++stats_.culled;
            return;
        }
        ++stats_.copies;
        Log(texture, whole, target);
        SDL_RenderCopyExF(renderer_, texture, &whole, &target, clockwise, center, sdlFlip);
        return;
    }

    const float vx0 = std::max(target.x, bounds.x0);
    const float vy0 = std::max(target.y, bounds.y0);
    const float vx1 = std::min(target.x + target.w, bounds.x1);
    const float vy1 = std::min(target.y + target.h, bounds.y1);
    if (vx1 <= vx0 || vy1 <= vy0) {
        ++stats_.culled;
        return;
    }
    SDL_Rect src = whole;
    SDL_FRect dst = target;
    if (vx0 > target.x || vy0 > target.y || vx1 < target.x + target.w || vy1 < target.y + target.h) {
        // The texels under what shows, widened to whole texels, and the rectangle they cover: the
        // same mapping from texels to pixels as the whole copy, only less of it.
        const auto cut = [](float from, float to, float start, float size, int texels, bool mirrored, int& first, int& count,
                            float& outStart, float& outSize) {
            const float perPixel = static_cast<float>(texels) / size;
            float a = (from - start) * perPixel;
            float b = (to - start) * perPixel;
            if (mirrored) {
                const float t = a;
                a = static_cast<float>(texels) - b;
                b = static_cast<float>(texels) - t;
            }
            // One texel more on each side: renderers that cut the target to whole pixels then still
            // cover the last row and column that show.
            const int t0 = std::clamp(static_cast<int>(std::floor(a)) - 1, 0, texels);
            const int t1 = std::clamp(static_cast<int>(std::ceil(b)) + 1, t0, texels);
            first = t0;
            count = t1 - t0;
            const float p0 = static_cast<float>(mirrored ? texels - t1 : t0) / perPixel;
            outStart = start + p0;
            outSize = static_cast<float>(count) / perPixel;
        };
        int first = 0;
        int count = 0;
        cut(vx0, vx1, target.x, target.w, whole.w, (flip & SDL_FLIP_HORIZONTAL) != 0, first, count, dst.x, dst.w);
        src.x = whole.x + first;
        src.w = count;
        cut(vy0, vy1, target.y, target.h, whole.h, (flip & SDL_FLIP_VERTICAL) != 0, first, count, dst.y, dst.h);
        src.y = whole.y + first;
        src.h = count;
        if (src.w <= 0 || src.h <= 0) {
            ++stats_.culled;
            return;
        }
    }
    ++stats_.copies;
    Log(texture, src, dst);
    if (software_ && !flip && fixedPixels) {
        // The software renderer cuts the target to whole pixels the same way for both textures.
        const int w = static_cast<int>(dst.w);
        const int h = static_cast<int>(dst.h);
        if ((w != src.w || h != src.h) && w > 0 && h > 0) {
            if (SDL_Texture* scaled = Prescaled(texture, src, w, h)) {
                Uint8 r, g, b, a;
                SDL_GetTextureColorMod(texture, &r, &g, &b);
                SDL_GetTextureAlphaMod(texture, &a);
                SDL_SetTextureColorMod(scaled, r, g, b);
                SDL_SetTextureAlphaMod(scaled, a);
                const SDL_FRect at{dst.x, dst.y, static_cast<float>(w), static_cast<float>(h)};
                SDL_RenderCopyF(renderer_, scaled, nullptr, &at);
                return;
            }
        }
    }
    if (flip) SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0.0, nullptr, sdlFlip);
    else SDL_RenderCopyF(renderer_, texture, &src, &dst);
}

void RenderContext::CopyMany(SDL_Texture* texture, const SDL_FRect* targets, const Color* colors, int count) {
    if (!texture || count <= 0) return;
    if (plain_ || software_ || count == 1) {
        for (int i = 0; i < count; ++i) {
            SDL_SetTextureColorMod(texture, ToByte(colors[i].r), ToByte(colors[i].g), ToByte(colors[i].b));
            SDL_SetTextureAlphaMod(texture, ToByte(colors[i].a));
            Copy(texture, nullptr, targets[i]);
        }
        return;
    }
    const Box bounds = Bounds();
    vertices_.clear();
    indices_.clear();
    for (int i = 0; i < count; ++i) {
        const SDL_FRect& r = targets[i];
        if (r.x + r.w <= bounds.x0 || r.x >= bounds.x1 || r.y + r.h <= bounds.y0 || r.y >= bounds.y1) {
            ++stats_.culled;
            continue;
        }
        const SDL_Color c{ToByte(colors[i].r), ToByte(colors[i].g), ToByte(colors[i].b), ToByte(colors[i].a)};
        const int first = static_cast<int>(vertices_.size());
        vertices_.push_back({{r.x, r.y}, c, {0.0f, 0.0f}});
        vertices_.push_back({{r.x + r.w, r.y}, c, {1.0f, 0.0f}});
        vertices_.push_back({{r.x + r.w, r.y + r.h}, c, {1.0f, 1.0f}});
        vertices_.push_back({{r.x, r.y + r.h}, c, {0.0f, 1.0f}});
        for (const int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + k);
        ++stats_.copies;
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        Log(texture, SDL_Rect{0, 0, tw, th}, r);
    }
    if (indices_.empty()) return;
    // The tints are in the vertices.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

void RenderContext::Shape(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount, int blendMode) {
    if (vertexCount <= 0) return;
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (int i = 1; i < vertexCount; ++i) {
        x0 = std::min(x0, vertices[i].position.x), x1 = std::max(x1, vertices[i].position.x);
        y0 = std::min(y0, vertices[i].position.y), y1 = std::max(y1, vertices[i].position.y);
    }
    const Box bounds = Bounds();
    if (!plain_ && (x1 <= bounds.x0 || x0 >= bounds.x1 || y1 <= bounds.y0 || y0 >= bounds.y1)) {
        ++stats_.culled;
        return;
    }
    ++stats_.shapes;
    if (log_) log_->push_back({nullptr, 0, 0, 0, 0, x0, y0, x1 - x0, y1 - y0});
    SDL_SetRenderDrawBlendMode(renderer_, static_cast<SDL_BlendMode>(blendMode));
    SDL_RenderGeometry(renderer_, nullptr, vertices, vertexCount, indices, indexCount);
}

void RenderContext::DrawSprite(const Sprite& sprite, const SpriteQuad& quad) {
    if (!hasView_ || sprite.empty()) return;
    const float w = std::fabs(quad.size.x);
    const float h = std::fabs(quad.size.y);
    if (w == 0.0f || h == 0.0f || quad.color.a <= 0.0f) return;
    const float reachX = std::max(std::fabs(quad.pivot.x), std::fabs(1.0f - quad.pivot.x)) * w;
    const float reachY = std::max(std::fabs(quad.pivot.y), std::fabs(1.0f - quad.pivot.y)) * h;
    if (!InView(quad.position, std::hypot(reachX, reachY))) {
        ++stats_.culled;
        return;
    }

    SpriteFile* file = sprite.file();
    if (!plain_ && file && file->vector && !file->unreadable && Inspect(*file) && file->gradient) {
        DrawGradient(*file->gradient, quad);
        return;
    }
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
    if (plain_) {
        // Exactly the one call the plain way made for every sprite.
        ++stats_.copies;
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        Log(texture, SDL_Rect{0, 0, tw, th}, rect);
        SDL_RenderCopyExF(renderer_, texture, nullptr, &rect, -quad.rotation, &center, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // SDL turns clockwise on a y-down screen; the world turns counter-clockwise with y up.
    Copy(texture, nullptr, rect, -quad.rotation, &center, flip);
}

void RenderContext::DrawGradient(const SvgGradient& gradient, const SpriteQuad& quad) {
    const float wPx = std::fabs(quad.size.x) * pixelsPerUnit_;
    const float hPx = std::fabs(quad.size.y) * pixelsPerUnit_;
    const bool mirrorY = quad.size.y < 0.0f;
    const float pivotX = quad.size.x < 0.0f ? 1.0f - quad.pivot.x : quad.pivot.x;
    const float pivotFromTop = mirrorY ? quad.pivot.y : 1.0f - quad.pivot.y;
    const Vec2 at = WorldToPixel(quad.position);
    // The image's rectangle before turning, and the part of it that shows.
    float left = at.x - pivotX * wPx;
    float right = left + wPx;
    const float top = at.y - pivotFromTop * hPx;
    const float bottom = top + hPx;
    float from = top;
    float to = bottom;
    const bool turned = std::fabs(std::remainder(quad.rotation, 360.0f)) > 1e-4f;
    if (!turned) {
        const Box bounds = Bounds();
        left = std::max(left, bounds.x0);
        right = std::min(right, bounds.x1);
        from = std::max(from, bounds.y0);
        to = std::min(to, bounds.y1);
        if (right <= left || to <= from) {
            ++stats_.culled;
            return;
        }
    }
    // Heights down the image: v = 0 at its top row, whichever way it is mirrored on screen.
    const auto imageV = [&](float y) { return mirrorY ? (bottom - y) / hPx : (y - top) / hPx; };
    const auto screenY = [&](float v) { return mirrorY ? bottom - v * hPx : top + v * hPx; };

    const float rad = -quad.rotation * Mathf::Deg2Rad;
    const float c = std::cos(rad);
    const float sn = std::sin(rad);
    const auto place = [&](float x, float y) {
        if (!turned) return SDL_FPoint{x, y};
        const float dx = x - at.x;
        const float dy = y - at.y;
        return SDL_FPoint{at.x + dx * c - dy * sn, at.y + dx * sn + dy * c};
    };
    const bool opaque = quad.color.a >= 1.0f && gradient.opaque();
    const auto tint = [&](Color color) {
        return SDL_Color{ToByte(color.r * quad.color.r), ToByte(color.g * quad.color.g), ToByte(color.b * quad.color.b),
                         ToByte(color.a * quad.color.a)};
    };
    if (software_ && !turned) {
        // The software renderer fills triangles a pixel at a time; a top-to-bottom gradient has one
        // colour per output row, so it goes as runs of rows of the same colour, each one fill.
        const int firstRow = static_cast<int>(std::ceil(from - 0.5f));
        const int endRow = static_cast<int>(std::ceil(to - 0.5f));
        if (endRow <= firstRow) {
            ++stats_.culled;
            return;
        }
        ++stats_.shapes;
        if (log_) log_->push_back({nullptr, 0, 0, 0, 0, left, static_cast<float>(firstRow), right - left, static_cast<float>(endRow - firstRow)});
        SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        int runStart = firstRow;
        SDL_Color runColor = tint(gradient.At(imageV(static_cast<float>(firstRow) + 0.5f)));
        for (int row = firstRow + 1; row <= endRow; ++row) {
            const SDL_Color color = row < endRow ? tint(gradient.At(imageV(static_cast<float>(row) + 0.5f))) : SDL_Color{};
            if (row < endRow && color.r == runColor.r && color.g == runColor.g && color.b == runColor.b && color.a == runColor.a)
                continue;
            SDL_SetRenderDrawColor(renderer_, runColor.r, runColor.g, runColor.b, runColor.a);
            const SDL_FRect run{left, static_cast<float>(runStart), right - left, static_cast<float>(row - runStart)};
            SDL_RenderFillRectF(renderer_, &run);
            runStart = row;
            runColor = color;
        }
        return;
    }
    const auto addRow = [&](float y, Color color) {
        const SDL_Color tinted = tint(color);
        vertices_.push_back({place(left, y), tinted, {0.0f, 0.0f}});
        vertices_.push_back({place(right, y), tinted, {0.0f, 0.0f}});
    };

    vertices_.clear();
    indices_.clear();
    addRow(from, gradient.At(imageV(from)));
    // The stops between, in screen order.
    const std::vector<SvgGradient::Stop>& stops = gradient.stops();
    for (size_t k = 0; k < stops.size(); ++k) {
        const SvgGradient::Stop& stop = stops[mirrorY ? stops.size() - 1 - k : k];
        const float y = screenY(stop.offset);
        if (y > from && y < to) addRow(y, stop.color);
    }
    addRow(to, gradient.At(imageV(to)));
    for (int row = 0; row + 1 < static_cast<int>(vertices_.size()) / 2; ++row) {
        const int a = row * 2;
        for (const int i : {a, a + 1, a + 3, a, a + 3, a + 2}) indices_.push_back(i);
    }
    Shape(vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(), static_cast<int>(indices_.size()),
          opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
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
    Shape(vertices, 4, indices, 6, SDL_BLENDMODE_BLEND);
}

}  // namespace Engine
