/*
 * Runs tables of input and expected text through TextCase::ToUpper and TextCase::TrimWhiteSpace.
 * EXPECT_EQ lets the loop go on after a mismatch, so one run reports every failing row.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/device/TextCase.h"

namespace {

using Engine::TextCase;

TEST(TextCaseTest, UpperCasesByTheRulesOfTheLocale) {
    struct Case {
        const char* localeId;
        std::string text;
        std::string expected;
    };
    // Letters can change in number: ß becomes SS. Greek loses its accent under "el" but keeps it
    // under the empty locale. The byte FF is not valid UTF-8 and comes out as U+FFFD.
    const Case cases[] = {
        {"", "tap to cast, 20 m", "TAP TO CAST, 20 M"},
        {"ru", "привет, рыбак! ёрш", "ПРИВЕТ, РЫБАК! ЁРШ"},
        {"tr", "istanbul ılık", "İSTANBUL ILIK"},
        {"en", "istanbul ılık", "ISTANBUL ILIK"},
        {"el", "καλημέρα ψαράς", "ΚΑΛΗΜΕΡΑ ΨΑΡΑΣ"},
        {"", "καλημέρα", "ΚΑΛΗΜΈΡΑ"},
        {"de", "straße", "STRASSE"},
        {"zh_Hans", "领取 x2", "领取 X2"},
        {"", "a\xFF" "b", "A\xEF\xBF\xBD" "B"},
    };
    for (const Case& c : cases) EXPECT_EQ(TextCase::ToUpper(c.text, c.localeId), c.expected) << c.localeId << " " << c.text;
}

TEST(TextCaseTest, TrimsUnicodeWhiteSpaceAtBothEnds) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // A no-break space goes at the ends but stays inside.
    const Case cases[] = {
        {" \t Good catch \r\n", "Good catch"},
        {"\u00A0\u3000完美\u00A0", "完美"},
        {"Parfait\u00A0!", "Parfait\u00A0!"},
        {" \r\n ", ""},
        {"", ""},
        {"\xFF ", "\xFF"},
    };
    for (const Case& c : cases) EXPECT_EQ(TextCase::TrimWhiteSpace(c.text), c.expected) << c.text;
}

}  // namespace
