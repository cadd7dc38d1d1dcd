/*
 * Carries downloads from start to callback through one shared Network object. Start hands http and
 * https URLs to the transport and queues the rest; Poll settles the queued ones, lets the
 * transport move its transfers on, then runs the callbacks of what ended. The state shared with
 * the handle holds both the request and its result, and is marked done by Fail, Accept or Cancel.
 * Bundled files and server answers go through the same body checks.
 */
#include "platform/network/Downloads.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/base/Log.h"
#include "platform/network/DownloadState.h"
#include "platform/network/FileUrl.h"
#include "platform/network/HttpTransfers.h"
#include "platform/network/UrlText.h"
#include "platform/network/Utf8.h"

namespace Engine {
namespace {

using StatePtr = std::shared_ptr<Download::State>;

bool IsHttpUrl(std::string_view url) {
    return UrlText::StartsWithNoCase(url, "http://") || UrlText::StartsWithNoCase(url, "https://");
}

// Spaces and control bytes never belong in a URL; curl would guess at them.
bool HasForbiddenBytes(std::string_view url) { return UrlText::HasControlBytes(url, true); }

// Queries often carry tokens; a log line names only the address.
std::string_view WithoutQuery(std::string_view url) { return url.substr(0, url.find_first_of("?#")); }

// A maxBytes above zero wins even when it is larger than the kind's own cap.
size_t CapOf(const Download::State& state) {
    if (state.options.maxBytes > 0) return state.options.maxBytes;
    return state.kind == DownloadKind::Text ? DownloadOptions::kTextCap : DownloadOptions::kBytesCap;
}

// Replaces the whole result, so nothing of an earlier one survives. It does not queue the
// callback: that stays with the caller, as StartPending does after each of its branches.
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
    // An empty body that is allowed still passes the UTF-8 check, which finds no byte to reject.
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
    // Refusing by size first avoids allocating a buffer for a file that is over the cap anyway.
    if (size > cap) return Fail(state, DownloadError::TooLarge);
    std::ifstream in(resolved.file, std::ios::binary);
    if (!in) return Fail(state, DownloadError::NotFound);
    // One byte more than the size it had tells whether it grew past the cap since.
    std::string body(static_cast<size_t>(size) + 1, '\0');
    // Asking for one byte more than an unchanged file holds runs into its end and sets failbit,
    // which is expected, so only badbit counts as an error below. For a 10-byte file the buffer
    // has 11 bytes, gcount() gives 10 and the body shrinks to 10. With a cap of 10, a file that
    // has grown meanwhile gives 11 and is refused as too large.
    in.read(body.data(), static_cast<std::streamsize>(body.size()));
    if (in.bad()) return Fail(state, DownloadError::Network);
    body.resize(static_cast<size_t>(in.gcount()));
    if (body.size() > cap) return Fail(state, DownloadError::TooLarge);
    Accept(state, std::move(body), 0);
}

class Network {
public:
    // Members outlive the destructor body, so the transport and both queues can still be used
    // here.
    ~Network() { CancelAll(); }

    DownloadOptions defaults;
    bool offline = false;

    Download Start(std::string url, DownloadKind kind, const DownloadOptions& options) {
        auto state = std::make_shared<Download::State>();
        state->url = std::move(url);
        state->kind = kind;
        state->options = options;
        DownloadError refusal = DownloadError::None;
        if (!offline && IsHttpUrl(state->url) && !HasForbiddenBytes(state->url)) {
            // When the transport cannot start the transfer, the caller still gets a handle, and
            // the failure arrives through the next Poll like that of a transfer that broke later.
            if (http_.Add(state)) return Download(state);
            refusal = DownloadError::Network;
        }
        // Everything else ends at the next Poll, like a transfer, never inside this call.
        pending_.push_back({state, refusal});
        return Download(state);
    }

    void Poll(double waitSeconds) {
        // Queued downloads are settled first, so their callbacks run within this same Poll.
        // FailAll comes before DropEnded so that the transfers it cuts off are already in
        // deliveries_ when the transport forgets them.
        StartPending();
        if (offline) http_.FailAll(DownloadError::Offline, deliveries_);
        http_.DropEnded();
        http_.Poll(waitSeconds, deliveries_);
        RunCallbacks();
    }

    size_t ActiveCount() const {
        return static_cast<size_t>(std::count_if(pending_.begin(), pending_.end(),
                                                 [](const auto& start) { return !start.state->done; })) +
               http_.ActiveCount();
    }

    void CancelAll() {
        // Each state is marked done before DropEnded, which lets go of transfers that ended or
        // were cancelled. States waiting in deliveries_ keep the result they have and lose only
        // their callback.
        for (auto& start : pending_) Cancel(*start.state);
        for (const StatePtr& state : http_.States()) Cancel(*state);
        http_.DropEnded();
        pending_.clear();
        for (auto& state : deliveries_) state->callback = nullptr;
        deliveries_.clear();
    }

    void Deliver(const StatePtr& state) { deliveries_.push_back(state); }

private:
    static void Cancel(Download::State& state) {
        state.callback = nullptr;
        // Cancelling after the end drops the callback but keeps the finished result, so a success
        // is not turned into a failure.
        if (state.done) return;
        state.result = DownloadResult::Failure(DownloadError::Cancelled);
        state.done = true;
    }

    void StartPending() {
        // A callback run below may start more; those wait for the next Poll.
        std::vector<PendingStart> starting;
        starting.swap(pending_);
        for (const PendingStart& start : starting) {
            Download::State& state = *start.state;
            // A download that ended while it was queued is not started, nor is it delivered from
            // here.
            if (state.done) continue;
            // The order of these checks decides which error is reported: offline comes before a
            // refusal, and a refusal before a bad address. An http URL with a space in it was kept
            // from the transport by Start and ends here as BadUrl.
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

    void RunCallbacks() {
        std::vector<StatePtr> due;
        // After the swap, a callback that leads to another Deliver adds to the fresh deliveries_
        // and not to the vector being walked; that delivery waits for the next Poll.
        due.swap(deliveries_);
        for (const StatePtr& state : due) {
            if (!state->callback) continue;
            // Moving the callback out makes it run at most once and keeps it alive even if it
            // replaces state->callback while running. The explicit null is needed because a
            // moved-from function object is not guaranteed to be empty.
            Download::Callback callback = std::move(state->callback);
            state->callback = nullptr;
            // Catching inside the loop lets the remaining callbacks run after one of them throws.
            try {
                callback(state->result);
            } catch (const std::exception& e) {
                Log::Error(std::string("download callback stopped by an exception: ") + e.what());
            } catch (...) {
                Log::Error("download callback stopped by an unknown exception");
            }
        }
    }

    HttpTransfers http_;
    struct PendingStart {
        StatePtr state;
        DownloadError refusal;  // None: decided when it starts
    };
    std::vector<PendingStart> pending_;  // file:, refused and offline downloads, ended at the next Poll
    std::vector<StatePtr> deliveries_;   // ended downloads whose callback runs at the next Poll
};

Network& TheNetwork() {
    // Built on first use, so the initialization order of other static objects does not matter.
    static Network network;
    return network;
}

}  // namespace

void DownloadsFail(Download::State& state, DownloadError error, long httpStatus, size_t bytesReceived) {
    Fail(state, error, httpStatus, bytesReceived);
}
void DownloadsAccept(Download::State& state, std::string body, long httpStatus) { Accept(state, std::move(body), httpStatus); }
size_t DownloadsCap(const Download::State& state) { return CapOf(state); }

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
// Each state copies its options at the start, so new defaults leave downloads already started as
// they were.
void Downloads::SetDefaults(const DownloadOptions& options) { TheNetwork().defaults = options; }
void Downloads::SetOffline(bool offline) { TheNetwork().offline = offline; }
bool Downloads::offline() { return TheNetwork().offline; }
void Downloads::Poll(double waitSeconds) { TheNetwork().Poll(waitSeconds); }
size_t Downloads::activeCount() { return TheNetwork().ActiveCount(); }
void Downloads::CancelAll() { TheNetwork().CancelAll(); }
void Downloads::Deliver(const std::shared_ptr<Download::State>& state) { TheNetwork().Deliver(state); }

}  // namespace Engine
