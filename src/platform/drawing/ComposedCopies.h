#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>

#include "platform/base/Math.h"

struct SDL_FRect;
struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

// Several tinted copies of one texture that cover each other (a text line over its outline or
// shadow copies), flattened into one texture, so that an accelerated renderer blends one copy where
// it blended up to nine. The flattened texture holds the copies over a clear background with their
// alpha applied (premultiplied), so that drawing it over the output in one step gives what drawing
// the copies one after the other gave.
//
// Only unscaled copies on whole pixels are flattened: then the texture is drawn texel for pixel,
// sampling nothing in between, and the picture stays what it was. A set of copies is flattened the
// second frame running it is asked for, so that copies which change every frame (a fade) are drawn
// as they are rather than flattened anew each time.
class ComposedCopies {
public:
    static constexpr int kMaxCopies = 10;

    explicit ComposedCopies(SDL_Renderer* renderer);
    ~ComposedCopies();
    ComposedCopies(const ComposedCopies&) = delete;
    ComposedCopies& operator=(const ComposedCopies&) = delete;

    // The flattened texture for `count` copies of `texture` (each the texture's size, at `targets`,
    // tinted by `colors`) and where it goes; nullptr when they are to be drawn one by one.
    SDL_Texture* Get(SDL_Texture* texture, const SDL_FRect* targets, const Color* colors, int count, uint64_t frame,
                     SDL_FRect& at);
    // Drops what was made from `texture`, before it is destroyed.
    void Forget(SDL_Texture* texture);
    // Frees what went unused for a while; called once a frame.
    void Evict(uint64_t frame);
    size_t size() const { return entries_.size(); }

private:
    struct Key {
        SDL_Texture* texture = nullptr;
        int count = 0;
        std::array<int32_t, 2 * kMaxCopies> offsets{};  // from the flattened texture's top left
        std::array<uint32_t, kMaxCopies> colors{};      // RGBA bytes
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;  // nullptr: asked for once so far, or cannot be made
        uint64_t lastUsed = 0;
        bool failed = false;
        int width = 0;
        int height = 0;
    };

    SDL_Texture* Make(const Key& key, int width, int height, int textureWidth, int textureHeight);

    SDL_Renderer* renderer_;
    int blendMode_;  // premultiplied alpha over the output
    std::unordered_map<Key, Entry, KeyHash> entries_;
};

}  // namespace Engine
