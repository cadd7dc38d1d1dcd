#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace Engine {

// One call that puts pixels on the output, with every piece of state that decides which pixels and
// how: the texture (and the id that tells a new texture from a freed one at the same address), its
// tint, blending and filtering, the rectangles or triangles, the clip rectangle. Two commands that
// compare equal put the same pixels in the same places onto the same picture.
struct DrawCommand {
    enum class Kind : uint8_t {
        Clear,     // the whole output in one colour (SDL_RenderClear ignores the clip)
        Fill,      // a rectangle in the draw colour and blend mode
        Copy,      // SDL_RenderCopyF
        CopyEx,    // SDL_RenderCopyExF: turned or flipped
        Geometry,  // SDL_RenderGeometry, textured or not
    };
    Kind kind = Kind::Copy;
    uint8_t flip = 0;
    bool clipped = false;
    // The texture's pixels may change without a new texture (a video frame): never taken as unchanged.
    bool changing = false;
    int blend = 0;
    int scaleMode = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;  // the texture's tint, or the draw colour
    SDL_Texture* texture = nullptr;
    uint64_t textureId = 0;
    SDL_Rect source{};
    SDL_FRect target{};
    double angle = 0.0;
    SDL_FPoint center{};
    SDL_Rect clip{};
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    // The output pixels it may touch, cut to the output and the clip; w or h 0: none.
    SDL_Rect bounds{};
};

// The draw calls of one frame, kept instead of issued, so that the frame can be compared with the one
// before and drawn again only where the two differ (see ChangedAreas).
class DrawCommands {
public:
    void Reset(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // Adds a command (its bounds are worked out here); geometry brings its vertices and indices.
    void Add(DrawCommand command, const SDL_Vertex* vertices = nullptr, int vertexCount = 0, const int* indices = nullptr,
             int indexCount = 0);
    size_t size() const { return commands_.size(); }
    const DrawCommand& operator[](size_t i) const { return commands_[i]; }

    // Issues command i on `renderer` (its textures' state set as it was recorded), its clip cut to
    // `area` (nullptr: the whole output; a Clear then fills just the area).
    void Issue(SDL_Renderer* renderer, size_t i, const SDL_Rect* area) const;
    // Commands whose texture is about to be destroyed draw nothing from now on.
    void Drop(const SDL_Texture* texture);

    bool Same(size_t i, const DrawCommands& other, size_t j) const;
    uint64_t Hash(size_t i) const;

    // A number that stays with `texture` for its life and is never given to another texture.
    static uint64_t IdOf(SDL_Texture* texture);

private:
    std::vector<DrawCommand> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    int width_ = 0;
    int height_ = 0;
};

// The output's areas (whole pixels, a few rectangles) where the picture `now` describes may differ
// from the one `before` described: under every command of either frame that the other has not, in
// the same order relative to the commands both share, and under every command whose texture changes
// in place. Empty when the two frames draw the same. Drawing `now` again inside these areas only,
// over what `before` left, gives the picture of drawing all of `now`.
//
// SDL's software renderer samples a scaled copy that the clip cuts differently from the whole copy,
// so with `wholeScaledCopies` an area that reaches into a scaled copy grows to hold all of it.
std::vector<SDL_Rect> ChangedAreas(const DrawCommands& before, const DrawCommands& now, bool wholeScaledCopies = false);

}  // namespace Engine
