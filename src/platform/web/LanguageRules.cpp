// The browser build's LanguageRules: the browser's own CLDR data (Intl.PluralRules,
// Intl.DisplayNames) in place of ICU's, whose data alone would outweigh the game. The answers are
// the desktop's for the same locale ids: ICU and the browser read the same CLDR rules.
#include "platform/device/LanguageRules.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

namespace Engine {
namespace {

// The plural category of `count` in the language of an ICU locale id ("zh_Hant" is "zh-Hant"
// there). A tag the browser has no rules for, and the empty one, take the root rules, which say
// "other" for every count, as ICU's do; the browser's own default language never stands in.
EM_JS(char*, reeldeep_plural_category, (const char* locale, double count), {
    var tag = UTF8ToString(locale).replace(/_/g, '-');
    var category = 'other';
    try {
        if (tag && Intl.PluralRules.supportedLocalesOf([tag]).length > 0)
            category = new Intl.PluralRules(tag).select(count) || 'other';
    } catch (e) {
        category = 'other';
    }
    var bytes = lengthBytesUTF8(category) + 1;
    var out = _malloc(bytes);
    stringToUTF8(category, out, bytes);
    return out;
});

// The language's name in itself with its first letter upper-cased by its own rules, or an empty
// string when the browser has no name for it.
EM_JS(char*, reeldeep_native_name, (const char* locale), {
    var tag = UTF8ToString(locale).replace(/_/g, '-');
    var name = '';
    try {
        if (tag && Intl.DisplayNames.supportedLocalesOf([tag]).length > 0)
            name = new Intl.DisplayNames([tag], {type: 'language', fallback: 'none'}).of(tag) || '';
        if (name) {
            var first = String.fromCodePoint(name.codePointAt(0));
            name = first.toLocaleUpperCase(tag) + name.slice(first.length);
        }
    } catch (e) {
        name = '';
    }
    var bytes = lengthBytesUTF8(name) + 1;
    var out = _malloc(bytes);
    stringToUTF8(name, out, bytes);
    return out;
});

std::string Take(char* text) {
    std::string out(text ? text : "");
    std::free(text);
    return out;
}

}  // namespace

std::string LanguageRules::PluralCategory(std::string_view localeId, int64_t count) {
    const std::string category = Take(reeldeep_plural_category(std::string(localeId).c_str(), static_cast<double>(count)));
    return category.empty() ? "other" : category;
}

std::string LanguageRules::NativeName(std::string_view localeId) {
    const std::string name = Take(reeldeep_native_name(std::string(localeId).c_str()));
    return name.empty() ? std::string(localeId) : name;
}

}  // namespace Engine
