/*
 * Finds the privacy page that belongs to a bundle identifier by its prefix. FromSettings passes
 * the settings table to FromJson, which filters the rows as it loads them, so UrlFor can return a
 * stored URL without checking it again.
 */
#include "publisher/PrivacyAccounts.h"

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/device/UrlOpener.h"
#include "platform/network/UrlText.h"
#include "platform/storage/Settings.h"

namespace Oru::Utilites {

bool PrivacyAccounts::IsWebPage(std::string_view url) {
    using Engine::UrlText;
    const bool web = (UrlText::StartsWithNoCase(url, "https://") && url.size() > 8) ||
                     (UrlText::StartsWithNoCase(url, "http://") && url.size() > 7);
    // The opener has to give the URL back unchanged; one it would alter is refused as well.
    return web && url.find(' ') == std::string_view::npos && Engine::UrlOpener::DesktopUrl(url) == url;
}

PrivacyAccounts PrivacyAccounts::FromJson(const nlohmann::json& table) {
    PrivacyAccounts accounts;
    if (!table.is_object()) return accounts;
    int left = 0;
    for (const auto& [prefix, url] : table.items()) {
        if (prefix.size() == kPrefixLength && url.is_string() && IsWebPage(url.get<std::string>()))
            accounts.rows_.push_back({prefix, url.get<std::string>()});
        else
            ++left;
    }
    if (left > 0)
        Engine::Log::Warning("Settings: " + std::to_string(left) +
                             " privacy account row(s) without a ten-character prefix and an http or https URL are left out");
    return accounts;
}

PrivacyAccounts PrivacyAccounts::FromSettings() {
    const nlohmann::json& root = Engine::Settings::Root();
    const auto it = root.find("privacyAccounts");
    return it == root.end() ? PrivacyAccounts() : FromJson(*it);
}

std::string PrivacyAccounts::UrlFor(std::string_view bundle) const {
    if (bundle.size() < kPrefixLength) return {};
    const std::string_view prefix = bundle.substr(0, kPrefixLength);
    // The match is exact and case-sensitive: "com.reeldeep.fishing" is looked up as "com.reelde".
    for (const Row& row : rows_)
        if (row.prefix == prefix) return row.url;
    return {};
}

}  // namespace Oru::Utilites
