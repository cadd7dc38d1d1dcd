#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The language the device is set to, named as the game names languages ("English", "Russian",
// "ChineseTraditional", ... "Unknown"), which are also the names of the language files.
//
// On a desktop the device language is the locale of the environment: the first of LC_ALL,
// LC_MESSAGES, LANG and LANGUAGE that is set and not empty ("ru_RU.UTF-8", "zh_TW", "pt-BR",
// "sr_RS@latin"; for LANGUAGE, the first entry of its list). "C", "POSIX" or no locale at all
// read as English. The command line's --lang replaces it for the whole run through SetOverride.
class DeviceLanguage {
public:
    // The override when one is set, else the environment's language.
    static std::string Name();

    // The ICU locale id whose rules (upper-casing first of all) the device follows: the override's
    // language, else the environment's own language and script ("tr", "el", "az", "zh_Hant").
    // "en" for "C", "POSIX" or no locale; "" (ICU's root rules) for an override the game does not
    // know.
    static std::string LocaleId();

    // The game's name of the language of a POSIX or BCP 47 locale: "ru_RU.UTF-8" → "Russian";
    // Chinese is "ChineseTraditional" for Taiwan, Hong Kong, Macau or the Hant script,
    // "ChineseSimplified" for mainland China, Singapore, Malaysia or the Hans script, and plain
    // "Chinese" without either; an unlisted language is "Unknown"; "", "C" and "POSIX" are English.
    static std::string NameFromLocale(std::string_view locale);

    // Every language the game can name, in the order of its list (Unknown not included).
    static std::vector<std::string> Names();

    // The ICU locale id of a language the game names ("Turkish" → "tr"); "" when unknown.
    static std::string LocaleIdOf(std::string_view languageName);

    // Makes Name() answer `name` from now on, whatever the environment says; an empty name clears
    // the override. Called once at start-up with the command line's --lang.
    static void SetOverride(std::string name);
    // Back to the environment (tests call it between cases).
    static void ClearOverride();
};

}  // namespace Engine
