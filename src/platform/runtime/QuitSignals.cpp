/*
 * Notes the first SIGINT or SIGTERM in one atomic that the frame loop polls; the handler itself
 * does no quitting.
 */
#include "platform/runtime/QuitSignals.h"

#include <signal.h>

#include <atomic>
#include <initializer_list>

namespace Engine {
namespace {

std::atomic<int> g_received{0};

void OnQuitSignal(int signal) {
    int none = 0;
    // Only the first signal finds 0 here; a later one restores the default action and raises
    // itself again, ending the process.
    if (g_received.compare_exchange_strong(none, signal)) return;
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

void QuitSignals::Install() {
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction action{};
        action.sa_handler = OnQuitSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

int QuitSignals::Received() { return g_received.load(); }

void QuitSignals::Clear() { g_received = 0; }

}  // namespace Engine
