#include "platform/drawing/RenderContext.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <atomic>
#include <thread>
#include <string>

#include "platform/drawing/Camera.h"
#include "platform/drawing/DrawCommands.h"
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
// An image is drawn in parts on an accelerated renderer only when that saves at least this share of
// what drawing it whole costs.
constexpr double kWorthCovering = 0.95;
// A frame whose changed areas add up to more than this many tenths of the output is drawn whole.
constexpr int64_t kRedrawAllTenths = 6;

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

// Keeps the part of a convex polygon on one side of the line where coordinate `axis` (0: x, 1: y)
// equals `value`: the side above it when `keepAbove`. What the points carry is cut with them.
template <class Point>
void ClipPolygon(std::vector<Point>& polygon, int axis, float value, bool keepAbove, std::vector<Point>& scratch) {
    if (polygon.empty()) return;
    scratch.clear();
    const auto coordinate = [axis](const Point& p) { return axis == 0 ? p.p.x : p.p.y; };
    const auto inside = [&](const Point& p) { return keepAbove ? coordinate(p) >= value : coordinate(p) <= value; };
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        const bool aIn = inside(a);
        const bool bIn = inside(b);
        if (aIn) scratch.push_back(a);
        if (aIn != bIn) {
            const float t = (value - coordinate(a)) / (coordinate(b) - coordinate(a));
            Point cut{{a.p.x + (b.p.x - a.p.x) * t, a.p.y + (b.p.y - a.p.y) * t}, a.edge + (b.edge - a.edge) * t};
            // Exactly on the line, so that bands meet without a gap.
            (axis == 0 ? cut.p.x : cut.p.y) = value;
            scratch.push_back(cut);
        }
    }
    polygon.swap(scratch);
}

}  // namespace

RenderContext::RenderContext(SDL_Renderer* renderer)
    : renderer_(renderer),
      commands_(std::make_unique<DrawCommands>()),
      lastCommands_(std::make_unique<DrawCommands>()),
      olderCommands_(std::make_unique<DrawCommands>()),
      composed_(renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0) info = {};
    info_.flags = info.flags;
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
}

RenderContext::~RenderContext() {
    if (canvas_) SDL_DestroyTexture(canvas_);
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
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    int logicalWidth = 0;
    int logicalHeight = 0;
    SDL_RenderGetLogicalSize(renderer_, &logicalWidth, &logicalHeight);
    unscaled_ = scaleX == 1.0f && scaleY == 1.0f && logicalWidth == 0 && logicalHeight == 0;
    // The frame's calls are kept and issued at its end, where they are compared with the last frame's.
    std::swap(olderCommands_, lastCommands_);
    std::swap(commands_, lastCommands_);
    commands_->Reset(width_, height_);
    clipping_ = false;
    hasView_ = camera != nullptr && width_ > 0 && height_ > 0;
    if (!hasView_) return;
    viewCenter_ = camera->transform().position().xy() + Device::ShakeOffset();
    pixelsPerUnit_ = static_cast<float>(height_) / (2.0f * camera->orthographicSize());
    viewHalfExtent_ = {width_ * 0.5f / pixelsPerUnit_, height_ * 0.5f / pixelsPerUnit_};
}

void RenderContext::EndFrame() {
    Issue();
    if (!prescaled_.empty()) EvictPrescaled();
    if (composed_.size() > 0) composed_.Evict(frame_);
    if (frame_ % kEvictEveryFrames == 0) EvictUnused();
}

void RenderContext::Issue() {
    const DrawCommands& now = *commands_;
    const int64_t everything = static_cast<int64_t>(width_) * height_;
    // Where the output keeps its pixels from frame to frame (a surface of our own) the frame is drawn
    // onto it; else onto a canvas texture that is then copied to the output whole.
    const bool targets = (info_.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    const bool kept = unscaled_ && width_ > 0 && height_ > 0 && (keepsPixels_ || targets);
    SDL_Texture* output = SDL_GetRenderTarget(renderer_);
    bool onCanvas = kept && !keepsPixels_ && output == nullptr && !canvasFailed_;
    if (onCanvas && (!canvas_ || canvasWidth_ != width_ || canvasHeight_ != height_)) {
        if (canvas_) SDL_DestroyTexture(canvas_);
        canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
        canvasWidth_ = width_;
        canvasHeight_ = height_;
        if (canvas_) {
            SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeNearest);
        } else {
            Log::Warning(std::string("no canvas texture, every frame is drawn whole: ") + SDL_GetError());
            canvasFailed_ = true;
            onCanvas = false;
        }
        canvasDrawn_ = false;
    }
    const bool partial = onCanvas || (kept && keepsPixels_);
    std::vector<SDL_Rect> areas;
    // What the output holds: the last frame (a canvas, a surface) or the one before (a back buffer of age 2).
    const int age = onCanvas ? 1 : outputAge_;
    bool all = plain_ || !partial || (onCanvas ? !canvasDrawn_ : keptFrames_ < age) || keptOnCanvas_ != onCanvas;
    if (!all) {
        areas = ChangedAreas(age == 2 ? *olderCommands_ : *lastCommands_, now, (info_.flags & SDL_RENDERER_SOFTWARE) != 0);
        int64_t area = 0;
        for (const SDL_Rect& a : areas) area += static_cast<int64_t>(a.w) * a.h;
        // Drawing most of the output in parts costs more than drawing it whole.
        all = area * 10 > everything * kRedrawAllTenths;
    }
    if (onCanvas) SDL_SetRenderTarget(renderer_, canvas_);
    redrawnAreas_.clear();
    if (all) {
        for (size_t i = 0; i < now.size(); ++i) now.Issue(renderer_, i, nullptr);
        stats_.redrawnPixels = everything;
        redrawnAreas_.push_back({0, 0, width_, height_});
    } else {
        for (const SDL_Rect& a : areas) {
            redrawnAreas_.push_back({a.x, a.y, a.w, a.h});
            for (size_t i = 0; i < now.size(); ++i)
                if (SDL_HasIntersection(&now[i].bounds, &a)) now.Issue(renderer_, i, &a);
            stats_.redrawnPixels += static_cast<int64_t>(a.w) * a.h;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (onCanvas) {
        SDL_SetRenderTarget(renderer_, output);
        const SDL_Rect whole{0, 0, width_, height_};
        SDL_RenderCopy(renderer_, canvas_, nullptr, &whole);
        canvasDrawn_ = true;
    }
    // What the output or the canvas holds now is what the next frame is compared with.
    keptFrames_ = partial && !onCanvas ? keptFrames_ + 1 : 0;
    keptOnCanvas_ = onCanvas;
}

void RenderContext::AbandonFrame() {
    // As if the frame had not begun: the lists turn back and the frame count with them.
    std::swap(commands_, lastCommands_);
    std::swap(olderCommands_, lastCommands_);
    --frame_;
    stats_ = {};
    clipping_ = false;
}

void RenderContext::RedrawAll() {
    canvasDrawn_ = false;
    keptFrames_ = 0;
}

void RenderContext::SetOutputKeepsPixels(bool keeps, int age) {
    const int newAge = std::clamp(age, 1, 2);
    if (keeps != keepsPixels_ || newAge != outputAge_) keptFrames_ = 0;
    keepsPixels_ = keeps;
    outputAge_ = newAge;
}

void RenderContext::Clear(Color color) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Clear;
    c.r = ToByte(color.r), c.g = ToByte(color.g), c.b = ToByte(color.b), c.a = 255;
    commands_->Add(c);
}

void RenderContext::FillRect(const SDL_FRect& rect, Color color, int blendMode) {
    if (!(rect.w > 0.0f) || !(rect.h > 0.0f)) return;
    EmitFill(rect, SDL_Color{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)}, blendMode);
}

void RenderContext::SetClip(const SDL_Rect* clip) {
    clipping_ = clip != nullptr;
    if (clip) clip_ = {clip->x, clip->y, clip->w, clip->h};
}

void RenderContext::Record(DrawCommand& c, SDL_Texture* texture) {
    c.clipped = clipping_;
    if (clipping_) c.clip = {clip_.x, clip_.y, clip_.w, clip_.h};
    if (!texture) return;
    c.texture = texture;
    c.textureId = DrawCommands::IdOf(texture);
    SDL_GetTextureColorMod(texture, &c.r, &c.g, &c.b);
    SDL_GetTextureAlphaMod(texture, &c.a);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &blend);
    c.blend = blend;
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(texture, &scale);
    c.scaleMode = scale;
    c.changing = changingPixels_;
}

void RenderContext::EmitCopy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect* target) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Copy;
    Record(c, texture);
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    c.source = source ? *source : SDL_Rect{0, 0, tw, th};
    c.target = *target;
    commands_->Add(c);
}

void RenderContext::EmitCopyEx(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect* target, double angle,
                               const SDL_FPoint* center, int flip) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::CopyEx;
    Record(c, texture);
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    c.source = source ? *source : SDL_Rect{0, 0, tw, th};
    c.target = *target;
    c.angle = angle;
    c.center = center ? *center : SDL_FPoint{target->w * 0.5f, target->h * 0.5f};
    c.flip = static_cast<uint8_t>(flip);
    commands_->Add(c);
}

void RenderContext::EmitGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                                 int indexCount, int blendMode) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Geometry;
    c.blend = blendMode;
    Record(c, texture);
    commands_->Add(c, vertices, vertexCount, indices, indexCount);
}

void RenderContext::EmitFill(const SDL_FRect& rect, SDL_Color color, int blendMode) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Fill;
    Record(c, nullptr);
    c.r = color.r, c.g = color.g, c.b = color.b, c.a = color.a;
    c.blend = blendMode;
    c.target = rect;
    commands_->Add(c);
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
    // A texture goes between frames; should one go while its frame is kept, its calls draw nothing.
    commands_->Drop(texture);
    lastCommands_->Drop(texture);
    olderCommands_->Drop(texture);
    coverage_.erase(texture);
    composed_.Forget(texture);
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
    if (gathering_) {
        // A pass that only finds what the frame needs: what is missing is loaded after it, together.
        const auto found = textures_.find(key);
        if (found != textures_.end()) return found->second.texture;
        if (std::none_of(wanted_.begin(), wanted_.end(), [key](const Wanted& w) { return w.key == key; }))
            wanted_.push_back({key, file, rasterWidth});
        return nullptr;
    }
    auto [it, inserted] = textures_.try_emplace(key);
    if (inserted) it->second.texture = Load(*file, rasterWidth);
    it->second.lastUsed = frame_;
    return it->second.texture;
}

namespace {

// A sprite's pixels from the disk cache, the rasteriser or the bitmap decoder; nullptr and the reason
// when they cannot be had. Touches nothing shared but the disk cache, so it may run on any thread.
SDL_Surface* LoadSurface(const SpriteFile& file, int rasterWidth, std::string& error) {
    SDL_Surface* surface = nullptr;
    if (file.vector) {
        std::string svg;
        if (!ReadBytes(file, svg)) {
            error = "file missing or unreadable";
            return nullptr;
        }
        surface = RasterCache::Read(svg, rasterWidth);
        if (!surface) {
            SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
            surface = rw ? IMG_LoadSizedSVG_RW(rw, rasterWidth, 0) : nullptr;
            if (rw) SDL_RWclose(rw);
            if (!surface) error = IMG_GetError();
            if (surface) RasterCache::Write(svg, rasterWidth, surface);
        }
        return surface;
    }
    SDL_RWops* rw = file.encoded ? SDL_RWFromConstMem(file.encoded->data(), static_cast<int>(file.encoded->size()))
                                 : SDL_RWFromFile(file.file.c_str(), "rb");
    if (!rw) {
        error = "file missing or unreadable";
        return nullptr;
    }
    surface = IMG_Load_RW(rw, 1);
    if (!surface) error = IMG_GetError();
    return surface;
}

}  // namespace

void RenderContext::LoadWanted() {
    if (wanted_.empty()) return;
    struct Job {
        Wanted wanted;
        SDL_Surface* surface = nullptr;
        std::string error;
    };
    std::vector<Job> jobs;
    for (const Wanted& w : wanted_) jobs.push_back({w, nullptr, {}});
    wanted_.clear();
    // Each raster on a thread of a few: the first frame's rasters are most of a cold start.
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i; (i = next++) < jobs.size();) jobs[i].surface = LoadSurface(*jobs[i].wanted.file, jobs[i].wanted.rasterWidth, jobs[i].error);
    };
    const size_t helpers = std::min<size_t>(jobs.size() - 1, std::max(1u, std::min(4u, std::thread::hardware_concurrency())) - 1);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < helpers; ++t) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
    for (Job& job : jobs) {
        auto [it, inserted] = textures_.try_emplace(job.wanted.key);
        if (!inserted) {
            if (job.surface) SDL_FreeSurface(job.surface);
            continue;
        }
        if (!job.surface) MarkUnreadable(*job.wanted.file, job.error.c_str());
        it->second.texture = job.surface ? MakeTexture(*job.wanted.file, job.surface) : nullptr;
        it->second.lastUsed = frame_;
    }
}

SDL_Texture* RenderContext::Load(SpriteFile& file, int rasterWidth) {
    std::string error;
    SDL_Surface* surface = LoadSurface(file, rasterWidth, error);
    if (!surface) {
        MarkUnreadable(file, error.c_str());
        return nullptr;
    }
    return MakeTexture(file, surface);
}

SDL_Texture* RenderContext::MakeTexture(SpriteFile& file, SDL_Surface* surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (texture && !software_) {
        TextureCoverage coverage = TextureCoverage::Of(surface);
        if (coverage.relativeCost() < kWorthCovering) coverage_.emplace(texture, std::move(coverage));
    }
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
    if (clipping_) {
        const auto& clip = clip_;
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
    // The calls of this copy are of a texture that may change in place: never taken as unchanged.
    changingPixels_ = !fixedPixels;
    struct Changing {
        bool& flag;
        ~Changing() { flag = false; }
    } changing{changingPixels_};
    const SDL_Rect whole = source ? *source : SDL_Rect{0, 0, tw, th};
    if (whole.w <= 0 || whole.h <= 0 || !(target.w > 0.0f) || !(target.h > 0.0f)) return;
    const auto sdlFlip = static_cast<SDL_RendererFlip>(flip);
    const bool turned = std::fabs(std::remainder(clockwise, 360.0f)) > 1e-4f;
    if (plain_) {
        ++stats_.copies;
        Log(texture, whole, target);
        if (turned || flip) EmitCopyEx(texture, &whole, &target, clockwise, center, sdlFlip);
        else EmitCopy(texture, &whole, &target);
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
        if (!software_ && CopyCovered(texture, whole, target, clockwise, pivot, flip)) return;
        Log(texture, whole, target);
        EmitCopyEx(texture, &whole, &target, clockwise, center, sdlFlip);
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
    if (!software_ && CopyCovered(texture, src, dst, 0.0f, SDL_FPoint{}, flip)) return;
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
                EmitCopy(scaled, nullptr, &at);
                return;
            }
        }
    }
    if (flip) EmitCopyEx(texture, &src, &dst, 0.0, nullptr, sdlFlip);
    else EmitCopy(texture, &src, &dst);
}

bool RenderContext::CopyCovered(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target, float clockwise,
                                const SDL_FPoint& center, int flip) {
    const auto found = coverage_.find(texture);
    if (found == coverage_.end()) return false;
    // Only where a clear texel leaves the output as it was may the clear parts be left out.
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    if (SDL_GetTextureBlendMode(texture, &blend) != 0 || (blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_ADD))
        return false;
    int tw = 0;
    int th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    SDL_Color color{255, 255, 255, 255};
    SDL_GetTextureColorMod(texture, &color.r, &color.g, &color.b);
    SDL_GetTextureAlphaMod(texture, &color.a);

    // The mapping of the whole copy, texel to output pixel, as SDL draws it: mirrored inside the
    // target, then turned clockwise about `center`.
    const bool turned = clockwise != 0.0f;
    const float rad = clockwise * Mathf::Deg2Rad;
    const float c = std::cos(rad);
    const float sn = std::sin(rad);
    const float perTexelX = target.w / static_cast<float>(source.w);
    const float perTexelY = target.h / static_cast<float>(source.h);
    const auto place = [&](int tx, int ty) {
        float x = static_cast<float>(tx - source.x) * perTexelX;
        float y = static_cast<float>(ty - source.y) * perTexelY;
        if (flip & SDL_FLIP_HORIZONTAL) x = target.w - x;
        if (flip & SDL_FLIP_VERTICAL) y = target.h - y;
        if (!turned) return SDL_FPoint{target.x + x, target.y + y};
        const float dx = x - center.x;
        const float dy = y - center.y;
        return SDL_FPoint{target.x + center.x + dx * c - dy * sn, target.y + center.y + dx * sn + dy * c};
    };
    const auto add = [&](const std::vector<TextureCoverage::Rect>& parts) {
        for (const TextureCoverage::Rect& part : parts) {
            const int x0 = std::max(part.x, source.x);
            const int y0 = std::max(part.y, source.y);
            const int x1 = std::min(part.x + part.w, source.x + source.w);
            const int y1 = std::min(part.y + part.h, source.y + source.h);
            if (x1 <= x0 || y1 <= y0) continue;
            const int first = static_cast<int>(vertices_.size());
            for (const auto& [tx, ty] : {std::pair{x0, y0}, std::pair{x1, y0}, std::pair{x1, y1}, std::pair{x0, y1}})
                vertices_.push_back({place(tx, ty), color,
                                     {static_cast<float>(tx) / static_cast<float>(tw), static_cast<float>(ty) / static_cast<float>(th)}});
            for (const int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + k);
            if (log_) {
                float px0 = 1e30f, py0 = 1e30f, px1 = -1e30f, py1 = -1e30f;
                for (int k = first; k < first + 4; ++k) {
                    const SDL_FPoint p = vertices_[static_cast<size_t>(k)].position;
                    px0 = std::min(px0, p.x), px1 = std::max(px1, p.x), py0 = std::min(py0, p.y), py1 = std::max(py1, p.y);
                }
                Log(texture, SDL_Rect{x0, y0, x1 - x0, y1 - y0}, SDL_FRect{px0, py0, px1 - px0, py1 - py0});
            }
        }
    };
    const auto draw = [&] {
        if (!indices_.empty())
            EmitGeometry(texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                               static_cast<int>(indices_.size()));
        vertices_.clear();
        indices_.clear();
    };
    const TextureCoverage& coverage = found->second;
    // Solid parts drawn unfaded need no blending: the same pixels, and the rasteriser may then skip
    // what lies under them.
    const bool solid = color.a == 255 && blend == SDL_BLENDMODE_BLEND;
    vertices_.clear();
    indices_.clear();
    add(coverage.rects());
    if (!solid) add(coverage.solidRects());
    draw();
    if (solid && !coverage.solidRects().empty()) {
        add(coverage.solidRects());
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        draw();
        SDL_SetTextureBlendMode(texture, blend);
    }
    return true;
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
    SDL_FRect at;
    if (unscaled_) {
        if (SDL_Texture* flat = composed_.Get(texture, targets, colors, count, frame_, at)) {
            if (at.x + at.w <= bounds.x0 || at.x >= bounds.x1 || at.y + at.h <= bounds.y0 || at.y >= bounds.y1) {
                ++stats_.culled;
                return;
            }
            ++stats_.copies;
            Log(flat, SDL_Rect{0, 0, static_cast<int>(at.w), static_cast<int>(at.h)}, at);
            EmitCopy(flat, nullptr, &at);
            return;
        }
    }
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
    EmitGeometry(texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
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
    EmitGeometry(nullptr, vertices, vertexCount, indices, indexCount, blendMode);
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
    // The software renderer fills triangles a pixel at a time without smoothing their edges: it draws
    // only whole-image gradients (as fills of rows) and leaves polygons to their raster.
    if (!plain_ && file && file->vector && !file->unreadable && Inspect(*file) && file->gradient &&
        (!software_ || file->gradient->wholeImage())) {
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
        EmitCopyEx(texture, nullptr, &rect, -quad.rotation, &center, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // SDL turns clockwise on a y-down screen; the world turns counter-clockwise with y up.
    Copy(texture, nullptr, rect, -quad.rotation, &center, flip);
}

void RenderContext::DrawGradient(const SvgGradient& gradient, const SpriteQuad& quad) {
    const float wPx = std::fabs(quad.size.x) * pixelsPerUnit_;
    const float hPx = std::fabs(quad.size.y) * pixelsPerUnit_;
    const bool mirrorX = quad.size.x < 0.0f;
    const bool mirrorY = quad.size.y < 0.0f;
    const float pivotX = mirrorX ? 1.0f - quad.pivot.x : quad.pivot.x;
    const float pivotFromTop = mirrorY ? quad.pivot.y : 1.0f - quad.pivot.y;
    const Vec2 at = WorldToPixel(quad.position);
    // The image's rectangle before turning, and the part of it that shows.
    const float left = at.x - pivotX * wPx;
    const float right = left + wPx;
    const float top = at.y - pivotFromTop * hPx;
    const float bottom = top + hPx;
    const bool turned = std::fabs(std::remainder(quad.rotation, 360.0f)) > 1e-4f;
    const Box bounds = Bounds();
    const float shownLeft = turned ? left : std::max(left, bounds.x0);
    const float shownRight = turned ? right : std::min(right, bounds.x1);
    const float from = turned ? top : std::max(top, bounds.y0);
    const float to = turned ? bottom : std::min(bottom, bounds.y1);
    if (shownRight <= shownLeft || to <= from) {
        ++stats_.culled;
        return;
    }
    // Image units (u across, v down from the image's own top left) to output pixels, as SDL mirrors
    // inside the rectangle and turns about the pivot.
    const auto imageU = [&](float x) { return mirrorX ? (right - x) / wPx : (x - left) / wPx; };
    const auto imageV = [&](float y) { return mirrorY ? (bottom - y) / hPx : (y - top) / hPx; };
    const float rad = -quad.rotation * Mathf::Deg2Rad;
    const float c = std::cos(rad);
    const float sn = std::sin(rad);
    const auto place = [&](Vec2 uv) {
        const float x = mirrorX ? right - uv.x * wPx : left + uv.x * wPx;
        const float y = mirrorY ? bottom - uv.y * hPx : top + uv.y * hPx;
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
    if (software_ && !turned && gradient.wholeImage()) {
        // The software renderer fills triangles a pixel at a time; a top-to-bottom gradient has one
        // colour per output row, so it goes as runs of rows of the same colour, each one fill.
        const int firstRow = static_cast<int>(std::ceil(from - 0.5f));
        const int endRow = static_cast<int>(std::ceil(to - 0.5f));
        if (endRow <= firstRow) {
            ++stats_.culled;
            return;
        }
        ++stats_.shapes;
        if (log_)
            log_->push_back({nullptr, 0, 0, 0, 0, shownLeft, static_cast<float>(firstRow), shownRight - shownLeft,
                             static_cast<float>(endRow - firstRow)});
        const int blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        int runStart = firstRow;
        SDL_Color runColor = tint(gradient.At(imageV(static_cast<float>(firstRow) + 0.5f)));
        for (int row = firstRow + 1; row <= endRow; ++row) {
            const SDL_Color color = row < endRow ? tint(gradient.At(imageV(static_cast<float>(row) + 0.5f))) : SDL_Color{};
            if (row < endRow && color.r == runColor.r && color.g == runColor.g && color.b == runColor.b && color.a == runColor.a)
                continue;
            const SDL_FRect run{shownLeft, static_cast<float>(runStart), shownRight - shownLeft, static_cast<float>(row - runStart)};
            EmitFill(run, runColor, blend);
            runStart = row;
            runColor = color;
        }
        return;
    }

    // The shapes are worked on in image units scaled to output pixels (u across times the width, v
    // down times the height): mirroring and turning then move them without changing any distance, so
    // their edges can be softened by exactly a pixel, as the raster smooths them. Each piece, cut to
    // what shows, is cut again into the bands between the gradient's stops: inside a band the colour
    // runs straight from one stop to the next, which is exactly what the colours at the corners give
    // between them.
    Vec2 shown0{0.0f, 0.0f};
    Vec2 shown1{wPx, hPx};
    if (!turned) {
        shown0 = {std::min(imageU(shownLeft), imageU(shownRight)) * wPx, std::min(imageV(from), imageV(to)) * hPx};
        shown1 = {std::max(imageU(shownLeft), imageU(shownRight)) * wPx, std::max(imageV(from), imageV(to)) * hPx};
    }
    const std::vector<SvgGradient::Stop>& stops = gradient.stops();
    vertices_.clear();
    indices_.clear();
    const auto fill = [&] {
        ClipPolygon(polygon_, 0, shown0.x, true, clipped_);
        ClipPolygon(polygon_, 0, shown1.x, false, clipped_);
        ClipPolygon(polygon_, 1, shown0.y, true, clipped_);
        ClipPolygon(polygon_, 1, shown1.y, false, clipped_);
        if (polygon_.size() < 3) return;
        for (size_t k = 0; k + 1 < stops.size(); ++k) {
            const SvgGradient::Stop& a = stops[k];
            const SvgGradient::Stop& b = stops[k + 1];
            const float y0 = a.offset * hPx;
            const float y1 = b.offset * hPx;
            if (!(y1 > y0) || y1 <= shown0.y || y0 >= shown1.y) continue;
            band_.assign(polygon_.begin(), polygon_.end());
            ClipPolygon(band_, 1, y0, true, clipped_);
            ClipPolygon(band_, 1, y1, false, clipped_);
            if (band_.size() < 3) continue;
            const int first = static_cast<int>(vertices_.size());
            for (const ShapePoint& point : band_) {
                const float t = Mathf::Clamp01((point.p.y - y0) / (y1 - y0));
                const Color color{a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
                                  a.color.b + (b.color.b - a.color.b) * t,
                                  (a.color.a + (b.color.a - a.color.a) * t) * point.edge};
                vertices_.push_back({place({point.p.x / wPx, point.p.y / hPx}), tint(color), {0.0f, 0.0f}});
            }
            for (int v = 1; v + 1 < static_cast<int>(band_.size()); ++v)
                for (const int i : {first, first + v, first + v + 1}) indices_.push_back(i);
        }
    };
    for (const std::vector<Vec2>& shape : gradient.shapes()) {
        const size_t n = shape.size();
        if (gradient.wholeImage()) {
            polygon_.clear();
            for (const Vec2 corner : shape) polygon_.push_back({{corner.x * wPx, corner.y * hPx}, 1.0f});
            fill();
            continue;
        }
        // The inside, drawn in full, ends half a pixel in from each edge; a strip a pixel wide along
        // the edge fades out to half a pixel beyond it.
        corners_.clear();
        float area = 0.0f;
        for (size_t i = 0; i < n; ++i) {
            corners_.push_back({shape[i].x * wPx, shape[i].y * hPx});
            const Vec2 next{shape[(i + 1) % n].x * wPx, shape[(i + 1) % n].y * hPx};
            area += corners_.back().x * next.y - next.x * corners_.back().y;
        }
        const float outward = area > 0.0f ? 1.0f : -1.0f;
        const auto normal = [&](Vec2 from, Vec2 to) {
            const Vec2 d{to.x - from.x, to.y - from.y};
            const float length = std::max(1e-6f, std::sqrt(d.x * d.x + d.y * d.y));
            return Vec2{outward * d.y / length, -outward * d.x / length};
        };
        inner_.clear();
        outer_.clear();
        for (size_t i = 0; i < n; ++i) {
            const Vec2 before = corners_[(i + n - 1) % n];
            const Vec2 at = corners_[i];
            const Vec2 after = corners_[(i + 1) % n];
            const Vec2 n0 = normal(before, at);
            const Vec2 n1 = normal(at, after);
            Vec2 miter{n0.x + n1.x, n0.y + n1.y};
            const float m = std::max(1e-6f, std::sqrt(miter.x * miter.x + miter.y * miter.y));
            miter = {miter.x / m, miter.y / m};
            // Half a pixel from both edges at the corner; a sharp corner is not drawn out further than two.
            const float reach = std::min(2.0f, 0.5f / std::max(0.25f, miter.x * n1.x + miter.y * n1.y));
            inner_.push_back({at.x - miter.x * reach, at.y - miter.y * reach});
            outer_.push_back({at.x + miter.x * reach, at.y + miter.y * reach});
        }
        polygon_.clear();
        for (const Vec2 p : inner_) polygon_.push_back({p, 1.0f});
        fill();
        for (size_t i = 0; i < n; ++i) {
            const size_t j = (i + 1) % n;
            polygon_.assign({{outer_[i], 0.0f}, {outer_[j], 0.0f}, {inner_[j], 1.0f}, {inner_[i], 1.0f}});
            fill();
        }
    }
    if (indices_.empty()) {
        ++stats_.culled;
        return;
    }
    // Softened edges blend even where the colours are opaque.
    Shape(vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(), static_cast<int>(indices_.size()),
          opaque && gradient.wholeImage() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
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
