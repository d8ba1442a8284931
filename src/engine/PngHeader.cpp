/*
 * Decides from the first 33 bytes whether a picture is a PNG within the size limit, and how large
 * it is. ReadPngHeader checks the signature, the chunk header, the size and the pixel format in
 * turn; the first check that fails sets the reason and ends the call. The CRC and the pixel data
 * are not looked at, so a returned size says nothing about the rest of the file.
 */
#include "engine/PngHeader.h"

#include <cstring>

namespace rr::engine {

namespace {
// Bytes are widened before the shift, since p[0] << 24 as an int could reach the sign bit. 00 00
// 02 80 gives 2 * 256 + 128 = 640.
std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// The bit depths each colour type allows.
bool ValidDepth(unsigned colourType, unsigned depth) {
    switch (colourType) {
        case 0:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;  // grey
        case 3:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8;  // palette
        case 2:                                                           // RGB
        case 4:                                                           // grey + alpha
        case 6:
            return depth == 8 || depth == 16;  // RGBA
        default:
            return false;
    }
}
}  // namespace

std::optional<PngSize> ReadPngHeader(std::span<const unsigned char> bytes, std::string& error) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length test comes first because the reads below go up to header[12], which is byte 28 of
    // the file.
    if (bytes.size() < kPngHeaderSize || std::memcmp(bytes.data(), kSignature, 8) != 0) {
        error = "not a PNG picture";
        return std::nullopt;
    }
    const unsigned char* chunk = bytes.data() + 8;
    if (BigEndian32(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0) {
        error = "a PNG picture must begin with its 13-byte IHDR chunk";
        return std::nullopt;
    }
    const unsigned char* header = chunk + 8;
    const std::uint32_t width = BigEndian32(header);
    const std::uint32_t height = BigEndian32(header + 4);
    const unsigned depth = header[8], colourType = header[9];
    if (width == 0 || height == 0) {
        error = "a PNG picture declares no pixels";
        return std::nullopt;
    }
    if (!ValidDepth(colourType, depth) || header[10] != 0 || header[11] != 0 || header[12] > 1) {
        error = "a PNG picture with an unknown pixel format";
        return std::nullopt;
    }
    // Compared while still unsigned, so the casts to int below cannot overflow.
    if (width > kMaxPictureSide || height > kMaxPictureSide) {
        error = "a PNG picture of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels, more than the " + std::to_string(kMaxPictureSide) + " a side we decode";
        return std::nullopt;
    }
    return PngSize{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace rr::engine
