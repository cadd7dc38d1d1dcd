#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace Core {
namespace Detail {

template <class T>
constexpr std::string_view Signature() {
    return __PRETTY_FUNCTION__;
}

// GCC writes "... [with T = a::b::C; std::string_view = ...]", Clang "... [T = a::b::C]".
constexpr std::string_view TypeInSignature(std::string_view signature) {
    constexpr std::string_view key = "T = ";
    const std::size_t start = signature.find(key) + key.size();
    std::size_t end = signature.find(';', start);
    if (end == std::string_view::npos) end = signature.rfind(']');
    return signature.substr(start, end - start);
}

// Writes the dotted form of a C++ type name to `out` (when given) and returns its length. An
// anonymous namespace only hides a type from other files; it is no part of the type's name.
constexpr std::size_t Dotted(std::string_view type, char* out) {
    constexpr std::string_view anonymous[] = {"{anonymous}::", "(anonymous namespace)::"};
    std::size_t length = 0;
    auto put = [&](char c) {
        if (out) out[length] = c;
        ++length;
    };
    for (std::size_t i = 0; i < type.size();) {
        bool skipped = false;
        for (std::string_view hidden : anonymous)
            if (type.substr(i, hidden.size()) == hidden) {
                i += hidden.size();
                skipped = true;
            }
        if (skipped) continue;
        if (type.substr(i, 2) == "::") {
            put('.');
            i += 2;
        } else {
            put(type[i++]);
        }
    }
    return length;
}

template <class T>
struct DottedTypeName {
    static constexpr std::string_view type = TypeInSignature(Signature<T>());
    static constexpr std::size_t length = Dotted(type, nullptr);
    static constexpr std::array<char, length + 1> text = [] {
        std::array<char, length + 1> chars{};
        Dotted(type, chars.data());
        return chars;
    }();
};

}  // namespace Detail

// The type's name with its namespaces, dotted: "OruUnified.OruUnifiedControl", "DataManager".
// Scene objects made for a type are named with it, so it must not depend on the compiler.
template <class T>
constexpr std::string_view FullTypeName() {
    return {Detail::DottedTypeName<T>::text.data(), Detail::DottedTypeName<T>::length};
}

// The part of FullTypeName after the last dot: "OruUnifiedControl".
template <class T>
constexpr std::string_view ShortTypeName() {
    constexpr std::string_view full = FullTypeName<T>();
    constexpr std::size_t dot = full.rfind('.');
    return dot == std::string_view::npos ? full : full.substr(dot + 1);
}

}  // namespace Core
