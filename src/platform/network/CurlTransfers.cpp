/*
 * Runs HTTP downloads side by side on one curl multi handle. Add pairs a shared Download::State
 * with its own easy handle; Poll lets curl work, during which Receive gathers the body, then hands
 * each finished transfer to Complete, which settles the state and appends it to the caller's list.
 * DropEnded frees the curl handles afterwards. A state may become done from outside, through
 * Download::Cancel, so the code checks that flag before it writes an outcome.
 */
#include "platform/network/HttpTransfers.h"

#include <curl/curl.h>

#include <algorithm>
#include <string>

namespace Engine {
namespace {

using StatePtr = std::shared_ptr<Download::State>;

constexpr const char* kAllowedProtocols = "http,https";
constexpr const char* kUserAgent = "ReelDeep/0.1";

// The negated test also sends negative values and NaN to 1. The one-day ceiling keeps the product
// at 86,400,000 at most, which fits a 32-bit long; 2.5 seconds gives 2500.
long Milliseconds(double seconds) {
    // curl reads 0 as "no time-out"; a time-out always ends.
    if (!(seconds > 0.001)) return 1;
    return static_cast<long>(std::min(seconds, 86400.0) * 1000.0);
}

// curl keeps raw pointers to this object for Receive and Poll, so it must stay at one address
// until its easy handle is cleaned up. It does not free that handle itself.
struct Transfer {
    StatePtr state;
    CURL* easy = nullptr;
    std::string body;
    size_t cap = 0;
    bool overCap = false;
};

bool IsSuccess(long status) { return status >= 200 && status <= 299; }

size_t Receive(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    long status = 0;
    curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
    // An error page is never shown to anyone: it is read past, not kept.
    if (!IsSuccess(status)) return bytes;
    // The body never outgrows the cap, so the subtraction cannot wrap. With a cap of 1000 and 900
    // bytes held, a chunk of 100 fits and one of 200 stops the transfer. This also covers replies
    // that announce no length, which curl's own size limit cannot refuse up front.
    if (bytes > transfer->cap - transfer->body.size()) {
        transfer->overCap = true;
        return 0;  // curl stops the transfer here
    }
    transfer->body.append(data, bytes);
    return bytes;
}

DownloadError ErrorOf(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: return DownloadError::Timeout;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT: return DownloadError::Unreachable;
        // The first URL's scheme was checked before the transfer, so only a redirect gets here.
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_TOO_MANY_REDIRECTS: return DownloadError::RedirectRefused;
        case CURLE_FILESIZE_EXCEEDED: return DownloadError::TooLarge;
        case CURLE_URL_MALFORMAT: return DownloadError::BadUrl;
        default: return DownloadError::Network;
    }
}

}  // namespace

struct HttpTransfers::Impl {
    ~Impl() {
        // The order matters to libcurl: easy handles leave the multi handle before they are
        // cleaned up, and the global cleanup comes last.
        for (auto& transfer : transfers) {
            curl_multi_remove_handle(multi, transfer->easy);
            curl_easy_cleanup(transfer->easy);
        }
        if (multi) curl_multi_cleanup(multi);
        if (globalReady) curl_global_cleanup();
    }

    bool EnsureMulti() {
        if (multi) return true;
        // globalReady is kept apart from multi so that a retry after a failed curl_multi_init does
        // not initialise curl globally twice, against the single cleanup in the destructor.
        if (!globalReady) {
            if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return false;
            globalReady = true;
        }
        multi = curl_multi_init();
        return multi != nullptr;
    }

    void Finish(Transfer& transfer, DownloadError error, std::vector<StatePtr>& ended) {
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        // The size of the partial body is passed on here, so the body may be cleared only
        // afterwards. The status is 0 when no response arrived.
        DownloadsFail(*transfer.state, error, status, transfer.body.size());
        transfer.body.clear();
        ended.push_back(transfer.state);
    }

    void Complete(Transfer& transfer, CURLcode code, std::vector<StatePtr>& ended) {
        Download::State& state = *transfer.state;
        // A cancelled download keeps its Cancelled result and is not reported as ended.
        if (state.done) return;
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        // curl counts a 404 as a successful transfer, so the status has to be checked separately.
        if (code == CURLE_OK && !IsSuccess(status)) return Finish(transfer, DownloadError::HttpStatus, ended);
        // Stopping in Receive reaches this point as a write error, which ErrorOf would turn into
        // Network; overCap keeps the real cause.
        if (code != CURLE_OK) return Finish(transfer, transfer.overCap ? DownloadError::TooLarge : ErrorOf(code), ended);
        DownloadsAccept(state, std::move(transfer.body), status);
        ended.push_back(transfer.state);
    }

    CURLM* multi = nullptr;
    bool globalReady = false;
    std::vector<std::unique_ptr<Transfer>> transfers;
};

HttpTransfers::HttpTransfers() : impl_(std::make_unique<Impl>()) {}
HttpTransfers::~HttpTransfers() = default;

bool HttpTransfers::Add(const StatePtr& state) {
    Impl& d = *impl_;
    if (!d.EnsureMulti()) return false;
    auto transfer = std::make_unique<Transfer>();
    transfer->state = state;
    transfer->cap = DownloadsCap(*state);
    transfer->easy = curl_easy_init();
    if (!transfer->easy) return false;
    CURL* easy = transfer->easy;
    const DownloadOptions& o = state->options;
    // Each setting is checked: an older libcurl without the protocol lists must not quietly
    // follow a redirect to file: or anything else.
    const bool configured =
        curl_easy_setopt(easy, CURLOPT_URL, state->url.c_str()) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, o.maxRedirects))) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(o.connectTimeout)) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(o.timeout)) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->cap)) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Receive) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get()) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get()) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent) == CURLE_OK &&
        curl_multi_add_handle(d.multi, easy) == CURLM_OK;
    // Joining the multi handle is the last step of the chain, so after any failure the easy handle
    // is not attached and can be cleaned up directly.
    if (!configured) {
        curl_easy_cleanup(easy);
        return false;
    }
    // Only the unique_ptr moves; the Transfer that curl points to stays where it is, even when the
    // vector grows.
    d.transfers.push_back(std::move(transfer));
    return true;
}

void HttpTransfers::Poll(double waitSeconds, std::vector<StatePtr>& ended) {
    Impl& d = *impl_;
    // Besides saving work, this keeps a multi handle that was never created away from curl.
    if (d.transfers.empty()) return;
    int running = 0;
    curl_multi_perform(d.multi, &running);
    if (waitSeconds > 0.0 && running > 0) {
        curl_multi_poll(d.multi, nullptr, 0, static_cast<int>(Milliseconds(waitSeconds)), nullptr);
        curl_multi_perform(d.multi, &running);
    }
    int left = 0;
    // Removing an easy handle invalidates its message, so handles are removed only after this
    // loop, in DropEnded.
    while (CURLMsg* message = curl_multi_info_read(d.multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&transfer));
        if (transfer) d.Complete(*transfer, message->data.result, ended);
    }
    DropEnded();
}

void HttpTransfers::FailAll(DownloadError error, std::vector<StatePtr>& ended) {
    // Ended transfers stay in the list, with their curl handles, until DropEnded removes them.
    for (auto& transfer : impl_->transfers)
        if (!transfer->state->done) impl_->Finish(*transfer, error, ended);
}

void HttpTransfers::DropEnded() {
    Impl& d = *impl_;
    std::erase_if(d.transfers, [&d](const std::unique_ptr<Transfer>& transfer) {
        // A count of 1 means that only this Transfer still holds the state, so without a callback
        // nobody can receive the result. Copies from States() raise the count and keep the
        // transfer alive.
        const bool abandoned = transfer->state.use_count() == 1 && !transfer->state->callback;
        if (!transfer->state->done && !abandoned) return false;
        curl_multi_remove_handle(d.multi, transfer->easy);
        curl_easy_cleanup(transfer->easy);
        return true;
    });
}

size_t HttpTransfers::ActiveCount() const {
    return static_cast<size_t>(std::count_if(impl_->transfers.begin(), impl_->transfers.end(),
                                             [](const auto& t) { return !t->state->done; }));
}

std::vector<StatePtr> HttpTransfers::States() const {
    std::vector<StatePtr> states;
    for (const auto& transfer : impl_->transfers) states.push_back(transfer->state);
    return states;
}

}  // namespace Engine
