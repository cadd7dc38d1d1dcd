/*
 * Caches flattened textures, keyed by the source texture, the copies' relative positions and their
 * tints. Get() checks that a set qualifies, notes the frame it was asked for, and builds the
 * texture through Make() on a repeat request; until then it returns nullptr and the caller draws
 * the copies itself. Get() and Evict() must be given the same frame counter, since age is judged
 * by comparing the two. Forget() has to run before a source texture is destroyed, because the keys
 * hold its bare address.
 */
#include "platform/drawing/ComposedCopies.h"

#include <SDL.h>

#include <cmath>
#include <functional>

namespace Engine {
namespace {

// A flattened texture not asked for this many frames is freed; a set asked for once is forgotten
// after a frame.
constexpr uint64_t kKeepFrames = 30;
// Targets beyond this are not on any output.
constexpr float kFarthest = 1.0e6f;

// Rounds to the nearest byte, so 0.5 becomes 128. Tints that round to the same bytes share one
// flattened texture.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

}  // namespace

// The blend adds the source as it is to the output times (1 - source alpha). The flattened colours
// already carry their alpha, so multiplying by it again would darken soft edges.
ComposedCopies::ComposedCopies(SDL_Renderer* renderer)
    : renderer_(renderer),
      blendMode_(SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                            SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD)) {}

// The textures belong to the renderer, so this object has to be destroyed while the renderer still
// exists.
ComposedCopies::~ComposedCopies() {
    for (auto& [key, entry] : entries_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

size_t ComposedCopies::KeyHash::operator()(const Key& key) const {
    size_t h = std::hash<const void*>()(key.texture) ^ static_cast<size_t>(key.count);
    // Hashing only the used slots is enough: the rest stay zero in each key, so equal keys still
    // hash alike.
    for (int i = 0; i < key.count; ++i) {
        h = h * 1000003u ^ static_cast<size_t>(static_cast<uint32_t>(key.offsets[2 * i]));
        h = h * 1000003u ^ static_cast<size_t>(static_cast<uint32_t>(key.offsets[2 * i + 1]));
        h = h * 1000003u ^ static_cast<size_t>(key.colors[i]);
    }
    return h;
}

SDL_Texture* ComposedCopies::Get(SDL_Texture* texture, const SDL_FRect* targets, const Color* colors, int count,
                                 uint64_t frame, SDL_FRect& at) {
    // A single copy gains nothing from flattening, and more than kMaxCopies would overrun the
    // key's arrays.
    if (!texture || count < 2 || count > kMaxCopies) return nullptr;
    int tw = 0;
    int th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) return nullptr;
    float x0 = targets[0].x;
    float y0 = targets[0].y;
    float x1 = x0;
    float y1 = y0;
    for (int i = 0; i < count; ++i) {
        const SDL_FRect& t = targets[i];
        if (t.w != static_cast<float>(tw) || t.h != static_cast<float>(th)) return nullptr;
        // The range test is negated so that NaN is rejected too, and it runs before the casts to
        // int, which need values that fit.
        if (!(std::fabs(t.x) < kFarthest && std::fabs(t.y) < kFarthest) || t.x != std::floor(t.x) || t.y != std::floor(t.y))
            return nullptr;
        x0 = std::min(x0, t.x), y0 = std::min(y0, t.y), x1 = std::max(x1, t.x), y1 = std::max(y1, t.y);
    }
    Key key;
    key.texture = texture;
    key.count = count;
    for (int i = 0; i < count; ++i) {
        // Offsets count from the set's top left corner, so a line that moves as a whole keeps its
        // key and its texture. Copies at x = 10 and x = 12 give offsets 0 and 2.
        key.offsets[static_cast<size_t>(2 * i)] = static_cast<int32_t>(targets[i].x - x0);
        key.offsets[static_cast<size_t>(2 * i + 1)] = static_cast<int32_t>(targets[i].y - y0);
        const Color& c = colors[i];
        key.colors[static_cast<size_t>(i)] = static_cast<uint32_t>(ToByte(c.r)) << 24 | static_cast<uint32_t>(ToByte(c.g)) << 16 |
                                             static_cast<uint32_t>(ToByte(c.b)) << 8 | ToByte(c.a);
    }
    // The spread of the corners plus one texture size: for x = 10 and 12 with a 30 pixel wide
    // texture, 2 + 30 = 32.
    const int width = static_cast<int>(x1 - x0) + tw;
    const int height = static_cast<int>(y1 - y0) + th;
    auto [it, inserted] = entries_.try_emplace(key);
    Entry& entry = it->second;
    // Must be read before lastUsed is overwritten. A second request within the same frame does not
    // count as a repeat, because lastUsed + 1 is then already past it.
    const bool askedLastFrame = !inserted && entry.lastUsed + 1 == frame;
    entry.lastUsed = frame;
    if (!entry.texture && !entry.failed && askedLastFrame) {
        entry.texture = Make(key, width, height, tw, th);
        // A failure is remembered so that the same set is not attempted again each frame while it
        // stays in the cache.
        entry.failed = entry.texture == nullptr;
        entry.width = width;
        entry.height = height;
    }
    if (!entry.texture) return nullptr;
    // The position comes from this call, not from the entry, as the same texture may be drawn
    // somewhere else each frame.
    at = {x0, y0, static_cast<float>(entry.width), static_cast<float>(entry.height)};
    return entry.texture;
}

SDL_Texture* ComposedCopies::Make(const Key& key, int width, int height, int textureWidth, int textureHeight) {
    // Switching targets inside another target's drawing would lose that target's view.
    if (SDL_GetRenderTarget(renderer_)) return nullptr;
    SDL_Texture* flat = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!flat) return nullptr;
    if (SDL_SetTextureBlendMode(flat, static_cast<SDL_BlendMode>(blendMode_)) != 0 || SDL_SetRenderTarget(renderer_, flat) != 0) {
        SDL_DestroyTexture(flat);
        return nullptr;
    }
    // Drawn texel for pixel, so no texel in between is ever sampled.
    SDL_SetTextureScaleMode(flat, SDL_ScaleModeNearest);

    // The source texture's tint, alpha and blend mode and the renderer's draw colour are shared
    // with other drawing, so they are saved here and put back after the copies are drawn.
    Uint8 r, g, b, a;
    SDL_GetTextureColorMod(key.texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(key.texture, &a);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(key.texture, &blend);
    Uint8 dr, dg, db, da;
    SDL_GetRenderDrawColor(renderer_, &dr, &dg, &db, &da);

    // SDL_RenderClear fills with the draw colour, so it has to be fully transparent first.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // Blending onto clear texels leaves colour times alpha: the premultiplied copies.
    SDL_SetTextureBlendMode(key.texture, SDL_BLENDMODE_BLEND);
    // Drawn in the caller's order, since later copies cover earlier ones.
    for (int i = 0; i < key.count; ++i) {
        const uint32_t c = key.colors[static_cast<size_t>(i)];
        // Unpacks the key's RGBA bytes; the casts keep the lowest 8 bits after each shift.
        SDL_SetTextureColorMod(key.texture, static_cast<Uint8>(c >> 24), static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8));
        SDL_SetTextureAlphaMod(key.texture, static_cast<Uint8>(c));
        const SDL_Rect place{key.offsets[static_cast<size_t>(2 * i)], key.offsets[static_cast<size_t>(2 * i + 1)], textureWidth,
                             textureHeight};
        SDL_RenderCopy(renderer_, key.texture, nullptr, &place);
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, dr, dg, db, da);
    SDL_SetTextureColorMod(key.texture, r, g, b);
    SDL_SetTextureAlphaMod(key.texture, a);
    SDL_SetTextureBlendMode(key.texture, blend);
    return flat;
}

void ComposedCopies::Forget(SDL_Texture* texture) {
    // Without this, a new texture allocated at the same address could match an old key and show
    // the old picture.
    std::erase_if(entries_, [texture](auto& item) {
        if (item.first.texture != texture) return false;
        if (item.second.texture) SDL_DestroyTexture(item.second.texture);
        return true;
    });
}

void ComposedCopies::Evict(uint64_t frame) {
    std::erase_if(entries_, [frame](auto& item) {
        // An entry last used in frame 10 goes at frame 12 if it was merely asked for, but at frame
        // 41 if it holds a texture or a failure. The one frame of grace lets a set survive until
        // its second request.
        const uint64_t keep = item.second.texture || item.second.failed ? kKeepFrames : 1;
        if (item.second.lastUsed + keep >= frame) return false;
        if (item.second.texture) SDL_DestroyTexture(item.second.texture);
        return true;
    });
}

}  // namespace Engine
