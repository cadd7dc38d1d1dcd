#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace Engine {

// `file:` URLs name the game's own bundled content, and nothing else. "file:publisher/gdpr.txt" is
// relative to the assets folder; "file:///abs/path" (or "file://localhost/abs/path") is accepted only
// when it lies in it. Files made at build time (pictures, the promo video) are looked up in the
// generated assets folder with the same rule. A query ("?publisher=x") or fragment is ignored, so
// the same paths work against a bundled folder and against a server.
class FileUrl {
public:
    enum class Outcome {
        Ok,         // `file` is a regular file inside one of the roots
        Malformed,  // not a file: URL, a bad %-escape, an encoded NUL, an empty path, a foreign host
        Outside,    // leaves every root (.., a symlink, an absolute path elsewhere) or names no regular file
        Missing,    // inside a root, but nothing is there
    };
    struct Resolved {
        Outcome outcome = Outcome::Malformed;
        std::filesystem::path file;  // canonical, symlinks resolved; set only when Ok
    };

    // True when the URL's scheme is file: (any letter case).
    static bool IsFileUrl(std::string_view url);
    static Resolved Resolve(std::string_view url);
    // The same rule for a path already decoded, relative to the roots ("publisher/gdpr.txt").
    static Resolved ResolveRelative(std::string_view path);
    // The folders file: URLs may reach, canonical: the assets folder, then the generated assets
    // folder of the build. A root that does not exist is left out.
    static std::vector<std::filesystem::path> Roots();
};

}  // namespace Engine
