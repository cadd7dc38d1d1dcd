/*
 * Pins down the text functions that the promotion code applies to lists, ids and links: checking
 * store ids and media addresses, taking the company from a package name, filling and encoding
 * URLs, splitting text, and making it fit for the log. They are called directly, with no scene and
 * no state to set up. The last test also parses a panel list, to see what a long line with control
 * characters leaves in the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "publisher/PromoLists.h"

using namespace Engine;

namespace {

// The pieces may hold letters of either case, digits and underscores. The refused ids have too few
// pieces, an empty piece at the start, in the middle or at the end, or a character outside that
// set; a line feed at the very end counts as one too.
TEST(PromoListsTest, AStoreIdIsAPackageNameOfTwoOrMorePieces) {
    const struct {
        const char* id;
        bool valid;
    } cases[] = {
        {"com.reeldeep.tidepool", true}, {"a.b", true}, {"com.studio_2.game9", true}, {"COM.Studio.Game", true},
        {"reeldeep", false},             {"", false},   {"com..game", false},         {".com.game", false},
        {"com.game.", false},            {"com.game/../x", false}, {"com.game?id=x", false}, {"com.reel deep", false},
        {"com.game;x", false},           {"com.gäme.x", false},     {"com.game\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(PromoLists::IsStoreId(c.id), c.valid) << c.id;
    // These 302 characters have the right form, so the length alone gets them refused.
    EXPECT_FALSE(PromoLists::IsStoreId("a." + std::string(300, 'b'))) << "a server's id of any length";
}

// A missing or empty second piece gives "", as "reeldeep" and "com..fishing" do.
TEST(PromoListsTest, TheCompanyNameIsTheSecondPieceAndItIsEncodedForTheQuery) {
    const struct {
        const char* bundle;
        const char* company;
    } cases[] = {
        {"com.reeldeep.fishing", "reeldeep"}, {"com.studio", "studio"}, {"a.b.c.d", "b"},
        {"reeldeep", ""},                     {"", ""},                 {"com..fishing", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PromoLists::CompanyName(c.bundle), c.company) << c.bundle;
    // Encoding goes byte by byte: é is C3 A9 in UTF-8 and gives two escapes. A space becomes %20,
    // not a plus sign.
    EXPECT_EQ(PromoLists::UrlEncode("reel deep&x=1/é"), "reel%20deep%26x%3D1%2F%C3%A9");
    EXPECT_EQ(PromoLists::UrlEncode("Reel-Deep_1.~"), "Reel-Deep_1.~");
    // A placeholder's number chooses the argument, wherever it stands and however often: {1} takes
    // "android" and both {0} take "reeldeep".
    EXPECT_EQ(PromoLists::FormatUrl("/promo/new/{1}.php?publisher={0}&again={0}", "reeldeep", "android"),
              "/promo/new/android.php?publisher=reeldeep&again=reeldeep");
}

// The scheme may be in either case, but a web address needs a host and may not contain a space.
// Bundled content needs its "file:" prefix; a bare path is refused.
TEST(PromoListsTest, MediaComeOnlyOverTheWebOrFromTheBundledContent) {
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"http://127.0.0.1:8080/pic.png", true}, {"https://cdn.example.com/v.mp4", true},
        {"HTTPS://cdn.example.com/v.mp4", true}, {"file:publisher/promo/pictures/tide_pool.png", true},
        {"ftp://example.com/pic.png", false},    {"data:image/png;base64,AAAA", false},
        {"javascript:alert(1)", false},          {"http://", false},
        {"http:///path", false},                 {"http://host/a b.png", false},
        {"", false},                             {"/etc/passwd", false},
    };
    for (const auto& c : cases) EXPECT_EQ(PromoLists::IsContentUrl(c.url), c.allowed) << c.url;
}

// CR LF counts as two line ends, so "a\r\nb" has an empty line in the middle. A separator at the
// end leaves an empty last piece, and empty text gives one empty piece rather than none.
TEST(PromoListsTest, EveryCarriageReturnAndLineFeedEndsALine) {
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(PromoLists::Lines("a\nb\n"), (Lines{"a", "b", ""}));
    EXPECT_EQ(PromoLists::Lines("a\r\nb"), (Lines{"a", "", "b"}));
    EXPECT_EQ(PromoLists::Lines("a\rb\r\r"), (Lines{"a", "b", "", ""}));
    EXPECT_EQ(PromoLists::Fields("u;b,i", ";,"), (Lines{"u", "b", "i"}));
    EXPECT_EQ(PromoLists::Fields("", ";"), (Lines{""}));
}

TEST(PromoListsTest, ALoggedLineIsCutShortAndHasNoControlCharacters) {
    // Only the control bytes go. The printable "[31m" that followed the escape byte stays.
    EXPECT_EQ(PromoLists::Loggable("a\tb\x1b[31mc\x7f"), "ab[31mc");
    // The first byte of é is the last one within the limit and its second byte falls outside. The
    // cut therefore moves back in front of é, and three dots follow, which is the + 3 below.
    const std::string longLine = std::string(PromoLists::kMaxLoggedLine - 1, 'x') + "é" + std::string(500, 'y');
    const std::string logged = PromoLists::Loggable(longLine);
    EXPECT_LE(logged.size(), PromoLists::kMaxLoggedLine + 3);
    EXPECT_EQ(logged, std::string(PromoLists::kMaxLoggedLine - 1, 'x') + "...") << "never half a character";

    LogCapture log;
    PromoLists::ParsePanelList("pic;T;N;http://h/p.png;com.a.b\x1b]0;evil\x07" + std::string(1000, 'z'), "com.reeldeep.fishing");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message.find('\x1b'), std::string::npos);
    EXPECT_LT(log.Entries()[0].message.size(), 200u);
}

}  // namespace
