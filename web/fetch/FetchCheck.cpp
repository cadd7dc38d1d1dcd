// The browser's downloads against the routes web/check.py serves under /fetch/ on the page's own
// origin: each case starts a download through Engine::Downloads, as the game does, and waits for its
// end over the browser's main loop (a page cannot block). One line a case, then a summary.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/network/Downloads.h"

namespace {

using Engine::Download;
using Engine::DownloadError;
using Engine::DownloadKind;
using Engine::DownloadOptions;
using Engine::Downloads;

// Cases() fills these fields by position, so their order is part of the table: a new field belongs
// after the existing ones and needs a default, as `cancel` and `offline` have. `body` is compared
// only when `expected` is None; the failing rows leave it empty.
struct Case {
    const char* name;
    std::string path;  // on the page's origin; a full URL when it starts with "http"
    DownloadKind kind;
    DownloadOptions options;
    DownloadError expected;  // None: a success with `body`
    std::string body;
    bool cancel = false;
    bool offline = false;
};

// One value bounds both the connection and the whole download. With(5, 0) allows five seconds and
// no redirect at all, while With(0.5) keeps the five redirects.
DownloadOptions With(double timeout, int redirects = 5) {
    DownloadOptions o;
    o.connectTimeout = timeout;
    o.timeout = timeout;
    o.maxRedirects = redirects;
    return o;
}

std::vector<Case> Cases() {
    DownloadOptions capped;
    capped.maxBytes = 1000;
    return {
        {"a 200 text arrives", "/fetch/hello", DownloadKind::Text, {}, DownloadError::None, "hello, angler"},
        {"a redirect is followed", "/fetch/redirect", DownloadKind::Text, {}, DownloadError::None, "hello, angler"},
        {"no redirect is followed when none is allowed", "/fetch/redirect", DownloadKind::Text, With(5, 0),
         DownloadError::RedirectRefused, ""},
        {"a 404 is an http status", "/fetch/missing", DownloadKind::Text, {}, DownloadError::HttpStatus, ""},
        {"a body past the cap is cut off", "/fetch/big", DownloadKind::Bytes, capped, DownloadError::TooLarge, ""},
        {"a text past 1 MiB is cut off", "/fetch/huge", DownloadKind::Text, {}, DownloadError::TooLarge, ""},
        {"an empty body fails", "/fetch/empty", DownloadKind::Text, {}, DownloadError::EmptyBody, ""},
        {"a text that is not UTF-8 fails", "/fetch/latin1", DownloadKind::Text, {}, DownloadError::NotUtf8, ""},
        {"bytes need not be UTF-8", "/fetch/latin1", DownloadKind::Bytes, {}, DownloadError::None, "caf\xE9"},
        {"a slow server times out", "/fetch/slow", DownloadKind::Text, With(0.5), DownloadError::Timeout, ""},
        {"a closed port is unreachable", "http://127.0.0.1:1/", DownloadKind::Text, {}, DownloadError::Unreachable, ""},
        {"a cancelled download ends cancelled", "/fetch/slow", DownloadKind::Text, {}, DownloadError::Cancelled, "", true},
        {"offline, nothing is fetched", "/fetch/hello", DownloadKind::Text, {}, DownloadError::Offline, "", false, true},
    };
}

// The string is allocated on the wasm heap and belongs to the caller, who must free it.
// lengthBytesUTF8 leaves out the terminating zero, hence the extra byte.
EM_JS(char*, reeldeep_origin, (), {
    var origin = location.origin;
    var bytes = lengthBytesUTF8(origin) + 1;
    var out = _malloc(bytes);
    stringToUTF8(origin, out, bytes);
    return out;
});

struct Run {
    std::vector<Case> cases = Cases();
    // Index of the case in flight while `started` is true, otherwise of the one to start next. It
    // moves on only after the report.
    size_t next = 0;
    Download current;
    bool started = false;
    int passed = 0;
    int failed = 0;
    std::string origin;
};

// Allocated once and never deleted, so the state outlives main() and Tick can keep using it.
Run& TheRun() {
    static Run* run = new Run;
    return *run;
}

void Report(const Case& c, const Engine::DownloadResult& result) {
    Run& run = TheRun();
    // An expected success needs the exact body as well as `ok`. An expected failure needs the
    // exact error, so a timeout where HttpStatus is expected counts as failed.
    const bool ok = c.expected == DownloadError::None ? (result.ok && result.body == c.body)
                                                      : (!result.ok && result.error == c.expected);
    ok ? ++run.passed : ++run.failed;
    std::printf("fetch: %s %s", ok ? "ok  " : "FAIL", c.name);
    if (!ok) std::printf(" (got %s, status %ld, %zu bytes)", std::string(Engine::DownloadErrorName(result.error)).c_str(),
                         result.httpStatus, result.body.size());
    std::printf("\n");
}

// Runs one case at a time: a call returns early while a download is pending, and otherwise reports
// it and starts the next one in the same call.
void Tick() {
    Run& run = TheRun();
    Downloads::Poll();
    if (run.started && !run.current.done()) return;
    if (run.started) {
        Report(run.cases[run.next], run.current.result());
        // The offline switch belongs to Downloads, not to one download, so it is put back before
        // the next case.
        Downloads::SetOffline(false);
        ++run.next;
        run.started = false;
    }
    if (run.next == run.cases.size()) {
        std::printf("fetch: %d passed, %d failed\n", run.passed, run.failed);
        emscripten_cancel_main_loop();
        return;
    }
    const Case& c = run.cases[run.next];
    Downloads::SetOffline(c.offline);
    const std::string url = c.path.rfind("http", 0) == 0 ? c.path : run.origin + c.path;
    run.current = Downloads::Start(url, c.kind, c.options);
    if (c.cancel) run.current.Cancel();
    run.started = true;
}

}  // namespace

int main() {
    char* origin = reeldeep_origin();
    // The assignment copies the characters, so the buffer can be freed right after. The origin
    // must be set before the first Tick builds a URL.
    TheRun().origin = origin;
    std::free(origin);
    // The last argument 0 makes this call return instead of simulating an endless loop; a rate of
    // 0 runs Tick on the browser's animation frames.
    emscripten_set_main_loop(&Tick, 0, 0);
    return 0;
}
