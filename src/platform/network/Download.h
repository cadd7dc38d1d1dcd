#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/network/DownloadResult.h"

namespace Engine {

// A handle on one download started with Downloads::Text or Downloads::Bytes. Copies share the same
// download. A routine waits for it with `co_await download`, which gives the DownloadResult; or a
// callback gets it. Either way it arrives on the main thread, at the routines step of a frame.
class Download {
public:
    using Callback = std::function<void(const DownloadResult&)>;
    struct State;

    // No download: reads as done and failed with DownloadError::NotStarted.
    Download() = default;
    explicit Download(std::shared_ptr<State> state) : state_(std::move(state)) {}

    bool started() const { return state_ != nullptr; }
    // True once the download succeeded, failed or was cancelled; the result is then final.
    bool done() const;
    // The outcome; before done() it reads as not ok with DownloadError::None.
    const DownloadResult& result() const;
    const std::string& url() const;

    // Runs `callback` with the result at the routines step of the frame in which the download ends,
    // or of the next frame when it has ended already. A later call replaces an earlier callback. A
    // callback that uses a component should hold a Ref to it: the download may outlive it.
    Download& OnDone(Callback callback);
    // Stops the transfer and drops the callback; the result reads DownloadError::Cancelled. Nothing
    // happens once the download is done.
    void Cancel();

private:
    std::shared_ptr<State> state_;
};

}  // namespace Engine
