#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/network/Download.h"
#include "platform/network/DownloadState.h"

namespace Engine {

// The http and https transfers behind Downloads: libcurl's multi interface on the desktop
// (CurlTransfers.cpp), the browser's fetch in the browser build (web/FetchTransfers.cpp). Downloads
// keeps what both share (file: URLs, the offline switch, the checks of a body, the callbacks); a
// transport only moves bytes, within the caps, time-outs and redirect rules of each state's options.
class HttpTransfers {
public:
    HttpTransfers();
    ~HttpTransfers();
    HttpTransfers(const HttpTransfers&) = delete;
    HttpTransfers& operator=(const HttpTransfers&) = delete;

    // Starts a GET of state->url (an http or https URL without forbidden bytes). False when the
    // transfer cannot be started at all.
    bool Add(const std::shared_ptr<Download::State>& state);
    // Moves the transfers on; those that ended (DownloadsEnd/DownloadsFail set their result) are
    // appended to `ended`. With waitSeconds > 0 and a transfer in flight, may wait that long first.
    void Poll(double waitSeconds, std::vector<std::shared_ptr<Download::State>>& ended);
    // Ends every transfer under way with `error` (the offline switch), appending each to `ended`.
    void FailAll(DownloadError error, std::vector<std::shared_ptr<Download::State>>& ended);
    // Forgets transfers that ended, were cancelled or that nobody waits for any more.
    void DropEnded();
    size_t ActiveCount() const;
    // The states of every transfer still held (for cancelling).
    std::vector<std::shared_ptr<Download::State>> States() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// The ends every transport shares with bundled content, in Downloads.cpp.
// A failure with the log line naming the address (never the query).
void DownloadsFail(Download::State& state, DownloadError error, long httpStatus = 0, size_t bytesReceived = 0);
// The checks every received body goes through: empty, UTF-8 for text.
void DownloadsAccept(Download::State& state, std::string body, long httpStatus);
// The body cap of a download: its options' maxBytes, else its kind's cap.
size_t DownloadsCap(const Download::State& state);

}  // namespace Engine
