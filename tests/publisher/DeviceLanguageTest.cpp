/*
 * Checks how a locale string, or the environment's locale variables, becomes a language name and a
 * locale id, and how an override takes precedence. The first test passes strings straight to
 * NameFromLocale and needs no set-up. The others use a fixture that saves and restores four
 * variables and clears the override on both sides of a test, since both belong to the whole
 * process.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <array>
#include <optional>
#include <string>

#include "platform/device/DeviceLanguage.h"

namespace {

using Engine::DeviceLanguage;

TEST(DeviceLanguageTest, NamesTheLanguageOfALocale) {
    struct Case {
        const char* locale;
        const char* expected;
    };
    // Letter case, the separator, the codeset after the dot and the modifier after @ make no
    // difference. An empty, C or POSIX locale counts as English, while an unlisted code such as xx
    // gives "Unknown". For Chinese the script outranks the region: zh-Hant-CN is traditional in
    // spite of CN.
    const Case cases[] = {
        {"ru_RU.UTF-8", "Russian"},
        {"en_US", "English"},
        {"DE_de", "German"},
        {"pt-BR", "Portuguese"},
        {"", "English"},
        {"C", "English"},
        {"C.UTF-8", "English"},
        {"POSIX", "English"},
        {"zh_TW", "ChineseTraditional"},
        {"zh_HK.UTF-8", "ChineseTraditional"},
        {"zh_Hant", "ChineseTraditional"},
        {"zh-Hant-CN", "ChineseTraditional"},
        {"zh_CN.GB2312", "ChineseSimplified"},
        {"zh_Hans", "ChineseSimplified"},
        {"zh", "Chinese"},
        {"sr_RS@latin", "SerboCroatian"},
        {"nb_NO", "Norwegian"},
        {"iw_IL", "Hebrew"},
        {"tr_TR", "Turkish"},
        {"el_GR.UTF-8", "Greek"},
        {"xx_YY", "Unknown"},
    };
    for (const Case& c : cases) EXPECT_EQ(DeviceLanguage::NameFromLocale(c.locale), c.expected) << c.locale;
}

// Sets the locale variables for one case and puts the machine's values back afterwards.
class DeviceLanguageEnvironmentTest : public ::testing::Test {
protected:
    // The position in this list ties together saved_, SetAll and the rows of the test cases, so
    // all of them must keep the same order.
    static constexpr std::array<const char*, 4> kVariables{"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};

    void SetUp() override {
        // The values are copied into strings because a pointer from getenv may stop being valid
        // once the variable is changed.
        for (size_t i = 0; i < kVariables.size(); ++i)
            if (const char* value = getenv(kVariables[i])) saved_[i] = value;
        DeviceLanguage::ClearOverride();
    }

    void TearDown() override {
        for (size_t i = 0; i < kVariables.size(); ++i) Set(kVariables[i], saved_[i] ? saved_[i]->c_str() : nullptr);
        DeviceLanguage::ClearOverride();
    }

    static void Set(const char* variable, const char* value) {
        // Null removes the variable; an empty string leaves it set but empty. The cases below use
        // both.
        if (value)
            setenv(variable, value, 1);
        else
            unsetenv(variable);
    }

    void SetAll(const std::array<const char*, 4>& values) {
        for (size_t i = 0; i < kVariables.size(); ++i) Set(kVariables[i], values[i]);
    }

private:
    std::array<std::optional<std::string>, 4> saved_;
};

TEST_F(DeviceLanguageEnvironmentTest, FirstSetVariableDecides) {
    struct Case {
        std::array<const char*, 4> values;  // LC_ALL, LC_MESSAGES, LANG, LANGUAGE
        const char* expected;
        const char* localeId;
    };
    // Empty values are passed over like unset ones, but C.UTF-8 in LC_ALL settles on English even
    // with ru_RU in LANG. LANGUAGE counts when the other three are unset, and "ru:en" yields its
    // first entry. The id drops the region and keeps a script: zh_TW gives "zh", zh-Hant-TW gives
    // "zh_Hant".
    const Case cases[] = {
        {{nullptr, nullptr, nullptr, nullptr}, "English", "en"},
        {{nullptr, nullptr, nullptr, "ru:en"}, "Russian", "ru"},
        {{nullptr, nullptr, "de_DE.UTF-8", "ru"}, "German", "de"},
        {{nullptr, "fr_FR", "de_DE", nullptr}, "French", "fr"},
        {{"tr_TR.UTF-8", "fr_FR", "de_DE", "ru"}, "Turkish", "tr"},
        {{"", "", "es_ES", nullptr}, "Spanish", "es"},
        {{"C.UTF-8", nullptr, "ru_RU", nullptr}, "English", "en"},
        {{nullptr, nullptr, "zh_TW.UTF-8", nullptr}, "ChineseTraditional", "zh"},
        {{nullptr, nullptr, "zh-Hant-TW", nullptr}, "ChineseTraditional", "zh_Hant"},
    };
    for (const Case& c : cases) {
        SetAll(c.values);
        EXPECT_EQ(DeviceLanguage::Name(), c.expected) << c.expected;
        EXPECT_EQ(DeviceLanguage::LocaleId(), c.localeId) << c.expected;
    }
}

TEST_F(DeviceLanguageEnvironmentTest, OverrideReplacesTheEnvironmentUntilCleared) {
    SetAll({nullptr, nullptr, "el_GR.UTF-8", nullptr});

    DeviceLanguage::SetOverride("Turkish");
    EXPECT_EQ(DeviceLanguage::Name(), "Turkish");
    EXPECT_EQ(DeviceLanguage::LocaleId(), "tr");

    // An override is returned as given, with no check against known languages; just the locale id
    // comes out empty.
    DeviceLanguage::SetOverride("Klingon");
    EXPECT_EQ(DeviceLanguage::Name(), "Klingon");
    EXPECT_EQ(DeviceLanguage::LocaleId(), "") << "root case rules for a language the game does not know";

    // An empty override counts as none, so el_GR from LANG decides again.
    DeviceLanguage::SetOverride("");
    EXPECT_EQ(DeviceLanguage::Name(), "Greek");
    EXPECT_EQ(DeviceLanguage::LocaleId(), "el");

    DeviceLanguage::SetOverride("ChineseTraditional");
    DeviceLanguage::ClearOverride();
    EXPECT_EQ(DeviceLanguage::Name(), "Greek");
}

}  // namespace
