#pragma once
#include <string_view>

namespace rr::engine {

// Length in seconds of a RIFF/WAVE file from its fmt and data chunks (a data chunk that runs past the end
// of the bytes counts what is there); 0 when the bytes do not say.
float WaveLength(std::string_view bytes);

}  // namespace rr::engine
