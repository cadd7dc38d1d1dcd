/*
 * Runs the game's start-up and follows it from the connection check over the consent popup to the
 * stored answer, mostly against a server on loopback. The start fetches a test file twice, once as
 * its own check and once for the consent request. If that works, the consent text is downloaded
 * into a popup; if not, a no-connection popup with a retry comes instead. The address in the
 * settings has to be in place before the scene starts, because the start sends the requests.
 * Settings and download options are static, so the fixture puts them back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "SceneBuilder.h"
#include "network/NetworkTestSupport.h"
#include "platform/base/Log.h"
#include "platform/device/DeviceLanguage.h"
#include "publisher/LocalizationService.h"
#include "platform/drawing/Fonts.h"
#include "platform/drawing/TextLayout.h"
#include "platform/network/Downloads.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Wiring.h"
#include "PublisherBuilder.h"
#include "platform/sdk/LocalAdsSdk.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Settings.h"
#include "platform/ui/UI.h"
#include "publisher/GDPRPopup.h"
#include "publisher/InternetConnectionPopup.h"
#include "publisher/OruUnifiedControl.h"
#include "support/GameScene.h"
#include "support/LoopbackServer.h"
#include "support/TestFiles.h"

using namespace Engine;
using OruUnified::GDPRPopup;
using OruUnified::InternetConnectionPopup;
using OruUnified::OruUnifiedControl;

namespace {

// The preference with the answer: 1 for agreed, 0 for declined. A missing key or another number
// means that there is no answer yet.
constexpr const char* kKey = "UserAcceptGDPR";
// These are compared with whole log messages, so they have to match the game's wording exactly.
constexpr const char* kAwake = "OruUnifiedControl awake";
constexpr const char* kTry = "OruUnified: Try internet connection..";
constexpr const char* kSuccess = "OruUnified: connection is success";
constexpr const char* kFail = "OruUnified: connection is fail";

// Both the server's answer and the expected text come from this one file, so a change of its
// wording does not break a test.
std::string SampleConsentText() { return ReadTextFile(Assets::Root() / "publisher" / "gdpr.txt"); }

// Waits in a server handler until `open` is set (or a few seconds pass): a slow publisher server.
void WaitForGate(const std::atomic<bool>& open, double seconds = 5.0) {
    // The deadline keeps a gate that is never opened from blocking the server's handler for good.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!open && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// The publisher's server on loopback: the test file and the consent text under their paths, each
// request counted. `consentGate` holds the consent text back until it is opened.
struct PublisherServer {
    LoopbackServer http;
    // Atomic, because the handlers run on the server's threads while the test reads and sets
    // these.
    std::atomic<int> testFileRequests{0};
    std::atomic<int> consentRequests{0};
    std::atomic<bool> consentGate{true};

    // Registers the handlers but does not start the server. The test calls http.Start() itself, so
    // that it can first close the gate or leave the server unanswering for a while.
    PublisherServer() {
        http.server().Get("/content/test_file.txt", [this](const httplib::Request&, httplib::Response& response) {
            ++testFileRequests;
            response.set_content("reel-deep publisher test file\n", "text/plain");
        });
        http.server().Get("/gdpr.txt", [this](const httplib::Request&, httplib::Response& response) {
            // Counted before the gate, so a request that is still held back is already included.
            ++consentRequests;
            WaitForGate(consentGate);
            response.set_content(SampleConsentText(), "text/plain; charset=utf-8");
        });
    }
};

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override { folder = FreshTestFolder("reeldeep-startup"); }
    void TearDown() override {
        Settings::SetFile({});
        // Downloads still under way are stopped before the defaults and the folder change under
        // them.
        Downloads::CancelAll();
        Downloads::SetOffline(false);
        Downloads::SetDefaults(DownloadOptions{});
        std::filesystem::remove_all(folder);
    }

    // The shipped settings with the publisher's server at `baseUrl`.
    void PointAt(const std::string& baseUrl) {
        // Only the address differs from the shipped file, so the other settings are those of the
        // real game.
        nlohmann::json settings = nlohmann::json::parse(ReadTextFile(Assets::Root() / "settings.json"));
        settings["publisher"]["baseUrl"] = baseUrl;
        const auto file = folder / "settings.json";
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete when the settings are pointed at it.
        std::ofstream(file) << settings.dump(2);
        Settings::SetFile(file);
    }

    // A first start: no answer stored, the consent popup allowed to come.
    static GameScene::Options Fresh(bool start = true) {
        GameScene::Options options;
        options.consentAnswered = false;
        // With start off the scene is built but does not run yet, which lets a test store a
        // preference that the start will read.
        options.start = start;
        return options;
    }

    // Looks the popup up anew on each call, since it comes and goes with the start-up. Null means
    // that there is none at the moment.
    static GDPRPopup* ConsentPopup(GameScene& s) { return s.game.scene().FindObjectOfType<GDPRPopup>(); }
    static InternetConnectionPopup* NoInternetPopup(GameScene& s) {
        return s.game.scene().FindObjectOfType<InternetConnectionPopup>();
    }
    static int PopupCount(GameScene& s) {
        // Counts both kinds together, so two popups on top of each other give 2 and do not go
        // unnoticed.
        return static_cast<int>(s.game.scene().FindObjectsOfType<GDPRPopup>().size() +
                                s.game.scene().FindObjectsOfType<InternetConnectionPopup>().size());
    }
    // A null object counts as not shown, and so does an active one below an inactive parent.
    static bool Shows(const GameObject* object) { return object && object->activeInHierarchy(); }

    // The start-up's own lines, in the order they were logged.
    static std::vector<std::string> StartupLines(const LogCapture& log) {
        // Goes through the log once and drops what is not an exact match, so a test can compare
        // the whole sequence in one step.
        std::vector<std::string> lines;
        for (const LogEntry& entry : log.Entries())
            for (const char* line : {kAwake, kTry, kSuccess, kFail, "GDPR accepted", "GDPR not accepted"})
                if (entry.message == line) lines.push_back(entry.message);
        return lines;
    }
    static int Lines(const LogCapture& log, const std::string& line) {
        int n = 0;
        // The comparison adds 1 for an equal message and 0 otherwise.
        for (const LogEntry& entry : log.Entries()) n += entry.message == line;
        return n;
    }

    // Until the consent popup is in `state`, and a few frames more: its buttons are bound when it
    // starts, the frame after it came.
    static bool WaitForState(GameScene& s, GDPRPopup::State state, double seconds = 10.0) {
        // The null check comes first in the condition, because the popup may not have been made
        // yet.
        if (!s.RunUntil([&] { return ConsentPopup(s) && ConsentPopup(s)->state() == state; }, seconds)) return false;
        s.game.Frames(3);
        // Checked again, since the popup may have closed or moved on to another state during the
        // extra frames.
        return ConsentPopup(s) && ConsentPopup(s)->state() == state;
    }

    std::filesystem::path folder;
};

TEST_F(StartupTest, AFirstStartOnlineChecksTwiceThenAsksWithAgreeHeldBackUntilTheTextArrives) {
    PublisherServer server;
    // Closed before the server starts, so the popup is certain to be seen while it is still
    // loading.
    server.consentGate = false;
    server.http.Start();
    PointAt(server.http.Url(""));
    LogCapture log;
    GameScene s(Fresh());

    ASSERT_TRUE(s.RunUntil([&] { return ConsentPopup(s) != nullptr; }, 10.0));
    s.game.Frames(20);
    // The same popup goes from Loading to Shown, so this reference serves for the whole test.
    GDPRPopup& popup = *ConsentPopup(s);
    EXPECT_EQ(popup.state(), GDPRPopup::State::Loading);
    EXPECT_TRUE(Shows(popup.loadingAnimation));
    EXPECT_FALSE(Shows(&popup.textScroll->gameObject()));
    EXPECT_FALSE(popup.buttonAgree->interactable());
    EXPECT_FALSE(s.Click(*popup.buttonAgree)) << "agree cannot be pressed before the text is there";
    EXPECT_FALSE(Preferences::HasKey(kKey));
    // Two tries stand before the two results: the consent request's check begins while the first
    // one is still under way.
    EXPECT_EQ(StartupLines(log), (std::vector<std::string>{kAwake, kTry, kTry, kSuccess, kSuccess}));
    EXPECT_EQ(server.testFileRequests, 2);

    server.consentGate = true;
    ASSERT_TRUE(WaitForState(s, GDPRPopup::State::Shown));
    EXPECT_TRUE(popup.buttonAgree->interactable());
    EXPECT_FALSE(Shows(popup.loadingAnimation));
    EXPECT_TRUE(Shows(&popup.textScroll->gameObject()));
    EXPECT_EQ(popup.mainText->text(), SampleConsentText()) << "shown as the server sent it";
    EXPECT_GT(popup.textScroll->content()->sizeDelta().y, 300.0f) << "the scroll view holds the whole text";
    EXPECT_EQ(server.consentRequests, 1);
    EXPECT_FALSE(Preferences::HasKey(kKey)) << "nothing is saved before an answer";
}

// Each row answers the popup in one scene and then restarts it, so it covers both the moment of
// the answer and the next start, which has to read it back.
TEST_F(StartupTest, AnAnswerIsSavedReachesTheAdsAndIsNotAskedForAgain) {
    struct Case {
        const char* name;
        bool agree;
        bool beforeTheText;  // pressed while the text still downloads
        int stored;
        const char* line;
    };
    const Case cases[] = {
        {"agree", true, false, 1, "GDPR accepted"},
        {"disagree", false, false, 0, "GDPR not accepted"},
        {"disagree while loading", false, true, 0, "GDPR not accepted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PublisherServer server;
        // In the third row the gate stays closed, which keeps the popup in Loading until it is
        // declined. Unlike agreeing, declining does not need the text.
        server.consentGate = !c.beforeTheText;
        server.http.Start();
        PointAt(server.http.Url(""));
        GameScene s(Fresh());
        EXPECT_FALSE(s.parts.adsSdk->hasUserConsent()) << "no personalised ads before an answer";
        ASSERT_TRUE(WaitForState(s, c.beforeTheText ? GDPRPopup::State::Loading : GDPRPopup::State::Shown));
        GDPRPopup& popup = *ConsentPopup(s);
        EXPECT_TRUE(s.Click(c.agree ? *popup.buttonAgree : *popup.buttonDisagree));
        s.game.Frames(2);
        EXPECT_EQ(ConsentPopup(s), nullptr);
        // The default of -1 tells a missing key from a stored 0, which is a real answer.
        EXPECT_EQ(Preferences::GetInt(kKey, -1), c.stored);
        EXPECT_EQ(s.parts.adsSdk->hasUserConsent(), c.agree) << "non-personalised ads after a decline";
        EXPECT_EQ(s.parts.ads->personalisedAds(), c.agree);
        // Lets a handler that is still held back in the third row finish at once instead of
        // waiting out its limit.
        server.consentGate = true;

        // Capturing begins after the click, so the counts below belong to the restart alone: the
        // stored answer is logged once, and a single check runs because no consent request
        // follows.
        LogCapture log;
        s.Restart();
        s.game.Frames(60);
        EXPECT_EQ(Lines(log, c.line), 1);
        EXPECT_EQ(ConsentPopup(s), nullptr);
        EXPECT_EQ(Preferences::GetInt(kKey, -1), c.stored);
        EXPECT_EQ(s.parts.adsSdk->hasUserConsent(), c.agree) << "the stored answer reaches the ads at the start";
        EXPECT_EQ(server.consentRequests, 1) << "the text is not fetched again";
        EXPECT_EQ(Lines(log, kTry), 1) << "only the connectivity check runs";
    }
}

TEST_F(StartupTest, OnlyAStoredZeroOrOneCountsAsAnAnswer) {
    PublisherServer server;
    server.http.Start();
    PointAt(server.http.Url(""));
    struct Case {
        int stored;
        bool asked;
        int dumped;
    };
    // The last member is what StoredConsent() has to return: the answer itself for 0 and 1, and -1
    // for any of the other stored numbers.
    for (const Case& c : {Case{1, false, 1}, Case{0, false, 0}, Case{2, true, -1}, Case{-1, true, -1}, Case{-7, true, -1},
                          Case{100, true, -1}}) {
        SCOPED_TRACE(c.stored);
        // Built without starting, so the number is in the preferences before the start reads them.
        GameScene s(Fresh(false));
        Preferences::SetInt(kKey, c.stored);
        s.Start();
        // Long enough for a popup to come, as the rows that expect one show; otherwise its absence
        // in the first two rows would prove nothing.
        s.game.Frames(90);
        EXPECT_EQ(ConsentPopup(s) != nullptr, c.asked);
        EXPECT_EQ(OruUnifiedControl::StoredConsent(), c.dumped);
    }
}

TEST_F(StartupTest, AnOfflineStartShowsTheNoConnectionPopupAndARetryThatSucceedsAsksNothingThisRun) {
    // Shorter limits than the game's own, since each row sits through three failed checks.
    Downloads::SetDefaults(QuickOptions());
    enum class Cut { ServerDown, OfflineSwitch };
    // Two ways to be cut off: a server that takes the connection but gives no answer, and a
    // working server with downloads switched off.
    for (const Cut cut : {Cut::ServerDown, Cut::OfflineSwitch}) {
        SCOPED_TRACE(cut == Cut::ServerDown ? "server down" : "offline switch");
        PublisherServer server;
        // Until Start the server's port takes connections but nothing answers them.
        if (cut == Cut::OfflineSwitch) {
            server.http.Start();
            Downloads::SetOffline(true);
        }
        PointAt(server.http.Url(""));
        LogCapture log;
        GameScene s(Fresh());
        ASSERT_TRUE(s.RunUntil([&] { return NoInternetPopup(s) != nullptr; }, 10.0));
        // Gives a second popup the time to appear before they are counted.
        s.game.Frames(10);
        // Both checks fail, but only the start's own one brings a popup. The consent request just
        // ends, which is why a later retry does not ask for consent.
        EXPECT_EQ(Lines(log, kFail), 2);
        EXPECT_EQ(ConsentPopup(s), nullptr);
        EXPECT_EQ(PopupCount(s), 1) << "the consent request's own check shows no popup";
        EXPECT_EQ(OruUnifiedControl::Instance()->lastConnection(), 0);

        // A retry while still cut off: a fresh popup.
        EXPECT_TRUE(s.Click(*NoInternetPopup(s)->buttonRetry));
        // The third failure alone is not enough: the click below needs the new popup, not the one
        // that was just answered.
        ASSERT_TRUE(s.RunUntil([&] { return Lines(log, kFail) == 3 && NoInternetPopup(s); }, 10.0));
        s.game.Frames(3);  // its retry is bound when it starts
        EXPECT_EQ(PopupCount(s), 1);

        if (cut == Cut::ServerDown) server.http.Start();
        else Downloads::SetOffline(false);
        // Cleared, so the success counted below can only come from the second retry.
        log.Clear();
        EXPECT_TRUE(s.Click(*NoInternetPopup(s)->buttonRetry));
        ASSERT_TRUE(s.RunUntil([&] { return Lines(log, kSuccess) == 1; }, 10.0));
        s.game.Frames(30);
        // The retry is a single check, without the second pair of lines that a start logs.
        EXPECT_EQ(StartupLines(log), (std::vector<std::string>{kTry, kSuccess}));
        EXPECT_EQ(PopupCount(s), 0) << "no consent popup until the next start";
        EXPECT_EQ(server.consentRequests, 0);
        EXPECT_FALSE(Preferences::HasKey(kKey));
        EXPECT_EQ(OruUnifiedControl::Instance()->lastConnection(), 1);
        Downloads::SetOffline(false);
    }
}

TEST_F(StartupTest, OnlyTheTestFileItselfCountsAsConnected) {
    struct Case {
        const char* name;
        int status;
        const char* body;
    };
    // The first two rows answer with status 200, so the status cannot tell a login page from the
    // publisher's server; the body has to be the test file's. The last two rows fail by their
    // status.
    const Case cases[] = {
        {"a captive portal's login page", 200, "<!DOCTYPE html><html><body>Log in to the hotel wifi</body></html>"},
        {"another text", 200, "hello"},
        {"no test file", 404, "not found"},
        {"a server error", 500, "oops"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer http;
        std::atomic<int> consentRequests{0};
        // The consent path gives the same wrong page, so a start-up that went on in spite of the
        // failed check would be noticed by this count.
        http.server().Get("/gdpr.txt", [&](const httplib::Request&, httplib::Response& response) {
            ++consentRequests;
            response.set_content(c.body, "text/html");
        });
        http.server().Get("/content/test_file.txt", [&](const httplib::Request&, httplib::Response& response) {
            response.status = c.status;
            response.set_content(c.body, "text/html");
        });
        http.Start();
        PointAt(http.Url(""));
        LogCapture log;
        GameScene s(Fresh());
        ASSERT_TRUE(s.RunUntil([&] { return Lines(log, kFail) == 2; }, 10.0));
        s.game.Frames(10);
        EXPECT_NE(NoInternetPopup(s), nullptr);
        EXPECT_EQ(ConsentPopup(s), nullptr) << "never shown as consent text";
        EXPECT_EQ(consentRequests, 0);
    }
}

// The server takes the connection and then stays silent, so nothing but the downloads' own
// time-outs can end the checks.
TEST_F(StartupTest, AServerThatAcceptsAndNeverAnswersReportsFailWithinSeconds) {
    SilentServer silent;
    PointAt(silent.Url(""));
    LogCapture log;
    const auto started = std::chrono::steady_clock::now();
    GameScene s(Fresh());
    // With the game's own time-outs: no test shortens them here.
    ASSERT_TRUE(s.RunUntil([&] { return Lines(log, kFail) == 2; }, 60.0));
    // Real time, counted from before the scene is built. The wait above allows 60 seconds, so a
    // check that fails too slowly is reported here with its time.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_LT(seconds, 30.0);
    s.game.Frames(2);
    EXPECT_NE(NoInternetPopup(s), nullptr);
    EXPECT_EQ(ConsentPopup(s), nullptr);
}

TEST_F(StartupTest, AConsentTextThatCannotBeShownOffersRetryAndLaterAndSavesNothing) {
    Downloads::SetDefaults(QuickOptions());
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool hang;
    };
    // The last five rows come with status 200, so the popup has to refuse them by what arrives or
    // by how long it takes. The byte E9 opens a three-byte sequence in UTF-8, which the "e" behind
    // it cannot continue. The oversized text is one byte over the limit. The web page begins with
    // two blanks, which must not hide its first tag.
    const Case cases[] = {
        {"missing", 404, "no such page", false},
        {"server error", 500, "oops", false},
        {"empty", 200, "", false},
        {"not UTF-8", 200, "Votre vie priv\xE9\x65", false},
        {"oversized", 200, std::string(GDPRPopup::kMaxTextBytes + 1, 'a'), false},
        {"a web page", 200, "  <html><head><title>Sign in</title></head><body>Portal</body></html>", false},
        {"a hung server", 200, "too late", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the server, so they are destroyed after it: its handlers refer to them.
        std::atomic<bool> gate{false};
        std::atomic<bool> fixed{false};
        LoopbackServer http;
        http.server().Get("/content/test_file.txt", [](const httplib::Request&, httplib::Response& response) {
            // Without the line end that PublisherServer sends: the test file counts with it and
            // without it.
            response.set_content("reel-deep publisher test file", "text/plain");
        });
        http.server().Get("/gdpr.txt", [&](const httplib::Request&, httplib::Response& response) {
            if (fixed) {
                response.set_content(SampleConsentText(), "text/plain");
                return;
            }
            // The hung server answers after three seconds at the latest, and with status 200. The
            // popup can fail in this row only because the download gives up earlier.
            if (c.hang) WaitForGate(gate, 3.0);
            response.status = c.status;
            response.set_content(c.body, "text/plain");
        });
        http.Start();
        PointAt(http.Url(""));
        // Starts without an answer even though the row before ended with a stored 0; the HasKey
        // check below relies on that.
        GameScene s(Fresh());
        ASSERT_TRUE(WaitForState(s, GDPRPopup::State::Failed));
        // Lets the handler of the hung row finish, now that the popup has given up on it.
        gate = true;
        GDPRPopup& popup = *ConsentPopup(s);
        EXPECT_FALSE(Shows(&popup.buttonAgree->gameObject()));
        EXPECT_FALSE(Shows(&popup.buttonDisagree->gameObject())) << "no decline that would be saved for ever";
        EXPECT_FALSE(Shows(&popup.textScroll->gameObject()));
        EXPECT_FALSE(Shows(popup.loadingAnimation));
        EXPECT_TRUE(Shows(popup.failedPanel));
        // Nothing of the refused body may reach the label, not even a part of it.
        EXPECT_EQ(popup.mainText->text(), "");
        EXPECT_FALSE(Preferences::HasKey(kKey));

        // Retry: the text comes this time and can be agreed to.
        fixed = true;
        // The same popup object loads again, so the reference taken above stays in use for the
        // checks that follow.
        EXPECT_TRUE(s.Click(*popup.buttonRetry));
        ASSERT_TRUE(WaitForState(s, GDPRPopup::State::Shown));
        EXPECT_TRUE(popup.buttonAgree->interactable());
        EXPECT_EQ(popup.mainText->text(), SampleConsentText());
        fixed = false;
        EXPECT_TRUE(s.Click(*popup.buttonDisagree));  // (answers; the later case below saves nothing)
        EXPECT_EQ(Preferences::GetInt(kKey, -1), 0);
    }

    // "Later" closes the popup with nothing saved: the next start asks again.
    LoopbackServer http;
    std::atomic<bool> fixed{false};
    http.server().Get("/content/test_file.txt", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("reel-deep publisher test file", "text/plain");
    });
    http.server().Get("/gdpr.txt", [&](const httplib::Request&, httplib::Response& response) {
        response.status = fixed ? 200 : 503;
        response.set_content(fixed ? SampleConsentText() : "busy", "text/plain");
    });
    http.Start();
    PointAt(http.Url(""));
    GameScene s(Fresh());
    ASSERT_TRUE(WaitForState(s, GDPRPopup::State::Failed));
    EXPECT_TRUE(s.Click(*ConsentPopup(s)->buttonLater));
    s.game.Frames(2);
    EXPECT_EQ(ConsentPopup(s), nullptr);
    EXPECT_FALSE(Preferences::HasKey(kKey));
    // Closing with "later" leaves the ads as they are before an answer: without consent.
    EXPECT_FALSE(s.parts.adsSdk->hasUserConsent());
    fixed = true;
    // The server is repaired first, so the new start can get as far as showing the text. It asks
    // again because no key was stored.
    s.Restart();
    EXPECT_TRUE(WaitForState(s, GDPRPopup::State::Shown)) << "asked again at the next start";
}

TEST_F(StartupTest, ASecondSceneDoesNotRepeatTheStartUp) {
    PublisherServer server;
    server.http.Start();
    PointAt(server.http.Url(""));
    GameScene s(Fresh());
    ASSERT_TRUE(WaitForState(s, GDPRPopup::State::Shown));
    EXPECT_TRUE(s.Click(*ConsentPopup(s)->buttonAgree));
    OruUnifiedControl* control = OruUnifiedControl::Instance();
    // Both checks have to be over before the scene changes. After that, a count that is still 2
    // proves that no new one was started.
    ASSERT_TRUE(s.RunUntil([&] { return control->checksFinished() == 2; }, 10.0));
    Scene& scene = s.game.scene();
    const auto canvases = [&] {
        int n = 0;
        // Objects waiting to be destroyed are still in the list, so they are left out of the
        // count.
        for (const auto& object : scene.objects()) n += object->name() == "CrossPromoCanvas(Clone)" && !object->destroyQueued();
        return n;
    };
    EXPECT_EQ(canvases(), 1);
    // As a child of the control, the canvas survives the change of scene together with it.
    EXPECT_EQ(scene.Find("CrossPromoCanvas(Clone)")->transform().parent(), &control->transform());

    LogCapture log;
    scene.ChangeScene();
    EXPECT_TRUE(OruUnifiedControl::IsAwake()) << "the control survives the change of scene";
    EXPECT_EQ(canvases(), 1) << "and its service templates with it";
    // The old parts belong to the scene that was just left, so they are replaced by those of the
    // new one before a check uses them.
    s.parts = BuildMainScene(scene);
    s.game.Frames(90);
    EXPECT_EQ(OruUnifiedControl::Instance(), control);
    EXPECT_EQ(control->startupRuns(), 1);
    EXPECT_EQ(control->checksStarted(), 2);
    EXPECT_EQ(canvases(), 1);
    EXPECT_EQ(PopupCount(s), 0);
    EXPECT_TRUE(StartupLines(log).empty());
    EXPECT_EQ(server.testFileRequests, 2);
    // The new ads object was not there when the popup was answered, so it has to get the answer
    // from the control or the preferences.
    EXPECT_TRUE(s.parts.ads->personalisedAds()) << "the new scene's ads hear the answer of this run";
}

TEST_F(StartupTest, ThePopupTemplatesAreWiredAndTheWholeConsentTextCanBeScrolledTo) {
    GameScene s;
    for (const char* name : {PublisherBuilder::kConsentPopupTemplate, PublisherBuilder::kNoInternetPopupTemplate})
        ASSERT_NE(s.game.scene().Instantiate(name), nullptr) << name;
    // The check returns a list of problems, so an empty list means that both templates are
    // complete.
    EXPECT_EQ(Wiring::Check(s.game.scene()), std::vector<std::string>{});
    s.game.scene().Destroy(&NoInternetPopup(s)->gameObject());
    // Given the bundled text's address directly, the popup loads it without a server.
    ConsentPopup(s)->Init({}, "file:publisher/gdpr.txt");
    ASSERT_TRUE(WaitForState(s, GDPRPopup::State::Shown));
    const GDPRPopup& popup = *ConsentPopup(s);
    EXPECT_GT(popup.textScroll->scrollRange(), 0.0f) << "the sample text is longer than the sheet";
    // The text as the screen draws it: at the font's size in screen pixels, wrapped at the
    // rectangle's width in screen pixels.
    const UI::ElementFrame frame = UI::FrameOnScreen(popup.mainText->gameObject());
    const Vec2 pixels = frame.pixelScale();
    // The width is rounded down, because a wider wrap could keep a word on a line that the
    // rectangle has no room for.
    const TextLayout drawn = Fonts::Layout(popup.mainText->text(), static_cast<int>(std::lround(popup.mainText->fontSize() * pixels.y)),
                                           popup.mainText->bold(), static_cast<int>(std::floor(frame.rect.width * pixels.x)));
    // Both sides are in screen pixels. With a scale of 2, for example, a content 400 units high
    // has room for 800 pixels of drawn text.
    EXPECT_GE(popup.textScroll->content()->sizeDelta().y * pixels.y, static_cast<float>(drawn.height()))
        << "scrolled to its end, the last line shows";
}

// Each label of the popups, as the screen draws it in every language: whole words, inside its box.
TEST_F(StartupTest, ThePopupsLabelsFitInEveryLanguage) {
    GameScene s;
    auto& texts = *Oru::Localization::LocalizationService::Instance();
    // The language belongs to a shared service, so it is remembered here and put back at the end
    // for the tests that follow.
    const std::string before = texts.Localization();
    for (const std::string& language : DeviceLanguage::Names()) {
        SCOPED_TRACE(language);
        texts.Localization(language);
        GameObject* consent = s.game.scene().Instantiate(PublisherBuilder::kConsentPopupTemplate);
        GameObject* offline = s.game.scene().Instantiate(PublisherBuilder::kNoInternetPopupTemplate);
        s.game.Frames(2);  // their Start fills the labels
        // This panel shows after a failed download. It is switched on here so that its labels are
        // laid out and measured too.
        consent->GetComponent<GDPRPopup>()->failedPanel->SetActive(true);
        for (const GameObject* popup : {consent, offline})
            for (UI::Text* label : popup->GetComponentsInChildren<UI::Text>(true)) {
                // Text inside a scroll view may be taller than its box, and an empty label has
                // nothing to measure.
                if (label->text().empty() || label->gameObject().GetComponentInParent<UI::ScrollView>()) continue;
                SCOPED_TRACE(label->text());
                const UI::ElementFrame frame = UI::FrameOnScreen(label->gameObject());
                // The box is converted to screen pixels, the unit in which the text is laid out
                // below.
                const Vec2 box{frame.rect.width * frame.pixelScale().x, frame.rect.height * frame.pixelScale().y};
                const int drawn = static_cast<int>(std::lround(label->fontSize() * frame.pixelScale().y));
                const int wrap = static_cast<int>(std::floor(box.x));
                // A label that shrinks to fit fits when it fits at its smallest size.
                const int size = label->bestFit() ? static_cast<int>(std::lround(label->minFontSize() * frame.pixelScale().y))
                                                  : drawn;
                const TextLayout layout = Fonts::Layout(label->text(), size, label->bold(), wrap);
                // The two checks catch different misfits: a single word wider than the box is cut,
                // while too many lines make the text higher than the box.
                EXPECT_FALSE(layout.cutWords);
                EXPECT_LE(layout.height(), box.y);
            }
        // Removed before the next language, so each pair of popups fills its labels anew. The
        // frame gives the scene time to carry out the removal.
        s.game.scene().Destroy(consent);
        s.game.scene().Destroy(offline);
        s.game.Frames(1);
    }
    texts.Localization(before);
}

// Without PointAt the shipped settings apply, and their address leads to bundled files. The
// start-up takes the same steps as with a server: two successful checks, then the consent text.
TEST_F(StartupTest, TheBundledSampleContentAnswersLikeTheServer) {
    LogCapture log;
    GameScene s(Fresh());
    ASSERT_TRUE(WaitForState(s, GDPRPopup::State::Shown));
    EXPECT_EQ(ConsentPopup(s)->mainText->text(), SampleConsentText());
    EXPECT_EQ(Lines(log, kSuccess), 2);
    EXPECT_EQ(OruUnifiedControl::Instance()->testFileUrl(), "file:publisher/content/test_file.txt");
}

}  // namespace
