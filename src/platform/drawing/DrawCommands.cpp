/*
 * Records the draw calls of a frame, replays them one at a time, and works out which parts of the
 * output differ between two recorded frames. Reset gives the output size, Add works out the pixels
 * a command can touch (its bounds) and copies its geometry into arrays shared by the whole frame,
 * and Issue replays a command from there. ChangedAreas pairs the commands of two frames through
 * Hash and Same, then turns the bounds of those left over into tiles and the tiles into
 * rectangles. A command with empty bounds is neither issued nor compared.
 */
#include "platform/drawing/DrawCommands.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace Engine {
namespace {

// Output pixels added around what a command covers: the software renderer rounds rectangles to
// whole pixels its own way, so the bounds are wider than the exact shape by a little.
constexpr float kMargin = 2.0f;
// Changed areas are made of tiles this many pixels wide and high, and at most this many rectangles
// (beyond that, the one rectangle around them all).
constexpr int kTile = 32;
constexpr size_t kMostAreas = 16;

// Floats are compared by their bits so that Same and Hash agree: values that Same takes as equal
// also hash alike, and a NaN equals itself. 0.0 and -0.0 count as different, which costs at most a
// needless redraw.
uint32_t Bits(float v) {
    uint32_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdull;
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool SameRect(const SDL_FRect& a, const SDL_FRect& b) {
    return Bits(a.x) == Bits(b.x) && Bits(a.y) == Bits(b.y) && Bits(a.w) == Bits(b.w) && Bits(a.h) == Bits(b.h);
}

// Rectangles that only touch do not overlap. `out` is written only on success, and only after all
// four edges are known, so it may be the same object as `a` or `b`, as callers here rely on.
bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w);
    const int y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return false;
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// The whole pixels around a box, widened by the margin, cut to `limit`.
SDL_Rect Around(float x0, float y0, float x1, float y1, const SDL_Rect& limit) {
    // Written as negated comparisons so that a NaN edge also ends here, as does the inside-out box
    // left when no corner was taken in.
    if (!(x1 >= x0) || !(y1 >= y0)) return {};
    const float lx = static_cast<float>(limit.x);
    const float ly = static_cast<float>(limit.y);
    const float hx = static_cast<float>(limit.x + limit.w);
    const float hy = static_cast<float>(limit.y + limit.h);
    // Clamped as floats first, so that far-away or huge shapes convert to int safely.
    const float ax = std::clamp(std::floor(x0 - kMargin), lx, hx);
    const float ay = std::clamp(std::floor(y0 - kMargin), ly, hy);
    // The near edges round down and the far ones up: x from 10.4 to 20.2 becomes floor(8.4) = 8 to
    // ceil(22.2) = 23, so 15 pixels wide.
    const float bx = std::clamp(std::ceil(x1 + kMargin), lx, hx);
    const float by = std::clamp(std::ceil(y1 + kMargin), ly, hy);
    if (bx <= ax || by <= ay) return {};
    return {static_cast<int>(ax), static_cast<int>(ay), static_cast<int>(bx - ax), static_cast<int>(by - ay)};
}

}  // namespace

// The texture's user data holds the number itself, not a pointer, so there is nothing to free.
// Code that stored its own user data on a texture would change its id. Counting starts at 1
// because 0 stands for no texture.
uint64_t DrawCommands::IdOf(SDL_Texture* texture) {
    if (!texture) return 0;
    // SDL clears a new texture's user data, so a texture made at a freed one's address has none yet.
    static std::atomic<uint64_t> next{0};
    auto id = reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(texture));
    if (id == 0) {
        id = static_cast<uintptr_t>(++next);
        SDL_SetTextureUserData(texture, reinterpret_cast<void*>(id));
    }
    return id;
}

// Call before the frame's first Add, which cuts bounds to this size. Clearing the vectors keeps
// their memory for the next frame.
void DrawCommands::Reset(int width, int height) {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    width_ = width;
    height_ = height;
}

// The command is a copy, so its bounds and geometry ranges are filled in here whatever the caller
// left in them. Commands with empty bounds are stored too, so indices match the order of the
// calls.
void DrawCommands::Add(DrawCommand command, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount) {
    SDL_Rect limit{0, 0, width_, height_};
    // A clip wholly outside the output leaves an empty limit, and Around then gives empty bounds.
    if (command.kind != DrawCommand::Kind::Clear && command.clipped && !Intersect(limit, command.clip, limit)) limit = {};
    const SDL_FRect& t = command.target;
    switch (command.kind) {
        case DrawCommand::Kind::Clear: command.bounds = {0, 0, width_, height_}; break;
        case DrawCommand::Kind::Fill:
        case DrawCommand::Kind::Copy: command.bounds = Around(t.x, t.y, t.x + t.w, t.y + t.h, limit); break;
        case DrawCommand::Kind::CopyEx: {
            const double rad = command.angle * M_PI / 180.0;
            const float c = static_cast<float>(std::cos(rad));
            const float s = static_cast<float>(std::sin(rad));
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            // Turns each corner about the centre, which is relative to the target's top left, and
            // takes the box around the results. Target (10, 20) of 4 by 2 with centre (2, 1) at 90
            // degrees: corner (0, 0) lands on (13, 19) and corner (4, 2) on (11, 23), so the box
            // is 2 wide and 4 high. A flip mirrors the picture inside the target and leaves the
            // box as it is.
            for (const SDL_FPoint corner : {SDL_FPoint{0.0f, 0.0f}, SDL_FPoint{t.w, 0.0f}, SDL_FPoint{0.0f, t.h}, SDL_FPoint{t.w, t.h}}) {
                const float dx = corner.x - command.center.x;
                const float dy = corner.y - command.center.y;
                const float x = t.x + command.center.x + dx * c - dy * s;
                const float y = t.y + command.center.y + dx * s + dy * c;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
            command.bounds = Around(x0, y0, x1, y1, limit);
            break;
        }
        case DrawCommand::Kind::Geometry: {
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (int i = 0; i < vertexCount; ++i) {
                x0 = std::min(x0, vertices[i].position.x), x1 = std::max(x1, vertices[i].position.x);
                y0 = std::min(y0, vertices[i].position.y), y1 = std::max(y1, vertices[i].position.y);
            }
            command.bounds = vertexCount > 0 ? Around(x0, y0, x1, y1, limit) : SDL_Rect{};
            // Kept as offsets, not pointers, because the arrays may move as they grow. The index
            // values are stored unchanged: they count from this command's own first vertex, which
            // is where Issue points SDL.
            command.firstVertex = static_cast<uint32_t>(vertices_.size());
            command.vertexCount = static_cast<uint32_t>(std::max(0, vertexCount));
            command.firstIndex = static_cast<uint32_t>(indices_.size());
            command.indexCount = static_cast<uint32_t>(std::max(0, indexCount));
            if (vertexCount > 0) vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
            if (indexCount > 0) indices_.insert(indices_.end(), indices, indices + indexCount);
            break;
        }
    }
    commands_.push_back(command);
}

// The command keeps its slot, so other indices stay valid, and its empty bounds make Issue and
// ChangedAreas pass over it. Pass a real texture: nullptr would match every command that has none.
void DrawCommands::Drop(const SDL_Texture* texture) {
    for (DrawCommand& command : commands_)
        if (command.texture == texture) {
            command.texture = nullptr;
            command.kind = DrawCommand::Kind::Fill;
            command.bounds = {};
        }
}

// Leaves the renderer's clip, draw colour and blend mode as this command needed them, so whoever
// draws next must set its own.
void DrawCommands::Issue(SDL_Renderer* renderer, size_t i, const SDL_Rect* area) const {
    const DrawCommand& c = commands_[i];
    if (c.bounds.w <= 0 || c.bounds.h <= 0) return;
    if (c.kind == DrawCommand::Kind::Clear) {
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        if (!area) {
            SDL_RenderClear(renderer);
            return;
        }
        SDL_RenderSetClipRect(renderer, area);
        // Without blending the fill replaces the pixels, alpha included, as a clear would.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer, area);
        return;
    }
    SDL_Rect clip{};
    bool clipping = false;
    if (c.clipped && area) {
        // Clip (0, 0, 100, 100) with area (64, 32, 64, 32) leaves (64, 32, 36, 32). With no
        // overlap there is nothing to draw, and no state has been touched yet.
        if (!Intersect(c.clip, *area, clip)) return;
        clipping = true;
    } else if (c.clipped) {
        clip = c.clip;
        clipping = true;
    } else if (area) {
        clip = *area;
        clipping = true;
    }
    SDL_RenderSetClipRect(renderer, clipping ? &clip : nullptr);
    // The texture's state as the drawing code left it comes back afterwards: the code reads it.
    struct Saved {
        SDL_Texture* texture;
        Uint8 r = 255, g = 255, b = 255, a = 255;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        // Reads the state before the lines below change it, and the destructor puts it back once
        // the switch has drawn. The scale mode is not part of it and stays as the command set it.
        explicit Saved(SDL_Texture* t) : texture(t) {
            if (!texture) return;
            SDL_GetTextureColorMod(texture, &r, &g, &b);
            SDL_GetTextureAlphaMod(texture, &a);
            SDL_GetTextureBlendMode(texture, &blend);
        }
        ~Saved() {
            if (!texture) return;
            SDL_SetTextureColorMod(texture, r, g, b);
            SDL_SetTextureAlphaMod(texture, a);
            SDL_SetTextureBlendMode(texture, blend);
        }
    } saved(c.texture);
    if (c.texture) {
        SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(c.texture, c.a);
        SDL_SetTextureBlendMode(c.texture, static_cast<SDL_BlendMode>(c.blend));
        // Only when it changed: SDL's OpenGL renderer binds the texture to set its filtering without
        // telling its own record of the bound texture, so the next copy of the texture that record
        // names would draw this one's texels.
        SDL_ScaleMode scale = SDL_ScaleModeLinear;
        if (SDL_GetTextureScaleMode(c.texture, &scale) == 0 && scale != static_cast<SDL_ScaleMode>(c.scaleMode))
            SDL_SetTextureScaleMode(c.texture, static_cast<SDL_ScaleMode>(c.scaleMode));
    }
    switch (c.kind) {
        case DrawCommand::Kind::Clear: break;
        case DrawCommand::Kind::Fill:
            SDL_SetRenderDrawBlendMode(renderer, static_cast<SDL_BlendMode>(c.blend));
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer, &c.target);
            break;
        case DrawCommand::Kind::Copy: SDL_RenderCopyF(renderer, c.texture, &c.source, &c.target); break;
        case DrawCommand::Kind::CopyEx:
            SDL_RenderCopyExF(renderer, c.texture, &c.source, &c.target, c.angle, &c.center, static_cast<SDL_RendererFlip>(c.flip));
            break;
        case DrawCommand::Kind::Geometry:
            // SDL takes the blend mode from the texture when there is one, and from the renderer's
            // draw state otherwise.
            if (!c.texture) SDL_SetRenderDrawBlendMode(renderer, static_cast<SDL_BlendMode>(c.blend));
            // With no indices SDL takes the vertices three at a time, in order.
            SDL_RenderGeometry(renderer, c.texture, vertices_.data() + c.firstVertex, static_cast<int>(c.vertexCount),
                               c.indexCount ? indices_.data() + c.firstIndex : nullptr, static_cast<int>(c.indexCount));
            break;
    }
}

// A changing command equals nothing, not even itself. Textures are compared by id, because an
// address can be used again, and the clip counts only when it is in use. firstVertex and
// firstIndex are left out: the same shape may sit elsewhere in the other frame's arrays.
bool DrawCommands::Same(size_t i, const DrawCommands& other, size_t j) const {
    const DrawCommand& a = commands_[i];
    const DrawCommand& b = other.commands_[j];
    if (a.kind != b.kind || a.flip != b.flip || a.clipped != b.clipped || a.changing || b.changing || a.blend != b.blend ||
        a.scaleMode != b.scaleMode || a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a || a.textureId != b.textureId ||
        !SameRect(a.source, b.source) || !SameRect(a.target, b.target) || a.angle != b.angle || Bits(a.center.x) != Bits(b.center.x) ||
        Bits(a.center.y) != Bits(b.center.y) || (a.clipped && !SameRect(a.clip, b.clip)) || !SameRect(a.bounds, b.bounds) ||
        a.vertexCount != b.vertexCount || a.indexCount != b.indexCount)
        return false;
    // SDL_Vertex is three plain members without padding, so equal bytes are equal vertices.
    static_assert(sizeof(SDL_Vertex) == 2 * sizeof(SDL_FPoint) + sizeof(SDL_Color));
    // The counts are known to be equal by now, so one length serves both sides.
    return (a.vertexCount == 0 ||
            std::memcmp(vertices_.data() + a.firstVertex, other.vertices_.data() + b.firstVertex, a.vertexCount * sizeof(SDL_Vertex)) == 0) &&
           (a.indexCount == 0 ||
            std::memcmp(indices_.data() + a.firstIndex, other.indices_.data() + b.firstIndex, a.indexCount * sizeof(int)) == 0);
}

// Everything mixed in here must also be compared by Same; otherwise equal commands could get
// different hashes and never be paired. The reverse is fine: fields left out, such as the source
// or the angle, only mean more candidates for Same to turn down.
uint64_t DrawCommands::Hash(size_t i) const {
    const DrawCommand& c = commands_[i];
    uint64_t h = Mix(static_cast<uint64_t>(c.kind), c.textureId);
    h = Mix(h, static_cast<uint64_t>(c.r) << 24 | static_cast<uint64_t>(c.g) << 16 | static_cast<uint64_t>(c.b) << 8 | c.a);
    h = Mix(h, static_cast<uint64_t>(Bits(c.target.x)) << 32 | Bits(c.target.y));
    h = Mix(h, static_cast<uint64_t>(Bits(c.target.w)) << 32 | Bits(c.target.h));
    // Going through uint32_t keeps the sign of a negative number from spreading into the upper
    // half.
    h = Mix(h, static_cast<uint64_t>(static_cast<uint32_t>(c.bounds.x)) << 32 | static_cast<uint32_t>(c.bounds.y));
    h = Mix(h, c.vertexCount);
    // A shape's first and last corners are enough to tell most shapes apart; Same compares the rest.
    if (c.vertexCount > 0) {
        for (const SDL_Vertex* v : {&vertices_[c.firstVertex], &vertices_[c.firstVertex + c.vertexCount - 1]}) {
            h = Mix(h, static_cast<uint64_t>(Bits(v->position.x)) << 32 | Bits(v->position.y));
            h = Mix(h, static_cast<uint64_t>(v->color.r) << 24 | static_cast<uint64_t>(v->color.g) << 16 |
                           static_cast<uint64_t>(v->color.b) << 8 | v->color.a);
        }
    }
    return h;
}

std::vector<SDL_Rect> ChangedAreas(const DrawCommands& before, const DrawCommands& now, bool wholeScaledCopies) {
    const int width = now.width();
    const int height = now.height();
    if (width <= 0 || height <= 0) return {};
    // Nothing can be matched across a change of size, so the whole output is redrawn.
    if (before.width() != width || before.height() != height) return {SDL_Rect{0, 0, width, height}};

    const auto shows = [](const DrawCommand& c) { return c.bounds.w > 0 && c.bounds.h > 0; };
    // The earlier frame's commands by hash, each list in drawing order.
    std::unordered_map<uint64_t, std::vector<uint32_t>> byHash;
    byHash.reserve(before.size());
    for (size_t j = 0; j < before.size(); ++j)
        if (shows(before[j]) && !before[j].changing) byHash[before.Hash(j)].push_back(static_cast<uint32_t>(j));
    std::vector<bool> beforeUsed(before.size(), false);
    // Starts as true and is cleared only for commands that show nothing and for those on the run
    // kept below.
    std::vector<bool> nowChanged(now.size(), true);
    // Pairs of equal commands, in this frame's order: (this frame's index, the earlier frame's).
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    pairs.reserve(now.size());
    for (size_t i = 0; i < now.size(); ++i) {
        if (!shows(now[i])) {
            nowChanged[i] = false;
            continue;
        }
        if (now[i].changing) continue;
        const auto found = byHash.find(now.Hash(i));
        if (found == byHash.end()) continue;
        // Takes the first equal command not yet paired, so repeated commands pair up in drawing
        // order. If the earlier frame drew a shape twice and this one draws it once, one stays
        // unpaired and its place is marked as changed.
        for (const uint32_t j : found->second) {
            if (beforeUsed[j] || !now.Same(i, before, j)) continue;
            beforeUsed[j] = true;
            pairs.emplace_back(static_cast<uint32_t>(i), j);
            break;
        }
    }
    // The longest run of pairs in the same order in both frames stays; a pair out of that order has
    // moved under or over others, so its place changes too.
    std::vector<uint32_t> tails;  // index into pairs of the smallest tail of a run of each length
    std::vector<int32_t> previous(pairs.size(), -1);
    // Finds the longest run of rising earlier indices; the pairs already rise in this frame's
    // index. With earlier indices 2, 0, 1, pair 1 replaces pair 0 as the tail of length 1, then
    // pair 2 extends it, so pairs 1 and 2 stay. Pair 0, which was drawn last and is now first,
    // counts as changed.
    for (uint32_t k = 0; k < pairs.size(); ++k) {
        const uint32_t j = pairs[k].second;
        const auto at = std::lower_bound(tails.begin(), tails.end(), j,
                                         [&pairs](uint32_t tail, uint32_t value) { return pairs[tail].second < value; });
        if (at != tails.begin()) previous[k] = static_cast<int32_t>(*(at - 1));
        if (at == tails.end()) tails.push_back(k);
        else *at = k;
    }
    for (int32_t k = tails.empty() ? -1 : static_cast<int32_t>(tails.back()); k >= 0; k = previous[static_cast<size_t>(k)])
        nowChanged[pairs[static_cast<size_t>(k)].first] = false;
    // A pair off the run counts as changed in both frames.
    for (const auto& [i, j] : pairs)
        if (nowChanged[i]) beforeUsed[j] = false;

    // The tiles under every changed command of either frame.
    const int columns = (width + kTile - 1) / kTile;
    const int rows = (height + kTile - 1) / kTile;
    std::vector<uint8_t> tiles(static_cast<size_t>(columns * rows), 0);
    bool any = false;
    const auto mark = [&](const SDL_Rect& r) {
        if (r.w <= 0 || r.h <= 0) return;
        any = true;
        const int c0 = std::clamp(r.x / kTile, 0, columns - 1);
        // The last pixel decides, not the edge after it: x 30 with w 2 ends at pixel 31 and stays
        // in column 0, while w 4 ends at 33 and reaches column 1.
        const int c1 = std::clamp((r.x + r.w - 1) / kTile, 0, columns - 1);
        const int r0 = std::clamp(r.y / kTile, 0, rows - 1);
        const int r1 = std::clamp((r.y + r.h - 1) / kTile, 0, rows - 1);
        for (int y = r0; y <= r1; ++y) std::fill_n(tiles.begin() + y * columns + c0, c1 - c0 + 1, uint8_t{1});
    };
    for (size_t i = 0; i < now.size(); ++i)
        if (nowChanged[i]) mark(now[i].bounds);
    for (size_t j = 0; j < before.size(); ++j)
        if (!beforeUsed[j] && shows(before[j])) mark(before[j].bounds);
    if (!any) return {};

    // Runs of changed tiles in each row, a run joined with the one of the same span in the row above.
    std::vector<SDL_Rect> areas;
    std::vector<size_t> open;  // areas ending at the row above
    for (int y = 0; y < rows; ++y) {
        std::vector<size_t> nowOpen;
        for (int x = 0; x < columns;) {
            if (!tiles[static_cast<size_t>(y * columns + x)]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < columns && tiles[static_cast<size_t>(y * columns + end)]) ++end;
            const SDL_Rect run{x * kTile, y * kTile, (end - x) * kTile, kTile};
            bool joined = false;
            // Equal spans in neighbouring rows become one taller rectangle: columns 1 and 2
            // changed in rows 0 and 1 give (32, 0, 64, 64). Indices are kept instead of pointers
            // because adding to `areas` may move its elements.
            for (const size_t a : open) {
                SDL_Rect& area = areas[a];
                if (area.x == run.x && area.w == run.w && area.y + area.h == run.y) {
                    area.h += kTile;
                    nowOpen.push_back(a);
                    joined = true;
                    break;
                }
            }
            if (!joined) {
                areas.push_back(run);
                nowOpen.push_back(areas.size() - 1);
            }
            x = end;
        }
        open.swap(nowOpen);
    }
    if (areas.size() > kMostAreas) {
        SDL_Rect all = areas.front();
        for (const SDL_Rect& a : areas) SDL_UnionRect(&all, &a, &all);
        areas.assign(1, all);
    }
    const SDL_Rect output{0, 0, width, height};
    // Tiles may reach past the right and bottom edges: 4 columns are 128 pixels on an output 100
    // wide.
    for (SDL_Rect& a : areas) Intersect(a, output, a);
    if (wholeScaledCopies) {
        const auto scaled = [](const DrawCommand& c) {
            return (c.kind == DrawCommand::Kind::Copy || c.kind == DrawCommand::Kind::CopyEx || (c.kind == DrawCommand::Kind::Geometry && c.texture)) &&
                   c.bounds.w > 0 && c.bounds.h > 0 &&
                   (c.kind == DrawCommand::Kind::Geometry || c.angle != 0.0 || static_cast<float>(c.source.w) != c.target.w ||
                    static_cast<float>(c.source.h) != c.target.h);
        };
        for (SDL_Rect& a : areas) {
            // Each growth may reach into more copies; the output bounds how far it can go.
            for (bool grew = true; grew;) {
                grew = false;
                for (size_t i = 0; i < now.size(); ++i) {
                    const SDL_Rect& b = now[i].bounds;
                    SDL_Rect both{};
                    if (!scaled(now[i]) || !Intersect(a, b, both) || SameRect(both, b)) continue;
                    // Area (0, 0, 32, 32) reaching into a copy at (20, 10, 50, 40) grows to (0, 0,
                    // 70, 50). A copy already wholly inside was skipped above, so each growth is a
                    // real one and the loop ends. Another pass follows because the larger area may
                    // now reach copies earlier in the list.
                    SDL_UnionRect(&a, &b, &a);
                    grew = true;
                }
            }
        }
    }
    return areas;
}

}  // namespace Engine
