/*
 * Gives each download error a short name for log lines and builds the two shapes a result can
 * take. Failure leaves ok false and the body empty, while Success has to set both ok and the
 * error, because a default-constructed result starts out as NotStarted.
 */
#include "platform/network/DownloadResult.h"

namespace Engine {

std::string_view DownloadErrorName(DownloadError error) {
    switch (error) {
        case DownloadError::None: return "none";
        case DownloadError::NotStarted: return "not started";
        case DownloadError::Cancelled: return "cancelled";
        case DownloadError::Offline: return "offline";
        case DownloadError::BadUrl: return "bad url";
        case DownloadError::OutsideAssets: return "outside the assets folder";
        case DownloadError::NotFound: return "not found";
        case DownloadError::Unreachable: return "unreachable";
        case DownloadError::Timeout: return "timeout";
        case DownloadError::RedirectRefused: return "redirect refused";
        case DownloadError::HttpStatus: return "http status";
        case DownloadError::TooLarge: return "too large";
        case DownloadError::EmptyBody: return "empty body";
        case DownloadError::NotUtf8: return "not utf-8";
        case DownloadError::Network: return "network";
    }
    // Reached only by a value that matches no enumerator, such as a cast integer. Without a
    // default label, compilers that warn about unhandled enumerators can point at a missing case.
    return "unknown";
}

DownloadResult DownloadResult::Failure(DownloadError error, long httpStatus, size_t bytesReceived) {
    DownloadResult result;
    result.error = error;
    result.httpStatus = httpStatus;
    result.bytesReceived = bytesReceived;
    return result;
}

DownloadResult DownloadResult::Success(std::string body, long httpStatus) {
    DownloadResult result;
    result.ok = true;
    result.error = DownloadError::None;
    result.httpStatus = httpStatus;
    // The size is read before the move below, since a moved-from string has unspecified content.
    result.bytesReceived = body.size();
    result.body = std::move(body);
    return result;
}

}  // namespace Engine
