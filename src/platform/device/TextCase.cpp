/*
 * Upper-cases and trims UTF-8 text by Unicode rules through ICU. Upper-casing works on a UTF-16
 * copy and returns a new string, since the result can differ in length from the input. Trimming
 * only moves two byte offsets inward, so its view lasts no longer than the caller's text.
 */
#include "platform/device/TextCase.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace Engine {

std::string TextCase::ToUpper(std::string_view utf8, std::string_view localeId) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    // The root locale, not ICU's default one: the default follows the process environment, and
    // the caller has already decided whose rules apply.
    const icu::Locale locale = localeId.empty() ? icu::Locale::getRoot() : icu::Locale(std::string(localeId).c_str());
    text.toUpper(locale);
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string_view TextCase::TrimWhiteSpace(std::string_view utf8) {
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    int32_t begin = 0;
    while (begin < length) {
        int32_t next = begin;
        UChar32 c;
        // Steps over one whole code point; malformed bytes give a negative c, which ends the
        // trimming and keeps them.
        U8_NEXT(s, next, length, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        begin = next;
    }
    int32_t end = length;
    // For text that is all white space begin already equals length, so this loop is skipped and
    // the view is empty.
    while (end > begin) {
        int32_t previous = end;
        UChar32 c;
        U8_PREV(s, begin, previous, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        end = previous;
    }
    return utf8.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin));
}

}  // namespace Engine
