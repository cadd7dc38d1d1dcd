// The float reading and writing a standard library without float from_chars/to_chars falls back
// on (the browser build's libc++), held to this library's own answers.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "platform/base/Cxx20.h"

namespace {

using Engine::PortableChars::FloatFromChars;
using Engine::PortableChars::FloatToChars;

// Each text goes through both readers, and they must agree on the error code. The stop position
// and the value are compared only where the library succeeds.
TEST(PortableCharsTest, ReadsFloatTextAsTheLibraryDoes) {
    const char* const texts[] = {
        "0", "-0", "1.5", "-2e-3", "3.0", "1e10", "1E+10", ".5", "1.", "7e", "12abc", "inf", "-inf", "INFINITY",
        "nan", "1e39", "-1e39", "1e-46", "1.17549435e-38", "1e-40", "3.4028235e38", "", "-", "+1", " 1", "- 1",
        "--1", "0x10", "-0x1p3", "abc", "1,5", "0.000000000000000000000000000000000000000000001",
    };
    for (const std::string text : texts) {
        // Both start from a value no text here spells, so a reader that reports success without
        // storing a result is caught.
        float expected = -99.0f;
        float got = -99.0f;
        const auto want = std::from_chars(text.data(), text.data() + text.size(), expected);
        const auto have = FloatFromChars(text.data(), text.data() + text.size(), got);
        EXPECT_EQ(have.ec, want.ec) << "'" << text << "'";
        if (want.ec == std::errc()) {
            // The stop position matters for texts read in part: "12abc" is a success that ends
            // after two characters.
            EXPECT_EQ(have.ptr - text.data(), want.ptr - text.data()) << "'" << text << "'";
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(got)) << text;
            } else {
                // Comparing bits tells -0 from 0, which == would call equal. NaN is handled apart
                // because its bits may differ between readers.
                EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(expected)) << "'" << text << "'";
            }
        }
    }
}

// Every written text reads back to the very float, in no more digits than the library's shortest.
TEST(PortableCharsTest, WritesTheShortestTextThatReadsBack) {
    // The fixed seed yields the same values on every run, so a failure can be repeated.
    std::mt19937 random(20261225);
    std::vector<float> values = {0.0f, -0.0f, 1.0f, -1.5f, 0.1f, 3.0f, 100.0f, 1e10f, 123456.7f, 1e-7f,
                                 std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity()};
    for (int i = 0; i < 2000; ++i) {
        // Random bits rather than random numbers spread the values over all exponents, very small
        // ones included. NaN is dropped because the bit comparison below would not suit it.
        const float value = std::bit_cast<float>(static_cast<uint32_t>(random()));
        if (!std::isnan(value)) values.push_back(value);
    }
    // Counts significant digits, so that notation makes no difference: "100" and "1e+02" both
    // count 1, and "123456.7" counts 7. The exponent is cut off first, and zeros at either end are
    // ignored.
    const auto digits = [](const std::string& text) {
        const std::string mantissa = text.substr(0, text.find_first_of("eE"));
        std::string kept;
        for (char c : mantissa)
            if (c >= '0' && c <= '9') kept += c;
        const size_t first = kept.find_first_not_of('0');
        // Zero has no digit left after that, and "inf" has none at all; both count as 1.
        if (first == std::string::npos) return size_t{1};
        const size_t last = kept.find_last_not_of('0');
        return last - first + 1;
    };
    for (const float value : values) {
        char mine[32];
        char library[32];
        const auto written = FloatToChars(mine, mine + sizeof mine, value);
        ASSERT_EQ(written.ec, std::errc()) << value;
        const std::string text(mine, written.ptr);
        float back = 0.0f;
        const auto read = std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(read.ec, std::errc()) << text;
        // Stopping short of the end would mean that part of the written text was not number.
        EXPECT_EQ(read.ptr, text.data() + text.size()) << text;
        EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(value)) << text;
        // to_chars adds no terminator, so the returned pointer marks the end of the text.
        const std::string shortest(library, std::to_chars(library, library + sizeof library, value).ptr);
        if (std::isfinite(value)) {
            EXPECT_LE(digits(text), digits(shortest)) << text << " against " << shortest;
        }
    }
    // Three characters cannot hold this value, and the writer has to say so.
    char tiny[3];
    EXPECT_EQ(FloatToChars(tiny, tiny + sizeof tiny, 123456.7f).ec, std::errc::value_too_large);
}

}  // namespace
