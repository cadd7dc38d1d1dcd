/*
 * Implements the Download handle over its shared State, so that a callback or cancel made through
 * one copy holds for all, and a handle without a State gives fixed answers.
 */
#include "platform/network/Download.h"

#include "platform/network/DownloadState.h"
#include "platform/network/Downloads.h"

namespace Engine {

bool Download::done() const { return !state_ || state_->done; }

const DownloadResult& Download::result() const {
    static const DownloadResult notStarted{};
    return state_ ? state_->result : notStarted;
}

const std::string& Download::url() const {
    static const std::string none;
    return state_ ? state_->url : none;
}

Download& Download::OnDone(Callback callback) {
    if (!state_) return *this;
    state_->callback = std::move(callback);
    if (state_->done) Downloads::Deliver(state_);
    return *this;
}

void Download::Cancel() {
    if (!state_ || state_->done) return;
    state_->result = DownloadResult::Failure(DownloadError::Cancelled);
    state_->done = true;
    // Clearing the callback also releases whatever it captured.
    state_->callback = nullptr;
}

}  // namespace Engine
