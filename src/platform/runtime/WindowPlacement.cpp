#include "platform/runtime/WindowPlacement.h"

#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/storage/RegularFile.h"

namespace Engine {
namespace {

constexpr size_t kMaxBytes = 4096;

bool IntWithin(const nlohmann::json& value, int least, int most, int& out) {
    if (!value.is_number_integer()) return false;
    const auto v = value.get<int64_t>();
    if (v < least || v > most) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

std::optional<WindowPlacement> WindowPlacement::Read(const std::filesystem::path& file) {
    std::string text;
    if (RegularFile::Read(file, kMaxBytes, text) != RegularFile::Status::Read) return std::nullopt;
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (!root.is_object()) return std::nullopt;
    WindowPlacement placement;
    Rect& r = placement.windowed;
    const auto field = [&](const char* name) -> const nlohmann::json& {
        static const nlohmann::json missing;
        const auto it = root.find(name);
        return it == root.end() ? missing : *it;
    };
    if (!IntWithin(field("x"), -kFarthest, kFarthest, r.x) || !IntWithin(field("y"), -kFarthest, kFarthest, r.y) ||
        !IntWithin(field("width"), kSmallest, kLargest, r.width) ||
        !IntWithin(field("height"), kSmallest, kLargest, r.height) || !field("fullscreen").is_boolean())
        return std::nullopt;
    placement.fullscreen = field("fullscreen").get<bool>();
    return placement;
}

bool WindowPlacement::Write(const std::filesystem::path& file) const {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return false;
    const nlohmann::json root = {{"x", windowed.x},
                                 {"y", windowed.y},
                                 {"width", windowed.width},
                                 {"height", windowed.height},
                                 {"fullscreen", fullscreen}};
    const std::filesystem::path temporary = file.string() + ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << root.dump() << '\n';
        if (!out.flush()) {
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (!error) return true;
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
}

bool WindowPlacement::ShowsOn(const std::vector<Rect>& displays) const {
    // The middle of its top edge, near where a player grabs a window to move it.
    const int x = windowed.x + windowed.width / 2;
    const int y = windowed.y + 8;
    for (const Rect& d : displays)
        if (x >= d.x && x < d.x + d.width && y >= d.y && y < d.y + d.height) return true;
    return false;
}

}  // namespace Engine
