#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/network/Download.h"
#include "platform/network/DownloadResult.h"

namespace Engine {

// HTTP(S) GETs and the game's bundled content behind one API.
//
// http and https URLs go through libcurl's multi interface (in the browser build, through the
// browser's fetch): nothing blocks, the frame loop moves the transfers on at the routines step (Poll)
// and each download ends there, on the main thread. A transfer succeeds only on a 2xx answer; it
// follows at most maxRedirects redirects, each only to http or https; it is cut off as soon as its
// body grows over the cap; the connect and the whole transfer have time-outs. `file:` URLs are read from the assets folder (see FileUrl) with the same
// caps and checks, and end at the same step, so bundled content behaves like a fast server.
class Downloads {
public:
    static Download Text(std::string url, const DownloadOptions& options = Defaults());
    static Download Bytes(std::string url, const DownloadOptions& options = Defaults());
    static Download Start(std::string url, DownloadKind kind, const DownloadOptions& options);

    // The options Text and Bytes use when given none (tests shorten the time-outs).
    static const DownloadOptions& Defaults();
    static void SetDefaults(const DownloadOptions& options);

    // While on, every download fails with DownloadError::Offline, bundled content included (it stands
    // in for the publisher's server), and transfers under way are cut off at the next Poll.
    static void SetOffline(bool offline);
    static bool offline();

    // The frame loop's step: moves every transfer on, ends the finished ones and runs their callbacks.
    // With waitSeconds > 0 and a transfer in flight, waits up to that long for the network first, so
    // a headless run's fixed frames keep pace with the real time a server takes.
    static void Poll(double waitSeconds = 0.0);
    // Downloads not done yet.
    static size_t activeCount();
    // Ends every download as cancelled and drops every callback (the frame loop shuts down).
    static void CancelAll();

private:
    friend class Download;
    // Queues the callback of a finished download for the next Poll.
    static void Deliver(const std::shared_ptr<Download::State>& state);
};

}  // namespace Engine
