// The browser build's http and https transfers: the browser's fetch, streamed, so the cap cuts a
// transfer off as its body grows past it, with the same time-outs and redirect rules as the desktop's
// libcurl transfers. A page reaches only what the browser lets it: its own origin, or servers that
// allow it (CORS).
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/network/HttpTransfers.h"

namespace Engine {
namespace {

using StatePtr = std::shared_ptr<Download::State>;

// How a fetch ended, as reeldeep_fetch_ended reports it.
enum FetchEnd {
    kFetchOk = 0,
    kFetchHttpStatus = 1,
    kFetchTooLarge = 2,
    kFetchTimeout = 3,
    kFetchUnreachable = 4,
    kFetchRedirectRefused = 5,
    kFetchNetwork = 6,
    kFetchAborted = 7,
};

// Starts a GET. The connect time-out runs until the answer's headers come, the whole time-out until
// the body is in. maxRedirects 0 refuses any redirect; otherwise the browser follows them (it counts
// them itself and follows only http and https), and one that ends on another scheme is refused.
// The end comes back through Module._reeldeep_fetch_ended(id, end, status, body, size).
EM_JS(void, reeldeep_fetch_start, (int id, const char* url, double cap, double connectMs, double totalMs, int maxRedirects), {
    var address = UTF8ToString(url);
    var transfers = Module['reeldeepFetches'] = Module['reeldeepFetches'] || {};
    var abort = new AbortController();
    var timedOut = false;
    var ended = false;
    var clearTimers;
    function end(kind, status, bytes) {
        if (ended) return;
        ended = true;
        clearTimers();
        delete transfers[id];
        var size = bytes ? bytes.length : 0;
        var ptr = size ? _malloc(size) : 0;
        if (size) HEAPU8.set(bytes, ptr);
        Module['_reeldeep_fetch_ended'](id, kind, status, ptr, size);
    }
    var connect = setTimeout(function() { timedOut = true; abort.abort(); }, connectMs);
    var total = setTimeout(function() { timedOut = true; abort.abort(); }, totalMs);
    clearTimers = function() { clearTimeout(connect); clearTimeout(total); };
    // Aborted from the game: it has ended the download itself and hears nothing more.
    transfers[id] = function() { ended = true; clearTimers(); delete transfers[id]; abort.abort(); };
    fetch(address, { signal: abort.signal, redirect: maxRedirects > 0 ? 'follow' : 'manual',
                     credentials: 'omit', cache: 'no-store' }).then(function(response) {
        clearTimeout(connect);
        if (response.type === 'opaqueredirect') return end(5, 0, null);
        if (!/^https?:/i.test(response.url || address)) return end(5, 0, null);
        var status = response.status;
        // An error page is never shown to anyone: it is not read.
        if (status < 200 || status > 299) { abort.abort(); return end(1, status, null); }
        var reader = response.body.getReader();
        var chunks = [];
        var received = 0;
        function pump() {
            return reader.read().then(function(part) {
                if (part.done) {
                    var body = new Uint8Array(received);
                    var at = 0;
                    chunks.forEach(function(c) { body.set(c, at); at += c.length; });
                    return end(0, status, body);
                }
                received += part.value.length;
                if (received > cap) { abort.abort(); return end(2, status, null); }
                chunks.push(part.value);
                return pump();
            });
        }
        return pump();
    }).catch(function(error) {
        if (ended) return;
        end(timedOut ? 3 : (error && error.name === 'AbortError') ? 7 : 4, 0, null);
    });
});

EM_JS(void, reeldeep_fetch_abort, (int id), {
    var transfers = Module['reeldeepFetches'] || {};
    if (transfers[id]) transfers[id]();
});

struct Transfer {
    StatePtr state;
    bool ended = false;
};

std::map<int, Transfer>& Live() {
    static auto* live = new std::map<int, Transfer>;
    return *live;
}

// Ends delivered by the browser, for the next Poll to hand on.
std::vector<StatePtr>& Arrived() {
    static auto* arrived = new std::vector<StatePtr>;
    return *arrived;
}

double Milliseconds(double seconds) { return std::clamp(seconds, 0.001, 86400.0) * 1000.0; }

}  // namespace

struct HttpTransfers::Impl {
    int nextId = 1;
};

HttpTransfers::HttpTransfers() : impl_(std::make_unique<Impl>()) {}

HttpTransfers::~HttpTransfers() {
    for (auto& [id, transfer] : Live()) reeldeep_fetch_abort(id);
}

bool HttpTransfers::Add(const StatePtr& state) {
    const int id = impl_->nextId++;
    Live()[id] = Transfer{state};
    const DownloadOptions& o = state->options;
    reeldeep_fetch_start(id, state->url.c_str(), static_cast<double>(DownloadsCap(*state)),
                         Milliseconds(o.connectTimeout), Milliseconds(o.timeout), std::max(0, o.maxRedirects));
    return true;
}

void HttpTransfers::Poll(double, std::vector<StatePtr>& ended) {
    // A page cannot wait for the network inside a frame: answers arrive between frames.
    std::vector<StatePtr>& arrived = Arrived();
    ended.insert(ended.end(), arrived.begin(), arrived.end());
    arrived.clear();
    DropEnded();
}

void HttpTransfers::FailAll(DownloadError error, std::vector<StatePtr>& ended) {
    for (auto& [id, transfer] : Live()) {
        if (transfer.state->done) continue;
        DownloadsFail(*transfer.state, error);
        ended.push_back(transfer.state);
        reeldeep_fetch_abort(id);
    }
}

void HttpTransfers::DropEnded() {
    std::erase_if(Live(), [](auto& entry) {
        Transfer& transfer = entry.second;
        const bool abandoned = transfer.state.use_count() == 1 && !transfer.state->callback;
        if (!transfer.state->done && !abandoned) return false;
        if (!transfer.ended) reeldeep_fetch_abort(entry.first);
        return true;
    });
}

size_t HttpTransfers::ActiveCount() const {
    return static_cast<size_t>(std::count_if(Live().begin(), Live().end(), [](const auto& e) { return !e.second.state->done; }));
}

std::vector<StatePtr> HttpTransfers::States() const {
    std::vector<StatePtr> states;
    for (const auto& [id, transfer] : Live()) states.push_back(transfer.state);
    return states;
}

}  // namespace Engine

extern "C" EMSCRIPTEN_KEEPALIVE void reeldeep_fetch_ended(int id, int end, int status, char* body, int size) {
    using namespace Engine;
    std::unique_ptr<char, decltype(&std::free)> owned(body, &std::free);
    auto it = Live().find(id);
    if (it == Live().end()) return;
    Transfer& transfer = it->second;
    transfer.ended = true;
    Download::State& state = *transfer.state;
    if (state.done) return;  // cancelled, or cut off by the offline switch
    switch (end) {
        case kFetchOk: DownloadsAccept(state, std::string(body ? body : "", static_cast<size_t>(size)), status); break;
        case kFetchHttpStatus: DownloadsFail(state, DownloadError::HttpStatus, status); break;
        case kFetchTooLarge: DownloadsFail(state, DownloadError::TooLarge, status); break;
        case kFetchTimeout: DownloadsFail(state, DownloadError::Timeout); break;
        case kFetchUnreachable: DownloadsFail(state, DownloadError::Unreachable); break;
        case kFetchRedirectRefused: DownloadsFail(state, DownloadError::RedirectRefused); break;
        case kFetchAborted: return;
        default: DownloadsFail(state, DownloadError::Network); break;
    }
    Arrived().push_back(transfer.state);
}
