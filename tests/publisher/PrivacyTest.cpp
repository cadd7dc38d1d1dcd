/*
 * Checks how a bundle identifier picks a privacy page, and what the settings button does with the
 * result. The table tests parse rows from JSON or from the settings and look bundles up by their
 * first ten characters. The scene tests write a settings file with a chosen bundle, start the real
 * game scene, and click through the settings panel to the privacy button. The file must be in
 * place before the scene starts, because an unknown account is reported at the start.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "GameScene.h"
#include "TestFiles.h"
#include "platform/base/Log.h"
#include "platform/device/UrlOpener.h"
#include "platform/storage/Settings.h"
#include "publisher/OruSocialButtons.h"
#include "publisher/PrivacyAccounts.h"

using namespace Engine;
using Oru::Utilites::PrivacyAccounts;

namespace {

// Nine rows, of which three are usable. The other six are turned down: four for a scheme other
// than http or https, one for a key shorter than ten characters, one for a space in its URL.
const char* kTable = R"json({
    "com.reelde": "https://privacy.reeldeep.example/privacy.html",
    "com.tidepo": "https://privacy.reeldeep.example/privacy.html",
    "com.deepbl": "http://games.deepblue.example/privacy",
    "com.badurl": "javascript:alert(1)",
    "com.mailto": "mailto:privacy@example.com",
    "com.market": "market://details?id=com.market.app",
    "com.filepg": "file:///etc/passwd",
    "short": "https://short.example/privacy",
    "com.spaced": "https://spaced.example/a b"
})json";

TEST(PrivacyAccountsTest, TheFirstTenCharactersOfTheBundleChooseTheAccountsPage) {
    // Capture begins before parsing, since the warning about rejected rows is logged while the
    // table is built.
    LogCapture log;
    const PrivacyAccounts accounts = PrivacyAccounts::FromJson(nlohmann::json::parse(kTable));
    struct Case {
        const char* bundle;
        const char* url;  // "" : unknown
    };
    const Case cases[] = {
        {"com.reeldeep.fishing", "https://privacy.reeldeep.example/privacy.html"},
        {"com.tidepool.game", "https://privacy.reeldeep.example/privacy.html"},  // shares the URL
        {"com.deepblue.diver", "http://games.deepblue.example/privacy"},
        {"com.reelde", "https://privacy.reeldeep.example/privacy.html"},         // exactly ten
        {"com.reeld", ""},                                                       // nine: unknown
        {"", ""},
        {"com.unknown.game", ""},
        {"COM.REELDEEP.FISHING", ""},
        {"org.reeldeep.fishing", ""},
        {"com.badurl.game", ""},  // its row was no web page
        {"com.mailto.game", ""},
        {"com.market.app", ""},
        {"com.filepg.game", ""},
        {"com.spaced.game", ""},
    };
    // Matching is exact and respects case: "com.tidepool.game" is cut to "com.tidepo" and found,
    // while the upper-case bundle is not.
    for (const Case& c : cases) EXPECT_EQ(accounts.UrlFor(c.bundle), c.url) << c.bundle;
    EXPECT_EQ(accounts.rows().size(), 3u);
    // The six rejected rows share one warning that gives their number.
    EXPECT_EQ(log.Count(LogLevel::Warning, "6 privacy account row(s)"), 1);
}

TEST(PrivacyAccountsTest, TheShippedTableHasNineWebPagesAndKnowsTheGamesOwnBundle) {
    const PrivacyAccounts accounts = PrivacyAccounts::FromSettings();
    ASSERT_EQ(accounts.rows().size(), 9u);
    std::set<std::string> urls;
    for (const PrivacyAccounts::Row& row : accounts.rows()) {
        EXPECT_TRUE(PrivacyAccounts::IsWebPage(row.url)) << row.url;
        urls.insert(row.url);
    }
    // The set drops repeated URLs, so fewer than nine entries proves that at least two rows have
    // the same page.
    EXPECT_LT(urls.size(), 9u) << "several prefixes share one page";
    EXPECT_FALSE(accounts.UrlFor("com.reeldeep.fishing").empty());
}

// The real scene, with a settings file of the test's own.
class PrivacyButtonTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The settings path outlives the fixture, so it is reset before the folder it points into
        // is deleted.
        Settings::SetFile({});
        std::filesystem::remove_all(folder_);
    }
    void StartWithBundle(const std::string& bundle) {
        // Starts from the current settings and changes only the bundle, so everything else the
        // scene reads stays as it was.
        nlohmann::json settings = nlohmann::json::parse(ReadTextFile(Settings::File()));
        settings["bundleIdentifier"] = bundle;
        folder_ = FreshTestFolder("reeldeep-privacy");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // Settings is pointed at it.
        std::ofstream(folder_ / "settings.json") << settings.dump();
        Settings::SetFile(folder_ / "settings.json");
        UrlOpener::ClearOpenedUrls();
        s.Start();
    }
    GameObject& PrivacyButton() { return s.parts.privacyButton->gameObject(); }

    std::filesystem::path folder_;
    // Created without starting, so that StartWithBundle can put the settings in place first.
    GameScene s{{.start = false}};
};

TEST_F(PrivacyButtonTest, AKnownAccountsButtonOpensItsPrivacyPage) {
    LogCapture log;
    StartWithBundle("com.tidepool.game");
    // The privacy button sits in the settings panel, which has to be open before the button can be
    // clicked.
    ASSERT_TRUE(s.Click(*s.panel().btnOpenSettings));
    EXPECT_TRUE(PrivacyButton().activeInHierarchy());
    ASSERT_TRUE(s.Click(PrivacyButton()));
    EXPECT_EQ(UrlOpener::OpenedUrls(), std::vector<std::string>{"https://privacy.reeldeep.example/privacy.html"});
    EXPECT_FALSE(log.Contains("Unknown account"));
}

TEST_F(PrivacyButtonTest, AnUnknownAccountWarnsOnceAtTheStartAndHidesTheButton) {
    LogCapture log;
    StartWithBundle("com.elsewhere.game");
    EXPECT_EQ(log.Count(LogLevel::Warning, "Orvanta.Utilites.OruSocialButtons: Unknown account"), 1);
    EXPECT_FALSE(s.parts.privacy->active);
    ASSERT_TRUE(s.Click(*s.panel().btnOpenSettings));
    EXPECT_FALSE(PrivacyButton().activeInHierarchy());
    // Click reports false for a hidden button, and no page is opened.
    EXPECT_FALSE(s.Click(PrivacyButton()));
    // A further second of play shows that the warning is not repeated as frames go by.
    s.game.Seconds(1.0);
    EXPECT_TRUE(UrlOpener::OpenedUrls().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning, "Unknown account"), 1);
}

}  // namespace
