/*
 * Passes text from the game to short scripts in the page: one fills an element, the other opens a
 * tab, where an exception from window.open becomes false and a logged warning.
 */
#include "platform/web/BrowserPage.h"

#include <emscripten.h>

#include "platform/base/Log.h"

namespace Engine {
namespace {

EM_JS(int, reeldeep_open_url, (const char* url), {
    try {
        window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
        return 1;  // with noopener, window.open answers null even when the tab opened
    } catch (e) {
        return 0;
    }
});

// textContent keeps markup in the JSON as plain text; a page without the element is left alone.
EM_JS(void, reeldeep_show_state, (const char* json), {
    var box = document.getElementById('state');
    if (box) box.textContent = UTF8ToString(json);
});

}  // namespace

void BrowserPage::ShowState(const std::string& json) { reeldeep_show_state(json.c_str()); }

bool BrowserPage::OpenUrl(const std::string& url) {
    if (reeldeep_open_url(url.c_str())) return true;
    Log::Warning("UrlOpener: the browser refused to open a new tab");
    return false;
}

}  // namespace Engine
