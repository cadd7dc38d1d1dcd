#include "economy/LocalTimeStamp.h"

#include <charconv>
#include <ctime>

namespace LocalTimeStamp {
namespace {

constexpr uint64_t kLocalBit = 1ULL << 63;
constexpr uint64_t kUtcBit = 1ULL << 62;
constexpr uint64_t kTicksMask = kUtcBit - 1;
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = kTicksPerSecond * 86'400;
// Local values just under the top of the 62-bit range stand for instants just before 0001-01-01
// (a local time near the start of the calendar in a zone east of UTC).
constexpr int64_t kTicksCeiling = static_cast<int64_t>(kUtcBit);

using Ticks = std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>;

int64_t UtcTicks(Clock::time_point instant) {
    // Nanoseconds to ticks only shrinks the count, so no instant of the clock overflows here.
    return std::chrono::duration_cast<Ticks>(instant.time_since_epoch()).count() + kUnixEpochTicks;
}

Clock::time_point FromUtcTicks(int64_t ticks) {
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(Ticks(ticks - kUnixEpochTicks)));
}

// Seconds east of UTC in force at the instant, by the process's time zone (TZ).
long OffsetSeconds(std::time_t at) {
    std::tm local{};
    localtime_r(&at, &local);
    return local.tm_gmtoff;
}

}  // namespace

int64_t Encode(Clock::time_point instant) {
    return static_cast<int64_t>((static_cast<uint64_t>(UtcTicks(instant)) & kTicksMask) | kLocalBit);
}

std::string EncodeText(Clock::time_point instant) { return std::to_string(Encode(instant)); }

std::optional<Clock::time_point> Decode(int64_t packed) {
    const uint64_t bits = static_cast<uint64_t>(packed);
    int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
    if ((bits & kLocalBit) && ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
    // Judged on the ticks, before they become nanoseconds: most of the packed range does not fit
    // the clock at all.
    if (ticks < UtcTicks(kEarliest) || ticks >= UtcTicks(kLatest)) return std::nullopt;
    if (bits & (kLocalBit | kUtcBit)) return FromUtcTicks(ticks);
    // A wall-clock time: the offset is the one in force at about that instant.
    const Clock::time_point guess = FromUtcTicks(ticks);
    const long offset = OffsetSeconds(Clock::to_time_t(guess));
    return guess - std::chrono::seconds(offset);
}

std::optional<int64_t> ParseText(std::string_view text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<Clock::time_point> DecodeText(std::string_view text) {
    const std::optional<int64_t> value = ParseText(text);
    if (!value) return std::nullopt;
    return Decode(*value);
}

int64_t LocalTicks(Clock::time_point instant) {
    return UtcTicks(instant) + static_cast<int64_t>(OffsetSeconds(Clock::to_time_t(instant))) * kTicksPerSecond;
}

}  // namespace LocalTimeStamp
