/*
 * Shifts clock times between the 1970 epoch and year 1, clamping to the years 1 to 9999 and
 * packing the UTC bit.
 */
#include "profile/BinaryDate.h"

#include <algorithm>

namespace rr {

std::int64_t BinaryDate::ToBinary(DateTime time) {
    std::int64_t ticks = std::clamp<std::int64_t>(time.time_since_epoch().count() + epochTicks, 0, maxTicks);
    return ticks | utcFlag;
}

DateTime BinaryDate::FromBinary(std::int64_t value) {
    if (value <= 0) return MinValue();
    // Masking drops bit 62, so a stored utcFlag | epochTicks gives epochTicks, which is 1970-01-01
    // again.
    std::int64_t ticks = std::min(value & ticksMask, maxTicks);
    return DateTime(DateTicks(ticks - epochTicks));
}

DateTime BinaryDate::MinValue() {
    return DateTime(DateTicks(-epochTicks));
}

DateTime BinaryDate::UtcNow() {
    return std::chrono::time_point_cast<DateTicks>(std::chrono::system_clock::now());
}

}  // namespace rr
