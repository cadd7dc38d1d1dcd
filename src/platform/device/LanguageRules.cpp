/*
 * Looks up plural forms and language names in ICU's locale data, keeping no state between calls.
 */
#include "platform/device/LanguageRules.h"

#include <memory>

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

namespace Engine {
namespace {

// The copy into a std::string gives ICU the terminated C string it expects, which a string_view
// does not promise.
icu::Locale LocaleOf(std::string_view localeId) {
    return localeId.empty() ? icu::Locale::getRoot() : icu::Locale(std::string(localeId).c_str());
}

}  // namespace

std::string LanguageRules::PluralCategory(std::string_view localeId, int64_t count) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(LocaleOf(localeId), status));
    // "other" is the one category every CLDR language has, so it is the fallback when the rules
    // cannot be loaded.
    if (U_FAILURE(status) || !rules) return "other";
    std::string out;
    rules->select(static_cast<double>(count)).toUTF8String(out);
    return out.empty() ? "other" : out;
}

std::string LanguageRules::NativeName(std::string_view localeId) {
    const icu::Locale locale = LocaleOf(localeId);
    icu::UnicodeString name;
    locale.getDisplayName(locale, name);
    std::string out;
    if (name.isEmpty()) return std::string(localeId);
    // Capitalise the first letter by the language's own rules ("русский" → "Русский"); the rest
    // stays as the language writes it.
    const int32_t firstLength = name.moveIndex32(0, 1);
    // moveIndex32 stepped over a whole code point, so a first letter stored as a surrogate pair is
    // not cut in two.
    icu::UnicodeString first(name, 0, firstLength);
    icu::UnicodeString rest(name, firstLength);
    first.toUpper(locale);
    (first + rest).toUTF8String(out);
    return out;
}

}  // namespace Engine
