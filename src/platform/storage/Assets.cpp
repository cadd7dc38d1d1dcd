#include "platform/storage/Assets.h"

#include <cstdlib>

#include "platform/storage/RegularFile.h"

namespace Engine {
namespace {

std::filesystem::path& Override() {
    static std::filesystem::path root;
    return root;
}

}  // namespace

std::filesystem::path Assets::Root() {
    if (!Override().empty()) return Override();
    if (const char* env = std::getenv("REELDEEP_ASSETS"); env && *env) return env;
    return REELDEEP_ASSETS_DIR;
}

void Assets::SetRoot(std::filesystem::path root) { Override() = std::move(root); }

std::filesystem::path Assets::Path(std::string_view relative) {
    return Root() / std::filesystem::path(relative);
}

bool Assets::ReadText(std::string_view relative, std::string& out) {
    return RegularFile::Read(Path(relative), kMaxTextBytes, out) == RegularFile::Status::Read;
}

}  // namespace Engine
