#pragma once

// The few C++17/20 library pieces the game uses that an older standard library lacks, in one place:
// the browser build's libc++ 13 has the coroutine machinery only as the coroutines TS (in
// <experimental/coroutine>, namespace std::experimental), and no floating-point from_chars or
// to_chars. Include this header instead of <coroutine>, and call Engine::FromChars and
// Engine::ToChars where a float is read or written as text.

#include <charconv>
#include <system_error>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>

// The compiler looks the coroutine types up in std.
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::noop_coroutine_promise;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Engine {

// What FromChars and ToChars fall back on where the library has no float overloads; compiled
// everywhere, so that the desktop's tests hold them to the library's own answers.
namespace PortableChars {

// std::from_chars' general format for a float ("1.5", "-2e-3", "inf", "nan"; no leading '+',
// white space or hex), read through strtof after the same checks.
inline std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    const std::string text(first, last);
    const char* p = text.c_str();
    const char* digits = p + (*p == '-' ? 1 : 0);
    const bool hex = digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    if (text.empty() || *digits == '+' || *digits == '-' || *digits == '\0' || std::strchr(" \t\n\v\f\r", *digits))
        return {first, std::errc::invalid_argument};
    // No hex in the general format: "0x10" is a 0 followed by other text.
    if (hex) {
        value = *p == '-' ? -0.0f : 0.0f;
        return {first + (digits - p) + 1, std::errc()};
    }
    errno = 0;
    char* end = nullptr;
    const float parsed = std::strtof(p, &end);
    if (end == p) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - p);
    // Too large, or so small that nothing but zero is left: out of range, as the library says.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0.0f)) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

// The shortest "%g" text of a float that reads back to the same value.
inline std::to_chars_result FloatToChars(char* first, char* last, float value) {
    char buffer[32];
    int written = 0;
    for (int precision = 1; precision <= 9; ++precision) {
        written = std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
        if (std::isnan(value) || std::strtof(buffer, nullptr) == value) break;
    }
    if (written < 0 || written > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, buffer, static_cast<size_t>(written));
    return {first + written, std::errc()};
}

}  // namespace PortableChars

// std::from_chars: integers as the library reads them, floats as it does where it can.
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value, int base = 10) {
    if constexpr (std::is_integral_v<T>) {
        return std::from_chars(first, last, value, base);
    } else {
#if defined(__cpp_lib_to_chars)
        return std::from_chars(first, last, value);
#else
        static_assert(std::is_same_v<T, float>, "only float is read");
        return PortableChars::FloatFromChars(first, last, value);
#endif
    }
}

// std::to_chars of a float in its shortest form that reads back to the same value.
inline std::to_chars_result ToChars(char* first, char* last, float value) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, value);
#else
    return PortableChars::FloatToChars(first, last, value);
#endif
}

}  // namespace Engine
