#pragma once
#include <chrono>
#include <cstdint>

namespace rr {

// A UTC time at the profile's resolution: 100-nanosecond ticks, covering years 1 to 9999.
using DateTicks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using DateTime = std::chrono::time_point<std::chrono::system_clock, DateTicks>;

// The profile's 64-bit date form: ticks since 0001-01-01 00:00:00 UTC in the low 62 bits, bit 62 marking
// the time as UTC.
struct BinaryDate {
    static constexpr std::int64_t utcFlag = std::int64_t{1} << 62;
    static constexpr std::int64_t ticksMask = utcFlag - 1;
    // Ticks from 0001-01-01 to 1970-01-01.
    static constexpr std::int64_t epochTicks = 621'355'968'000'000'000;
    // Ticks of 9999-12-31 23:59:59.9999999.
    static constexpr std::int64_t maxTicks = 3'155'378'975'999'999'999;

    static std::int64_t ToBinary(DateTime time);
    // The stored value as a time; 0 or less (never set) is the earliest time.
    static DateTime FromBinary(std::int64_t value);
    // 0001-01-01 00:00:00 UTC.
    static DateTime MinValue();
    static DateTime UtcNow();
};

}  // namespace rr
