/*
 * Reads the bundle identifier and the publisher's addresses from the settings JSON, and keeps only
 * values that pass strict syntax checks. FromJson leaves a rejected or missing value empty and
 * adds its key to a problem list, so one bad entry does not spoil the others. Current applies this
 * to the loaded settings and logs the problem list without repeating itself on each call. Url and
 * BannerListUrlFormat build on the stored values and answer with an empty string when what they
 * need is absent.
 */
#include "platform/device/PublisherSettings.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/storage/Settings.h"
#include "platform/network/UrlText.h"

namespace Engine {
namespace {

constexpr size_t kMaxBundleIdentifier = 255;
constexpr size_t kMaxUrl = 2048;

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Printable ASCII without the space: what a URL in a settings file may hold.
bool IsUrlText(std::string_view text) {
    return !text.empty() && text.size() <= kMaxUrl &&
           std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

// Checks the characters, not whether the address is well formed: a bracketed literal needs
// something between the brackets, and a name may not start with a dot or hyphen.
bool IsHost(std::string_view host) {
    if (host.empty()) return false;
    if (host.front() == '[') {  // an IPv6 literal
        return host.size() > 2 && host.back() == ']' &&
               std::all_of(host.begin() + 1, host.end() - 1,
                           [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; });
    }
    const auto isHostCharacter = [](char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '.' || c == '-'; };
    return std::all_of(host.begin(), host.end(), isHostCharacter) && host.front() != '.' && host.front() != '-';
}

bool IsPort(std::string_view port) {
    // At most five digits keeps std::stoi within int, so it cannot throw here. "0" and "65536"
    // fail the range check below; "00080" passes as 80.
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), IsAsciiDigit)) return false;
    const int value = std::stoi(std::string(port));
    return value >= 1 && value <= 65535;
}

bool IsHttpBase(std::string_view text) {
    size_t schemeEnd = 0;
    if (UrlText::StartsWithNoCase(text, "http://"))
        schemeEnd = 7;
    else if (UrlText::StartsWithNoCase(text, "https://"))
        schemeEnd = 8;
    else
        return false;
    // Paths get appended to the base, so a query or fragment in it would swallow them.
    if (text.find_first_of("?#") != std::string_view::npos) return false;
    const std::string_view rest = text.substr(schemeEnd);
    const std::string_view authority = rest.substr(0, rest.find('/'));
    // Credentials in a URL end up in logs and histories; a server that needs them is not supported.
    if (authority.find('@') != std::string_view::npos) return false;
    // The last colon starts a port only when no bracket closes after it. In "[::1]" it belongs to
    // the address; in "[::1]:8080" the host is "[::1]" and the port "8080". A colon with nothing
    // after it gives an empty port, which IsPort refuses.
    const size_t colon = authority.rfind(':');
    const bool hasPort = colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos;
    const std::string_view host = hasPort ? authority.substr(0, colon) : authority;
    return IsHost(host) && (!hasPort || IsPort(authority.substr(colon + 1)));
}

// Accepts "file:" followed by a relative path that cannot climb out through "..". The percent sign
// is refused because an escaped ".." would not match the plain comparison below.
bool IsBundledBase(std::string_view text) {
    if (!UrlText::StartsWithNoCase(text, "file:")) return false;
    const std::string_view path = text.substr(5);
    if (path.empty() || path.front() == '/' || path.find_first_of("?#%\\") != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        // The clamp turns "not found" into the end of the path, so the last piece is checked too;
        // start then becomes size + 1 and ends the loop.
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view piece = path.substr(start, end - start);
        if (piece == "..") return false;
        start = end + 1;
    }
    return true;
}

bool HasScheme(std::string_view text) {
    const size_t colon = text.find(':');
    // The colon must come before the first slash, so "/list?at=1:2" has no scheme. Without a
    // slash, find gives npos, which is larger than any colon position, and "file:data" has one.
    return colon != std::string_view::npos && colon > 0 && text.find('/') > colon;
}

std::string TrimTrailingSlashes(std::string_view text) {
    while (text.size() > 1 && text.back() == '/') text.remove_suffix(1);
    return std::string(text);
}

// The result points into object and is valid only while that JSON lives unchanged. Null stands for
// both a missing key and a parent that is not an object.
const nlohmann::json* Member(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

void AddProblem(std::string& problems, std::string_view key) {
    if (!problems.empty()) problems += ", ";
    problems += key;
}

}  // namespace

// Requires at least two dot-separated pieces, each starting with a letter: "com.example.game"
// passes, "game" and "com.2d" do not.
bool PublisherSettings::IsBundleIdentifier(std::string_view text) {
    if (text.empty() || text.size() > kMaxBundleIdentifier) return false;
    int pieces = 0;
    size_t start = 0;
    // The <= matters for a trailing dot: "com.game." leaves start equal to the size, which yields
    // an empty last piece and a refusal.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('.', start), text.size());
        const std::string_view piece = text.substr(start, end - start);
        if (piece.empty() || !IsAsciiLetter(piece.front())) return false;
        if (!std::all_of(piece.begin(), piece.end(), [](char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_'; }))
            return false;
        ++pieces;
        start = end + 1;
    }
    return pieces >= 2;
}

bool PublisherSettings::IsBaseUrl(std::string_view text) {
    return IsUrlText(text) && (IsHttpBase(text) || IsBundledBase(text));
}

// Puts exactly one slash between the parts, however many they bring: "base/" and "/list" give
// "base/list". An empty path, or one of slashes only, gives the base without a trailing slash.
std::string PublisherSettings::Join(std::string_view base, std::string_view path) {
    while (!base.empty() && base.back() == '/') base.remove_suffix(1);
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return std::string(base);
    std::string joined(base);
    joined += '/';
    joined += path;
    return joined;
}

// Never fails as a whole: a root that is not an object gives empty settings with all three keys
// listed as problems.
PublisherSettings PublisherSettings::FromJson(const nlohmann::json& root) {
    PublisherSettings settings;
    const nlohmann::json* bundle = Member(root, "bundleIdentifier");
    if (bundle && bundle->is_string() && IsBundleIdentifier(bundle->get<std::string>()))
        settings.bundleIdentifier_ = bundle->get<std::string>();
    else
        AddProblem(settings.problems_, "bundleIdentifier");

    const nlohmann::json* publisher = Member(root, "publisher");
    const nlohmann::json* base = publisher ? Member(*publisher, "baseUrl") : nullptr;
    if (base && base->is_string() && IsBaseUrl(base->get<std::string>()))
        settings.baseUrl_ = TrimTrailingSlashes(base->get<std::string>());
    else
        AddProblem(settings.problems_, "publisher.baseUrl");

    const nlohmann::json* banner = publisher ? Member(*publisher, "bannerListUrl") : nullptr;
    if (banner && banner->is_string()) {
        const std::string format = banner->get<std::string>();
        // A format of its own goes through the same checks as a base URL, its query aside.
        const std::string_view beforeQuery = std::string_view(format).substr(0, format.find('?'));
        // IsUrlText must come first: it covers the query as well and rules out an empty string, on
        // which front() would be undefined. Without a scheme the format must start with a slash,
        // as it is later joined to the base URL.
        const bool valid = IsUrlText(format) && (HasScheme(format) ? IsBaseUrl(beforeQuery) : format.front() == '/');
        if (valid) settings.bannerListUrl_ = format;
    }
    // Testing the stored value catches a missing entry, one that is not a string and one that
    // failed the check alike.
    if (settings.bannerListUrl_.empty()) AddProblem(settings.problems_, "publisher.bannerListUrl");
    return settings;
}

PublisherSettings PublisherSettings::Current() {
    PublisherSettings settings = FromJson(Settings::Root());
    static std::string reported;
    // The key pairs the file with its problems, so the warning appears again when either changes.
    // Only the latest key is remembered.
    const std::string key = Settings::File().string() + "|" + settings.problems_;
    if (!settings.problems_.empty() && reported != key) {
        reported = key;
        Log::Warning("Settings: missing or invalid " + settings.problems_ + " in " + Settings::File().string() +
                     "; what needs them is skipped");
    }
    return settings;
}

std::string PublisherSettings::Url(std::string_view path) const {
    // Join with an empty base would give a bare "/path", so callers get an empty string instead.
    if (baseUrl_.empty()) return {};
    return Join(baseUrl_, path);
}

std::string PublisherSettings::BannerListUrlFormat() const {
    if (bannerListUrl_.empty()) return {};
    // A format with its own scheme works even without a base URL; a relative one comes back empty
    // when the base is missing.
    if (HasScheme(bannerListUrl_)) return bannerListUrl_;
    return Url(bannerListUrl_);
}

}  // namespace Engine
