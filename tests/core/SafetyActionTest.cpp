/*
 * Checks that SafeInvoke skips an empty std::function, which would throw std::bad_function_call if
 * called directly, and passes arguments on to a set one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/SafetyAction.h"

namespace {

TEST(SafetyAction, EmptyCallbacksAreSkippedForEveryArity) {
    EXPECT_NO_THROW(SafetyAction::SafeInvoke(std::function<void()>{}));
    EXPECT_NO_THROW(SafetyAction::SafeInvoke(std::function<void(int)>{}, 1));
    EXPECT_NO_THROW(SafetyAction::SafeInvoke(std::function<void(int, std::string)>{}, 1, "two"));
}

TEST(SafetyAction, SetCallbacksGetTheirArgumentsReferencesIncluded) {
    std::string seen;
    SafetyAction::SafeInvoke(std::function<void()>([&] { seen += "none;"; }));
    // The int 7 reaches a long parameter, so argument types need not match the signature exactly.
    SafetyAction::SafeInvoke(std::function<void(long)>([&](long a) { seen += std::to_string(a) + ";"; }), 7);
    SafetyAction::SafeInvoke(
        std::function<void(const std::string&, int)>([&](const std::string& a, int b) { seen += a + std::to_string(b); }),
        "depth", 12);
    EXPECT_EQ(seen, "none;7;depth12");

    int counter = 0;
    // The counter reaches 1 only if the reference itself is passed on; a copy would leave it at 0.
    SafetyAction::SafeInvoke(std::function<void(int&)>([](int& c) { ++c; }), counter);
    EXPECT_EQ(counter, 1);
}

}  // namespace
