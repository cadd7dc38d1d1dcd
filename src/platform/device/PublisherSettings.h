#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

// Who the game is and where its publisher's server lives, from the settings file:
//
//   "bundleIdentifier": "com.reeldeep.fishing",
//   "publisher": { "baseUrl": "file:publisher", "bannerListUrl": "/promo/banners/{1}.txt?publisher={0}" }
//
// Every value is checked. A missing or invalid one is logged once by its key (never by its value)
// and reads as empty, so the services that need it skip their work.
class PublisherSettings {
public:
    // From Settings::Root(), read afresh each call so that a changed settings file takes effect.
    static PublisherSettings Current();
    // From one parsed settings object; logs nothing.
    static PublisherSettings FromJson(const nlohmann::json& root);

    // The application's package identifier; empty when missing or invalid.
    const std::string& bundleIdentifier() const { return bundleIdentifier_; }
    // The server's base URL without a trailing '/'; empty when missing or invalid.
    const std::string& baseUrl() const { return baseUrl_; }
    // The banner list's URL format ({0}: publisher name, {1}: platform): a path below the base URL
    // as written in the settings, or a URL of its own; empty when missing or invalid.
    const std::string& bannerListUrl() const { return bannerListUrl_; }
    // The keys that were missing or invalid, comma-separated; empty when all were fine.
    const std::string& problems() const { return problems_; }

    // The base URL and `path` joined by exactly one '/'; empty when there is no base URL.
    std::string Url(std::string_view path) const;
    // The banner list's URL format made absolute against the base URL.
    std::string BannerListUrlFormat() const;

    // A package name: two or more dot-separated pieces, each a letter then letters, digits or '_'.
    static bool IsBundleIdentifier(std::string_view text);
    // An http or https URL with a host (and optional port and path) but no user, query or fragment;
    // or "file:" and a relative path inside the assets folder (the bundled publisher content).
    static bool IsBaseUrl(std::string_view text);
    // `base` and `path` joined by exactly one '/'.
    static std::string Join(std::string_view base, std::string_view path);

private:
    std::string bundleIdentifier_;
    std::string baseUrl_;
    std::string bannerListUrl_;
    std::string problems_;
};

}  // namespace Engine
