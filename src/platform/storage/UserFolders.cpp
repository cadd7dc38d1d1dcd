/*
 * Works out the per-user folders from the environment, with the home folder as the fallback; each
 * call looks them up afresh and creates nothing on disk.
 */
#include "platform/storage/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

namespace Engine {
namespace {

constexpr const char* kGameFolder = "reel-deep";

std::filesystem::path Under(const char* variable, const std::filesystem::path& homeRelative) {
    // The XDG rules say a relative base directory is invalid and must be ignored.
    if (const char* base = std::getenv(variable); base && base[0] == '/') return std::filesystem::path(base) / kGameFolder;
    const std::filesystem::path home = UserFolders::Home();
    // An empty home must stay empty: joined anyway, it would give the relative path
    // .local/share/reel-deep, under the working directory.
    return home.empty() ? std::filesystem::path() : home / homeRelative / kGameFolder;
}

}  // namespace

std::filesystem::path UserFolders::Data() { return Under("XDG_DATA_HOME", ".local/share"); }
std::filesystem::path UserFolders::Cache() { return Under("XDG_CACHE_HOME", ".cache"); }
std::filesystem::path UserFolders::State() { return Under("XDG_STATE_HOME", ".local/state"); }

std::filesystem::path UserFolders::Home() {
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0') return home;
    std::array<char, 4096> buffer{};
    passwd entry{};
    passwd* found = nullptr;
    // Success with a null result means the account has no entry. pw_dir may point into the local
    // buffer, so the returned path takes a copy.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) return found->pw_dir;
    return {};
}

}  // namespace Engine
