/*
 * Checks two rules looked up by locale id: a language's name in its own spelling, and the plural
 * category for a count.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/device/DeviceLanguage.h"
#include "platform/device/LanguageRules.h"

using Engine::DeviceLanguage;
using Engine::LanguageRules;

namespace {

TEST(LanguageRulesTest, EveryShippedLanguageIsNamedInItself) {
    struct Case {
        const char* language;
        const char* name;
    };
    const Case cases[] = {
        {"English", "English"}, {"Russian", "Русский"},   {"German", "Deutsch"},   {"Spanish", "Español"},
        {"French", "Français"}, {"Portuguese", "Português"}, {"Italian", "Italiano"}, {"Turkish", "Türkçe"},
        {"Chinese", "中文"},
    };
    // NativeName takes a locale id, so the English name goes through LocaleIdOf first and a wrong
    // id would fail here too.
    for (const Case& c : cases)
        EXPECT_EQ(LanguageRules::NativeName(DeviceLanguage::LocaleIdOf(c.language)), c.name) << c.language;
}

TEST(LanguageRulesTest, PluralCategoriesFollowEachLanguagesRules) {
    struct Case {
        const char* localeId;
        int64_t count;
        const char* category;
    };
    // Russian goes by the last digits: 21 is "one" and 24 "few", but 12 is "many" although it ends
    // in 2. French counts 0 as "one". Chinese, an empty id and an unknown id give "other" even for
    // 1.
    const Case cases[] = {
        {"en", 1, "one"},   {"en", 0, "other"},  {"en", 2, "other"},  {"de", 1, "one"},     {"de", 5, "other"},
        {"ru", 1, "one"},   {"ru", 21, "one"},   {"ru", 3, "few"},    {"ru", 24, "few"},    {"ru", 5, "many"},
        {"ru", 12, "many"}, {"ru", 0, "many"},   {"fr", 0, "one"},    {"fr", 2, "other"},   {"zh", 1, "other"},
        {"tr", 1, "one"},   {"tr", 2, "other"},  {"", 1, "other"},    {"xx", 1, "other"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageRules::PluralCategory(c.localeId, c.count), c.category) << c.localeId << " " << c.count;
}

}  // namespace
