// Feeds arbitrary bytes to the PNG header check that stands before every picture decode.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/PngHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto picture = rr::engine::ReadPngHeader(std::span<const unsigned char>(data, size), error);
    if (picture) {
        // Whatever passes is a size a decoder may safely be asked for.
        if (picture->width < 1 || picture->height < 1 || picture->width > int(rr::engine::kMaxPictureSide) ||
            picture->height > int(rr::engine::kMaxPictureSide) || !error.empty())
            std::abort();
    } else if (error.empty()) {
        std::abort();  // a refusal always says why
    }
    return 0;
}
