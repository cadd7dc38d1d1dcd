/*
 * Resolves a file: URL to a canonical path under one of the asset roots, or to the reason there is
 * none. Resolve strips query, fragment and host and decodes the escapes; an absolute path then
 * goes straight to Check, a relative one is tried against each root by ResolveRelative. Check
 * follows symlinks before it compares, so the answer depends on where the file really lies and not
 * on how its path is spelled.
 */
#include "platform/network/FileUrl.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/storage/Assets.h"
#include "platform/network/UrlText.h"

namespace Engine {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two characters must follow the percent sign, so text ending in "%4" is refused.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        // "%2F" gives 2 * 16 + 15 = 47, a slash. Because decoding comes before the path checks, an
        // escaped ".." meets the same rules as a plain one.
        const char decoded = static_cast<char>(high * 16 + low);
        if (decoded == '\0') return std::nullopt;
        out += decoded;
        i += 2;
    }
    return out;
}

// Whether `path` is `root` or lies below it; both canonical.
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& root) {
    // Whole components are compared, so /data/assets2 is not inside /data/assets, though a plain
    // string prefix test would say so.
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (p == path.end() || *p != *r) return false;
    }
    return true;
}

FileUrl::Resolved Check(const std::filesystem::path& candidate, const std::vector<std::filesystem::path>& roots) {
    std::error_code error;
    // canonical() needs the path to exist, so an absent file shows up as an error here.
    const std::filesystem::path real = std::filesystem::canonical(candidate, error);
    if (error) return {FileUrl::Outcome::Missing, {}};
    const bool inside = std::any_of(roots.begin(), roots.end(), [&](const auto& root) { return IsInside(real, root); });
    // A folder, a FIFO or a device is no bundled content; a FIFO would even block the reader.
    if (!inside || !std::filesystem::is_regular_file(real, error)) return {FileUrl::Outcome::Outside, {}};
    return {FileUrl::Outcome::Ok, real};
}

}  // namespace

bool FileUrl::IsFileUrl(std::string_view url) { return UrlText::StartsWithNoCase(url, "file:"); }

std::vector<std::filesystem::path> FileUrl::Roots() {
    std::vector<std::filesystem::path> roots;
    for (const std::filesystem::path& folder : {Assets::Root(), Assets::GeneratedRoot()}) {
        if (folder.empty()) continue;
        std::error_code error;
        std::filesystem::path real = std::filesystem::canonical(folder, error);
        // When both folders resolve to the same place, it is listed and searched once.
        if (!error && std::find(roots.begin(), roots.end(), real) == roots.end()) roots.push_back(std::move(real));
    }
    return roots;
}

FileUrl::Resolved FileUrl::Resolve(std::string_view url) {
    if (!IsFileUrl(url)) return {};
    std::string_view rest = url.substr(5);
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.starts_with("//")) {
        const size_t slash = rest.find('/', 2);
        if (slash == std::string_view::npos) return {};
        const std::string_view host = rest.substr(2, slash - 2);
        if (!host.empty() && !UrlText::EqualsNoCase(host, "localhost")) return {};
        // For "//localhost/a/b" the slash is at index 11, the host is the 9 characters from index
        // 2, and "/a/b" remains. Three slashes in a row give an empty host, which is accepted too.
        rest = rest.substr(slash);
    }
    const std::optional<std::string> decoded = PercentDecode(rest);
    if (!decoded || decoded->empty()) return {};
    const std::filesystem::path path(*decoded);
    if (path.is_absolute()) {
        const std::vector<std::filesystem::path> roots = Roots();
        Resolved resolved = Check(path, roots);
        // Check reports Missing before it compares with the roots, so the normalized spelling of
        // the path decides here whether it would have been inside one.
        if (resolved.outcome == Outcome::Missing) {
            const std::filesystem::path normal = path.lexically_normal();
            const bool underRoot =
                std::any_of(roots.begin(), roots.end(), [&](const auto& root) { return IsInside(normal, root); });
            if (!underRoot) resolved.outcome = Outcome::Outside;
        }
        return resolved;
    }
    return ResolveRelative(*decoded);
}

FileUrl::Resolved FileUrl::ResolveRelative(std::string_view path) {
    const std::filesystem::path relative(path);
    if (path.empty() || relative.is_absolute() || path.find('\0') != std::string_view::npos) return {};
    // A climb out is refused whether or not something is there, so a probe learns nothing.
    const std::filesystem::path normal = relative.lexically_normal();
    // Normalizing folds climbs that stay inside: "a/../b" becomes "b" and is looked up, while
    // "a/../../b" becomes "../b" and is refused.
    if (normal.empty() || *normal.begin() == "..") return {Outcome::Outside, {}};
    const std::vector<std::filesystem::path> roots = Roots();
    Resolved best{Outcome::Missing, {}};
    for (const std::filesystem::path& root : roots) {
        const Resolved resolved = Check(root / normal, roots);
        if (resolved.outcome == Outcome::Ok) return resolved;
        // Outside from one root is kept over Missing from another, but a later root can still
        // return Ok.
        if (resolved.outcome == Outcome::Outside) best = resolved;
    }
    return best;
}

}  // namespace Engine
