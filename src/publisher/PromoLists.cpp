/*
 * Turns downloaded promo text into entries that can be shown, and holds the helpers for building
 * links, picking an entry and logging. ParsePanelList cuts the body with Lines, ParsePanelLine
 * cuts each line with Fields and checks media and store id, and repeated ids are then dropped.
 * Parsing works on views into the caller's text, copied only when stored in a PromoGameInfo. The
 * one piece of shared state is the random generator behind Pick, which SeedPicks restarts.
 */
#include "publisher/PromoLists.h"

#include <algorithm>
#include <random>

#include "platform/base/Log.h"
#include "platform/network/FileUrl.h"
#include "platform/network/UrlText.h"

namespace {

// Built on first use with a fixed seed, so without a call to SeedPicks the picks follow the same
// sequence in each run.
std::mt19937_64& Picks() {
    static std::mt19937_64 generator(0x5eedu);
    return generator;
}

bool IsAsciiLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

// The views point into the body, which must outlive them. "a\r\nb" gives "a", "" and "b"; an empty
// body gives one empty line.
std::vector<std::string_view> PromoLists::Lines(std::string_view body) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (true) {
        const size_t end = body.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(body.substr(start));
            return lines;
        }
        lines.push_back(body.substr(start, end - start));
        start = end + 1;
    }
}

// Empty fields are kept, so positions stay fixed: "a;;b" gives three fields, and a separator at
// the end adds an empty last one.
std::vector<std::string_view> PromoLists::Fields(std::string_view line, std::string_view separators) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t cut = line.find_first_of(separators, start);
        if (cut == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, cut - start));
        start = cut + 1;
    }
}

bool PromoLists::ParsePanelLine(std::string_view line, std::string_view ownBundle, PromoGameInfo& info) {
    const std::vector<std::string_view> fields = Fields(line, ";");
    // A semicolon inside a title or at the end of the line makes six fields, and the line is
    // refused with info left untouched.
    if (fields.size() != 5) return false;
    info = {};
    if (fields[0] == "pic")
        info.contentType = PromoContentType::Picture;
    else if (fields[0] == "vid")
        info.contentType = PromoContentType::Video;
    info.title = fields[1];
    info.gameName = fields[2];
    // Type and URL are kept in step: an unknown tag or a refused URL leaves both empty, while the
    // entry itself stays valid.
    if (info.contentType != PromoContentType::None && IsContentUrl(fields[3]))
        info.contentUrl = fields[3];
    else
        info.contentType = PromoContentType::None;
    // The game's own entry keeps its texts and media but gets no link, so it never points the
    // player to the game already running.
    if (IsStoreId(fields[4]) && !IsSameApp(fields[4], ownBundle)) info.buttonUrl = StoreLink(fields[4]);
    return true;
}

std::vector<PromoGameInfo> PromoLists::ParsePanelList(std::string_view body, std::string_view ownBundle) {
    std::vector<PromoGameInfo> entries;
    std::vector<std::string_view> storeIds;
    const std::vector<std::string_view> lines = Lines(body);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        // A body that ends with a line break has nothing after it; that is no line of the list.
        if (line.empty() && i + 1 == lines.size()) break;
        Engine::Log::Info("arg" + std::to_string(i) + ":" + Loggable(line));
        PromoGameInfo info;
        if (line.empty() || !ParsePanelLine(line, ownBundle, info)) continue;
        // One entry per store id. For a valid id that is one per store link; ids that give no link
        // (a malformed one) stay apart, so that two of them do not hide each other.
        const std::string_view storeId = Fields(line, ";")[4];
        // Index 4 exists because ParsePanelLine has accepted the line. The first entry of an id
        // wins, and ids are compared with case.
        if (std::find(storeIds.begin(), storeIds.end(), storeId) != storeIds.end()) continue;
        storeIds.push_back(storeId);
        entries.push_back(std::move(info));
    }
    return entries;
}

bool PromoLists::IsStoreId(std::string_view id) {
    if (id.empty() || id.size() > kMaxStoreId) return false;
    int pieces = 0;
    for (const std::string_view piece : Fields(id, ".")) {
        if (piece.empty()) return false;
        if (!std::all_of(piece.begin(), piece.end(), [](char c) { return IsAsciiLetterOrDigit(c) || c == '_'; })) return false;
        ++pieces;
    }
    return pieces >= 2;
}

std::string PromoLists::StoreLink(std::string_view id) { return kStoreLinkPrefix + std::string(id); }

bool PromoLists::IsContentUrl(std::string_view url) {
    if (Engine::UrlText::HasControlBytes(url, true)) return false;
    if (Engine::FileUrl::IsFileUrl(url)) return true;
    for (const std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (!Engine::UrlText::StartsWithNoCase(url, scheme)) continue;
        const std::string_view rest = url.substr(scheme.size());
        const size_t hostEnd = rest.find_first_of("/?#");
        return hostEnd != 0 && !rest.empty();
    }
    return false;
}

bool PromoLists::IsSameApp(std::string_view a, std::string_view b) { return Engine::UrlText::EqualsNoCase(a, b); }

std::string PromoLists::CompanyName(std::string_view bundleIdentifier) {
    const std::vector<std::string_view> pieces = Fields(bundleIdentifier, ".");
    // "com.reeldeep.fishing" gives "reeldeep".
    if (pieces.size() < 2) return {};
    return std::string(pieces[1]);
}

std::string PromoLists::UrlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        if (IsAsciiLetterOrDigit(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += c;
        } else {
            // Where char is signed, a byte above 0x7F would be negative and index outside kHex. As
            // an unsigned value 0xC3 becomes "%C3".
            const auto byte = static_cast<unsigned char>(c);
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string PromoLists::FormatUrl(std::string_view format, std::string_view publisher, std::string_view platform) {
    std::string url;
    for (size_t i = 0; i < format.size(); ++i) {
        // Near the end substr returns fewer than three characters, which simply do not match.
        // Inserted text is not scanned again, so a "{1}" inside the publisher's name stays as it
        // is.
        if (format.substr(i, 3) == "{0}") {
            url += publisher;
            i += 2;
        } else if (format.substr(i, 3) == "{1}") {
            url += platform;
            i += 2;
        } else {
            url += format[i];
        }
    }
    return url;
}

int PromoLists::Pick(int count) {
    // Zero is also the answer for an empty list, so the caller must check for that before
    // indexing. Nothing is drawn here, so the sequence does not advance.
    if (count <= 1) return 0;
    // Written out rather than std::uniform_int_distribution, whose draws differ between standard
    // libraries, so that a seed picks the same promotion on the desktop and in the browser: the
    // draw GCC's library makes (a multiply-and-shift with rejection of the biased low part), so the
    // desktop's picks stay what they were.
    const uint64_t range = static_cast<uint64_t>(count);
    unsigned __int128 product = static_cast<unsigned __int128>(Picks()()) * range;
    uint64_t low = static_cast<uint64_t>(product);
    if (low < range) {
        // The threshold is 2^64 modulo range. For a range of 3 it is 1, so only a low part of 0 is
        // drawn again.
        const uint64_t threshold = (0 - range) % range;
        while (low < threshold) {
            product = static_cast<unsigned __int128>(Picks()()) * range;
            low = static_cast<uint64_t>(product);
        }
    }
    // The upper 64 bits are the draw scaled down to the range: a draw of 2^63 with a range of 3
    // gives 1.5, cut to 1.
    return static_cast<int>(product >> 64);
}

void PromoLists::SeedPicks(uint64_t seed) { Picks().seed(seed); }

std::string PromoLists::Loggable(std::string_view text) {
    std::string kept;
    for (const char c : text) {
        // Compared as a signed char, the bytes of non-ASCII letters would be below 0x20 and be
        // dropped.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) continue;
        kept += c;
    }
    if (kept.size() <= kMaxLoggedLine) return kept;
    // If a three-byte character starts at byte 159, byte 160 is a continuation byte and the cut
    // moves back to 159, dropping the whole character. The dots come on top of the limit.
    size_t cut = kMaxLoggedLine;
    // Never cut inside a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(kept[cut]) & 0xC0) == 0x80) --cut;
    kept.resize(cut);
    return kept + "...";
}
