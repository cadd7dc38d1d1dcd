#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "publisher/PromoGameInfo.h"

// The publisher's two lists of promoted games and the rules both widgets share to read them.
//
// Both are plain text whose lines end at every CR and every LF (so a CR LF pair leaves an empty
// line between). The panel's list has five ';'-separated fields per line: tag ("pic", "vid" or
// anything else for no media), title, game name, content URL, store id. The banner's list splits
// each line at every ';' and ',': image URL, store id, optionally the other store's id.
//
// Everything in them comes from a server, so nothing is taken on trust: a store id becomes a store
// link only when it is a package name, media only come over http, https or from the bundled
// content, and what is logged of a line is cut short and stripped of control characters.
class PromoLists {
public:
    static constexpr const char* kPlatform = "android";
    static constexpr const char* kStoreLinkPrefix = "market://details?id=";
    static constexpr size_t kMaxLoggedLine = 160;
    static constexpr size_t kMaxStoreId = 255;

    // The lines of `body`, empty ones included, split at every CR and every LF.
    static std::vector<std::string_view> Lines(std::string_view body);
    // The fields of `line`, split at every character of `separators`.
    static std::vector<std::string_view> Fields(std::string_view line, std::string_view separators);

    // The panel's list: the entries in order, at most one per store id (so at most one for this
    // game itself), each line logged as "arg{index}:{line}" with the index counted over every line.
    static std::vector<PromoGameInfo> ParsePanelList(std::string_view body, std::string_view ownBundle);
    // One line of it; false when it does not hold exactly five fields.
    static bool ParsePanelLine(std::string_view line, std::string_view ownBundle, PromoGameInfo& info);

    // A package name: letters, digits, '_' and '.', in two or more non-empty dot-separated pieces.
    static bool IsStoreId(std::string_view id);
    // "market://details?id=" and the id.
    static std::string StoreLink(std::string_view id);
    // An http or https URL with a host, or a file: URL of the bundled content; no spaces or control
    // characters.
    static bool IsContentUrl(std::string_view url);
    // The same identifier, ASCII letters compared without case.
    static bool IsSameApp(std::string_view a, std::string_view b);

    // The publisher's name: the second dot-separated piece of the bundle identifier; empty when it
    // has fewer than two pieces or that piece is empty.
    static std::string CompanyName(std::string_view bundleIdentifier);
    // Every byte but letters, digits and "-._~" as %XX.
    static std::string UrlEncode(std::string_view text);
    // `format` with every "{0}" replaced by `publisher` and every "{1}" by `platform`.
    static std::string FormatUrl(std::string_view format, std::string_view publisher, std::string_view platform);
    // An index from 0 to count - 1 for a widget's pick. Picks have a generator of their own, seeded
    // from the game's when the scene is built: they happen when a download ends, and drawing from
    // the game's generator then would make the fish of a replay depend on the network's timing.
    static int Pick(int count);
    static void SeedPicks(uint64_t seed);

    // What the log may show of a line from a server: control characters dropped, cut to kMaxLoggedLine bytes.
    static std::string Loggable(std::string_view text);
};
