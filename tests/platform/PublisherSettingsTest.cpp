#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/storage/Settings.h"
#include "platform/device/PublisherSettings.h"
#include "platform/device/Reachability.h"
#include "platform/network/Downloads.h"

using namespace Engine;

namespace {

TEST(PublisherSettingsTest, BundleIdentifiersFollowThePackageNameGrammar) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"com.reeldeep.fishing", true}, {"com.reel_deep.Fishing2", true}, {"a.b", true},
        {"reeldeep", false},            {"", false},                       {"com..fishing", false},
        {".com.fishing", false},        {"com.fishing.", false},           {"com.1fishing", false},
        {"com._fishing", false},        {"com.reel-deep", false},          {"com.reel deep", false},
        {"com.reeldeep;rm", false},     {"com.r\xC3\xA9\x65l.x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(PublisherSettings::IsBundleIdentifier(c.text), c.valid) << c.text;
    EXPECT_FALSE(PublisherSettings::IsBundleIdentifier("a." + std::string(300, 'b')));
}

TEST(PublisherSettingsTest, BaseUrlsAreHttpHttpsOrBundledContent) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"https://cdn.example.com", true},
        {"HTTP://127.0.0.1:8080", true},
        {"http://127.0.0.1:8080/", true},
        {"https://example.com/games/reel-deep", true},
        {"http://[::1]:8080", true},
        {"file:publisher", true},
        {"file:publisher/v2/", true},
        {"ftp://example.com", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://:8080", false},
        {"https://example.com:0", false},
        {"https://example.com:65536", false},
        {"https://example.com:80a", false},
        {"https://user:secret@example.com", false},
        {"https://example.com/?publisher=x", false},
        {"https://example.com/#top", false},
        {"https://exa mple.com", false},
        {"https://example.com/\n", false},
        {"https://-example.com", false},
        {"file:", false},
        {"file:///etc", false},
        {"file:../outside", false},
        {"file:publisher/../../x", false},
        {"publisher", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(PublisherSettings::IsBaseUrl(c.text), c.valid) << c.text;
}

TEST(PublisherSettingsTest, PathsJoinTheBaseWithExactlyOneSlash) {
    struct Case {
        const char* base;
        const char* path;
        const char* joined;
    };
    const Case cases[] = {
        {"https://example.com", "/gdpr.txt", "https://example.com/gdpr.txt"},
        {"https://example.com/", "/gdpr.txt", "https://example.com/gdpr.txt"},
        {"https://example.com//", "gdpr.txt", "https://example.com/gdpr.txt"},
        {"https://example.com/games", "/content/test_file.txt", "https://example.com/games/content/test_file.txt"},
        {"file:publisher", "/promo/new/{1}.php?publisher={0}", "file:publisher/promo/new/{1}.php?publisher={0}"},
        {"https://example.com", "", "https://example.com"},
    };
    for (const Case& c : cases) EXPECT_EQ(PublisherSettings::Join(c.base, c.path), c.joined) << c.base << " + " << c.path;
}

TEST(PublisherSettingsTest, InvalidValuesReadAsEmptyAndAreNamedByKeyOnly) {
    const nlohmann::json good = nlohmann::json::parse(R"({
        "bundleIdentifier": "com.reeldeep.fishing",
        "publisher": {"baseUrl": "https://cdn.example.com/", "bannerListUrl": "/promo/banners/{1}.txt?publisher={0}"}})");
    const PublisherSettings fine = PublisherSettings::FromJson(good);
    EXPECT_EQ(fine.bundleIdentifier(), "com.reeldeep.fishing");
    EXPECT_EQ(fine.baseUrl(), "https://cdn.example.com");
    EXPECT_EQ(fine.Url("/gdpr.txt"), "https://cdn.example.com/gdpr.txt");
    EXPECT_EQ(fine.BannerListUrlFormat(), "https://cdn.example.com/promo/banners/{1}.txt?publisher={0}");
    EXPECT_EQ(fine.problems(), "");

    const nlohmann::json elsewhere = nlohmann::json::parse(R"({
        "bundleIdentifier": "com.reeldeep.fishing",
        "publisher": {"baseUrl": "file:publisher", "bannerListUrl": "https://banners.example.com/{0}/{1}.txt"}})");
    EXPECT_EQ(PublisherSettings::FromJson(elsewhere).BannerListUrlFormat(), "https://banners.example.com/{0}/{1}.txt");

    const nlohmann::json bad = nlohmann::json::parse(R"({
        "bundleIdentifier": "fishing",
        "publisher": {"baseUrl": "https://admin:hunter2@cdn.example.com", "bannerListUrl": "ftp://x/{0}"}})");
    const PublisherSettings broken = PublisherSettings::FromJson(bad);
    EXPECT_EQ(broken.bundleIdentifier(), "");
    EXPECT_EQ(broken.baseUrl(), "");
    EXPECT_EQ(broken.Url("/gdpr.txt"), "") << "no base, no requests";
    EXPECT_EQ(broken.BannerListUrlFormat(), "");
    EXPECT_EQ(broken.problems(), "bundleIdentifier, publisher.baseUrl, publisher.bannerListUrl");

    for (const char* text : {"{}", "[]", R"({"publisher": 3, "bundleIdentifier": 7})"})
        EXPECT_EQ(PublisherSettings::FromJson(nlohmann::json::parse(text)).problems(),
                  "bundleIdentifier, publisher.baseUrl, publisher.bannerListUrl")
            << text;
}

class SettingsFileTest : public ::testing::Test {
protected:
    void TearDown() override {
        Settings::SetFile({});
        Downloads::SetOffline(false);
        std::filesystem::remove(file_);
    }
    void UseSettings(const std::string& text) {
        std::ofstream(file_) << text;
        Settings::SetFile(file_);
    }
    std::filesystem::path file_ =
        std::filesystem::temp_directory_path() / ("reeldeep-settings-" + std::to_string(::getpid()) + ".json");
};

TEST_F(SettingsFileTest, TheShippedSettingsPointAtTheBundledContent) {
    const PublisherSettings shipped = PublisherSettings::Current();
    EXPECT_EQ(shipped.problems(), "");
    EXPECT_EQ(shipped.bundleIdentifier(), "com.reeldeep.fishing");
    EXPECT_EQ(shipped.Url("/gdpr.txt"), "file:publisher/gdpr.txt");
}

TEST_F(SettingsFileTest, ABrokenSettingsFileIsLoggedOnceWithoutItsValues) {
    UseSettings(R"({"bundleIdentifier": "x", "publisher": {"baseUrl": "https://admin:hunter2@example.com"}})");
    LogCapture log;
    PublisherSettings::Current();
    PublisherSettings::Current();
    EXPECT_EQ(log.Count(LogLevel::Warning, "publisher.baseUrl"), 1);
    EXPECT_FALSE(log.Contains("hunter2"));
}

TEST_F(SettingsFileTest, ReachabilityFollowsTheOfflineSwitchAndWhereThePublisherLives) {
    // Bundled content and a server on this machine need no network.
    for (const char* base : {"file:publisher", "http://127.0.0.1:8080", "http://localhost:8080"}) {
        UseSettings(std::string(R"({"bundleIdentifier": "com.reeldeep.fishing", "publisher": {"baseUrl": ")") + base +
                    R"("}})");
        EXPECT_EQ(Reachability::Current(), NetworkReachability::ViaLocalAreaNetwork) << base;
        Downloads::SetOffline(true);
        EXPECT_EQ(Reachability::Current(), NetworkReachability::NotReachable) << base;
        Downloads::SetOffline(false);
    }
    UseSettings(R"({"bundleIdentifier": "com.reeldeep.fishing", "publisher": {"baseUrl": "https://cdn.example.com"}})");
    EXPECT_EQ(Reachability::Current() == NetworkReachability::ViaLocalAreaNetwork, Reachability::HasNetworkInterface());
}

}  // namespace
