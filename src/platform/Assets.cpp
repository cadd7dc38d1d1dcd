#include "platform/Assets.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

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
    out.clear();
    const std::filesystem::path file = Path(relative);
    std::error_code error;
    // A folder opens as a stream on Linux and then reads as empty; that is not a text resource.
    if (!std::filesystem::is_regular_file(file, error)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return false;
    out = std::move(buffer).str();
    return true;
}

}  // namespace Engine
