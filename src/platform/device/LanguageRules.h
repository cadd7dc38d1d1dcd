#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// What a language's own rules say about a text, through ICU's data: which plural form a count
// takes and what the language calls itself.
class LanguageRules {
public:
    // The CLDR plural category of `count` in the language of an ICU locale id: "one", "two",
    // "few", "many" or "other" ("zero" where a language has it). English: 1 → "one", 0 and 2 →
    // "other"; Russian: 1, 21 → "one", 2–4 → "few", 5–20, 0 → "many"; Chinese and Turkish-style
    // languages without forms answer "other". The root rules ("other" for every count) serve an
    // id ICU does not know, and the empty one.
    static std::string PluralCategory(std::string_view localeId, int64_t count);

    // The language's name in itself, capitalised as a button label is ("Русский", "Deutsch",
    // "Türkçe", "中文"); the id itself when ICU has no name for it.
    static std::string NativeName(std::string_view localeId);
};

}  // namespace Engine
