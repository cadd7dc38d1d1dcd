#pragma once

#include <cstdint>
#include <limits>

// a + b, held at the largest or smallest 64-bit amount instead of wrapping around: a balance
// next to the top that earns one more catch stays at the top rather than turning into a debt.
constexpr int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}
