#include "platform/drawing/TextTextures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/drawing/RenderContext.h"

namespace Engine {
namespace {

// A line unused this long is freed; a score that changes every frame leaves one texture per value
// behind, so this stays short.
constexpr uint64_t kEvictAfterFrames = 180;
constexpr uint64_t kEvictEveryFrames = 30;
// Past this many lines, every line not drawn in the last two frames goes at once.
constexpr size_t kMaxEntries = 600;

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

struct Copy {
    Vec2 offset;
    float alpha;
};

// The copies an effect draws under the text, as offsets in output pixels (y down) and alpha factors.
// The shadow is a sharp copy at the distance with a fainter ring around it, which reads as soft.
int EffectCopies(const TextStyle& style, Copy (&out)[9]) {
    const Vec2 d{style.effectDistance.x, -style.effectDistance.y};
    switch (style.effect) {
        case TextEffect::None: return 0;
        case TextEffect::Shadow: {
            const float spread = std::max(1.0f, std::round(d.Length() * 0.5f));
            out[0] = {d, 0.55f};
            out[1] = {d + Vec2{spread, 0.0f}, 0.3f};
            out[2] = {d + Vec2{-spread, 0.0f}, 0.3f};
            out[3] = {d + Vec2{0.0f, spread}, 0.3f};
            out[4] = {d + Vec2{0.0f, -spread}, 0.3f};
            return 5;
        }
        case TextEffect::Outline: {
            const float r = std::max(1.0f, std::fabs(style.effectDistance.x));
            int n = 0;
            for (int y = -1; y <= 1; ++y)
                for (int x = -1; x <= 1; ++x)
                    if (x != 0 || y != 0) out[n++] = {{x * r, y * r}, 1.0f};
            return n;
        }
    }
    return 0;
}

}  // namespace

TextTextures::TextTextures(Scene&) {}

TextTextures::~TextTextures() { DestroyAll(); }

void TextTextures::DestroyAll() {
    for (auto& [key, entry] : entries_) Destroy(entry.texture);
    entries_.clear();
}

void TextTextures::Evict(uint64_t unusedFor) {
    std::erase_if(entries_, [&](auto& item) {
        if (item.second.lastUsed + unusedFor >= frame_) return false;
        Destroy(item.second.texture);
        return true;
    });
}

void TextTextures::Destroy(SDL_Texture* texture) {
    if (!texture) return;
    // The context outlives the scene (the backend goes after it), so it can still forget the line.
    if (context_) context_->Forget(texture);
    SDL_DestroyTexture(texture);
}

void TextTextures::BeginUse(RenderContext& context) {
    // A context starts counting frames at 1, so one that counts lower than we saw is a new one.
    if (&context != context_ || context.sdl() != sdl_ || context.frame() < frame_) {
        entries_.clear();
        context_ = &context;
        sdl_ = context.sdl();
        frame_ = context.frame();
    }
    if (generation_ != Fonts::generation()) {
        DestroyAll();
        generation_ = Fonts::generation();
    }
    if (context.frame() != frame_) {
        frame_ = context.frame();
        if (frame_ % kEvictEveryFrames == 0) Evict(kEvictAfterFrames);
    }
}

TextTextures::LineTexture TextTextures::Line(RenderContext& context, std::string_view line, int pixelSize, bool bold) {
    BeginUse(context);
    key_.clear();
    key_.append(std::to_string(pixelSize)).append(bold ? "b|" : "r|").append(line);
    auto found = entries_.find(key_);
    if (found == entries_.end()) {
        if (entries_.size() >= kMaxEntries) Evict(2);
        Entry entry;
        if (SDL_Surface* surface = Fonts::RenderLine(line, pixelSize, bold)) {
            entry.texture = SDL_CreateTextureFromSurface(sdl_, surface);
            entry.width = surface->w;
            entry.height = surface->h;
            SDL_FreeSurface(surface);
            if (entry.texture) {
                SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
            }
        }
        found = entries_.emplace(key_, entry).first;
    }
    found->second.lastUsed = frame_;
    return {found->second.texture, found->second.width, found->second.height};
}

void TextTextures::Draw(RenderContext& context, const TextLayout& layout, const TextPlacement& placement,
                        const TextStyle& style) {
    if (style.color.a <= 0.0f || layout.lines.empty()) return;
    const float scale = placement.scale;
    const bool turned = std::fabs(placement.rotation) > 1e-3f;

    placed_.clear();
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        const LineTexture texture = Line(context, line.text, layout.pixelSize, layout.bold);
        if (!texture.texture) continue;
        const float lineWidth = static_cast<float>(line.width) * scale;
        float x = placement.topLeft.x;
        if (placement.align == TextAlign::Center) x += (placement.boxWidth - lineWidth) * 0.5f;
        else if (placement.align == TextAlign::Right) x += placement.boxWidth - lineWidth;
        float y = placement.topLeft.y + static_cast<float>(i) * static_cast<float>(layout.lineHeight) * scale;
        // Unturned, unscaled text on whole pixels stays as sharp as it was rasterised.
        if (!turned && scale == 1.0f) {
            x = std::round(x);
            y = std::round(y);
        }
        placed_.push_back({texture.texture, x, y, texture.width * scale, texture.height * scale});
    }

    Copy copies[9];
    const int copyCount = EffectCopies(style, copies);
    Color shades[9];
    for (int c = 0; c < copyCount; ++c) {
        shades[c] = style.effectColor;
        shades[c].a *= style.color.a * copies[c].alpha;
    }
    // One line unturned, its copies and itself go in one call, in the order they cover each other.
    if (placed_.size() == 1 && !turned) {
        const Placed& line = placed_.front();
        SDL_FRect targets[10];
        Color colors[10];
        int count = 0;
        for (int c = 0; c < copyCount; ++c) {
            if (shades[c].a <= 0.0f) continue;
            targets[count] = {line.x + copies[c].offset.x, line.y + copies[c].offset.y, line.width, line.height};
            colors[count++] = shades[c];
        }
        targets[count] = {line.x, line.y, line.width, line.height};
        colors[count++] = style.color;
        context.CopyMany(line.texture, targets, colors, count);
        return;
    }

    const auto drawAll = [&](Vec2 offset, Color color) {
        for (const Placed& line : placed_) {
            SDL_SetTextureColorMod(line.texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
            SDL_SetTextureAlphaMod(line.texture, ToByte(color.a));
            const SDL_FRect rect{line.x + offset.x, line.y + offset.y, line.width, line.height};
            if (turned) {
                const SDL_FPoint center{placement.pivot.x - line.x, placement.pivot.y - line.y};
                // SDL turns clockwise on its y-down output.
                context.Copy(line.texture, nullptr, rect, -placement.rotation, &center);
            } else {
                context.Copy(line.texture, nullptr, rect);
            }
        }
    };
    for (int c = 0; c < copyCount; ++c)
        if (shades[c].a > 0.0f) drawAll(copies[c].offset, shades[c]);
    drawAll({}, style.color);
}

}  // namespace Engine
