/*
 * Tests the rate-us dialog from its settings block and its links up to its place in the running
 * game. The first two tests call static functions with tables of values. The fixture then runs a
 * real scene in which links go to a recording program; that program leaves its argument in a file,
 * which Opened() reads back. The dialog is reached in two ways, through the settings panel or by
 * paying a catch once enough casts are counted. Whether an answer was stored is read from the
 * preferences or straight from the SQLite save file.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameScene.h"
#include "TestFiles.h"
#include "cycle/CastCount.h"
#include "platform/device/UrlOpener.h"
#include "platform/scene/PauseArbiter.h"
#include "platform/sdk/RateUsDialog.h"
#include "platform/storage/Preferences.h"
#include "publisher/RateUsData.h"

using namespace Engine;

namespace {

TEST(RateUsDataTest, TheShippedBlockNamesTheGamesPackageAndAnAddress) {
    const RateUsData data = RateUsData::FromSettings();
    EXPECT_EQ(data.Get_Bundle_ID_Android(), "com.reeldeep.fishing");
    EXPECT_FALSE(data.Get_iD_iOS().empty());
    EXPECT_TRUE(RateUsDialog::IsEmailAddress(data.Get_E_Mail())) << data.Get_E_Mail();
    // A value of the wrong type, here the number 5 where text belongs, reads as empty just like a
    // missing key.
    const RateUsData none = RateUsData::FromJson(nlohmann::json::parse(R"({"iD_iOS": 5, "E_Mail": "a@b.c"})"));
    EXPECT_EQ(none.Get_iD_iOS(), "");
    EXPECT_EQ(none.Get_Bundle_ID_Android(), "");
    EXPECT_EQ(none.Get_E_Mail(), "a@b.c");
}

// Both builders get each value and at most one may accept it; "" means no link. Several refused
// values would otherwise change the link's meaning: "&" and "?" begin further parameters, and a
// comma adds a second recipient.
TEST(RateUsDialogLinksTest, OnlyAValidPackageAndAPlainAddressMakeALink) {
    struct Case {
        const char* value;
        const char* store;
        const char* mail;
    };
    const Case cases[] = {
        {"com.reeldeep.fishing", "market://details?id=com.reeldeep.fishing", ""},
        {"feedback@reeldeep.example", "", "mailto:feedback@reeldeep.example"},
        {"first.last+games@mail.example.org", "", "mailto:first.last+games@mail.example.org"},
        {"com.reeldeep.fishing&referrer=x", "", ""},
        {"a@b.c?bcc=everyone@example.com", "", ""},
        {"a@b.c&body=hello", "", ""},
        {"a@b.c,other@example.com", "", ""},
        {"two@at@example.com", "", ""},
        {"no-domain-dot@localhost", "", ""},
        {"@example.com", "", ""},
        {"user@", "", ""},
        {"us er@example.com", "", ""},
        {"user@example..com", "", ""},
        {"user@example.com\n", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RateUsDialog::StoreUrl(c.value), c.store) << c.value;
        EXPECT_EQ(RateUsDialog::MailUrl(c.value), c.mail) << c.value;
    }
}

// The real scene on a save folder of its own, the URL opener replaced by a recording one.
class RateUsTest : public ::testing::Test {
protected:
    // The scene is a member and so already built when this runs. That is early enough, since no
    // link is opened before a test clicks.
    void SetUp() override {
        folder_ = FreshTestFolder("reeldeep-rateus");
        record_ = folder_ / "record";
        ::setenv("REELDEEP_OPENER_RECORD", record_.c_str(), 1);
        UrlOpener::SetProgram(REELDEEP_RECORDING_OPENER);
        UrlOpener::ClearOpenedUrls();
    }
    void TearDown() override {
        UrlOpener::SetProgram({});
        ::unsetenv("REELDEEP_OPENER_RECORD");
        std::filesystem::remove_all(folder_);
    }
    RateUsDialog& dialog() { return *s.parts.rateUs; }
    // What the recording opener was started with: its one argument, or "" when it never ran.
    std::string Opened() {
        // The opener is a process of its own, so its file can appear some time after the click.
        // This polls in real time, not in game frames.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream in(record_, std::ios::binary);
            std::stringstream all;
            all << in.rdbuf();
            const std::string text = all.str();
            // The file begins with the number of arguments and one more byte, then holds the
            // argument with a NUL behind it. Without that NUL the program may still be writing, so
            // the loop goes on. For the argument "abc" the size is 6, and substr(2, 3) gives
            // "abc".
            if (text.size() > 2 && text.back() == '\0' && text.rfind("1", 0) == 0) return text.substr(2, text.size() - 3);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }
    // "RateUs" as the save file on disk holds it, read behind the game's back.
    std::string RateUsOnDisk() {
        // Without this wait the file could still hold the state before the last save.
        EXPECT_TRUE(Preferences::WaitForCommit());
        sqlite3* db = nullptr;
        std::string value = "none";
        // Opened read-only, so looking can neither create nor change the save. A file that does
        // not open and a missing row both leave "none".
        if (sqlite3_open_v2(Preferences::FilePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* row = nullptr;
            sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'RateUs'", -1, &row, nullptr);
            if (row && sqlite3_step(row) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
            // The column's text is valid only until the statement is finalized, so it has been
            // copied into value before this.
            sqlite3_finalize(row);
        }
        sqlite3_close(db);
        return value;
    }
    void OpenFromTheSettings() {
        ASSERT_TRUE(s.Click(*s.panel().btnOpenSettings));
        ASSERT_TRUE(s.Click(*s.panel().rateUsBtn));
        ASSERT_TRUE(dialog().isOpen());
    }
    // One cast's catch paid with the plain collect, `casts` casts made so far.
    void PayACatch(int casts) {
        // The count is set rather than earned, so a test can stand just before the tenth cast or
        // at it.
        CastCount::Set(casts);
        s.HookFish(10);
        s.StartPayout();
        ASSERT_TRUE(s.CollectPayout());
    }

    std::filesystem::path folder_;
    std::filesystem::path record_;
    GameScene s{{.start = true, .rateUsPrompt = true}};
};

TEST_F(RateUsTest, EachButtonDoesWhatItSays) {
    struct Case {
        const char* name;
        // A pointer to the dialog's accessor, so that one loop can press a different button in
        // each row.
        UI::Button* (RateUsDialog::*button)() const;
        const char* opened;
        const char* stored;
    };
    const Case cases[] = {
        {"rate", &RateUsDialog::rateButton, "https://play.google.com/store/apps/details?id=com.reeldeep.fishing", "1"},
        {"write to us", &RateUsDialog::writeButton, "mailto:feedback@reeldeep.example", "1"},
        {"later", &RateUsDialog::laterButton, "", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one scene, so the answer, the record and the opened addresses of the row
        // before are cleared first.
        Preferences::DeleteKey(RateUsDialog::kRatedKey);
        Preferences::Save();
        std::filesystem::remove(record_);
        UrlOpener::ClearOpenedUrls();
        OpenFromTheSettings();
        ASSERT_TRUE(s.Click(*(dialog().*c.button)()));
        EXPECT_FALSE(dialog().isOpen());
        if (*c.opened) {
            EXPECT_EQ(Opened(), c.opened);
        } else {
            // Opened() would wait its full ten seconds for a file that never comes, so this row
            // looks at the list inside the process.
            EXPECT_TRUE(UrlOpener::OpenedUrls().empty());
        }
        EXPECT_EQ(RateUsOnDisk(), c.stored);
        // Closed again, because the next row starts by clicking the button that opens the
        // settings.
        ASSERT_TRUE(s.Click(*s.panel().btnCloseSettings));
    }
}

TEST_F(RateUsTest, AnInvalidPackageOpensAndStoresNothing) {
    // StoreUrl gives "" for this package. The dialog still closes, but without a link it does not
    // store an answer either.
    dialog().storePackage = "com.reeldeep.fishing&referrer=evil";
    OpenFromTheSettings();
    ASSERT_TRUE(s.Click(*dialog().rateButton()));
    EXPECT_FALSE(dialog().isOpen());
    EXPECT_TRUE(UrlOpener::OpenedUrls().empty());
    EXPECT_FALSE(Preferences::HasKey(RateUsDialog::kRatedKey));
}

// Three payouts in one run: with 9 casts nothing comes, with 10 the dialog comes between 0.5 and
// 1.5 seconds after the payout, and with 11 it stays away because it has been offered already.
// "Later" does not count as an answer.
TEST_F(RateUsTest, TheDialogOffersItselfOnceAfterAPayoutFromTheTenthCast) {
    PayACatch(9);
    s.game.Seconds(2.0);
    EXPECT_FALSE(dialog().isOpen()) << "not before the tenth cast";
    PayACatch(10);
    s.game.Seconds(0.5);
    EXPECT_FALSE(dialog().isOpen()) << "a moment after the payout";
    s.game.Seconds(1.0);
    ASSERT_TRUE(dialog().isOpen());
    ASSERT_TRUE(s.Click(*dialog().laterButton()));
    PayACatch(11);
    s.game.Seconds(2.0);
    EXPECT_FALSE(dialog().isOpen()) << "once per run";
    EXPECT_FALSE(RateUsDialog::answered());
}

TEST_F(RateUsTest, ThePlayerWhoRatedIsNotAskedAgainAndAnAdIsNeverCovered) {
    Preferences::SetInt(RateUsDialog::kRatedKey, 1);
    PayACatch(12);
    s.game.Seconds(2.0);
    EXPECT_FALSE(dialog().isOpen());

    Preferences::SetInt(RateUsDialog::kRatedKey, 0);
    // A new run, in which the dialog may offer itself again. The stored 0 does not count as having
    // rated.
    s.Restart();
    PayACatch(12);
    PauseArbiter::Hold("ad");
    s.game.Seconds(3.0);
    EXPECT_FALSE(dialog().isOpen()) << "it waits while an ad pauses the game";
    PauseArbiter::Release("ad");
    // A tenth of a second is shorter than the usual delay after a payout, so the delay has to run
    // out during the hold and only the opening waits for the release.
    s.game.Seconds(0.1);
    EXPECT_TRUE(dialog().isOpen());
}

}  // namespace
