#pragma once

#include <string>

namespace Engine {

// What the game asks of the page around it in the browser build.
class BrowserPage {
public:
    // Opens a URL the opener has already checked (http, https, mailto) in a new tab, without handing
    // the new page a way back to the game's (noopener). False when the browser blocked it.
    static bool OpenUrl(const std::string& url);
    // Puts a run's --dump-state JSON into the page's <pre id="state"> (the console has it too).
    static void ShowState(const std::string& json);
};

}  // namespace Engine
