// The saved offline time stamp ("SavedTimeOld") and the arithmetic of an absence.
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "FuzzTarget.h"
#include "economy/LocalTimeStamp.h"
#include "economy/OfflineEarningTimer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every offset rule of a real zone, summer time included.
    setenv("TZ", "Europe/Berlin", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Clock = std::chrono::system_clock;
    const std::optional<Clock::time_point> then = LocalTimeStamp::DecodeText(Fuzz::Text(data, size));
    if (!then) return 0;
    if (*then < LocalTimeStamp::kEarliest - std::chrono::days(1) || *then > LocalTimeStamp::kLatest + std::chrono::days(1)) std::abort();
    LocalTimeStamp::LocalTicks(*then);
    if (*then >= LocalTimeStamp::kEarliest && *then < LocalTimeStamp::kLatest &&
        LocalTimeStamp::DecodeText(LocalTimeStamp::EncodeText(*then)) != then)
        std::abort();  // a stamp the game writes must read back as the same instant
    const int32_t rate = static_cast<int32_t>(size * 7919u);
    for (const Clock::time_point now : {Clock::now(), Clock::time_point::min(), Clock::time_point::max()})
        OfflineEarningTimer::EarningsFor(OfflineEarningTimer::MinutesBetween(*then, now), rate);
    return 0;
}
