/*
 * Checks which links may leave the game and how they reach the program that opens them. The first
 * test asks the plain mapping from link to desktop address; the others run a recording program as
 * the opener and read back its arguments. That program is a separate process that reports through
 * a file, so the tests poll for it. The chosen program and the list of opened links are static, so
 * the fixture resets them.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/device/Device.h"
#include "platform/device/UrlOpener.h"

using namespace Engine;

namespace {

TEST(UrlOpenerTest, OpensOnlyWebMailAndStoreLinksAndSendsTheStoreToItsWebPage) {
    struct Case {
        std::string url;
        std::string opened;  // empty: refused
    };
    // The scheme is matched in either case and the link passed on as written. A store link needs a
    // bare id and nothing more: an extra parameter, an empty id or a search is refused.
    const Case cases[] = {
        {"https://example.com/privacy", "https://example.com/privacy"},
        {"http://example.com", "http://example.com"},
        {"HTTPS://EXAMPLE.COM", "HTTPS://EXAMPLE.COM"},
        {"mailto:support@example.com", "mailto:support@example.com"},
        {"market://details?id=com.reeldeep.tidepool", "https://play.google.com/store/apps/details?id=com.reeldeep.tidepool"},
        {"market://details?id=com.reeldeep.tidepool&referrer=x", ""},
        {"market://details?id=", ""},
        {"market://search?q=fishing", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"intent://scan#Intent;end", ""},
        {"-h", ""},
        {"https://", ""},
        {"mailto:", ""},
        {"https://example.com/\nrm -rf", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(UrlOpener::DesktopUrl(c.url), c.opened) << c.url;
}

class OpenerRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        folder_ = std::filesystem::temp_directory_path() / ("reeldeep-opener-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        record_ = folder_ / "record";
        ::setenv("REELDEEP_OPENER_RECORD", record_.c_str(), 1);
        UrlOpener::ClearOpenedUrls();
    }
    void TearDown() override {
        UrlOpener::SetProgram({});
        ::unsetenv("REELDEEP_OPENER_RECORD");
        std::filesystem::remove_all(folder_);
    }
    // The opener's record: the argument count, then each argument.
    std::vector<std::string> WaitForRecord() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::vector<std::string> fields;
        while (std::chrono::steady_clock::now() < deadline) {
            // Until the opener has created the file, this reads as empty text and the loop tries
            // again.
            std::ifstream in(record_, std::ios::binary);
            std::stringstream all;
            all << in.rdbuf();
            const std::string text = all.str();
            fields.clear();
            // Each field ends in a zero byte, so a last piece still being written is not counted.
            for (size_t start = 0, end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
                fields.push_back(text.substr(start, end - start));
            // The first field says how many follow: "1" and one link make 2 fields, 1 + 1, so the
            // record is complete.
            if (!fields.empty() && fields.size() == std::stoul(fields[0]) + 1) return fields;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Out of time: callers check the size before they index what came.
        return fields;
    }

    std::filesystem::path folder_;
    std::filesystem::path record_;
};

TEST_F(OpenerRunTest, TheOpenerGetsTheUrlAsOneArgumentAndNoShellEverReadsIt) {
    UrlOpener::SetProgram(REELDEEP_RECORDING_OPENER);
    const std::string pwned = (folder_ / "pwned").string();
    // Each shell construct would create a file of its own, so the suffix in a failure tells which
    // one ran.
    const std::string url = "https://example.com/a b;touch " + pwned + ";$(touch " + pwned + "2)`touch " + pwned + "3`";
    ASSERT_TRUE(UrlOpener::Open(url));
    const std::vector<std::string> record = WaitForRecord();
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(record[0], "1");
    EXPECT_EQ(record[1], url);
    for (const char* suffix : {"", "2", "3"}) EXPECT_FALSE(std::filesystem::exists(pwned + suffix)) << suffix;
}

TEST_F(OpenerRunTest, AStoreLinkReachesTheOpenerAsTheStoresWebPage) {
    UrlOpener::SetProgram(REELDEEP_RECORDING_OPENER);
    ASSERT_TRUE(UrlOpener::Open("market://details?id=com.reeldeep.harbourlights"));
    const std::vector<std::string> record = WaitForRecord();
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(record[1], "https://play.google.com/store/apps/details?id=com.reeldeep.harbourlights");
}

TEST_F(OpenerRunTest, RefusedUrlsAndHeadlessRunsStartNothing) {
    UrlOpener::SetProgram(REELDEEP_RECORDING_OPENER);
    EXPECT_FALSE(UrlOpener::Open("file:///etc/passwd"));
    UrlOpener::SetProgram({});
    ASSERT_TRUE(Device::isHeadless()) << "the test process runs as a headless game";
    EXPECT_TRUE(UrlOpener::Open("https://example.com/privacy"));
    // An opener started by mistake would write its record a little later, so looking at once would
    // prove nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(record_));
    // The accepted link is noted although no program ran; the refused one is not.
    EXPECT_EQ(UrlOpener::OpenedUrls(), std::vector<std::string>{"https://example.com/privacy"});

    UrlOpener::SetProgram((folder_ / "no-such-opener").string());
    EXPECT_FALSE(UrlOpener::Open("https://example.com/privacy"));
}

}  // namespace
