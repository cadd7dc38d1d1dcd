#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Opens a URL on the desktop the way a phone hands one to the browser, the mail app or the store.
//
// Only http, https, mailto and the store's "market://details?id=PACKAGE" are opened; the store link
// becomes the store's web page, since a desktop has no store app. The opener program (xdg-open) is
// started directly, with the URL as its one argument: no shell ever reads the URL, so spaces, ';' or
// "$(...)" in it stay characters. Headless runs record the URL but start nothing, unless a program
// was set explicitly (tests).
class UrlOpener {
public:
    // What a desktop opens for `url`; empty when the URL is refused (another scheme, a control
    // character, a store link that is not a details page of a valid package).
    static std::string DesktopUrl(std::string_view url);

    // Opens `url`. False when it is refused or the opener could not be started (both logged).
    static bool Open(std::string_view url);

    // The program started for each URL, found on PATH unless it holds a '/'. Empty: xdg-open, and
    // nothing is started in headless runs.
    static void SetProgram(std::string program);
    // Every desktop URL Open accepted in this process, oldest first.
    static const std::vector<std::string>& OpenedUrls();
    static void ClearOpenedUrls();
};

}  // namespace Engine
