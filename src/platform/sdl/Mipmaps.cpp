#include "platform/sdl/Mipmaps.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace rr::platform {

namespace {

// Where a texel centre of the smaller level falls between two texels of the larger along one axis.
struct Tap {
    int first, second;
    float weight;  // of `second`
};

std::vector<Tap> Taps(int from, int to) {
    std::vector<Tap> taps(static_cast<std::size_t>(to));
    const float ratio = static_cast<float>(from) / static_cast<float>(to);
    for (int i = 0; i < to; ++i) {
        const float at = (static_cast<float>(i) + 0.5f) * ratio - 0.5f;
        const float below = std::floor(at);
        const int first = static_cast<int>(below);
        taps[static_cast<std::size_t>(i)] = {std::clamp(first, 0, from - 1),
                                             std::clamp(first + 1, 0, from - 1), at - below};
    }
    return taps;
}

}  // namespace

MipLevel NextMipLevel(const unsigned char* rgba, int width, int height) {
    MipLevel level;
    level.width = std::max(1, width / 2);
    level.height = std::max(1, height / 2);
    level.rgba.resize(static_cast<std::size_t>(level.width) * level.height * 4);
    const std::vector<Tap> across = Taps(width, level.width), down = Taps(height, level.height);
    auto texel = [&](int x, int y) { return rgba + (static_cast<std::size_t>(y) * width + x) * 4; };
    unsigned char* out = level.rgba.data();
    for (const Tap& row : down) {
        for (const Tap& column : across) {
            const unsigned char* a = texel(column.first, row.first);
            const unsigned char* b = texel(column.second, row.first);
            const unsigned char* c = texel(column.first, row.second);
            const unsigned char* d = texel(column.second, row.second);
            // Each row's blend is rounded to a whole level before the two are blended, as the driver does.
            for (int k = 0; k < 4; ++k) {
                const float top = std::round(a[k] + (static_cast<float>(b[k]) - a[k]) * column.weight);
                const float bottom = std::round(c[k] + (static_cast<float>(d[k]) - c[k]) * column.weight);
                out[k] = static_cast<unsigned char>(std::lround(top + (bottom - top) * row.weight));
            }
            out += 4;
        }
    }
    return level;
}

}  // namespace rr::platform
