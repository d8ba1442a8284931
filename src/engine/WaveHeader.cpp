#include "engine/WaveHeader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace rr::engine {

namespace {
std::uint32_t LittleEndian32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
}  // namespace

float WaveLength(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
        return 0.0f;
    std::uint32_t byteRate = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::uint32_t size = LittleEndian32(p + at + 4);
        if (std::memcmp(p + at, "fmt ", 4) == 0 && at + 8 + 16 <= bytes.size()) {
            byteRate = LittleEndian32(p + at + 8 + 8);
        } else if (std::memcmp(p + at, "data", 4) == 0) {
            std::size_t available = std::min<std::size_t>(size, bytes.size() - at - 8);
            return byteRate > 0 ? static_cast<float>(available) / static_cast<float>(byteRate) : 0.0f;
        }
        at += 8 + std::size_t(size) + (size & 1u);
    }
    return 0.0f;
}

}  // namespace rr::engine
