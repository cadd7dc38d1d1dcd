/*
 * Runs downloads against small loopback HTTP servers and bundled files, and checks how each one
 * ends: its error, HTTP status, body and the number of transfers still active. A test registers
 * its routes, starts the server and then asks it for URLs. The transfers move on when
 * Downloads::Poll runs, either through WaitFor, which polls until the download is done or a guard
 * time is over, or through the frames of a HeadlessGame. The active transfers and the offline
 * switch belong to the whole process, so the fixture resets both after each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "NetworkTestSupport.h"
#include "support/HeadlessGame.h"
#include "support/LoopbackServer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/network/Downloads.h"

using namespace Engine;

namespace {

class DownloadsTest : public ::testing::Test {
protected:
    // Runs after a failed test too. Without it, a test that stops while the switch is on would
    // leave the next ones offline, and a transfer to a silent server would still count in their
    // activeCount().
    void TearDown() override {
        Downloads::CancelAll();
        Downloads::SetOffline(false);
    }
};

// Status and body are captured by value because the handler runs at each request, when the
// arguments of this call are long gone.
void Answer(httplib::Server& server, const std::string& path, int status, const std::string& body) {
    server.Get(path, [status, body](const httplib::Request&, httplib::Response& response) {
        response.status = status;
        response.set_content(body, "text/plain");
    });
}

// set_redirect answers 302 unless told otherwise, which is the status the redirect cases below
// expect.
void Redirect(httplib::Server& server, const std::string& path, const std::string& to) {
    server.Get(path, [to](const httplib::Request&, httplib::Response& response) { response.set_redirect(to); });
}

// Each route or URL stands for one way a download can end. The text and the bytes kind meet the
// same Latin-1 body, so the table also shows that the UTF-8 check belongs to text alone.
TEST_F(DownloadsTest, OnlyA2xxAnswerWithAnAcceptableBodySucceeds) {
    LoopbackServer http;
    httplib::Server& s = http.server();
    Answer(s, "/text", 200, "hello");
    Answer(s, "/missing", 404, "no such page");
    Answer(s, "/broken", 500, "oops");
    Answer(s, "/empty", 200, "");
    Answer(s, "/latin1", 200, "caf\xE9");
    Redirect(s, "/moved", "/text");
    // A page that redirects to itself has no final answer, so the limit on redirects is what ends
    // this download.
    Redirect(s, "/loop", "/loop");
    Redirect(s, "/to-file", "file:///etc/hostname");
    Redirect(s, "/to-bundled", "file:publisher/gdpr.txt");
    http.Start();

    // Every server here answers at once: the default time-outs only matter on a machine under load.
    const DownloadOptions answered;
    DownloadOptions allowEmpty;
    allowEmpty.allowEmpty = true;
    DownloadOptions noRedirects;
    // With no redirect allowed, the first 302 already ends the download, and that 302 stays in the
    // result.
    noRedirects.maxRedirects = 0;
    // The status is that of the last answer received, or 0 if there was none. The body is empty
    // for every failure, even where the server sent one: /missing answers "no such page", yet the
    // result holds nothing.
    struct Case {
        std::string url;
        DownloadKind kind;
        DownloadOptions options;
        DownloadError error;
        long status;
        std::string body;
    };
    // ClosedPort binds a free port and releases it again, so a connection to it is refused at once
    // instead of running into a time-out.
    const std::string refused = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/text";
    const Case cases[] = {
        {http.Url("/text"), DownloadKind::Text, answered, DownloadError::None, 200, "hello"},
        {http.Url("/moved"), DownloadKind::Text, answered, DownloadError::None, 200, "hello"},
        {http.Url("/moved"), DownloadKind::Text, noRedirects, DownloadError::RedirectRefused, 302, ""},
        {http.Url("/missing"), DownloadKind::Text, answered, DownloadError::HttpStatus, 404, ""},
        {http.Url("/broken"), DownloadKind::Bytes, answered, DownloadError::HttpStatus, 500, ""},
        {http.Url("/empty"), DownloadKind::Text, answered, DownloadError::EmptyBody, 200, ""},
        {http.Url("/empty"), DownloadKind::Text, allowEmpty, DownloadError::None, 200, ""},
        {http.Url("/latin1"), DownloadKind::Text, answered, DownloadError::NotUtf8, 200, ""},
        {http.Url("/latin1"), DownloadKind::Bytes, answered, DownloadError::None, 200, "caf\xE9"},
        {http.Url("/loop"), DownloadKind::Text, answered, DownloadError::RedirectRefused, 302, ""},
        {http.Url("/to-file"), DownloadKind::Text, answered, DownloadError::RedirectRefused, 302, ""},
        // Our own file: form is no URL curl would follow at all.
        {http.Url("/to-bundled"), DownloadKind::Text, answered, DownloadError::BadUrl, 302, ""},
        {refused, DownloadKind::Text, answered, DownloadError::Unreachable, 0, ""},
        {"ftp://127.0.0.1/text", DownloadKind::Text, answered, DownloadError::BadUrl, 0, ""},
        {"http://127.0.0.1/a b", DownloadKind::Text, answered, DownloadError::BadUrl, 0, ""},
        {"", DownloadKind::Text, answered, DownloadError::BadUrl, 0, ""},
    };
    // All at once: the multi interface carries them side by side.
    std::vector<Download> downloads;
    // Pushed in the order of the table, so downloads[i] belongs to cases[i] in the loop below.
    for (const Case& c : cases) downloads.push_back(Downloads::Start(c.url, c.kind, c.options));
    for (size_t i = 0; i < downloads.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.url);
        // Polling for one download moves the others on too, so later ones may be done before their
        // turn comes.
        const DownloadResult result = WaitFor(downloads[i]);
        EXPECT_EQ(result.ok, c.error == DownloadError::None);
        EXPECT_EQ(result.error, c.error) << DownloadErrorName(result.error);
        EXPECT_EQ(result.httpStatus, c.status);
        EXPECT_EQ(result.body, c.body);
    }
    // The handles in `downloads` are still alive here: a finished transfer must leave the active
    // count without waiting for its handle to go.
    EXPECT_EQ(Downloads::activeCount(), 0u);
}

// The kernel completes the handshake for the silent server, so the connect time-out has nothing to
// catch. It is the time-out of the whole transfer, 0.5 s in QuickOptions, that must end it.
TEST_F(DownloadsTest, AServerThatAcceptsAndNeverAnswersTimesOutInsteadOfHanging) {
    SilentServer silent;
    const auto started = std::chrono::steady_clock::now();
    const Download download = Downloads::Text(silent.Url("/content/test_file.txt"), QuickOptions());
    // The guard of 20 s lies far above the 5 s allowed below. If the time-out did not work,
    // WaitFor would return after 20 s with the download not done, and the checks would tell the
    // two apart.
    const DownloadResult result = WaitFor(download, 20.0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_TRUE(download.done());
    EXPECT_EQ(result.error, DownloadError::Timeout) << DownloadErrorName(result.error);
    EXPECT_LT(seconds, 5.0) << "a 0.5 s time-out must end the transfer, not the test's own guard";
}

// The server offers 100 MiB, sent in chunks or with its length announced. The counter `sent` shows
// from the server's side how much left it before the client hung up.
TEST_F(DownloadsTest, ABodyOverTheCapIsCutOffWhileItArrives) {
    constexpr size_t kHundredMegabytes = size_t{100} << 20;
    LoopbackServer http;
    // Atomic because the handlers add to it on the server's side while the test reads and resets
    // it.
    std::atomic<size_t> sent{0};
    // Writes 64 KiB at a time, which makes 1600 chunks for the full 104,857,600 bytes. A failed
    // write means that the client has closed the connection, and returning false makes the server
    // give up the response.
    const auto stream = [&sent](httplib::DataSink& sink) {
        static const std::string chunk(size_t{64} << 10, 'x');
        while (sent < kHundredMegabytes) {
            if (!sink.write(chunk.data(), chunk.size())) return false;
            sent += chunk.size();
        }
        // Marks the end of the body, which a chunked response needs because no length was
        // announced.
        sink.done();
        return true;
    };
    // Without a length the cap can only act on what arrives; with one, curl refuses before the body.
    http.server().Get("/endless", [&](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("application/octet-stream",
                                              [&](size_t, httplib::DataSink& sink) { return stream(sink); });
    });
    http.server().Get("/announced", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(kHundredMegabytes, "application/octet-stream",
                                      [&](size_t, size_t, httplib::DataSink& sink) { return stream(sink); });
    });
    http.Start();

    struct Case {
        const char* path;
        DownloadKind kind;
        size_t cap;
    };
    const Case cases[] = {
        {"/endless", DownloadKind::Text, DownloadOptions::kTextCap},
        {"/endless", DownloadKind::Bytes, DownloadOptions::kBytesCap},
        {"/announced", DownloadKind::Bytes, DownloadOptions::kBytesCap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.kind == DownloadKind::Text ? " as text" : " as bytes"));
        // The three cases share one counter, and `stream` stops at the total: without the reset a
        // later case would start with the bytes of the one before.
        sent = 0;
        DownloadOptions options;
        // Long enough for the cap, not the clock, to end the transfer. The 30 s guard of WaitFor
        // lies above it in turn.
        options.timeout = 20.0;
        const DownloadResult result = WaitFor(Downloads::Start(http.Url(c.path), c.kind, options), 30.0);
        EXPECT_EQ(result.error, DownloadError::TooLarge) << DownloadErrorName(result.error);
        EXPECT_TRUE(result.body.empty());
        EXPECT_LE(result.bytesReceived, c.cap) << "never more than the cap is held";
        // Without an announced length the bytes must really have arrived up to near the cap. The
        // announced body may be refused with none received, so this check leaves it out.
        if (std::string(c.path) == "/endless") {
            EXPECT_GT(result.bytesReceived, c.cap / 2);
        }
        // What the server got out before the connection closed: socket buffers beyond the cap, not 100 MB.
        EXPECT_LT(sent.load(), c.cap + (size_t{32} << 20));
    }
}

// Covers a transfer already running when the switch is thrown, and a web and a bundled download
// started afterwards. Bundled content needs no network but must fail as well.
TEST_F(DownloadsTest, TheOfflineSwitchFailsEveryDownloadAndCutsOffOnesUnderWay) {
    LoopbackServer http;
    Answer(http.server(), "/text", 200, "hello");
    http.Start();
    SilentServer silent;
    const Download underWay = Downloads::Text(silent.Url("/slow"), QuickOptions());
    // One poll gets the transfer going, so that the switch cuts off a running one and not one that
    // is merely queued.
    Downloads::Poll();
    Downloads::SetOffline(true);
    const Download web = Downloads::Text(http.Url("/text"));
    const Download bundled = Downloads::Text("file:publisher/gdpr.txt");
    for (const Download* download : {&underWay, &web, &bundled}) {
        SCOPED_TRACE(download->url());
        EXPECT_EQ(WaitFor(*download).error, DownloadError::Offline);
    }
    // Counts requests to `http` alone; the transfer under way went to the silent server.
    EXPECT_EQ(http.requests(), 0) << "offline, nothing reaches the server";

    Downloads::SetOffline(false);
    EXPECT_TRUE(WaitFor(Downloads::Text(http.Url("/text"))).ok);
}

// The download must be done directly after Cancel(), with no poll in between, and the callback
// registered before must stay silent.
TEST_F(DownloadsTest, ACancelledDownloadEndsAtOnceAndItsCallbackNeverRuns) {
    SilentServer silent;
    bool called = false;
    Download download = Downloads::Text(silent.Url("/slow"), QuickOptions());
    download.OnDone([&](const DownloadResult&) { called = true; });
    Downloads::Poll();
    download.Cancel();
    EXPECT_TRUE(download.done());
    EXPECT_EQ(download.result().error, DownloadError::Cancelled);
    // Gives a callback that was wrongly left in a queue several chances to run before the check.
    for (int i = 0; i < 5; ++i) Downloads::Poll(0.01);
    EXPECT_FALSE(called);
    EXPECT_EQ(Downloads::activeCount(), 0u);
}

// Adds no behaviour of its own; it is there because a routine is started on a component and ends
// with it.
class Waiter : public Component {};

// The URL is taken by value so that it lives in the coroutine's frame; a reference to the caller's
// temporary would dangle once the routine is suspended. `out` is a reference and must outlive the
// routine. It stays empty until the download has ended.
Routine AwaitInto(std::string url, std::optional<DownloadResult>& out) { out = co_await Downloads::Text(std::move(url)); }

// No call to Poll or WaitFor here: the frames of the game alone must carry the downloads to their
// end.
TEST_F(DownloadsTest, ARoutineAwaitsADownloadAndACallbackGetsItOnTheMainThread) {
    LoopbackServer http;
    Answer(http.server(), "/hello", 200, "hi there");
    http.Start();
    HeadlessGame game;
    auto* waiter = game.scene().CreateObject("waiter")->AddComponent<Waiter>();

    std::optional<DownloadResult> awaited;
    waiter->StartRoutine(AwaitInto(http.Url("/hello"), awaited));
    std::optional<DownloadResult> called;
    std::thread::id callbackThread;
    // The returned Download is dropped at the end of this statement. The callback must still come,
    // so a registered callback is enough to keep a transfer going.
    Downloads::Text(http.Url("/hello")).OnDone([&](const DownloadResult& result) {
        called = result;
        callbackThread = std::this_thread::get_id();
    });
    std::optional<DownloadResult> bundled;
    waiter->StartRoutine(AwaitInto("file:publisher/content/test_file.txt", bundled));

    // Stops as soon as all three results are in; 600 frames is the limit that turns a hang into a
    // failure.
    for (int frame = 0; frame < 600 && !(awaited && called && bundled); ++frame) game.Frames(1);
    ASSERT_TRUE(awaited && called && bundled);
    EXPECT_EQ(awaited->body, "hi there");
    EXPECT_EQ(called->body, "hi there");
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_TRUE(bundled->ok);
    // No HTTP answer is involved in a bundled file, so its status stays 0 although the download
    // succeeded.
    EXPECT_EQ(bundled->httpStatus, 0);
}

// The counterpart of the dropped handle above: here the routine holds the only interest in the
// transfer, and destroying its object must end both.
TEST_F(DownloadsTest, AWaiterDestroyedMidDownloadLeavesNothingBehind) {
    SilentServer silent;
    HeadlessGame game;
    GameObject* object = game.scene().CreateObject("waiter");
    std::optional<DownloadResult> awaited;
    // AwaitInto uses the default options, not the half-second ones of QuickOptions, so it is the
    // destruction that is meant to bring the count down.
    object->AddComponent<Waiter>()->StartRoutine(AwaitInto(silent.Url("/slow"), awaited));
    game.Frames(2);
    EXPECT_EQ(Downloads::activeCount(), 1u);
    game.scene().Destroy(object);
    game.Frames(2);
    EXPECT_EQ(Downloads::activeCount(), 0u) << "nobody waits for it any more, so the transfer is dropped";
    EXPECT_FALSE(awaited);
}

}  // namespace
