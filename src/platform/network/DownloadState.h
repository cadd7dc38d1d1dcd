#pragma once

#include <string>

#include "platform/network/Download.h"

namespace Engine {

// What a Download handle shares with the transfer behind it. Only Downloads changes it, on the main
// thread.
struct Download::State {
    std::string url;
    DownloadKind kind = DownloadKind::Text;
    DownloadOptions options;
    DownloadResult result = DownloadResult::Failure(DownloadError::None);
    bool done = false;
    Download::Callback callback;
};

}  // namespace Engine
