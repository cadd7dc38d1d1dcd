/*
 * Checks which files a file: URL may reach and which byte strings pass as UTF-8. The fixture
 * builds a throwaway assets folder and makes it the root, and the tests then go through Downloads,
 * so that URL parsing, the containment check, the size cap and the text check work together as
 * they do for the game. The Utf8 tests need no folder and call the decoder directly with tables of
 * byte strings.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "NetworkTestSupport.h"
#include "platform/storage/Assets.h"
#include "platform/network/FileUrl.h"
#include "platform/network/Utf8.h"

using namespace Engine;

namespace {

// An assets folder of its own, with a way out next to it: a sibling folder, and a symlink that
// points there.
class FileUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = std::filesystem::temp_directory_path() / ("reeldeep-fileurl-" + std::to_string(::getpid()));
        // A run that crashed may have left a folder under the same process id, and creating a
        // symlink that already exists would throw.
        std::filesystem::remove_all(base_);
        assets_ = base_ / "assets";
        std::filesystem::create_directories(assets_ / "publisher" / "folder");
        std::filesystem::create_directories(base_ / "outside");
        Write(assets_ / "publisher" / "gdpr.txt", "consent text");
        Write(assets_ / "publisher" / "latin1.txt", "caf\xE9");
        // This file is one byte over the text cap and the next exactly at it, so the pair pins
        // down the limit: the first must fail and the second must load whole.
        Write(assets_ / "publisher" / "big.txt", std::string(DownloadOptions::kTextCap + 1, 'a'));
        Write(assets_ / "publisher" / "at-cap.txt", std::string(DownloadOptions::kTextCap, 'a'));
        Write(base_ / "outside" / "secret.txt", "secret");
        // The way out has no ".." in its path, so a check of the URL's text alone would let it
        // through; the link has to be resolved first.
        std::filesystem::create_directory_symlink(base_ / "outside", assets_ / "escape");
        std::filesystem::create_symlink(assets_ / "publisher" / "gdpr.txt", assets_ / "publisher" / "alias.txt");
        Assets::SetRoot(assets_);
    }
    // The root holds for the whole process, so it is put back before the folder it names is
    // deleted.
    void TearDown() override {
        Downloads::CancelAll();
        Assets::SetRoot({});
        std::filesystem::remove_all(base_);
    }
    // The temporary stream is closed at the end of the statement, so the file is complete when
    // this returns. The folder must exist already.
    static void Write(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }

    std::filesystem::path base_;
    std::filesystem::path assets_;
};

// The allowed spellings all lead to gdpr.txt, hence one expected body for every success.
TEST_F(FileUrlTest, ReachesTheAssetsFolderAndNothingOutsideIt) {
    const std::string inside = assets_.string() + "/publisher/gdpr.txt";
    const std::string outside = base_.string() + "/outside/secret.txt";
    struct Case {
        std::string url;
        DownloadError error;
    };
    // Escapes are decoded before the path is judged: "publisher/%2e%2e/%2E%2E/outside" leaves
    // publisher, then the assets folder, and ends in the sibling. A missing file outside gives
    // OutsideAssets and not NotFound, so the answer does not tell what exists there. A folder
    // inside the assets is refused with the same error.
    const Case cases[] = {
        {"file:publisher/gdpr.txt", DownloadError::None},
        {"FILE:publisher/gdpr.txt?publisher=reeldeep#top", DownloadError::None},
        {"file:publisher/../publisher/gdpr.txt", DownloadError::None},
        {"file:publisher/alias.txt", DownloadError::None},  // a symlink that stays inside
        {"file://" + inside, DownloadError::None},
        {"file://localhost" + inside, DownloadError::None},
        {"file:" + inside, DownloadError::None},
        {"file:../outside/secret.txt", DownloadError::OutsideAssets},
        {"file:publisher/../../outside/secret.txt", DownloadError::OutsideAssets},
        {"file:publisher/%2e%2e/%2E%2E/outside/secret.txt", DownloadError::OutsideAssets},
        {"file:escape/secret.txt", DownloadError::OutsideAssets},
        {"file://" + outside, DownloadError::OutsideAssets},
        {"file:///etc/passwd", DownloadError::OutsideAssets},
        {"file:../outside/nothing.txt", DownloadError::OutsideAssets},
        {"file:publisher/folder", DownloadError::OutsideAssets},
        {"file:publisher/nothing.txt", DownloadError::NotFound},
        {"file://example.com/publisher/gdpr.txt", DownloadError::BadUrl},
        {"file:publisher/bad%zz.txt", DownloadError::BadUrl},
        {"file:publisher/gdpr.txt%00.png", DownloadError::BadUrl},
        {"file:", DownloadError::BadUrl},
        {"file:publisher/big.txt", DownloadError::TooLarge},
        {"file:publisher/latin1.txt", DownloadError::NotUtf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const DownloadResult result = WaitFor(Downloads::Text(c.url));
        EXPECT_EQ(result.error, c.error) << DownloadErrorName(result.error);
        EXPECT_EQ(result.body, c.error == DownloadError::None ? "consent text" : "");
        EXPECT_NE(result.body, "secret");
    }
    EXPECT_EQ(WaitFor(Downloads::Text("file:publisher/at-cap.txt")).body.size(), DownloadOptions::kTextCap);
    EXPECT_TRUE(WaitFor(Downloads::Bytes("file:publisher/latin1.txt")).ok) << "bytes need not be UTF-8";
}

// A local file could be read at once, yet the download is not done before a poll. Callers thus see
// the same order of events for bundled and web content and can still register a callback after the
// start.
TEST_F(FileUrlTest, ADownloadOfBundledContentEndsAtTheNextPollLikeATransfer) {
    const Download download = Downloads::Text("file:publisher/gdpr.txt");
    EXPECT_FALSE(download.done());
    Downloads::Poll();
    EXPECT_TRUE(download.done());
    EXPECT_EQ(download.result().body, "consent text");
}

TEST(Utf8Test, AcceptsWellFormedTextOnly) {
    struct Case {
        const char* what;
        std::string text;
        bool valid;
    };
    // The rejected entries include sequences whose bits decode to something forbidden: C0 AF gives
    // 2F, the slash, which must be written as one byte; ED A0 80 gives D800, a surrogate; F4 90 80
    // 80 gives 110000, one past the last code point.
    const Case cases[] = {
        {"empty", "", true},
        {"ASCII", "Agree", true},
        {"two, three and four bytes", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x90\x9F", true},
        {"last code point", "\xF4\x8F\xBF\xBF", true},
        {"Latin-1 byte", "caf\xE9", false},
        {"stray continuation", "\x80", false},
        {"truncated", "\xE2\x82", false},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong three bytes", "\xE0\x80\xAF", false},
        {"surrogate half", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"continuation missing mid-way", "\xF0\x9F\x41\x9F", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8::IsValid(c.text), c.valid) << c.what;
}

// How much of a broken sequence one replacement character stands for: its maximal ill-formed
// subpart, so the byte that broke it starts the next sequence.
TEST(Utf8Test, ABrokenSequenceEndsWhereItStopsFitting) {
    // A length of 0 marks a broken sequence, while subpart is at least 1 in every case, so a
    // reader that steps by it moves on. In F0 9F 41 9F the first two bytes fit and 41 does not:
    // subpart is 2 and reading resumes at the letter A. After E0 a byte of 80 is not allowed, so
    // there the lead stands alone.
    struct Case {
        const char* what;
        std::string text;
        size_t length;
        size_t subpart;
    };
    const Case cases[] = {
        {"two bytes", "\xC3\xA9", 2, 2},
        {"truncated three", "\xE2\x82", 0, 2},
        {"letter mid-way", "\xF0\x9F\x41\x9F", 0, 2},
        {"stray continuation", "\x80\x80", 0, 1},
        {"overlong lead", "\xE0\x80\xAF", 0, 1},
        {"never a lead", "\xFF", 0, 1},
    };
    for (const Case& c : cases) {
        const Utf8::Sequence s = Utf8::At(c.text, 0);
        EXPECT_EQ(s.length, c.length) << c.what;
        EXPECT_EQ(s.subpart, c.subpart) << c.what;
    }
}

}  // namespace
