/*
 * Runs the cross-promotion panel and banner in a headless game against a loopback server and
 * checks what they load, show, play and open. A test puts its list on the server, builds the panel
 * or banner, and runs frames until the downloads have been taken in. Downloads run in real time
 * while the game clock moves by frames, so waits for a load are bounded by the real clock and
 * waits for a delay by game time. The server's handlers run on other threads, so lists and
 * counters are shared under a mutex. Settings, opened links, volume and the shown-once flag are
 * static and outlive a scene, hence the resets in the fixture.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HeadlessGame.h"
#include "LoopbackServer.h"
#include "PromoBuilder.h"
#include "SceneParts.h"
#include "TestFiles.h"
#include "network/NetworkTestSupport.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioStream.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/device/UrlOpener.h"
#include "platform/drawing/RenderTexture.h"
#include "platform/network/Downloads.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/storage/Settings.h"
#include "platform/ui/UI.h"
#include "platform/video/VideoPlayer.h"
#include "publisher/CrossPromoBanner.h"
#include "publisher/CrossPromoData.h"
#include "publisher/CrossPromoPanel.h"
#include "publisher/IPromoCover.h"

using namespace Engine;
using OruUnified::CrossPromoBanner;
using OruUnified::CrossPromoPanel;

namespace {

const std::string kGenerated = REELDEEP_GENERATED_ASSETS_DIR "/publisher/promo/";

// A file that cannot be opened gives an empty string instead of an error.
std::string Bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the upgrade model hears from the panel.
struct RecordingCover : IPromoCover {
    // In order of arrival, so a test can tell one call from several and none from a false.
    std::vector<bool> calls;
    void panelPromoShowed(bool value) override { calls.push_back(value); }
};

// The panel and the banner as the game builds them, in a headless game whose publisher is a
// loopback server with lists that each test writes.
class CrossPromoTest : public ::testing::Test {
protected:
    CrossPromoTest() {
        // Static state left by an earlier test in this process: a set flag would keep a show-once
        // banner from showing at all.
        CrossPromoData::isCrossShowed = false;
        UrlOpener::ClearOpenedUrls();
        // The media are read before the server starts and not changed afterwards, so the handlers
        // can serve them without the lock.
        picture_ = Bytes(kGenerated + "pictures/tide_pool.png");
        banner_ = Bytes(kGenerated + "pictures/banner_tide_pool.png");
        clip_ = Bytes(kGenerated + "video/deep_dive.mp4");
        auto& http = server_.server();
        http.Get("/promo/new/android.php", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            ++promoRequests_;
            // Kept for the test that checks which publisher the game derived from its bundle
            // identifier.
            publisherAsked_ = request.get_param_value("publisher");
            response.set_content(promoList_, "text/plain");
        });
        http.Get("/banners/android.txt", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            ++bannerRequests_;
            publisherAsked_ = request.get_param_value("publisher");
            response.set_content(bannerList_, "text/plain");
        });
        http.Get("/pic.png", [this](const httplib::Request&, httplib::Response& r) { r.set_content(picture_, "image/png"); });
        http.Get("/banner.png", [this](const httplib::Request&, httplib::Response& r) { r.set_content(banner_, "image/png"); });
        // A PNG signature and the start of a header, then junk: it looks like a picture and fails
        // in decoding. The length of 31 is given because the text holds zero bytes, at which a
        // plain conversion would stop.
        http.Get("/broken.png", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10garbage", 31), "image/png");
        });
        http.Get("/clip.mp4", [this](const httplib::Request&, httplib::Response& r) { r.set_content(clip_, "video/mp4"); });
        server_.Start();
        // Comes after the start, because the settings contain the server's own address.
        UseBundle("com.reeldeep.fishing");
    }
    ~CrossPromoTest() override {
        // The game goes first, so the panel, the banner and their video are gone before the
        // downloads are cancelled and the settings taken away.
        game_.reset();
        // The sound test sets the volume to 0 on its way; a failed assertion there would leave
        // later tests silent.
        AudioListener::SetMasterVolume(1.0f);
        Downloads::CancelAll();
        Settings::SetFile({});
        std::filesystem::remove_all(folder_);
        CrossPromoData::isCrossShowed = false;
    }

    // May be called again in a test to change the game's identity; panels and banners built
    // afterwards then work from the new settings.
    void UseBundle(const std::string& bundle) {
        nlohmann::json root;
        root["bundleIdentifier"] = bundle;
        root["publisher"]["baseUrl"] = server_.Url("");
        // The server answers at the path that has android for {1} and reads the publisher from the
        // query, where {0} stands.
        root["publisher"]["bannerListUrl"] = "/banners/{1}.txt?publisher={0}";
        // The temporary stream is closed at the end of this statement, so the settings are
        // complete when they are loaded below.
        std::ofstream(folder_ / "settings.json") << root.dump();
        Settings::SetFile(folder_ / "settings.json");
    }
    // Takes effect with the next request; a panel that has already loaded keeps what it has.
    void SetPromoList(std::string body) {
        std::lock_guard lock(mutex_);
        promoList_ = std::move(body);
    }
    void SetBannerList(std::string body) {
        std::lock_guard lock(mutex_);
        bannerList_ = std::move(body);
    }
    // Counts over the whole test, so a test that builds several panels or banners compares with an
    // earlier reading.
    int promoRequests() {
        std::lock_guard lock(mutex_);
        return promoRequests_;
    }
    int bannerRequests() {
        std::lock_guard lock(mutex_);
        return bannerRequests_;
    }
    std::string publisherAsked() {
        std::lock_guard lock(mutex_);
        return publisherAsked_;
    }

    Scene& scene() { return game_->scene(); }

    CrossPromoPanel* BuildPanel(double videoPrepareSeconds = CrossPromoPanel::kVideoPrepareSeconds) {
        CrossPromoPanel* panel = nullptr;
        {
            // The batch closes at the end of this block, so the panel is fully wired and its time
            // limit set before its scripts start.
            Scene::Batch batch(scene());
            UI::CreateEventSystem(scene());
            UI::Canvas* canvas = UI::CreateCanvas(scene(), "Canvas");
            PromoBuilder builder(scene(), parts_);
            panel = builder.BuildPanel(*canvas, &cover_);
            panel->videoPrepareSeconds = videoPrepareSeconds;
        }
        return panel;
    }
    // A banner in a canvas of its own, set up by `setup` before it starts.
    template <class Setup>
    CrossPromoBanner* BuildBanner(Setup setup) {
        CrossPromoBanner* banner = nullptr;
        {
            Scene::Batch batch(scene());
            UI::Canvas* canvas = UI::CreateCanvas(scene(), "Cross Promo Canvas", 5);
            PromoBuilder builder(scene(), parts_);
            banner = builder.BuildBanner(*canvas);
            banner->onceShow = false;  // the game's banner shows once per run; most tests make several
            // Runs after the line above, so a test that wants a show-once banner can switch it on
            // again here.
            setup(*banner);
        }
        return banner;
    }
    CrossPromoBanner* BuildBanner() {
        return BuildBanner([](CrossPromoBanner&) {});
    }

    // Frames until `done` holds; false after `seconds` of real time.
    template <class Predicate>
    bool RunUntil(Predicate done, double seconds = 10.0) {
        // The condition is asked before the first frame, so one that already holds costs none. The
        // limit is real time because a download does not hurry with the frames.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            game_->Frames(1);
        }
        return true;
    }
    void RunGameSeconds(double seconds) {
        // Counts the game's clock, which frames advance by their step, so four seconds pass here
        // far quicker than four real ones. The time scale must be above 0, or the loop has no end.
        const double end = Time::time() + seconds;
        while (Time::time() < end) game_->Frames(1);
    }

    // The panel has a game to show once its pick is ready, with or without media.
    static bool Shows(const CrossPromoPanel& panel) { return panel.shownGame() != nullptr; }
    // Asks for the object's own flag, so the answer concerns the choice of media and not whether a
    // parent is hidden.
    static bool PictureShown(const CrossPromoPanel& panel) { return panel.pictureContent->gameObject().activeSelf(); }
    static bool VideoShown(const CrossPromoPanel& panel) { return panel.videoContent->gameObject().activeSelf(); }
    static bool CanvasOn(const CrossPromoBanner& banner) {
        // The banner hides by switching off the canvas above it, not itself, so the canvas is what
        // to ask.
        const auto* canvas = banner.gameObject().GetComponentInParent<UI::Canvas>();
        return canvas && canvas->enabled();
    }

    // Builds the five fields in the list's order. For tag txt, name Harbour and content none it
    // gives "txt;Title of Harbour;Harbour;none;" and the store id.
    std::string Line(const char* tag, const char* name, const std::string& content, const char* store) {
        return std::string(tag) + ";Title of " + name + ";" + name + ";" + content + ";" + store;
    }

    LoopbackServer server_;
    // Initialised before the constructor's body, which writes the settings into it.
    std::filesystem::path folder_ = FreshTestFolder("reeldeep-promo");
    std::unique_ptr<HeadlessGame> game_ = std::make_unique<HeadlessGame>();
    SceneParts parts_;
    RecordingCover cover_;
    std::string picture_, banner_, clip_;
    // Guards the two lists, the two counters and the publisher, which the server's threads and the
    // test both touch.
    std::mutex mutex_;
    std::string promoList_, bannerList_, publisherAsked_;
    int promoRequests_ = 0;
    int bannerRequests_ = 0;
};

// ---- The panel's list -------------------------------------------------------------------------

TEST_F(CrossPromoTest, CrLfAndLfListsGiveTheSameEntriesAndTheLoggedIndicesCountTheEmptyLines) {
    const std::string a = Line("pic", "Tide Pool", server_.Url("/pic.png"), "com.reeldeep.tidepool");
    const std::string b = Line("txt", "Harbour", "none", "com.reeldeep.harbour");
    // CR and LF each end a line, so CR LF leaves an empty line between entries. With CR LF the
    // text splits into a, empty, b, empty and a last empty piece that is dropped: b is logged at
    // index 2 instead of 1, but the entries are the same.
    const struct {
        std::string body;
        std::vector<std::string> logged;
    } cases[] = {
        {a + "\n" + b + "\n", {"arg0:" + a, "arg1:" + b}},
        {a + "\r\n" + b + "\r\n", {"arg0:" + a, "arg1:", "arg2:" + b, "arg3:"}},
        {a + "\r" + b, {"arg0:" + a, "arg1:" + b}},
    };
    std::vector<std::vector<std::string>> entries;
    for (const auto& c : cases) {
        SetPromoList(c.body);
        // Stands before the panel so that it catches the lines logged during the load, and is new
        // for each list.
        LogCapture log;
        CrossPromoPanel* panel = BuildPanel();
        ASSERT_TRUE(RunUntil([&] { return Shows(*panel); }));
        std::vector<std::string> logged;
        for (const LogEntry& entry : log.Entries())
            if (entry.message.rfind("arg", 0) == 0) logged.push_back(entry.message);
        EXPECT_EQ(logged, c.logged);
        std::vector<std::string> names;
        // Flattened into one text per entry, so that whole lists can be compared at once.
        for (const PromoGameInfo& info : panel->allPromoGameInfo)
            names.push_back(info.gameName + "|" + info.title + "|" + info.contentUrl + "|" + info.buttonUrl + "|" +
                            std::to_string(static_cast<int>(info.contentType)));
        entries.push_back(names);
        // The old panel is destroyed and a frame run before the next one is built, so two do not
        // load side by side.
        scene().Destroy(&panel->gameObject());
        game_->Frames(1);
    }
    // Without this, three lists that all came out empty would count as equal.
    ASSERT_EQ(entries[0].size(), 2u);
    EXPECT_EQ(entries[0], entries[1]);
    EXPECT_EQ(entries[0], entries[2]);
}

TEST_F(CrossPromoTest, EveryKindOfLineIsReadAsItsFieldsSay) {
    const std::string pic = server_.Url("/pic.png");
    // An entry needs exactly five fields and a store id not seen before. The duplicate check minds
    // capitals and the own-game check does not: the game's id in capitals is kept as a new entry
    // but gets no link. An id with characters foreign to a package name loses the link, not the
    // entry. An unknown tag or a picture address of a foreign scheme loses the media, not the
    // link.
    const struct {
        std::string line;
        const char* kept;  // the game name of the entry it gives; nullptr: ignored
        PromoContentType type;
        const char* link;  // the play button's store link; "" for none
    } cases[] = {
        {Line("pic", "Picture", pic, "com.studio.picture"), "Picture", PromoContentType::Picture, "market://details?id=com.studio.picture"},
        {Line("vid", "Video", server_.Url("/clip.mp4"), "com.studio.video"), "Video", PromoContentType::Video, "market://details?id=com.studio.video"},
        {Line("banner", "Unknown Tag", pic, "com.studio.unknown"), "Unknown Tag", PromoContentType::None, "market://details?id=com.studio.unknown"},
        {Line("PIC", "Tag In Capitals", pic, "com.studio.capitals"), "Tag In Capitals", PromoContentType::None, "market://details?id=com.studio.capitals"},
        {"pic;Four;Fields;" + pic, nullptr, PromoContentType::None, ""},
        {Line("pic", "Six Fields", pic, "com.studio.six") + ";extra", nullptr, PromoContentType::None, ""},
        {Line("pic", "Duplicate", pic, "com.studio.picture"), nullptr, PromoContentType::None, ""},
        {Line("pic", "Own Game", pic, "com.reeldeep.fishing"), "Own Game", PromoContentType::Picture, ""},
        {Line("pic", "Own Game Again", pic, "com.reeldeep.fishing"), nullptr, PromoContentType::None, ""},
        {Line("pic", "Own In Capitals", pic, "COM.ReelDeep.Fishing"), "Own In Capitals", PromoContentType::Picture, ""},
        {Line("pic", "Slash Id", pic, "com.studio/../evil"), "Slash Id", PromoContentType::Picture, ""},
        {Line("pic", "Query Id", pic, "com.studio.game?id=other"), "Query Id", PromoContentType::Picture, ""},
        {Line("pic", "Spaced Id", pic, "com.studio game"), "Spaced Id", PromoContentType::Picture, ""},
        {Line("pic", "Ftp Picture", "ftp://127.0.0.1/pic.png", "com.studio.ftp"), "Ftp Picture", PromoContentType::None, "market://details?id=com.studio.ftp"},
    };
    // One list for all cases, because a duplicate is a duplicate just by what stands before it.
    std::string body;
    for (const auto& c : cases) body += c.line + "\n";
    SetPromoList(body);
    CrossPromoPanel* panel = BuildPanel();
    ASSERT_TRUE(RunUntil([&] { return Shows(*panel); }));
    // Walks the kept entries in step with the cases; ignored lines do not move it. The comparison
    // after the loop then shows that no ignored line slipped in.
    size_t at = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        if (!c.kept) continue;
        // Stops before reading past the end when fewer entries were kept than expected.
        ASSERT_LT(at, panel->allPromoGameInfo.size());
        const PromoGameInfo& info = panel->allPromoGameInfo[at++];
        EXPECT_EQ(info.gameName, c.kept);
        EXPECT_EQ(info.title, std::string("Title of ") + c.kept);
        EXPECT_EQ(info.contentType, c.type);
        EXPECT_EQ(info.buttonUrl, c.link);
    }
    EXPECT_EQ(at, panel->allPromoGameInfo.size());
}

TEST_F(CrossPromoTest, AnEntryWithNoStoreLinkHasNoPlayButtonAndOneWithoutMediaShowsItsNamesOnly) {
    SetPromoList(Line("other", "Plain", "nothing", "com.reeldeep.fishing") + "\n");
    CrossPromoPanel* panel = BuildPanel();
    ASSERT_TRUE(RunUntil([&] { return Shows(*panel); }));
    EXPECT_EQ(panel->gameNameText->text(), "Plain");
    EXPECT_EQ(panel->titleText->text(), "Title of Plain");
    EXPECT_FALSE(PictureShown(*panel));
    EXPECT_FALSE(VideoShown(*panel));
    EXPECT_FALSE(panel->buttonPlay->gameObject().activeSelf()) << "this game's own entry opens nothing";
    // A hidden button with a listener could still be triggered by code, so the listener must be
    // absent too.
    EXPECT_EQ(panel->buttonPlay->onClick().listenerCount(), 0u);
    EXPECT_EQ(cover_.calls, std::vector<bool>{true}) << "the ads banner steps aside while the panel is up";
}

TEST_F(CrossPromoTest, ThePlayButtonOpensTheStorePageOfTheGameShownAndNothingBeforeALoad) {
    SetPromoList(Line("pic", "Tide Pool", server_.Url("/pic.png"), "com.reeldeep.tidepool") + "\n");
    CrossPromoPanel* panel = BuildPanel();
    // No frame has run since the panel was built, so no list can have been taken in yet.
    EXPECT_FALSE(panel->buttonPlay->Click()) << "hidden until a pick is ready";
    EXPECT_TRUE(UrlOpener::OpenedUrls().empty());
    ASSERT_TRUE(RunUntil([&] { return Shows(*panel); }));
    EXPECT_TRUE(PictureShown(*panel));
    EXPECT_FALSE(panel->pictureContent->sprite().empty());
    // The publisher is the middle piece of the bundle identifier.
    EXPECT_EQ(publisherAsked(), "reeldeep");
    // Counted at the server, and below by the panel itself; the two must agree.
    EXPECT_EQ(promoRequests(), 1) << "the first appearance loads the list once";
    EXPECT_EQ(panel->listLoads(), 1);
    ASSERT_TRUE(panel->buttonPlay->Click());
    ASSERT_EQ(UrlOpener::OpenedUrls().size(), 1u);
    // Searches for the id alone, since the opener may have turned the store link into a web
    // address.
    EXPECT_NE(UrlOpener::OpenedUrls()[0].find("id=com.reeldeep.tidepool"), std::string::npos);
}

TEST_F(CrossPromoTest, APictureOrVideoThatDoesNotLoadLeavesTheMediaOut) {
    SilentServer silent;
    // Broken data, a missing file, a server that gives no video, a picture sent as a video, and
    // local paths outside the bundle. Those last must not be read even though the scheme is
    // allowed for bundled files.
    const struct {
        const char* tag;
        std::string url;
    } cases[] = {
        {"pic", server_.Url("/broken.png")},
        {"pic", server_.Url("/missing.png")},
        {"pic", "file:///etc/passwd"},
        {"pic", "file:../settings.json"},
        {"vid", "file:///etc/passwd"},
        {"vid", silent.Url("/never.mp4")},
        {"vid", server_.Url("/broken.png")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        SetPromoList(Line(c.tag, "Broken", c.url, "com.studio.broken") + "\n");
        // A time limit of one second for the video, so the case of the silent server does not wait
        // out the normal one.
        CrossPromoPanel* panel = BuildPanel(1.0);
        ASSERT_TRUE(RunUntil([&] { return Shows(*panel); }, 15.0));
        EXPECT_FALSE(PictureShown(*panel));
        EXPECT_FALSE(VideoShown(*panel));
        EXPECT_FALSE(panel->videoLoaded);
        EXPECT_EQ(panel->gameNameText->text(), "Broken");
        // Failed media cost the entry its picture, not its store link.
        EXPECT_TRUE(panel->buttonPlay->gameObject().activeSelf());
        scene().Destroy(&panel->gameObject());
        game_->Frames(1);
    }
}

TEST_F(CrossPromoTest, AnEmptyOrFailedListChangesNothing) {
    SetPromoList("");
    CrossPromoPanel* panel = BuildPanel();
    // The panel shows nothing before the load as well, so the test must first see the request
    // arrive and the download end; the frames after that let the panel act on the result.
    ASSERT_TRUE(RunUntil([&] { return promoRequests() == 1 && Downloads::activeCount() == 0; }));
    game_->Frames(3);
    EXPECT_FALSE(Shows(*panel));
    EXPECT_FALSE(panel->contentPanel->activeSelf());
    EXPECT_TRUE(cover_.calls.empty());
}

TEST_F(CrossPromoTest, ABundleIdentifierOfOnePieceAsksForNothing) {
    // Without a dot there is no second piece to serve as publisher, and so no address to ask.
    UseBundle("reeldeep");
    SetPromoList(Line("pic", "Tide Pool", server_.Url("/pic.png"), "com.reeldeep.tidepool") + "\n");
    SetBannerList(server_.Url("/banner.png") + ";com.reeldeep.tidepool\n");
    CrossPromoPanel* panel = BuildPanel();
    CrossPromoBanner* banner = BuildBanner();
    // Past the banner's delay and its four-second guard, so a late request would have been
    // counted.
    RunGameSeconds(4.5);
    EXPECT_EQ(promoRequests(), 0);
    EXPECT_EQ(bannerRequests(), 0);
    EXPECT_FALSE(Shows(*panel));
    EXPECT_FALSE(CanvasOn(*banner));
}

TEST_F(CrossPromoTest, APickLeavesTheGamesRandomDrawsAlone) {
    // A pick happens when a download ends; the fish of a replay must not depend on when that is.
    std::string list;
    for (const char* name : {"One", "Two", "Three", "Four"})
        list += Line("txt", name, "none", (std::string("com.studio.") + name).c_str()) + "\n";
    // Several entries in both lists, so that each pick is a real choice.
    SetPromoList(list);
    SetBannerList(server_.Url("/banner.png") + ";com.studio.one\n" + server_.Url("/banner.png") + ";com.studio.two\n");
    Random::InitState(7);
    // The first draw after seed 7. The same seed is set again, so if a pick took even one number
    // from the shared generator, the draw at the end would be a later one and differ.
    const int untouched = Random::Range(0, 1 << 30);
    Random::InitState(7);
    CrossPromoPanel* panel = BuildPanel();
    CrossPromoBanner* banner = BuildBanner();
    // Waits for both picks to be over; a draw before them would prove nothing.
    ASSERT_TRUE(RunUntil([&] { return Shows(*panel) && banner->loadFinihsed; }));
    EXPECT_EQ(Random::Range(0, 1 << 30), untouched);
}

// ---- The video --------------------------------------------------------------------------------

TEST_F(CrossPromoTest, ARealVideoPlaysIntoThePanelsTextureFromTheBundleAndFromAServer) {
    // The same clip once as a bundled file and once as a download, which take different ways to
    // the player.
    for (const std::string& url : {std::string("file:publisher/promo/video/deep_dive.mp4"), server_.Url("/clip.mp4")}) {
        SCOPED_TRACE(url);
        SetPromoList(Line("vid", "Deep Dive", url, "com.reeldeep.deepdive") + "\n");
        CrossPromoPanel* panel = BuildPanel();
        ASSERT_TRUE(RunUntil([&] { return panel->videoLoaded; }));
        EXPECT_TRUE(VideoShown(*panel));
        EXPECT_FALSE(PictureShown(*panel));
        const RenderTexture* texture = panel->videoTexture();
        ASSERT_NE(texture, nullptr);
        // The texture has the clip's own size, not the size of the area it is shown in.
        EXPECT_EQ(texture->width(), 480);
        EXPECT_EQ(texture->height(), 272);
        // Some frames in, as the texture starts black; the version rises as frames are written.
        ASSERT_TRUE(RunUntil([&] { return texture->version() >= 10; }));
        // The clip is water (a fish swims across it): on the whole the picture is blue, not the
        // texture's first black.
        const std::vector<uint8_t>& pixels = texture->pixels();
        double red = 0.0;
        double blue = 0.0;
        // Four bytes a pixel, red first and blue third. The sums become averages below, so the
        // thresholds do not depend on the picture's size.
        for (size_t at = 0; at < pixels.size(); at += 4) {
            red += pixels[at];
            blue += pixels[at + 2];
        }
        const double count = static_cast<double>(pixels.size() / 4);
        EXPECT_GT(blue / count, red / count + 20.0);
        EXPECT_GT(blue / count, 60.0);
        scene().Destroy(&panel->gameObject());
        game_->Frames(1);
    }
}

TEST_F(CrossPromoTest, TheVideoPausesWithThePanelAndPlaysOnWithoutANewLoad) {
    SetPromoList(Line("vid", "Deep Dive", "file:publisher/promo/video/deep_dive.mp4", "com.reeldeep.deepdive") + "\n");
    CrossPromoPanel* panel = BuildPanel();
    // Waits for a few frames, so that playing has visibly begun before it is stopped.
    ASSERT_TRUE(RunUntil([&] { return panel->videoLoaded && panel->videoTexture()->version() > 3; }));
    panel->gameObject().SetActive(false);
    // Holds at once, without a frame in between: hiding the panel itself pauses the player.
    EXPECT_FALSE(panel->videoPlayer->isPlaying());
    const uint64_t frozen = panel->videoTexture()->version();
    game_->Frames(30);
    // Thirty frames at 1/60 s are half a second, in which a player left running would have written
    // new frames.
    EXPECT_EQ(panel->videoTexture()->version(), frozen);
    panel->gameObject().SetActive(true);
    EXPECT_TRUE(panel->videoPlayer->isPlaying());
    ASSERT_TRUE(RunUntil([&] { return panel->videoTexture()->version() > frozen; }));
    EXPECT_EQ(promoRequests(), 1) << "a loaded video is replayed, not replaced";
}

TEST_F(CrossPromoTest, TheVideosMemoryStaysBoundedOverAMinuteOfLooping) {
    SetPromoList(Line("vid", "Deep Dive", "file:publisher/promo/video/deep_dive.mp4", "com.reeldeep.deepdive") + "\n");
    CrossPromoPanel* panel = BuildPanel();
    ASSERT_TRUE(RunUntil([&] { return panel->videoLoaded; }));
    const VideoPlayer& player = *panel->videoPlayer;
    // One frame at four bytes a pixel: 480 × 272 × 4 = 522240 bytes.
    const size_t frame = 480u * 272u * 4u;
    // The queue, its spare buffers (one per frame taken back) and the frame in hand.
    const size_t bound = (2 * VideoPlayer::kQueueFrames + 1) * frame;
    size_t most = 0;
    // Frames at the pace of the real clock, so that the video plays for a real minute.
    const double start = Time::time();
    const auto began = std::chrono::steady_clock::now();
    while (Time::time() < start + 60.0) {
        game_->Frames(1);
        // The wake-up time is counted from the start, not from the last frame, so small delays do
        // not add up and a slow frame is caught up.
        std::this_thread::sleep_until(began + std::chrono::duration<double>(Time::time() - start));
        most = std::max(most, player.memoryBytes());
        // Checked in each frame, since a queue that overflows for a moment would not show at the
        // end.
        ASSERT_LE(player.queuedFrames(), VideoPlayer::kQueueFrames);
    }
    EXPECT_LE(most, bound);
    // Sixty seconds hold fifteen rounds of the clip; asking for three leaves room for a slow
    // machine, and so does the count of shown frames.
    EXPECT_GE(player.loops(), 3) << "a 4 s clip started over during the minute";
    EXPECT_GT(player.framesShown(), 200u);
}

// What the sound device would hear from every stream in the next tenth of a second: its peak.
int PeakOfTheNextTenthOfASecond() {
    // Two channels, so a tenth of a second takes twice a tenth of the rate in samples.
    std::vector<int16_t> buffer(AudioStream::kRate / 10 * 2);
    // Calls the mixer in place of the sound device. It counts in bytes, hence the size of a sample
    // in the length.
    AudioStream::MixAll(nullptr, reinterpret_cast<uint8_t*>(buffer.data()), static_cast<int>(buffer.size() * sizeof(int16_t)));
    int peak = 0;
    // Widened first, because the lowest 16-bit value has no positive counterpart in 16 bits.
    for (const int16_t sample : buffer) peak = std::max(peak, std::abs(static_cast<int>(sample)));
    return peak;
}

TEST_F(CrossPromoTest, TheVideosSoundFollowsTheMasterVolumeAndMuteAndPausesWithThePanel) {
    SetPromoList(Line("vid", "Deep Dive", "file:publisher/promo/video/deep_dive.mp4", "com.reeldeep.deepdive") + "\n");
    CrossPromoPanel* panel = BuildPanel();
    ASSERT_TRUE(RunUntil([&] { return panel->videoLoaded; }));
    VideoPlayer& player = *panel->videoPlayer;
    ASSERT_TRUE(player.hasAudio()) << "the sample clip has a sound track";
    // A tenth of a second of play at the pace of the real clock, as the device hears it.
    const auto heard = [&] {
        // Six frames are 0.1 s of game time, and six sleeps of 17 ms about the same in real time,
        // so the decoder keeps pace with what the mixer takes.
        for (int frame = 0; frame < 6; ++frame) {
            game_->Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(17));
        }
        return PeakOfTheNextTenthOfASecond();
    };
    // The clip swells in from silence; past its first second it is well audible.
    ASSERT_TRUE(RunUntil([&] { return heard() > 1000; }));
    // Measured anew once the clip is loud, as the reference for the half volume.
    const int full = heard();

    AudioListener::SetMasterVolume(0.5f);
    const int half = heard();
    EXPECT_GT(half, 0);
    // The two peaks come from different moments of the clip, so the bound is 0.8 and not exactly a
    // half.
    EXPECT_LT(half, full * 0.8) << "half the master volume";
    AudioListener::SetMasterVolume(0.0f);  // the sound switch off, or an ad on screen
    EXPECT_EQ(heard(), 0);
    AudioListener::SetMasterVolume(1.0f);
    EXPECT_GT(heard(), 0);

    panel->gameObject().SetActive(false);
    // Mixed without running a frame, so sound already decoded must fall silent at once too.
    EXPECT_EQ(PeakOfTheNextTenthOfASecond(), 0) << "silent while the panel is hidden";
    panel->gameObject().SetActive(true);
    EXPECT_GT(heard(), 0);
}

// ---- The banner -------------------------------------------------------------------------------

TEST_F(CrossPromoTest, TheBannerWaitsItsDelayAndTheGuardHidesALoadThatTakesFourSeconds) {
    SetBannerList(server_.Url("/banner.png") + ";com.reeldeep.tidepool;1471100201\n");
    const struct {
        float delay;
        double before;  // game seconds in which no list is asked for
        // A delay of 0 or less asks for the list straight away. With 2 s no request comes within
        // 1.9 s, and the banner still shows. At 4 s and 6 s the four-second guard comes first: by
        // 4.2 s the banner is hidden and has asked for nothing.
        bool shown;
    } cases[] = {{0.0f, 0.1, true}, {-1.0f, 0.1, true}, {2.0f, 1.9, true}, {4.0f, 4.2, false}, {6.0f, 4.2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        // The server's counter runs on from case to case, so each compares with the value at its
        // start.
        const int asked = bannerRequests();
        CrossPromoBanner* banner = BuildBanner([&](CrossPromoBanner& b) { b.delay = c.delay; });
        RunGameSeconds(c.before);
        EXPECT_EQ(bannerRequests(), asked);
        if (c.shown) {
            ASSERT_TRUE(RunUntil([&] { return banner->loadFinihsed; }));
            EXPECT_TRUE(CanvasOn(*banner));
            EXPECT_EQ(bannerRequests(), asked + 1);
            EXPECT_EQ(banner->shownBundle(), "com.reeldeep.tidepool");
        } else {
            EXPECT_FALSE(CanvasOn(*banner)) << "hidden by the guard";
            EXPECT_EQ(banner->listRequests(), 0);
        }
        // Destroys the parent, which is the canvas made for this banner; removing the banner alone
        // would leave an empty canvas behind for each case.
        scene().Destroy(&banner->gameObject().transform().parent()->gameObject());
        game_->Frames(1);
    }
}

TEST_F(CrossPromoTest, BannerLinesSplitAtSemicolonsAndCommasAlike) {
    const std::string url = server_.Url("/banner.png");
    // Both separators may mix in one line, and a CR before the LF must not stick to the last
    // field. A missing third field stays empty, while a line with an address alone is dropped, as
    // are empty ones: seven lines give four entries.
    SetBannerList(url + ";com.studio.one;111\r\n" + url + ",com.studio.two,222\n" + url + ";com.studio.three,333\n" + url +
                  ",com.studio.four\n" + url + "\n\n" + "only-one-field\n");
    CrossPromoBanner* banner = BuildBanner();
    ASSERT_TRUE(RunUntil([&] { return banner->loadFinihsed; }));
    std::vector<std::string> parsed;
    for (const auto& game : banner->tempBase) parsed.push_back(game.img + "|" + game.bundle + "|" + game.iosId);
    EXPECT_EQ(parsed, (std::vector<std::string>{url + "|com.studio.one|111", url + "|com.studio.two|222",
                                                url + "|com.studio.three|333", url + "|com.studio.four|"}));
    // The link is built from the bundle, not taken from the list.
    EXPECT_EQ(banner->tempBase[0].GetUrl(), "market://details?id=com.studio.one");
}

TEST_F(CrossPromoTest, RemoveThisAppDropsEveryEntryOfThisGame) {
    const std::string url = server_.Url("/banner.png");
    // The game's id stands in it twice, once in capitals, so stopping after the first match or
    // minding capitals would leave two entries.
    SetBannerList(url + ";com.reeldeep.fishing\n" + url + ";com.studio.other\n" + url + ";COM.REELDEEP.FISHING\n");
    for (const bool remove : {true, false}) {
        SCOPED_TRACE(remove);
        CrossPromoBanner* banner = BuildBanner([&](CrossPromoBanner& b) { b.removeThisApp = remove; });
        ASSERT_TRUE(RunUntil([&] { return banner->loadFinihsed; }));
        EXPECT_EQ(banner->tempBase.size(), remove ? 1u : 3u);
        // With the game's own entries kept, any of the three may be picked, so the shown one is
        // checked just for the filtered list.
        if (remove) {
            EXPECT_EQ(banner->shownBundle(), "com.studio.other");
        }
        scene().Destroy(&banner->gameObject().transform().parent()->gameObject());
        game_->Frames(1);
    }
}

TEST_F(CrossPromoTest, ABannerListWithNothingToShowEndsHiddenWithoutReadingPastIt) {
    const std::string url = server_.Url("/banner.png");
    // The list ends up empty in a different way each time: by removal, by too few fields, or by a
    // bad id and a foreign scheme. In the last the entry is valid but its picture cannot be
    // decoded.
    const std::string cases[] = {
        url + ";com.reeldeep.fishing\n",  // only this game, removed
        "only-one-field\n\n",
        url + ";not a package\n" + "ftp://127.0.0.1/b.png;com.studio.ftp\n",
        server_.Url("/broken.png") + ";com.studio.broken\n",
    };
    for (const std::string& list : cases) {
        SCOPED_TRACE(list);
        SetBannerList(list);
        CrossPromoBanner* banner = BuildBanner();
        // Time for the load to end and the guard to act, so hidden is the final state and not a
        // passing one.
        RunGameSeconds(4.2);
        EXPECT_FALSE(banner->loadFinihsed);
        EXPECT_FALSE(CanvasOn(*banner));
        // Calls the button's handler directly, as a tap that comes before any game was picked
        // would.
        banner->BtnBanner();
        EXPECT_TRUE(UrlOpener::OpenedUrls().empty()) << "a tap before a load ended opens nothing";
        scene().Destroy(&banner->gameObject().transform().parent()->gameObject());
        game_->Frames(1);
    }
}

TEST_F(CrossPromoTest, ATapOnTheBannerOpensItsStorePageAndHidesIt) {
    SetBannerList(server_.Url("/banner.png") + ";com.reeldeep.tidepool\n");
    CrossPromoBanner* banner = BuildBanner();
    ASSERT_TRUE(RunUntil([&] { return banner->loadFinihsed; }));
    LogCapture log;
    banner->BtnBanner();
    // The log has the store link as the banner holds it, while the opener's list may hold the web
    // address made from it.
    EXPECT_TRUE(log.Contains("OPEN market://details?id=com.reeldeep.tidepool"));
    ASSERT_EQ(UrlOpener::OpenedUrls().size(), 1u);
    EXPECT_NE(UrlOpener::OpenedUrls()[0].find("id=com.reeldeep.tidepool"), std::string::npos);
    EXPECT_FALSE(CanvasOn(*banner));
    // The pick is forgotten on the tap, so the banner no longer stands for a game once it is
    // hidden.
    EXPECT_EQ(banner->shownBundle(), "");
}

TEST_F(CrossPromoTest, OnlyTheFirstShowOnceBannerOfARunShowsAtStart) {
    SetBannerList(server_.Url("/banner.png") + ";com.reeldeep.tidepool\n");
    const auto onceAtStart = [](CrossPromoBanner& b) {
        b.onceShow = true;
        b.showOnStart = true;
    };
    CrossPromoBanner* first = BuildBanner(onceAtStart);
    ASSERT_TRUE(RunUntil([&] { return first->loadFinihsed; }));
    // The static flag carries the news to the next scene; the second banner has no other way to
    // know of the first.
    EXPECT_TRUE(CrossPromoData::isCrossShowed);
    // A later scene of the same run.
    CrossPromoBanner* second = BuildBanner(onceAtStart);
    // Half a second of game time, in which a banner allowed to start would have begun its load.
    game_->Frames(30);
    EXPECT_FALSE(second->loadStarted);
    // The banner that held back is left without a delay, so the later call to show it does not
    // have to wait.
    EXPECT_EQ(second->delay, -1.0f);
    CrossPromoBanner* always = BuildBanner([](CrossPromoBanner& b) { b.onceShow = false; });
    ASSERT_TRUE(RunUntil([&] { return always->loadFinihsed; })) << "a banner that may show again still shows";
    // The flag stops the automatic start alone; an explicit call still loads and shows the banner.
    second->Show();
    ASSERT_TRUE(RunUntil([&] { return second->loadFinihsed; })) << "shown when asked";
}

}  // namespace
