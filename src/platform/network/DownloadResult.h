#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

// What a download is for. The kind decides the size cap and whether the body must be UTF-8.
enum class DownloadKind {
    Text,   // UTF-8 text, at most 1 MiB
    Bytes,  // any bytes (pictures), at most 8 MiB
};

// How one download may go. Every field has a default that a game request needs no reason to change;
// tests shorten the time-outs.
struct DownloadOptions {
    size_t maxBytes = 0;          // body cap in bytes; 0: the kind's cap (kTextCap or kBytesCap)
    double connectTimeout = 5.0;  // seconds to reach the server (name lookup and TCP/TLS connect)
    double timeout = 10.0;        // seconds for the whole transfer, redirects included
    int maxRedirects = 5;         // redirects followed, each only to http or https
    bool allowEmpty = false;      // an empty body counts as a failure unless this is set

    static constexpr size_t kTextCap = size_t{1} << 20;
    static constexpr size_t kBytesCap = size_t{8} << 20;
};

// Why a download failed. Every failure leaves the body empty.
enum class DownloadError {
    None,
    NotStarted,       // an empty Download handle
    Cancelled,        // Cancel() was called, or the frame loop shut down
    Offline,          // the offline switch is on
    BadUrl,           // not an http, https or file: URL, or malformed
    OutsideAssets,    // a file: URL that leaves the game's assets folder, or names no regular file there
    NotFound,         // a file: URL inside the assets folder that names nothing
    Unreachable,      // the host name did not resolve or the connection was refused
    Timeout,          // the connect or the whole-transfer time-out ran out
    RedirectRefused,  // too many redirects, or a redirect to a scheme other than http or https
    HttpStatus,       // the server answered with a status outside 200–299
    TooLarge,         // the body grew over the cap; the transfer was cut off there
    EmptyBody,        // a 2xx answer (or a file) without a body, and allowEmpty was not set
    NotUtf8,          // a text download whose body is not valid UTF-8
    Network,          // any other transfer failure (TLS, a reset connection, ...)
};

// The short English name of an error, for log lines: "timeout", "http status", ...
std::string_view DownloadErrorName(DownloadError error);

struct DownloadResult {
    bool ok = false;
    DownloadError error = DownloadError::NotStarted;
    long httpStatus = 0;       // the last HTTP status seen; 0 for file: URLs and transfers never answered
    size_t bytesReceived = 0;  // body bytes kept while receiving; never more than the cap
    std::string body;          // the text or the bytes; empty unless ok

    static DownloadResult Failure(DownloadError error, long httpStatus = 0, size_t bytesReceived = 0);
    static DownloadResult Success(std::string body, long httpStatus);
};

}  // namespace Engine
