#include "platform/network/Downloads.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/base/Log.h"
#include "platform/network/DownloadState.h"
#include "platform/network/FileUrl.h"
#include "platform/network/UrlText.h"
#include "platform/network/Utf8.h"

namespace Engine {
namespace {

using StatePtr = std::shared_ptr<Download::State>;

constexpr const char* kAllowedProtocols = "http,https";
constexpr const char* kUserAgent = "ReelDeep/0.1";

bool IsHttpUrl(std::string_view url) {
    return UrlText::StartsWithNoCase(url, "http://") || UrlText::StartsWithNoCase(url, "https://");
}

// Spaces and control bytes never belong in a URL; curl would guess at them.
bool HasForbiddenBytes(std::string_view url) { return UrlText::HasControlBytes(url, true); }

// Queries often carry tokens; a log line names only the address.
std::string_view WithoutQuery(std::string_view url) { return url.substr(0, url.find_first_of("?#")); }

size_t CapOf(const Download::State& state) {
    if (state.options.maxBytes > 0) return state.options.maxBytes;
    return state.kind == DownloadKind::Text ? DownloadOptions::kTextCap : DownloadOptions::kBytesCap;
}

long Milliseconds(double seconds) {
    // curl reads 0 as "no time-out"; a time-out always ends.
    if (!(seconds > 0.001)) return 1;
    return static_cast<long>(std::min(seconds, 86400.0) * 1000.0);
}

void Fail(Download::State& state, DownloadError error, long httpStatus = 0, size_t bytesReceived = 0) {
    state.result = DownloadResult::Failure(error, httpStatus, bytesReceived);
    state.done = true;
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about " " + std::to_string(...).
    std::string line = "Downloads: ";
    line.append(WithoutQuery(state.url)).append(" failed: ").append(DownloadErrorName(error));
    if (httpStatus) line.append(" ").append(std::to_string(httpStatus));
    Log::Warning(line);
}

// The checks every received body goes through, from a server or from the assets folder.
void Accept(Download::State& state, std::string body, long httpStatus) {
    if (body.empty() && !state.options.allowEmpty) return Fail(state, DownloadError::EmptyBody, httpStatus);
    if (state.kind == DownloadKind::Text && !Utf8::IsValid(body)) return Fail(state, DownloadError::NotUtf8, httpStatus);
    state.result = DownloadResult::Success(std::move(body), httpStatus);
    state.done = true;
}

void ReadBundled(Download::State& state) {
    const FileUrl::Resolved resolved = FileUrl::Resolve(state.url);
    switch (resolved.outcome) {
        case FileUrl::Outcome::Ok: break;
        case FileUrl::Outcome::Malformed: return Fail(state, DownloadError::BadUrl);
        case FileUrl::Outcome::Outside: return Fail(state, DownloadError::OutsideAssets);
        case FileUrl::Outcome::Missing: return Fail(state, DownloadError::NotFound);
    }
    const size_t cap = CapOf(state);
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(resolved.file, error);
    if (error) return Fail(state, DownloadError::NotFound);
    if (size > cap) return Fail(state, DownloadError::TooLarge);
    std::ifstream in(resolved.file, std::ios::binary);
    if (!in) return Fail(state, DownloadError::NotFound);
    // One byte more than the size it had tells whether it grew past the cap since.
    std::string body(static_cast<size_t>(size) + 1, '\0');
    in.read(body.data(), static_cast<std::streamsize>(body.size()));
    if (in.bad()) return Fail(state, DownloadError::Network);
    body.resize(static_cast<size_t>(in.gcount()));
    if (body.size() > cap) return Fail(state, DownloadError::TooLarge);
    Accept(state, std::move(body), 0);
}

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

class Network {
public:
    ~Network() {
        CancelAll();
        if (multi_) curl_multi_cleanup(multi_);
        if (globalReady_) curl_global_cleanup();
    }

    DownloadOptions defaults;
    bool offline = false;

    Download Start(std::string url, DownloadKind kind, const DownloadOptions& options) {
        auto state = std::make_shared<Download::State>();
        state->url = std::move(url);
        state->kind = kind;
        state->options = options;
        DownloadError refusal = DownloadError::None;
        if (!offline && IsHttpUrl(state->url) && !HasForbiddenBytes(state->url)) {
            if (AddTransfer(state)) return Download(state);
            refusal = DownloadError::Network;
        }
        // Everything else ends at the next Poll, like a transfer, never inside this call.
        pending_.push_back({state, refusal});
        return Download(state);
    }

    void Poll(double waitSeconds) {
        StartPending();
        if (offline) {
            for (auto& transfer : transfers_)
                if (!transfer->state->done) Finish(*transfer, DownloadError::Offline);
        }
        DropEnded();
        if (!transfers_.empty()) {
            int running = 0;
            curl_multi_perform(multi_, &running);
            if (waitSeconds > 0.0 && running > 0) {
                curl_multi_poll(multi_, nullptr, 0, static_cast<int>(Milliseconds(waitSeconds)), nullptr);
                curl_multi_perform(multi_, &running);
            }
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                Transfer* transfer = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&transfer));
                if (transfer) Complete(*transfer, message->data.result);
            }
            DropEnded();
        }
        RunCallbacks();
    }

    size_t ActiveCount() const {
        return static_cast<size_t>(std::count_if(pending_.begin(), pending_.end(),
                                                 [](const auto& start) { return !start.state->done; })) +
               static_cast<size_t>(std::count_if(transfers_.begin(), transfers_.end(),
                                                 [](const auto& t) { return !t->state->done; }));
    }

    void CancelAll() {
        for (auto& start : pending_) Cancel(*start.state);
        for (auto& transfer : transfers_) Cancel(*transfer->state);
        DropEnded();
        pending_.clear();
        for (auto& state : deliveries_) state->callback = nullptr;
        deliveries_.clear();
    }

    void Deliver(const StatePtr& state) { deliveries_.push_back(state); }

private:
    static void Cancel(Download::State& state) {
        state.callback = nullptr;
        if (state.done) return;
        state.result = DownloadResult::Failure(DownloadError::Cancelled);
        state.done = true;
    }

    bool EnsureMulti() {
        if (multi_) return true;
        if (!globalReady_) {
            if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return false;
            globalReady_ = true;
        }
        multi_ = curl_multi_init();
        return multi_ != nullptr;
    }

    bool AddTransfer(const StatePtr& state) {
        if (!EnsureMulti()) return false;
        auto transfer = std::make_unique<Transfer>();
        transfer->state = state;
        transfer->cap = CapOf(*state);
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
            curl_multi_add_handle(multi_, easy) == CURLM_OK;
        if (!configured) {
            curl_easy_cleanup(easy);
            return false;
        }
        transfers_.push_back(std::move(transfer));
        return true;
    }

    void StartPending() {
        // A callback run below may start more; those wait for the next Poll.
        std::vector<PendingStart> starting;
        starting.swap(pending_);
        for (const PendingStart& start : starting) {
            Download::State& state = *start.state;
            if (state.done) continue;
            if (offline)
                Fail(state, DownloadError::Offline);
            else if (start.refusal != DownloadError::None)
                Fail(state, start.refusal);
            else if (HasForbiddenBytes(state.url) || !FileUrl::IsFileUrl(state.url))
                Fail(state, DownloadError::BadUrl);
            else
                ReadBundled(state);
            deliveries_.push_back(start.state);
        }
    }

    void Finish(Transfer& transfer, DownloadError error) {
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        Fail(*transfer.state, error, status, transfer.body.size());
        transfer.body.clear();
        deliveries_.push_back(transfer.state);
    }

    void Complete(Transfer& transfer, CURLcode code) {
        Download::State& state = *transfer.state;
        if (state.done) return;
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        if (code == CURLE_OK && !IsSuccess(status)) return Finish(transfer, DownloadError::HttpStatus);
        if (code != CURLE_OK) return Finish(transfer, transfer.overCap ? DownloadError::TooLarge : ErrorOf(code));
        Accept(state, std::move(transfer.body), status);
        deliveries_.push_back(transfer.state);
    }

    // Removes transfers that ended, were cancelled, or that nobody waits for any more.
    void DropEnded() {
        std::erase_if(transfers_, [this](const std::unique_ptr<Transfer>& transfer) {
            const bool abandoned = transfer->state.use_count() == 1 && !transfer->state->callback;
            if (!transfer->state->done && !abandoned) return false;
            curl_multi_remove_handle(multi_, transfer->easy);
            curl_easy_cleanup(transfer->easy);
            return true;
        });
    }

    void RunCallbacks() {
        std::vector<StatePtr> due;
        due.swap(deliveries_);
        for (const StatePtr& state : due) {
            if (!state->callback) continue;
            Download::Callback callback = std::move(state->callback);
            state->callback = nullptr;
            try {
                callback(state->result);
            } catch (const std::exception& e) {
                Log::Error(std::string("download callback stopped by an exception: ") + e.what());
            } catch (...) {
                Log::Error("download callback stopped by an unknown exception");
            }
        }
    }

    CURLM* multi_ = nullptr;
    bool globalReady_ = false;
    std::vector<std::unique_ptr<Transfer>> transfers_;
    struct PendingStart {
        StatePtr state;
        DownloadError refusal;  // None: decided when it starts
    };
    std::vector<PendingStart> pending_;  // file:, refused and offline downloads, ended at the next Poll
    std::vector<StatePtr> deliveries_;   // ended downloads whose callback runs at the next Poll
};

Network& TheNetwork() {
    static Network network;
    return network;
}

}  // namespace

Download Downloads::Text(std::string url, const DownloadOptions& options) {
    return Start(std::move(url), DownloadKind::Text, options);
}

Download Downloads::Bytes(std::string url, const DownloadOptions& options) {
    return Start(std::move(url), DownloadKind::Bytes, options);
}

Download Downloads::Start(std::string url, DownloadKind kind, const DownloadOptions& options) {
    return TheNetwork().Start(std::move(url), kind, options);
}

const DownloadOptions& Downloads::Defaults() { return TheNetwork().defaults; }
void Downloads::SetDefaults(const DownloadOptions& options) { TheNetwork().defaults = options; }
void Downloads::SetOffline(bool offline) { TheNetwork().offline = offline; }
bool Downloads::offline() { return TheNetwork().offline; }
void Downloads::Poll(double waitSeconds) { TheNetwork().Poll(waitSeconds); }
size_t Downloads::activeCount() { return TheNetwork().ActiveCount(); }
void Downloads::CancelAll() { TheNetwork().CancelAll(); }
void Downloads::Deliver(const std::shared_ptr<Download::State>& state) { TheNetwork().Deliver(state); }

}  // namespace Engine
