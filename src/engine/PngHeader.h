#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace rr::engine {

// The largest picture we decode: 4096 pixels a side (64 MiB once unpacked as RGBA). Our pictures are at
// most 640 pixels a side; a file that declares more is refused unread, since decoders allocate what the
// header asks for.
inline constexpr std::uint32_t kMaxPictureSide = 4096;

// Bytes a PNG needs up to the end of its IHDR chunk (signature, chunk length and type, 13 bytes of header,
// CRC).
inline constexpr std::size_t kPngHeaderSize = 33;

struct PngSize {
    int width = 0;
    int height = 0;
};

// The size a PNG declares in its first chunk, checked before anything decodes it: none, with the reason in
// `error`, when the bytes are not a PNG, the header is malformed or the size is past the limits above.
std::optional<PngSize> ReadPngHeader(std::span<const unsigned char> bytes, std::string& error);

}  // namespace rr::engine
