// Feeds arbitrary bytes to the WAV reader that tells a sound's length from its header.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/WaveHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const float seconds = rr::engine::WaveLength(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!std::isfinite(seconds) || seconds < 0.0f) std::abort();
    return 0;
}
