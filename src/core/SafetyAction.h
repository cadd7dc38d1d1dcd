#pragma once

#include <functional>
#include <type_traits>
#include <utility>

// Calls optional callbacks: an empty std::function is skipped instead of throwing
// std::bad_function_call.
class SafetyAction {
public:
    static void SafeInvoke(const std::function<void()>& action) {
        if (action) action();
    }

    // The argument types come from the callback alone, so SafeInvoke(onScore, 3) works for a
    // std::function<void(long)> and reference parameters are passed through as references.
    template <class T>
    static void SafeInvoke(const std::function<void(T)>& action, std::type_identity_t<T> arg1) {
        if (action) action(std::forward<T>(arg1));
    }

    template <class T1, class T2>
    static void SafeInvoke(const std::function<void(T1, T2)>& action, std::type_identity_t<T1> arg1,
                           std::type_identity_t<T2> arg2) {
        if (action) action(std::forward<T1>(arg1), std::forward<T2>(arg2));
    }
};
