// Serves the sample publisher content (assets/publisher and the pictures and clip made at build
// time) over HTTP on the loopback interface, under the same paths the game asks a publisher's
// server for, so that the game's real network path can be tried on one machine:
//
//   reeldeep_publisher_server [--port N] [--max-requests N] [--lifetime S]
//
// --port 0 picks a free port. The first line on standard output names the address. Lists that
// point at bundled content ("file:publisher/...") are served pointing at this server instead.
// The server stops after --max-requests answers or --lifetime seconds, when given.

#include <httplib.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "platform/network/FileUrl.h"

namespace {

constexpr std::string_view kBundledPrefix = "file:publisher";

struct Options {
    int port = 8080;
    long maxRequests = -1;  // no limit
    long lifetime = -1;     // seconds; no limit
};

bool ParseLong(std::string_view text, long& out, long low, long high) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && out >= low && out <= high;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (i + 1 >= argc) return false;
        const std::string_view value = argv[++i];
        long number = 0;
        if (name == "--port" && ParseLong(value, number, 0, 65535))
            options.port = static_cast<int>(number);
        else if (name == "--max-requests" && ParseLong(value, number, 1, 1000000000))
            options.maxRequests = number;
        else if (name == "--lifetime" && ParseLong(value, number, 1, 1000000000))
            options.lifetime = number;
        else
            return false;
    }
    return true;
}

std::string_view ContentType(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    if (extension == ".png") return "image/png";
    if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
    if (extension == ".mp4") return "video/mp4";
    if (extension == ".svg") return "image/svg+xml";
    // The lists are plain text whatever their names say (the promo list's path ends in .php).
    return "text/plain; charset=utf-8";
}

bool IsList(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    return extension == ".txt" || extension == ".php";
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

volatile std::sig_atomic_t g_stopRequested = 0;

void StopOnSignal(int) { g_stopRequested = 1; }

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: reeldeep_publisher_server [--port N] [--max-requests N] [--lifetime S]\n");
        return 2;
    }
    httplib::Server server;
    server.set_keep_alive_max_count(8);
    // Stopping waits for idle connections; a second is enough for a game's burst of requests.
    server.set_keep_alive_timeout(1);
    const int port = options.port == 0 ? server.bind_to_any_port("127.0.0.1")
                                       : (server.bind_to_port("127.0.0.1", options.port) ? options.port : -1);
    if (port <= 0) {
        std::fprintf(stderr, "publisher-server: cannot listen on 127.0.0.1:%d\n", options.port);
        return 1;
    }
    const std::string origin = "http://127.0.0.1:" + std::to_string(port);
    std::atomic<long> answered{0};

    server.Get(R"(/.*)", [&](const httplib::Request& request, httplib::Response& response) {
        std::string_view path = request.path;
        while (path.starts_with('/')) path.remove_prefix(1);
        // The path arrives decoded, so "%2e%2e" is "..": a climb out of publisher/ would reach the
        // settings file (and its keys) beside it. Then the game's own rule for file: URLs applies.
        const std::filesystem::path requested = std::filesystem::path(std::string(path)).lexically_normal();
        const bool climbsOut = !requested.empty() && *requested.begin() == "..";
        const Engine::FileUrl::Resolved resolved =
            climbsOut ? Engine::FileUrl::Resolved{} : Engine::FileUrl::ResolveRelative("publisher/" + requested.string());
        if (resolved.outcome != Engine::FileUrl::Outcome::Ok) {
            response.status = 404;
            response.set_content("not found\n", "text/plain; charset=utf-8");
        } else {
            std::ifstream in(resolved.file, std::ios::binary);
            std::ostringstream body;
            body << in.rdbuf();
            std::string content = body.str();
            if (IsList(resolved.file)) content = ReplaceAll(std::move(content), kBundledPrefix, origin);
            response.set_content(content, std::string(ContentType(resolved.file)));
        }
    });
    // After the answer went out, when its status is final (206 for a range of the clip).
    server.set_logger([&](const httplib::Request& request, const httplib::Response& response) {
        std::printf("%s %s %d\n", request.method.c_str(), request.path.c_str(), response.status);
        std::fflush(stdout);
        ++answered;
    });

    std::signal(SIGINT, StopOnSignal);
    std::signal(SIGTERM, StopOnSignal);
    std::thread listener([&server] { server.listen_after_bind(); });
    // stop() before the listener runs would be lost and leave it listening for ever.
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::printf("publisher-server: serving the sample publisher content on %s\n", origin.c_str());
    std::fflush(stdout);
    const auto started = std::chrono::steady_clock::now();
    const auto outlived = [&] {
        return options.lifetime > 0 && std::chrono::steady_clock::now() - started >= std::chrono::seconds(options.lifetime);
    };
    while (!g_stopRequested && !outlived() && !(options.maxRequests > 0 && answered >= options.maxRequests))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    server.stop();
    listener.join();
    return 0;
}
