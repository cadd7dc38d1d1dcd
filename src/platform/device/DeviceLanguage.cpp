#include "platform/device/DeviceLanguage.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace Engine {
namespace {

struct Language {
    std::string_view name;
    std::string_view localeId;  // also the ISO 639 code an environment locale starts with
};

// The one list of the languages the game can name. The Chinese variants come after Chinese so
// that the code "zh" finds plain Chinese.
constexpr std::array kLanguages{
    Language{"Afrikaans", "af"},     Language{"Arabic", "ar"},      Language{"Basque", "eu"},
    Language{"Belarusian", "be"},    Language{"Bulgarian", "bg"},   Language{"Catalan", "ca"},
    Language{"Chinese", "zh"},       Language{"Czech", "cs"},       Language{"Danish", "da"},
    Language{"Dutch", "nl"},         Language{"English", "en"},     Language{"Estonian", "et"},
    Language{"Faroese", "fo"},       Language{"Finnish", "fi"},     Language{"French", "fr"},
    Language{"German", "de"},        Language{"Greek", "el"},       Language{"Hebrew", "he"},
    Language{"Hungarian", "hu"},     Language{"Icelandic", "is"},   Language{"Indonesian", "id"},
    Language{"Italian", "it"},       Language{"Japanese", "ja"},    Language{"Korean", "ko"},
    Language{"Latvian", "lv"},       Language{"Lithuanian", "lt"},  Language{"Norwegian", "nb"},
    Language{"Polish", "pl"},        Language{"Portuguese", "pt"},  Language{"Romanian", "ro"},
    Language{"Russian", "ru"},       Language{"SerboCroatian", "sr_Latn"},
    Language{"Slovak", "sk"},        Language{"Slovenian", "sl"},   Language{"Spanish", "es"},
    Language{"Swedish", "sv"},       Language{"Thai", "th"},        Language{"Turkish", "tr"},
    Language{"Ukrainian", "uk"},     Language{"Vietnamese", "vi"},
    Language{"ChineseSimplified", "zh_Hans"},
    Language{"ChineseTraditional", "zh_Hant"},
};

// Codes that name a listed language although they are not its locale id: retired ISO codes that
// old systems still send, and the languages that the game counts as one.
struct Alias {
    std::string_view code;
    std::string_view name;
};
constexpr std::array kAliases{
    Alias{"iw", "Hebrew"},         Alias{"in", "Indonesian"},     Alias{"no", "Norwegian"},
    Alias{"nn", "Norwegian"},      Alias{"sr", "SerboCroatian"},  Alias{"hr", "SerboCroatian"},
    Alias{"bs", "SerboCroatian"},  Alias{"sh", "SerboCroatian"},
};

std::string& Override() {
    static std::string name;
    return name;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A locale as the environment holds it, cut into the parts that decide the language.
struct LocaleParts {
    std::string language;  // lower case; "" for "C", "POSIX" or nothing
    std::string script;    // lower case, 4 letters
    std::string region;    // lower case
};

LocaleParts Parse(std::string_view locale) {
    // LANGUAGE lists fallbacks ("ru:en"); the codeset (".UTF-8") and modifier ("@latin") say
    // nothing about the language.
    locale = locale.substr(0, locale.find_first_of(":.@"));
    LocaleParts parts;
    size_t field = 0;
    while (!locale.empty()) {
        const size_t cut = locale.find_first_of("_-");
        const std::string part = Lower(locale.substr(0, cut));
        locale = cut == std::string_view::npos ? std::string_view() : locale.substr(cut + 1);
        if (field++ == 0)
            parts.language = part;
        else if (part.size() == 4 && std::all_of(part.begin(), part.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
            parts.script = part;
        else if (parts.region.empty())
            parts.region = part;
    }
    if (parts.language == "c" || parts.language == "posix") parts.language.clear();
    return parts;
}

std::string_view NameOf(const LocaleParts& parts) {
    if (parts.language.empty()) return "English";
    if (parts.language == "zh") {
        if (parts.script == "hant") return "ChineseTraditional";
        if (parts.script == "hans") return "ChineseSimplified";
        if (parts.region == "tw" || parts.region == "hk" || parts.region == "mo") return "ChineseTraditional";
        if (parts.region == "cn" || parts.region == "sg" || parts.region == "my") return "ChineseSimplified";
        return "Chinese";
    }
    for (const Language& language : kLanguages)
        if (language.localeId == parts.language) return language.name;
    for (const Alias& alias : kAliases)
        if (alias.code == parts.language) return alias.name;
    return "Unknown";
}

std::string_view EnvironmentLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
        if (const char* value = std::getenv(variable); value && *value) return value;
    return {};
}

}  // namespace

std::string DeviceLanguage::Name() {
    if (!Override().empty()) return Override();
    return std::string(NameOf(Parse(EnvironmentLocale())));
}

std::string DeviceLanguage::LocaleId() {
    if (!Override().empty()) return LocaleIdOf(Override());
    const LocaleParts parts = Parse(EnvironmentLocale());
    if (parts.language.empty()) return "en";
    if (parts.script.empty()) return parts.language;
    std::string script = parts.script;
    script[0] = static_cast<char>(script[0] - 'a' + 'A');
    return parts.language + "_" + script;
}

std::string DeviceLanguage::NameFromLocale(std::string_view locale) { return std::string(NameOf(Parse(locale))); }

std::vector<std::string> DeviceLanguage::Names() {
    std::vector<std::string> names;
    for (const Language& language : kLanguages) names.emplace_back(language.name);
    return names;
}

std::string DeviceLanguage::LocaleIdOf(std::string_view languageName) {
    for (const Language& language : kLanguages)
        if (language.name == languageName) return std::string(language.localeId);
    return {};
}

void DeviceLanguage::SetOverride(std::string name) { Override() = std::move(name); }

void DeviceLanguage::ClearOverride() { Override().clear(); }

}  // namespace Engine
