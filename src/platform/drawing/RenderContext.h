#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/base/Math.h"
#include "platform/drawing/ComposedCopies.h"
#include "platform/drawing/Sprite.h"
#include "platform/drawing/TextureCoverage.h"

struct SDL_Color;
struct SDL_FPoint;
struct SDL_FRect;
struct SDL_Rect;
struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace Engine {

class Camera;
class DrawCommands;
class SvgGradient;
struct DrawCommand;

// A sprite placed in the world, as DrawSprite takes it.
struct SpriteQuad {
    Vec2 position;                 // world position of the pivot
    Vec2 size{1.0f, 1.0f};         // world units; a negative axis mirrors the image along it
    Vec2 pivot{0.5f, 0.5f};        // (0, 0) bottom left of the image, (1, 1) top right
    float rotation = 0.0f;         // degrees, counter-clockwise, about the pivot
    Color color = Color::White();  // multiplies the image; alpha fades it
};

// One textured copy as it was put on the output (after cutting it to what shows), for the drawing
// benchmark, whose bare baseline draws the same pieces at the same sizes.
struct DrawnCopy {
    SDL_Texture* texture;  // nullptr: coloured geometry (a gradient, a line)
    int sourceX, sourceY, sourceWidth, sourceHeight;  // texels
    float x, y, width, height;                        // output pixels (geometry: its bounds)
};

// What one frame drew, for tests and benchmarks.
struct DrawStats {
    int copies = 0;  // textured copies handed to SDL
    int shapes = 0;  // geometry calls (gradients, lines, missing-art boxes)
    int culled = 0;  // copies and shapes skipped because none of them showed
    // Output pixels drawn again: all of them, or only the parts that changed since the last frame.
    int64_t redrawnPixels = 0;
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
    // box in development builds so that the missing art shows. An SVG that is one plain vertical
    // gradient is drawn as coloured geometry covering only what shows.
    void DrawSprite(const Sprite& sprite, const SpriteQuad& quad);
    // Copies `source` of `texture` (nullptr: all of it) onto `target` in output pixels, turned by
    // `clockwise` degrees about `center` (relative to the target's top left) and flipped by `flip`
    // (SDL_RendererFlip bits). Only what shows is copied: an unturned copy has its source rectangle
    // cut to the output and the clip rectangle before SDL scales it, so nothing is ever scaled
    // larger than the screen; a copy wholly off the output is skipped.
    //
    // On the software renderer a texture whose pixels never change (a sprite, a text line) may be
    // kept scaled to the size it is drawn at; pass `fixedPixels` false for one that is updated in
    // place (a video frame).
    void Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target, float clockwise = 0.0f,
              const SDL_FPoint* center = nullptr, int flip = 0, bool fixedPixels = true);
    // Drops what was kept for `texture`; called before it is destroyed, so that a new texture made
    // at the same address is never taken for it.
    void Forget(SDL_Texture* texture);
    // One texture copied to several unturned places in order, each with its own tint (a text line's
    // shadow or outline copies and the line itself). An accelerated renderer gets them as one draw
    // call, or once they stay the same from frame to frame as one copy of them flattened
    // (ComposedCopies); the software renderer, which samples geometry without filtering, copies them
    // one by one.
    void CopyMany(SDL_Texture* texture, const SDL_FRect* targets, const Color* colors, int count);
    // Coloured triangles in output pixels in an SDL_BlendMode, skipped when their bounds miss the output.
    void Shape(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount, int blendMode);
    // The sprite's texture, rasterised sharp enough to cover about pixelWidth × pixelHeight output
    // pixels (vector files are rasterised per size step; bitmaps have one size). nullptr when the file
    // cannot be read, which is logged once per file for the whole run.
    SDL_Texture* SpriteTexture(const Sprite& sprite, float pixelWidth, float pixelHeight);

    // The whole output in one colour, ignoring the clip rectangle (a frame's first call).
    void Clear(Color color);
    // A rectangle in output pixels in one colour and an SDL_BlendMode.
    void FillRect(const SDL_FRect& rect, Color color, int blendMode);
    // Cuts what follows to `clip` in output pixels (nullptr: no clip) until the next SetClip or frame.
    void SetClip(const SDL_Rect* clip);

    // The renderer's frame bracket: takes the view from `camera` (nullptr: none) and the output size.
    // Between the two, draw calls are kept; EndFrame puts them on the output. Where the last frame's
    // picture is still there (an output that keeps its pixels, or the canvas texture the frame is
    // drawn on and then copied whole to an output that does not), only the areas where this frame's
    // calls differ from the last frame's are drawn again: the same pixels as drawing it all.
    void BeginFrame(const Camera* camera);
    void EndFrame();
    // The output keeps what was drawn on it from one frame to the next (a surface of the game's own),
    // or holds the frame `age` frames back when drawing starts (a window's back buffer: 1 when it is
    // copied to the window, 2 when two buffers take turns): frames are drawn in parts right onto it,
    // with no canvas.
    void SetOutputKeepsPixels(bool keeps, int age = 1);
    bool outputKeepsPixels() const { return keepsPixels_; }
    // The next frame is drawn whole (the output or the canvas lost its pixels).
    void RedrawAll();
    // A pass over a frame that only finds the sprite rasters it needs: while gathering, a raster not
    // made yet is noted and drawn as missing. AbandonFrame then forgets the pass (call it instead of
    // EndFrame) and LoadWanted makes every noted raster, on a few threads at once.
    void SetGathering(bool gathering) { gathering_ = gathering; }
    void AbandonFrame();
    void LoadWanted();
    bool wantsRasters() const { return !wanted_.empty(); }
    // The parts of the output (in pixels of the viewport) the last frame drew again; the whole
    // output when it drew everything.
    struct PixelRect {
        int x, y, w, h;
    };
    const std::vector<PixelRect>& redrawnAreas() const { return redrawnAreas_; }

    size_t cachedTextureCount() const { return textures_.size(); }
    const DrawStats& stats() const { return stats_; }

    // The plain way of drawing, kept as the reference that tests compare the picture with: nothing
    // culled, every copy whole and unclipped, gradients rasterised like any SVG.
    void SetPlainDrawing(bool plain) { plain_ = plain; }
    bool plainDrawing() const { return plain_; }
    // Every copy and shape of the following frames is appended to `log` (nullptr: none).
    void SetCopyLog(std::vector<DrawnCopy>* log) { log_ = log; }

private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;  // nullptr: the file could not be read
        uint64_t lastUsed = 0;
    };

    SDL_Texture* Load(SpriteFile& file, int rasterWidth);
    // A texture of a sprite's pixels (frees the surface).
    SDL_Texture* MakeTexture(SpriteFile& file, SDL_Surface* surface);
    // The calls that put pixels on the output: kept in the frame's list with the state they draw with.
    void EmitCopy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect* target);
    void EmitCopyEx(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect* target, double angle, const SDL_FPoint* center,
                    int flip);
    void EmitGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                      int blendMode = 1);
    void EmitFill(const SDL_FRect& rect, SDL_Color color, int blendMode);
    void Record(DrawCommand& command, SDL_Texture* texture);
    // Puts the frame's calls on the output, whole or where they changed.
    void Issue();
    void DrawMissing(const SpriteQuad& quad);
    void DrawGradient(const SvgGradient& gradient, const SpriteQuad& quad);
    void EvictUnused();
    struct Box {
        float x0, y0, x1, y1;
    };
    // The output, cut to the clip rectangle when one is set.
    Box Bounds() const;
    void Log(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target);
    // An accelerated renderer draws a sprite's image over only the parts its coverage holds (as
    // textured geometry of the same mapping); false when the texture has none worth using.
    bool CopyCovered(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target, float clockwise,
                     const SDL_FPoint& center, int flip);
    // A software renderer scales a copy anew in every frame; a copy asked for at the same size in
    // two frames running gets a texture of that size, so later frames blend it unscaled.
    SDL_Texture* Prescaled(SDL_Texture* texture, const SDL_Rect& source, int width, int height);
    void EvictPrescaled();

    SDL_Renderer* renderer_;
    struct {
        uint32_t flags = 0;
    } info_;
    std::unique_ptr<DrawCommands> commands_;      // this frame's
    std::unique_ptr<DrawCommands> lastCommands_;   // the last frame's, as the output or the canvas holds it
    std::unique_ptr<DrawCommands> olderCommands_;  // the one's before, as a back buffer of age 2 holds it
    int outputAge_ = 1;
    int keptFrames_ = 0;  // frames in a row drawn onto the output that keeps its pixels
    bool clipping_ = false;
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } clip_;
    bool changingPixels_ = false;  // the copy being made is of a texture updated in place
    bool keepsPixels_ = false;
    SDL_Texture* canvas_ = nullptr;
    int canvasWidth_ = 0;
    int canvasHeight_ = 0;
    bool canvasFailed_ = false;
    bool canvasDrawn_ = false;   // the canvas holds the last frame
    bool keptOnCanvas_ = false;  // the last frame went through the canvas
    std::vector<PixelRect> redrawnAreas_;
    bool gathering_ = false;
    struct Wanted {
        uint64_t key;
        SpriteFile* file;
        int rasterWidth;
    };
    std::vector<Wanted> wanted_;
    int width_ = 0;
    int height_ = 0;
    uint64_t frame_ = 0;
    bool hasView_ = false;
    Vec2 viewCenter_;
    Vec2 viewHalfExtent_;
    float pixelsPerUnit_ = 1.0f;
    std::unordered_map<uint64_t, CachedTexture> textures_;
    // Sprite textures whose images are clear enough to be worth drawing in parts (accelerated only).
    std::unordered_map<SDL_Texture*, TextureCoverage> coverage_;
    struct PrescaledKey {
        SDL_Texture* texture;
        int x, y, w, h, width, height;
        bool operator==(const PrescaledKey&) const = default;
    };
    struct PrescaledHash {
        size_t operator()(const PrescaledKey& k) const;
    };
    struct PrescaledTexture {
        SDL_Texture* texture = nullptr;  // nullptr: asked for once so far
        uint64_t lastUsed = 0;
    };
    std::unordered_map<PrescaledKey, PrescaledTexture, PrescaledHash> prescaled_;
    bool software_ = false;
    // Output pixels are the renderer's own pixels (no render scale, no logical size) this frame.
    bool unscaled_ = true;
    ComposedCopies composed_;
    DrawStats stats_;
    bool plain_ = false;
    std::vector<DrawnCopy>* log_ = nullptr;
    std::vector<SDL_Vertex> vertices_;  // kept between gradients so that drawing does not allocate
    std::vector<int> indices_;
    // A gradient's shape while it is cut to what shows and into bands; `edge` fades it out along its
    // softened edges.
    struct ShapePoint {
        Vec2 p;
        float edge;
    };
    std::vector<ShapePoint> polygon_;
    std::vector<ShapePoint> band_;
    std::vector<ShapePoint> clipped_;
    std::vector<Vec2> corners_;
    std::vector<Vec2> inner_;
    std::vector<Vec2> outer_;
};

}  // namespace Engine
