/*
 * Interns image sources, so that a Sprite is just a pointer to a shared SpriteFile plus a size and
 * pivot. File paths are looked up by their resolved location and in-memory pictures by their
 * bytes; both kinds of record go into one static deque and share one run of indices. No image is
 * read or decoded here. The tables are changed without a lock.
 */
#include "platform/drawing/Sprite.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <unordered_map>

#include "platform/storage/Assets.h"

namespace Engine {
namespace {

// Keyed by the resolved file, so sprites made before and after an assets-folder change stay apart.
struct SpriteFiles {
    std::deque<SpriteFile> records;  // a deque keeps every record where it is as it grows
    std::unordered_map<std::string, SpriteFile*> byFile;
    std::unordered_multimap<size_t, SpriteFile*> byContent;  // in-memory pictures, by a hash of their bytes
};

SpriteFiles& Files() {
    static SpriteFiles files;
    return files;
}

// Ignores case in the path, so "A.SVG" counts as a vector image too.
bool EndsWithSvg(std::string_view path) {
    if (path.size() < 4) return false;
    std::string_view ext = path.substr(path.size() - 4);
    return std::equal(ext.begin(), ext.end(), ".svg", [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

SpriteFile* Intern(std::string_view path) {
    SpriteFiles& files = Files();
    // Normalising the text lets "a/../b.png" and "b.png" share one record.
    std::filesystem::path resolved = Assets::Path(path).lexically_normal();
    // Inserting a null placeholder does the search and the insertion in one lookup; the branch
    // below fills it in. On a hit, the record keeps the path spelling it was first given.
    auto [it, inserted] = files.byFile.try_emplace(resolved.string(), nullptr);
    if (inserted) {
        SpriteFile& record = files.records.emplace_back();
        record.index = static_cast<uint32_t>(files.records.size() - 1);
        record.path = std::string(path);
        record.file = std::move(resolved);
        record.vector = EndsWithSvg(path);
        it->second = &record;
    }
    return it->second;
}

SpriteFile* InternEncoded(std::shared_ptr<const std::string> encoded, std::string_view name, float aspect) {
    SpriteFiles& files = Files();
    const size_t hash = std::hash<std::string>{}(*encoded);
    const auto [first, last] = files.byContent.equal_range(hash);
    // Equal hashes do not prove equal pictures, so the bytes are compared. On a match the earlier
    // record's name and aspect stay, and the new ones are dropped.
    for (auto it = first; it != last; ++it)
        if (*it->second->encoded == *encoded) return it->second;
    SpriteFile& record = files.records.emplace_back();
    record.index = static_cast<uint32_t>(files.records.size() - 1);
    record.path = std::string(name);
    record.aspect = aspect;
    record.encoded = std::move(encoded);
    files.byContent.emplace(hash, &record);
    return &record;
}

}  // namespace

Sprite Sprite::FromEncodedImage(std::shared_ptr<const std::string> encoded, std::string_view name, float aspect,
                                Vec2 size, Vec2 pivot) {
    Sprite sprite;
    // Without bytes the result is an empty sprite, which also keeps InternEncoded free to
    // dereference the pointer.
    if (!encoded || encoded->empty()) return sprite;
    sprite.file_ = InternEncoded(std::move(encoded), name, aspect);
    sprite.size_ = size;
    sprite.pivot_ = pivot;
    return sprite;
}

Sprite::Sprite(std::string_view path, Vec2 size, Vec2 pivot)
    : file_(path.empty() ? nullptr : Intern(path)), size_(size), pivot_(pivot) {}

const std::string& Sprite::path() const {
    static const std::string none;
    return file_ ? file_->path : none;
}

}  // namespace Engine
