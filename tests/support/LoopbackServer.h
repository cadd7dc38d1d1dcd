#pragma once

#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

// A real HTTP server on 127.0.0.1 for one test. Routes are added to server() first, then Start()
// listens on a free port; the destructor stops it. Each connection serves one request, so that
// stopping never waits for an idle keep-alive, and after `maxRequests` requests every answer is 503.
class LoopbackServer {
public:
    explicit LoopbackServer(int maxRequests = 200);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& server() { return *server_; }
    void Start();
    void Stop();

    int port() const { return port_; }
    // "http://127.0.0.1:PORT" followed by `path`.
    std::string Url(std::string_view path) const;
    int requests() const { return requests_; }

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    int maxRequests_;
    std::atomic<int> requests_{0};
};
