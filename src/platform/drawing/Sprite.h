#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Math.h"

namespace Engine {

class SvgGradient;

// One image file of the assets folder, shared by every Sprite made from it. Records live for the
// whole run, so a Sprite can point at one without owning it.
struct SpriteFile {
    uint32_t index = 0;           // dense id, for the renderers' texture caches
    std::string path;             // as given, relative to the assets folder
    std::filesystem::path file;   // resolved when the first Sprite of it was made
    bool vector = false;          // SVG: rasterised at the size it is drawn
    float aspect = 0.0f;          // width / height of the image, 0 until it was first read
    bool unreadable = false;      // reading failed once; it is not retried and was reported once
    bool inspected = false;       // the SVG was read once for its size and whether it is a gradient
    std::shared_ptr<const SvgGradient> gradient;  // set when the SVG is one plain vertical gradient
    std::shared_ptr<const std::string> encoded;  // a picture held in memory (downloaded); no file then
};

// An image from the assets folder (SVG or PNG) with its size in world units and its pivot, the point
// of the image that sits on the object's position: (0, 0) bottom left, (1, 1) top right.
// A small value: copying it copies a pointer and two vectors.
class Sprite {
public:
    Sprite() = default;  // empty: draws nothing
    explicit Sprite(std::string_view path, Vec2 size = {1.0f, 1.0f}, Vec2 pivot = {0.5f, 0.5f});
    // A bitmap held in memory (PNG or JPEG bytes that PictureDecoder checked), `aspect` its width
    // over its height. The same bytes give the same record, so a picture downloaded again costs no
    // more memory; records live for the run like those of files.
    static Sprite FromEncodedImage(std::shared_ptr<const std::string> encoded, std::string_view name, float aspect,
                                   Vec2 size = {1.0f, 1.0f}, Vec2 pivot = {0.5f, 0.5f});

    bool empty() const { return file_ == nullptr; }
    // The path as given; empty for an empty sprite.
    const std::string& path() const;
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size) { size_ = size; }
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 pivot) { pivot_ = pivot; }

    SpriteFile* file() const { return file_; }

    bool operator==(const Sprite& other) const {
        return file_ == other.file_ && size_ == other.size_ && pivot_ == other.pivot_;
    }

private:
    SpriteFile* file_ = nullptr;
    Vec2 size_{1.0f, 1.0f};
    Vec2 pivot_{0.5f, 0.5f};
};

}  // namespace Engine
