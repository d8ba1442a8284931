/*
 * Walks the chunks of a RIFF/WAVE header and divides the size of the sample data by the byte rate.
 * WaveLength passes its whole buffer to WaveLengthFromHead, so both share one walk.
 */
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

std::optional<float> WaveLengthFromHead(std::string_view head, std::uintmax_t fileSize) {
    const auto* p = reinterpret_cast<const unsigned char*>(head.data());
    if (head.size() < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return 0.0f;
    std::uint32_t byteRate = 0;
    std::uintmax_t at = 12;
    while (at + 8 <= fileSize) {
        // The next chunk header is inside the file but past the head, so the caller needs more
        // bytes; 0 means the length cannot be known.
        if (at + 8 > head.size()) return std::nullopt;
        std::uint32_t size = LittleEndian32(p + at + 4);
        if (std::memcmp(p + at, "fmt ", 4) == 0 && at + 8 + 16 <= fileSize) {
            if (at + 8 + 16 > head.size()) return std::nullopt;
            byteRate = LittleEndian32(p + at + 8 + 8);
        } else if (std::memcmp(p + at, "data", 4) == 0) {
            std::uintmax_t available = std::min<std::uintmax_t>(size, fileSize - at - 8);
            return byteRate > 0 ? static_cast<float>(available) / static_cast<float>(byteRate) : 0.0f;
        }
        // Chunks are padded to an even size: a 5-byte chunk at 12 puts the next one at 12 + 8 + 5
        // + 1 = 26.
        at += 8 + std::uintmax_t(size) + (size & 1u);
    }
    return 0.0f;
}

float WaveLength(std::string_view bytes) {
    return WaveLengthFromHead(bytes, bytes.size()).value_or(0.0f);
}

}  // namespace rr::engine
