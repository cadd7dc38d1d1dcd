/*
 * Builds a whole GameScene, waits until its promotions have loaded, then clicks or taps and
 * compares the panel, the banner, the hook's state and the opened addresses. The cross-promo shown
 * flag and the list of opened addresses are static and outlive a scene, so the fixture resets
 * them. A promotion is not there when the scene's constructor returns, so a test first waits with
 * RunUntil for a shown game or for the banner's finished load before it touches a widget. The last
 * test works differently: it runs the built game twice as a separate process and reads the JSON it
 * prints.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "GameScene.h"
#include "TestFiles.h"
#include "platform/base/Log.h"
#include "platform/device/UrlOpener.h"
#include "platform/drawing/RenderTexture.h"
#include "platform/video/VideoPlayer.h"
#include "publisher/CrossPromoBanner.h"
#include "publisher/CrossPromoData.h"
#include "publisher/CrossPromoPanel.h"
#include "support/Process.h"

using namespace Engine;

namespace {

// The promotions as a player meets them in the built game, with the bundled sample content.
class PromoInTheGameTest : public ::testing::Test {
protected:
    PromoInTheGameTest() {
        CrossPromoData::isCrossShowed = false;
        UrlOpener::ClearOpenedUrls();
    }
    ~PromoInTheGameTest() override { CrossPromoData::isCrossShowed = false; }
};

TEST_F(PromoInTheGameTest, TheIdleScreenShowsAPromotedGameWhoseButtonOpensItsStorePage) {
    GameScene s;
    OruUnified::CrossPromoPanel& panel = *s.parts.promoPanel;
    ASSERT_TRUE(s.RunUntil([&] { return panel.shownGame() != nullptr; }, 20.0));
    EXPECT_EQ(panel.listLoads(), 1) << "one list for the first appearance";
    EXPECT_TRUE(s.data().panelPromoShowed()) << "the ads banner steps aside";
    // A copy, so the comparisons below keep using the entry that was on screen here, whatever the
    // panel shows later.
    const PromoGameInfo shown = *panel.shownGame();
    EXPECT_EQ(panel.gameNameText->text(), shown.gameName);
    if (shown.buttonUrl.empty()) {
        EXPECT_FALSE(panel.buttonPlay->gameObject().activeInHierarchy());
    } else {
        ASSERT_TRUE(s.Click(*panel.buttonPlay));
        ASSERT_EQ(UrlOpener::OpenedUrls().size(), 1u);
        // Takes what follows "id=" in the link, which must contain it: "...?id=com.a.b" gives
        // "com.a.b", the 3 being the length of "id=". Only this id is looked for in the opened
        // address, because a store page may be opened in another form than the listed link.
        const std::string id = shown.buttonUrl.substr(shown.buttonUrl.find("id=") + 3);
        EXPECT_NE(UrlOpener::OpenedUrls()[0].find(id), std::string::npos);
    }
    EXPECT_EQ(s.hook().HOOK_STATE, "idle") << "a tap on the play button does not cast";

    // A cast hides the panel with the idle screen; back at the surface it is there again.
    s.Tap(300.0f, 1050.0f);  // on the promoted picture: the card casts like the water
    ASSERT_TRUE(s.RunUntil([&] { return s.hook().HOOK_STATE == "throwing"; }));
    EXPECT_FALSE(panel.gameObject().activeInHierarchy());
    ASSERT_TRUE(s.CollectPayout(60.0));
    // Both are awaited, since an active panel alone would not prove that a game is on it again.
    ASSERT_TRUE(s.RunUntil([&] { return panel.gameObject().activeInHierarchy() && panel.shownGame(); }, 20.0));
}

TEST_F(PromoInTheGameTest, ThePromotedVideoPlaysOnTheIdleScreen) {
    GameScene s;
    OruUnified::CrossPromoPanel& panel = *s.parts.promoPanel;
    // The sample list's video entry, whichever entry the first pick was.
    ASSERT_TRUE(s.RunUntil([&] { return panel.shownGame() != nullptr; }, 20.0));
    for (const PromoGameInfo& info : panel.allPromoGameInfo)
        if (info.contentType == PromoContentType::Video) panel.allPromoGameInfo = {info};
    ASSERT_EQ(panel.allPromoGameInfo.size(), 1u);
    panel.LoadNextBanner();
    // The texture's version has to climb past 2, so a video that loads but then stands still does
    // not pass.
    ASSERT_TRUE(s.RunUntil([&] { return panel.videoLoaded && panel.videoTexture()->version() > 2; }, 20.0));
    EXPECT_EQ(panel.shownGame()->gameName, "Deep Dive");
    EXPECT_TRUE(panel.videoContent->gameObject().activeInHierarchy());
}

TEST_F(PromoInTheGameTest, TheBannerShowsOnceAtStartAndATapOpensItsStorePage) {
    GameScene s;
    ASSERT_TRUE(s.RunUntil([&] { return s.parts.promoBanner->Get() != nullptr; }, 20.0));
    // The holder's pointer stays null until the banner has been created, hence the wait above. The
    // first dereference gives the holder, the second the banner.
    OruUnified::CrossPromoBanner& banner = **s.parts.promoBanner;
    ASSERT_TRUE(s.RunUntil([&] { return banner.loadFinihsed; }, 20.0));
    // Read before the click, because the tap takes the banner away and its bundle is ""
    // afterwards.
    const std::string bundle = banner.shownBundle();
    EXPECT_NE(bundle, "");
    EXPECT_NE(bundle, "com.reeldeep.fishing") << "this game is left out";
    LogCapture log;
    ASSERT_TRUE(s.Click(*banner.uiBannerImg));
    EXPECT_TRUE(log.Contains("OPEN market://details?id=" + bundle));
    ASSERT_EQ(UrlOpener::OpenedUrls().size(), 1u);
    EXPECT_EQ(banner.shownBundle(), "");
    // The click has to end at the banner. Had it reached the water too, the hook would have left
    // "idle".
    EXPECT_EQ(s.hook().HOOK_STATE, "idle");
}

TEST_F(PromoInTheGameTest, TheBannerGivesWayToTheSettingsDialog) {
    GameScene s;
    ASSERT_TRUE(s.RunUntil([&] { return s.parts.promoBanner->Get() != nullptr; }, 20.0));
    OruUnified::CrossPromoBanner& banner = **s.parts.promoBanner;
    ASSERT_TRUE(s.RunUntil([&] { return banner.loadFinihsed; }, 20.0));
    ASSERT_TRUE(s.Click(*s.panel().btnOpenSettings));
    // Click returns false when the widget cannot be reached, so this shows that the banner is
    // blocked and not merely that no address was opened.
    ASSERT_FALSE(s.Click(*banner.uiBannerImg)) << "the dialog is over it";
    EXPECT_TRUE(UrlOpener::OpenedUrls().empty());
}

// The cast's result is written where the banner stands in the sky: the banner steps aside while it
// shows and comes back once it has faded.
TEST_F(PromoInTheGameTest, TheBannerGivesWayToTheCastsResult) {
    GameScene s;
    ASSERT_TRUE(s.RunUntil([&] { return s.parts.promoBanner->Get() != nullptr; }, 20.0));
    OruUnified::CrossPromoBanner& banner = **s.parts.promoBanner;
    ASSERT_TRUE(s.RunUntil([&] { return banner.loadFinihsed; }, 20.0));
    // The banner's canvas, the nearest one over its picture.
    Engine::Transform* up = &banner.uiBannerImg->transform();
    while (up && !up->gameObject().GetComponent<Engine::UI::Canvas>()) up = up->parent();
    ASSERT_NE(up, nullptr);
    // Hiding is judged by this Rect's alpha, 1 for visible and 0 for hidden, and not by whether
    // the object is active.
    const Engine::UI::Rect& place = *up->gameObject().GetComponent<Engine::UI::Rect>();
    ASSERT_TRUE(s.RunUntil([&] { return s.parts.bar->rotate; }, 5.0));
    s.game.Frames(2);
    ASSERT_EQ(place.alpha(), 1.0f);
    s.Tap();
    ASSERT_TRUE(s.RunUntil([&] { return s.parts.bar->textBar->activeInHierarchy(); }, 2.0));
    // The alpha need not change in the same frame as the result's text, so it gets two frames to
    // follow.
    s.game.Frames(2);
    EXPECT_EQ(place.alpha(), 0.0f) << "the banner lies over the result";
    ASSERT_TRUE(s.RunUntil([&] { return !s.parts.bar->textBar->activeInHierarchy(); }, 6.0));
    s.game.Frames(2);
    EXPECT_EQ(place.alpha(), 1.0f);
}

TEST_F(PromoInTheGameTest, TheStateDumpNamesThePromotions) {
    const std::filesystem::path folder = FreshTestFolder("reeldeep-promo-dump");
    // A process of its own with a fresh data folder: neither saved data nor this process's static
    // flags can change what it shows. The 120 frames are the time the promotions have to load
    // before the state is printed.
    const ProcessResult run =
        RunProcess(REELDEEP_BINARY, {"--data-dir", (folder / "data").string(), "--headless", "--frames", "120", "--dump-state"});
    // Removed before the assertions, since a failing ASSERT leaves the test at once. The offline
    // run below then also begins without saved data.
    std::filesystem::remove_all(folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto state = nlohmann::json::parse(run.out);
    ASSERT_TRUE(state.contains("promo"));
    EXPECT_TRUE(state["promo"]["panel"].is_string()) << state["promo"];
    EXPECT_TRUE(state["promo"]["banner"].is_string()) << state["promo"];
    // Offline nothing loads, so nothing shows.
    const ProcessResult offline = RunProcess(
        REELDEEP_BINARY, {"--data-dir", (folder / "data").string(), "--headless", "--frames", "120", "--offline", "--dump-state"});
    std::filesystem::remove_all(folder);
    const auto none = nlohmann::json::parse(offline.out);
    EXPECT_TRUE(none["promo"]["panel"].is_null()) << none["promo"];
    EXPECT_TRUE(none["promo"]["banner"].is_null()) << none["promo"];
}

}  // namespace
