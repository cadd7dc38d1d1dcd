/*
 * Fetches the publisher content that the game would ask for and checks that it can be used, once
 * from the bundled folder and once from a publisher server run as a child process. Both tests hand
 * their settings to ExpectTheWholePublisherFlowLoads, which loads the fixed texts, then the promo
 * and banner lists, and follows the links in these to the pictures and videos. The server test
 * first writes a copy of the settings with the server's address in it and makes that the settings
 * file, which the fixture undoes afterwards.
 */
#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <algorithm>

#include "NetworkTestSupport.h"
#include "support/BackgroundProcess.h"
#include "platform/storage/Settings.h"
#include "platform/device/PictureDecoder.h"
#include "platform/device/PublisherSettings.h"
#include "platform/network/FileUrl.h"
#include "publisher/PromoLists.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace {

constexpr const char* kPublisher = "reeldeep";  // the second piece of com.reeldeep.fishing
// Takes the place of {1}, so the promo path becomes /promo/new/android.php?publisher=reeldeep.
constexpr const char* kPlatform = "android";

// Replaces every occurrence of both marks, each three characters long. The search starts from the
// front again after each replacement, which ends because neither value contains a mark.
std::string Format(std::string format) {
    for (const auto& [mark, value] : {std::pair{"{0}", kPublisher}, std::pair{"{1}", kPlatform}})
        for (size_t at = format.find(mark); at != std::string::npos; at = format.find(mark))
            format.replace(at, 3, value);
    return format;
}

// Lines end at every CR and every LF; empty ones are skipped. Fields split at any of `separators`.
std::vector<std::vector<std::string>> Records(const std::string& body, std::string_view separators) {
    std::vector<std::vector<std::string>> records;
    size_t start = 0;
    // A body without a final line break has its last line ended by the clamp to body.size(), after
    // which start is one past the size and the loop stops. For "a;b\r\nc" the lines are "a;b", an
    // empty one between CR and LF, which is skipped, and "c".
    while (start <= body.size()) {
        const size_t end = std::min(body.find_first_of("\r\n", start), body.size());
        const std::string line = body.substr(start, end - start);
        if (!line.empty()) {
            std::vector<std::string> fields;
            size_t from = 0;
            while (true) {
                const size_t cut = line.find_first_of(separators, from);
                // At the last field cut is npos, and substr shortens the huge count to what is
                // left of the line. A separator at the very end gives one more, empty field, which
                // matters for the field counts checked below.
                fields.push_back(line.substr(from, cut - from));
                if (cut == std::string::npos) break;
                from = cut + 1;
            }
            records.push_back(fields);
        }
        start = end + 1;
    }
    return records;
}

// Whether libav finds a video stream in the bytes, as the promo panel's player will.
bool IsPlayableVideo(const std::string& bytes) {
    // libav is given a file name here, so the bytes go through a temporary file, named by process
    // id to keep parallel runs apart.
    const auto file = std::filesystem::temp_directory_path() / ("reeldeep-clip-" + std::to_string(::getpid()) + ".mp4");
    std::ofstream(file, std::ios::binary) << bytes;
    // Must be null, so that avformat_open_input allocates the context. If opening fails there is
    // nothing to close.
    AVFormatContext* format = nullptr;
    bool playable = false;
    if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) == 0) {
        // Worked out before the context is closed, since it reads the duration from it. An unknown
        // duration is a negative value in libav and so counts as not playable.
        playable = avformat_find_stream_info(format, nullptr) >= 0 &&
                   av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0) >= 0 && format->duration > 0;
        avformat_close_input(&format);
    }
    std::filesystem::remove(file);
    return playable;
}

// Everything the game asks its publisher for, through the download code, wherever the settings say
// the publisher is: what a start-up, a promo panel and a banner would fetch.
void ExpectTheWholePublisherFlowLoads(const PublisherSettings& settings) {
    // A failed ASSERT leaves this function but not the test that called it, so the caller's
    // remaining lines still run. The ASSERT macros also need the function to return void.
    ASSERT_EQ(settings.problems(), "");
    const DownloadResult test = WaitFor(Downloads::Text(settings.Url("/content/test_file.txt")));
    ASSERT_TRUE(test.ok) << DownloadErrorName(test.error);
    EXPECT_EQ(test.body, "reel-deep publisher test file\n");
    const DownloadResult consent = WaitFor(Downloads::Text(settings.Url("/gdpr.txt")));
    ASSERT_TRUE(consent.ok) << DownloadErrorName(consent.error);
    EXPECT_NE(consent.body.find("privacy"), std::string::npos);

    const DownloadResult promo = WaitFor(Downloads::Text(Format(settings.Url("/promo/new/{1}.php?publisher={0}"))));
    ASSERT_TRUE(promo.ok) << DownloadErrorName(promo.error);
    // The list also holds one line of each malformed kind, which the game leaves out or shows
    // without what is wrong in it.
    int wrongFieldCounts = 0;
    int badStoreIds = 0;
    int foreignSchemes = 0;
    for (const auto& fields : Records(promo.body, ";")) {
        // Lines with another number of fields are counted and left here, because the checks below
        // read fields[3] and fields[4].
        if (fields.size() != 5) {
            ++wrongFieldCounts;
            continue;
        }
        badStoreIds += !PublisherSettings::IsBundleIdentifier(fields[4]);
        // The scheme matters only where there is media to fetch, so lines of other types are not
        // counted.
        foreignSchemes += (fields[0] == "pic" || fields[0] == "vid") && !PromoLists::IsContentUrl(fields[3]);
    }
    EXPECT_EQ(wrongFieldCounts, 2) << "a line of four fields and one of six";
    EXPECT_EQ(badStoreIds, 1);
    EXPECT_EQ(foreignSchemes, 1);

    int pictures = 0;
    int videos = 0;
    int plain = 0;
    // Now the same body goes through the game's own parser, to be compared with the counts taken
    // from the raw lines above.
    const std::vector<PromoGameInfo> entries = PromoLists::ParsePanelList(promo.body, settings.bundleIdentifier());
    for (const PromoGameInfo& entry : entries) {
        SCOPED_TRACE(entry.gameName);
        // An entry without media has nothing to download and is only counted.
        if (entry.contentType == PromoContentType::None) {
            ++plain;
            continue;
        }
        const DownloadResult media = WaitFor(Downloads::Bytes(entry.contentUrl));
        ASSERT_TRUE(media.ok) << DownloadErrorName(media.error);
        if (entry.contentType == PromoContentType::Picture) {
            ++pictures;
            EXPECT_TRUE(PictureDecoder::Decode(media.body, entry.contentUrl).ok());
        } else {
            ++videos;
            EXPECT_TRUE(IsPlayableVideo(media.body));
        }
    }
    EXPECT_GE(pictures, 2);
    EXPECT_GE(videos, 1);
    EXPECT_GE(plain, 1);
    // The entry with the bad store id stays in the list but without a link. With 1 such id, a list
    // of 8 entries must have 7 links.
    const auto linked = std::count_if(entries.begin(), entries.end(), [](const PromoGameInfo& e) { return !e.buttonUrl.empty(); });
    EXPECT_EQ(linked, static_cast<long>(entries.size()) - badStoreIds) << "every valid store id gives a store link";

    const DownloadResult banners = WaitFor(Downloads::Text(Format(settings.BannerListUrlFormat())));
    ASSERT_TRUE(banners.ok) << DownloadErrorName(banners.error);
    bool listsThisGame = false;
    // Banner records split at commas as well as semicolons; the first field is the picture's URL
    // and the second a bundle identifier.
    for (const auto& fields : Records(banners.body, ";,")) {
        ASSERT_GE(fields.size(), 2u);
        SCOPED_TRACE(fields[0]);
        // Collected over all records, since a single one naming this game is enough.
        listsThisGame |= fields[1] == settings.bundleIdentifier();
        const DownloadResult picture = WaitFor(Downloads::Bytes(fields[0]));
        ASSERT_TRUE(picture.ok) << DownloadErrorName(picture.error);
        EXPECT_TRUE(PictureDecoder::Decode(picture.body, fields[0]).ok());
    }
    EXPECT_TRUE(listsThisGame) << "the banner list names this game too, for the banner to drop";
}

class SampleContentTest : public ::testing::Test {
protected:
    // The settings file is set for the whole process, so the override is dropped before the file
    // goes. Removing a file that was not written, as in the first test, is no error.
    void TearDown() override {
        Downloads::CancelAll();
        Settings::SetFile({});
        std::filesystem::remove(settingsFile_);
    }
    std::filesystem::path settingsFile_ =
        std::filesystem::temp_directory_path() / ("reeldeep-server-settings-" + std::to_string(::getpid()) + ".json");
};

TEST_F(SampleContentTest, TheShippedSettingsLoadEverythingFromTheBundledFolder) {
    const PublisherSettings settings = PublisherSettings::Current();
    // Makes sure that the flow below really reads bundled files and does not depend on a network.
    EXPECT_TRUE(FileUrl::IsFileUrl(settings.baseUrl()));
    ExpectTheWholePublisherFlowLoads(settings);
}

TEST_F(SampleContentTest, ThePublisherServerServesTheSameContentUnderTheSamePaths) {
    // Port 0 lets the system choose a free port, so the address has to be read from the first line
    // the server prints.
    BackgroundProcess server(REELDEEP_PUBLISHER_SERVER, {"--port", "0", "--max-requests", "40", "--lifetime", "60"});
    ASSERT_TRUE(server.started());
    const std::string banner = server.ReadLine();
    const size_t at = banner.find("http://127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << banner;
    // Takes everything up to the end of the line, so the address must be the last thing on it.
    const std::string origin = banner.substr(at);

    // Read before SetFile is called below, so this is the shipped file. Only the base URL is
    // replaced in the copy, and the rest is tested as shipped.
    std::ifstream shipped(Settings::File());
    nlohmann::json root = nlohmann::json::parse(shipped);
    root["publisher"]["baseUrl"] = origin;
    // The temporary stream closes with this statement, so the copy is fully written before the
    // settings are read from it.
    std::ofstream(settingsFile_) << root.dump();
    Settings::SetFile(settingsFile_);
    const PublisherSettings settings = PublisherSettings::Current();
    EXPECT_EQ(settings.baseUrl(), origin);
    ExpectTheWholePublisherFlowLoads(settings);

    // Paths that climb out of the served folder get the same 404 as a file that does not exist.
    for (const char* path : {"/../settings.json", "/%2e%2e/settings.json", "/nothing.txt"}) {
        const DownloadResult refused = WaitFor(Downloads::Text(origin + path));
        EXPECT_EQ(refused.httpStatus, 404) << path;
    }
    // The first line was read above for the address, so the next one unread belongs to the first
    // request of the flow, the test file.
    EXPECT_EQ(server.ReadLine(), "GET /content/test_file.txt 200") << "the server logs each request";
}

}  // namespace
