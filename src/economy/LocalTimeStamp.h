#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The packed 64-bit local date-time kept under "SavedTimeOld": bit 63 set (a local time), the low
// 62 bits the instant in UTC as 100-nanosecond ticks since 0001-01-01 00:00:00 (the local offset of
// that instant subtracted). Written as decimal text, so it begins with a minus sign.
namespace LocalTimeStamp {

using Clock = std::chrono::system_clock;

// Ticks between 0001-01-01 and 1970-01-01.
inline constexpr int64_t kUnixEpochTicks = 621355968000000000LL;

// The instants a stamp may name: from the start of 1900 up to the end of 2199. That is wide of any
// clock the game meets and narrow enough that the clock's own nanoseconds, and every difference of
// two such instants, stay far inside 64 bits. The packed form reaches from year 1 to year 14 000.
inline constexpr Clock::time_point kEarliest = std::chrono::sys_days{std::chrono::year{1900} / 1 / 1};
inline constexpr Clock::time_point kLatest = std::chrono::sys_days{std::chrono::year{2200} / 1 / 1};

int64_t Encode(Clock::time_point instant);
std::string EncodeText(Clock::time_point instant);

// The instant a packed value stands for; nullopt when it lies outside kEarliest .. kLatest. Values
// without the local bit are read as a UTC value (bit 62) or as a local wall-clock time (neither
// bit), converted with the local offset of then.
std::optional<Clock::time_point> Decode(int64_t packed);
// nullopt when the text is not a whole signed 64-bit decimal number.
std::optional<int64_t> ParseText(std::string_view text);
// ParseText, then Decode.
std::optional<Clock::time_point> DecodeText(std::string_view text);

// The local wall-clock time of an instant, as ticks since 0001-01-01 (what a local date shows).
int64_t LocalTicks(Clock::time_point instant);

}  // namespace LocalTimeStamp
