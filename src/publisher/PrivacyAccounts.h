#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Oru::Utilites {

// Which publisher account a game is published under, by the first ten characters of its bundle
// identifier ("com." and six more), and the URL of that account's privacy page. The rows come from
// the settings file; several prefixes may share one URL:
//
//   "privacyAccounts": { "com.reelde": "https://…/privacy", "com.tidepo": "https://…/privacy", … }
//
// A row whose prefix is not ten characters or whose URL is not http or https is left out (logged
// in one line), so only a web page is ever opened.
class PrivacyAccounts {
public:
    static constexpr size_t kPrefixLength = 10;

    struct Row {
        std::string prefix;
        std::string url;
    };

    static PrivacyAccounts FromJson(const nlohmann::json& table);
    // The table under "privacyAccounts" of the settings file.
    static PrivacyAccounts FromSettings();

    // The privacy page of the account of `bundle`; empty when the bundle identifier is shorter than
    // ten characters or its prefix is in no row.
    std::string UrlFor(std::string_view bundle) const;
    const std::vector<Row>& rows() const { return rows_; }

    // An http or https URL with a host and nothing a URL opener would refuse.
    static bool IsWebPage(std::string_view url);

private:
    std::vector<Row> rows_;
};

}  // namespace Oru::Utilites
