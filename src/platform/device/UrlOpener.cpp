/*
 * Turns a URL into one a desktop can open, then hands it to the browser page or to a separately
 * started program. Open() first collects finished children, then filters the URL through
 * DesktopUrl(), records it, and only then decides whether anything is launched. The chosen
 * program, the recorded URLs and the running children live in one process-wide state, so
 * SetProgram() affects every later Open().
 */
#include "platform/device/UrlOpener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "platform/device/Device.h"
#include "platform/base/Log.h"
#include "platform/device/PublisherSettings.h"
#include "platform/network/UrlText.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/BrowserPage.h"
#endif

extern char** environ;

namespace Engine {
namespace {

constexpr const char* kDefaultProgram = "xdg-open";
constexpr std::string_view kStorePrefix = "market://details?id=";
constexpr std::string_view kStoreWebPage = "https://play.google.com/store/apps/details?id=";

struct OpenerState {
    // Empty means the default program, and also lets a headless run skip the launch.
    std::string program;
    std::vector<std::string> opened;
    // Started openers that have not been collected yet.
    std::vector<pid_t> children;
};

OpenerState& State() {
    static OpenerState state;
    return state;
}

// Openers exit as soon as they have handed the URL on; collecting them keeps no zombies around.
void ReapFinished() {
    // With WNOHANG, waitpid gives 0 while the child still runs, so it stays listed. The pid (just
    // collected) or -1 (nothing to wait for) both drop it.
    std::erase_if(State().children, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool Spawn(const std::string& program, const std::string& url) {
#ifdef __EMSCRIPTEN__
    // A page starts no programs.
    (void)program;
    (void)url;
    return false;
#else
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // The opener reads nothing from the game's terminal, and starts with the signals a program
    // expects, whatever the game ignores or blocks.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    sigset_t none;
    sigset_t defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    // Ignored signals stay ignored across exec, so these two are put back to their default action
    // explicitly.
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // argv takes mutable char pointers, so the strings are copied into locals that outlive the
    // spawn call.
    std::string argument0 = program;
    std::string argument1 = url;
    char* const argv[] = {argument0.data(), argument1.data(), nullptr};
    pid_t pid = 0;
    // The error comes back as the return value, not through errno, and pid is meaningful only when
    // it is 0.
    const int error = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) return false;
    // Kept so that a later Open() can collect the child once it has exited.
    State().children.push_back(pid);
    return true;
#endif
}

}  // namespace

std::string UrlOpener::DesktopUrl(std::string_view url) {
    if (url.empty() || UrlText::HasControlBytes(url, false)) return {};
    if (UrlText::StartsWithNoCase(url, "market:")) {
        if (!UrlText::StartsWithNoCase(url, kStorePrefix)) return {};
        // What follows the prefix must be a package name as a whole, so extra parameters are
        // refused: "id=com.a.b&x=1" fails on the '&', while "id=com.a.b" becomes the store web
        // page with com.a.b at its end.
        const std::string_view package = url.substr(kStorePrefix.size());
        if (!PublisherSettings::IsBundleIdentifier(package)) return {};
        return std::string(kStoreWebPage) + std::string(package);
    }
    const bool web = (UrlText::StartsWithNoCase(url, "http://") && url.size() > 7) ||
                     (UrlText::StartsWithNoCase(url, "https://") && url.size() > 8);
    const bool mail = UrlText::StartsWithNoCase(url, "mailto:") && url.size() > 7;
    return web || mail ? std::string(url) : std::string();
}

bool UrlOpener::Open(std::string_view url) {
    ReapFinished();
    const std::string target = DesktopUrl(url);
    if (target.empty()) {
        Log::Warning("UrlOpener: refused to open a URL that is not http, https, mailto or a store page");
        return false;
    }
    OpenerState& state = State();
    // Recorded before the launch, so the list also holds URLs whose opener then failed to start.
    state.opened.push_back(target);
    if (state.program.empty() && Device::isHeadless()) return true;
#ifdef __EMSCRIPTEN__
    // The browser opens it in a new tab (or the mail app, for mailto), with no way back to the game's page.
    if (state.program.empty()) return BrowserPage::OpenUrl(target);
#endif
    const std::string program = state.program.empty() ? kDefaultProgram : state.program;
    if (!Spawn(program, target)) {
        Log::Warning("UrlOpener: cannot start " + program);
        return false;
    }
    return true;
}

void UrlOpener::SetProgram(std::string program) { State().program = std::move(program); }
// A reference to the live list: later Open() and ClearOpenedUrls() calls change what the caller
// sees.
const std::vector<std::string>& UrlOpener::OpenedUrls() { return State().opened; }
void UrlOpener::ClearOpenedUrls() { State().opened.clear(); }

}  // namespace Engine
