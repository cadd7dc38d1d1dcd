#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/drawing/Fonts.h"
#include "platform/drawing/TextLayout.h"
#include "platform/base/Math.h"
#include "platform/scene/Scene.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

class RenderContext;

// The rasterised lines of text of a scene, one texture per (line, pixel size, weight) for the
// renderer that draws the scene, drawn in white and tinted when used. Lines not drawn for a few
// seconds are freed. It is a scene system so that it is freed with the scene, before the backend
// destroys the renderer. When another renderer starts drawing the scene, the textures made for the
// previous one are forgotten rather than destroyed: that renderer may be gone already, and SDL frees
// a renderer's textures with it.
class TextTextures : public SceneSystem {
public:
    explicit TextTextures(Scene& scene);
    ~TextTextures() override;

    struct LineTexture {
        SDL_Texture* texture = nullptr;  // nullptr: nothing to draw (blank line, no font)
        int width = 0;
        int height = 0;
    };
    // The texture of one line for the context's renderer, made on first use.
    LineTexture Line(RenderContext& context, std::string_view line, int pixelSize, bool bold);

    // Draws a laid-out block: its effect copies first, then the lines in the style's colour.
    void Draw(RenderContext& context, const TextLayout& layout, const TextPlacement& placement, const TextStyle& style);

    // Lines held (blank ones included).
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        uint64_t lastUsed = 0;
    };

    // Brings the cache to the context's frame: frees what went unused, and forgets everything when
    // another renderer draws the scene.
    void BeginUse(RenderContext& context);
    void DestroyAll();
    void Evict(uint64_t unusedFor);
    void Destroy(SDL_Texture* texture);

    RenderContext* context_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    uint64_t frame_ = 0;
    uint32_t generation_ = 0;
    std::unordered_map<std::string, Entry> entries_;
    std::string key_;
    struct Placed {
        SDL_Texture* texture;
        float x, y, width, height;
    };
    std::vector<Placed> placed_;  // kept between draws so that drawing does not allocate
};

}  // namespace Engine
