#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/Math.h"
#include "platform/Sprite.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

class Camera;

// A sprite placed in the world, as DrawSprite takes it.
struct SpriteQuad {
    Vec2 position;                 // world position of the pivot
    Vec2 size{1.0f, 1.0f};         // world units; a negative axis mirrors the image along it
    Vec2 pivot{0.5f, 0.5f};        // (0, 0) bottom left of the image, (1, 1) top right
    float rotation = 0.0f;         // degrees, counter-clockwise, about the pivot
    Color color = Color::White();  // multiplies the image; alpha fades it
};

// What a Drawable draws with: the SDL renderer of the frame, the camera's view of the world and the
// textures made for this renderer. One per SDL renderer; it outlives every frame it draws.
class RenderContext {
public:
    // The tallest or widest a sprite is rasterised, in pixels, however large it is drawn.
    static constexpr int kMaxRasterSize = 2048;

    explicit RenderContext(SDL_Renderer* renderer);
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    // Output size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // Frames drawn with this context so far, counting the current one.
    uint64_t frame() const { return frame_; }

    // The view of this frame: false when the scene has no camera (world drawables are then skipped).
    bool hasView() const { return hasView_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // World point → output pixel (top-left origin), through this frame's camera.
    Vec2 WorldToPixel(Vec2 world) const {
        return {width_ * 0.5f + (world.x - viewCenter_.x) * pixelsPerUnit_,
                height_ * 0.5f - (world.y - viewCenter_.y) * pixelsPerUnit_};
    }
    // Whether a world circle overlaps the view; drawables skip what it says is off screen.
    bool InView(Vec2 center, float radius) const;

    // Draws a sprite in the world. A sprite whose file cannot be read draws nothing, or a magenta
    // box in development builds so that the missing art shows.
    void DrawSprite(const Sprite& sprite, const SpriteQuad& quad);
    // The sprite's texture, rasterised sharp enough to cover about pixelWidth × pixelHeight output
    // pixels (vector files are rasterised per size step; bitmaps have one size). nullptr when the file
    // cannot be read, which is logged once per file for the whole run.
    SDL_Texture* SpriteTexture(const Sprite& sprite, float pixelWidth, float pixelHeight);

    // The renderer's frame bracket: takes the view from `camera` (nullptr: none) and the output size.
    void BeginFrame(const Camera* camera);
    void EndFrame();

    size_t cachedTextureCount() const { return textures_.size(); }

private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;  // nullptr: the file could not be read
        uint64_t lastUsed = 0;
    };

    SDL_Texture* Load(SpriteFile& file, int rasterWidth);
    void DrawMissing(const SpriteQuad& quad);
    void EvictUnused();

    SDL_Renderer* renderer_;
    int width_ = 0;
    int height_ = 0;
    uint64_t frame_ = 0;
    bool hasView_ = false;
    Vec2 viewCenter_;
    Vec2 viewHalfExtent_;
    float pixelsPerUnit_ = 1.0f;
    std::unordered_map<uint64_t, CachedTexture> textures_;
};

}  // namespace Engine
