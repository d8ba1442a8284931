#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace rr::engine {

// Length in seconds of a RIFF/WAVE file from its fmt and data chunks (a data chunk that runs past the end
// of the bytes counts what is there); 0 when the bytes do not say.
float WaveLength(std::string_view bytes);
// The same from the first bytes of a file of `fileSize` bytes, so the samples need not be read; none when
// the data chunk's header lies beyond those bytes.
std::optional<float> WaveLengthFromHead(std::string_view head, std::uintmax_t fileSize);

}  // namespace rr::engine
