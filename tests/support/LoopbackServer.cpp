/*
 * Serves HTTP from a background thread. The constructor already binds the port, so Url works
 * before Start, which only begins to listen; Stop ends the listening and joins the thread.
 */
#include "LoopbackServer.h"

#include <signal.h>

#include <chrono>
#include <stdexcept>

LoopbackServer::LoopbackServer(int maxRequests) : server_(std::make_unique<httplib::Server>()), maxRequests_(maxRequests) {
    // A client that hangs up mid-body must not end the test process.
    ::signal(SIGPIPE, SIG_IGN);
    server_->set_keep_alive_max_count(1);
    server_->set_read_timeout(std::chrono::seconds(2));
    server_->set_write_timeout(std::chrono::seconds(2));
    // Runs ahead of the routes: with a limit of 200, request 201 is the first to get 503.
    server_->set_pre_routing_handler([this](const httplib::Request&, httplib::Response& response) {
        if (++requests_ <= maxRequests_) return httplib::Server::HandlerResponse::Unhandled;
        response.status = 503;
        return httplib::Server::HandlerResponse::Handled;
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the loopback server found no free port");
}

LoopbackServer::~LoopbackServer() { Stop(); }

void LoopbackServer::Start() {
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Returns once requests can be served, or after five seconds either way.
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void LoopbackServer::Stop() {
    // Makes Stop repeatable: the destructor calls it again after a test's own Stop, or without any
    // Start.
    if (!thread_.joinable()) return;
    server_->stop();
    thread_.join();
}

std::string LoopbackServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}
