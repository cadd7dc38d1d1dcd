/*
 * Checks the packed 64-bit text form of a time stamp: writing an instant, reading it back under
 * other time zones, and refusing text or numbers that name no usable time. Most tests switch the
 * process's zone through the fixture, because local ticks and unflagged values are worked out with
 * whichever zone is set at that moment. The fixture puts the old zone back afterwards, so tests
 * that run later in the same process are not affected.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>

#include "economy/LocalTimeStamp.h"

namespace {

using Clock = LocalTimeStamp::Clock;

// Switches the process's time zone for one test and back.
class ZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied because a later setenv may invalidate the pointer getenv returned.
        // The flag tells a variable that was unset from one that was set but empty.
        if (const char* tz = std::getenv("TZ")) saved_ = tz, had_ = true;
    }
    void TearDown() override {
        if (had_) setenv("TZ", saved_.c_str(), 1);
        else unsetenv("TZ");
        // The C library keeps its zone data until tzset reads TZ again, so restoring the variable
        // alone would not be enough.
        tzset();
    }
    static void Zone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    std::string saved_;
    bool had_ = false;
};

// 2024-01-01 00:00:00 UTC.
const Clock::time_point kNewYear = Clock::from_time_t(1704067200);

TEST_F(ZoneTest, AnInstantIsStoredAsItsUtcTicksWithTheLocalBit) {
    // 1704067200 s × 10⁷ + 621355968000000000 ticks = 638396640000000000, with bit 63 set.
    for (const char* tz : {"UTC0", "Europe/Berlin", "America/New_York"}) {
        Zone(tz);
        EXPECT_EQ(LocalTimeStamp::EncodeText(kNewYear), "-8584975396854775808") << tz;
    }
    // 1234 ms are 12,340,000 ticks of 100 ns. Bit 63 makes the number negative, so a later instant
    // lies nearer to zero.
    EXPECT_EQ(LocalTimeStamp::EncodeText(kNewYear + std::chrono::milliseconds(1234)), "-8584975396842435808");
}

TEST_F(ZoneTest, TheTextReadsBackToTheSameInstantInEveryZone) {
    // 180 days on is late June, when Berlin and New York both keep summer time. The microseconds
    // are a whole number of ticks, so packing loses nothing.
    const Clock::time_point stamped = kNewYear + std::chrono::hours(24 * 180) + std::chrono::microseconds(123456);
    Zone("Europe/Berlin");
    const std::string text = LocalTimeStamp::EncodeText(stamped);
    // Must be taken while Berlin is still the zone, because the loop below changes it.
    const int64_t berlinWall = LocalTimeStamp::LocalTicks(stamped);
    for (const char* tz : {"Europe/Berlin", "America/New_York", "Asia/Tokyo"}) {
        Zone(tz);
        const auto back = LocalTimeStamp::DecodeText(text);
        ASSERT_TRUE(back) << tz;
        EXPECT_EQ(std::chrono::duration_cast<std::chrono::microseconds>(*back - stamped).count(), 0) << tz;
    }
    Zone("America/New_York");
    // Summer: Berlin is UTC+2, New York UTC−4; the same instant shows six hours apart.
    EXPECT_EQ(berlinWall - LocalTimeStamp::LocalTicks(stamped), 6LL * 3600 * 10'000'000);
}

TEST_F(ZoneTest, TextThatIsNotAWhole64BitNumberIsRefused) {
    // The spaces matter because strtoll-style parsing would skip a leading one and stop quietly at
    // a trailing one. The twenty nines exceed even the unsigned 64-bit range.
    for (const char* bad : {"", "-", "abc", "12ab", " -8584975396854775808", "-8584975396854775808 ",
                            "99999999999999999999", "1e10"})
        EXPECT_FALSE(LocalTimeStamp::DecodeText(bad)) << '"' << bad << '"';
}

// Most of the packed range names no instant the clock can hold; a stamp must name a real time.
TEST_F(ZoneTest, OnlyStampsFrom1900To2199AreRead) {
    Zone("Europe/Berlin");
    const auto ticksOf = [](std::chrono::sys_days day) {
        return std::chrono::sys_seconds{day}.time_since_epoch().count() * 10'000'000 + LocalTimeStamp::kUnixEpochTicks;
    };
    // Sets the flag in unsigned arithmetic, since 2⁶³ is not a value int64_t can hold.
    const auto local = [](int64_t ticks) { return static_cast<int64_t>(static_cast<uint64_t>(ticks) | (1ULL << 63)); };
    using std::chrono::year;
    // The days just outside the range stand beside the extremes: 1899-12-31 and 2200-01-01 are
    // refused, while 1900-01-01 and 2199-12-31 are accepted below. The upper limit itself is
    // therefore excluded.
    const int64_t refused[] = {0, 1, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                               (1LL << 62) - 1, local(ticksOf(year{9999} / 6 / 1)), local(ticksOf(year{1899} / 12 / 31)),
                               local(ticksOf(year{2200} / 1 / 1)), local((1LL << 62) - 1)};
    for (const int64_t packed : refused) EXPECT_FALSE(LocalTimeStamp::Decode(packed)) << packed;
    EXPECT_EQ(LocalTimeStamp::Decode(local(ticksOf(year{1900} / 1 / 1))), LocalTimeStamp::kEarliest);
    EXPECT_EQ(LocalTimeStamp::Decode(local(ticksOf(year{2199} / 12 / 31))), LocalTimeStamp::kLatest - std::chrono::days(1));
    EXPECT_FALSE(LocalTimeStamp::DecodeText("0"));
    EXPECT_EQ(LocalTimeStamp::ParseText("0"), 0) << "it parses; it only names no real time";
}

TEST_F(ZoneTest, UtcAndWallClockValuesAreReadToo) {
    Zone("Europe/Berlin");
    const int64_t utcTicks = 638396640000000000LL;
    // Bit 62 marks ticks that are already UTC, so the Berlin zone must not shift them. With
    // neither high bit set, the ticks are a wall-clock reading and the zone's hour is taken off.
    const auto utc = LocalTimeStamp::Decode(utcTicks | (1LL << 62));
    EXPECT_EQ(utc, kNewYear);
    // A wall-clock 01:00 in Berlin in winter is midnight UTC.
    const auto wall = LocalTimeStamp::Decode(utcTicks + 3600LL * 10'000'000);
    EXPECT_EQ(wall, kNewYear);
}

}  // namespace
