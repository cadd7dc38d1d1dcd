// The publisher's promo list, as a server sends it: every entry the panel keeps has a store link
// only to a package, media only from the web or the bundle, and no logged line carries a control
// character.
#include <cstdlib>
#include <string_view>

#include "FuzzTarget.h"
#include "platform/base/Log.h"
#include "publisher/PromoLists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine::Log::SetMuted(true);
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    Engine::LogCapture log;
    for (const PromoGameInfo& entry : PromoLists::ParsePanelList(body, "com.reeldeep.fishing")) {
        if (!entry.buttonUrl.empty()) {
            const std::string_view link = entry.buttonUrl;
            if (link.rfind(PromoLists::kStoreLinkPrefix, 0) != 0) std::abort();
            if (!PromoLists::IsStoreId(link.substr(std::string_view(PromoLists::kStoreLinkPrefix).size()))) std::abort();
        }
        if ((entry.contentType == PromoContentType::None) != entry.contentUrl.empty()) std::abort();
        if (!entry.contentUrl.empty() && !PromoLists::IsContentUrl(entry.contentUrl)) std::abort();
    }
    for (const Engine::LogEntry& line : log.Entries()) {
        for (const char c : line.message)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
        if (line.message.size() > PromoLists::kMaxLoggedLine + 32) std::abort();
    }
    // The banner's reading of the same body: fields at ';' and ','.
    for (const std::string_view line : PromoLists::Lines(body))
        if (!line.empty()) (void)PromoLists::Fields(line, ";,");
    return 0;
}
