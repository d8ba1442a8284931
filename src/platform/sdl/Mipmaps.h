#pragma once
#include <vector>

namespace rr::platform {

// A picture's smaller levels made on the processor by the same bilinear halving the driver's own generator
// draws. The software renderer builds a drawing program for each kind of picture size it halves on the
// graphics side, a tenth of a second each; this costs about a millisecond for a large picture.
struct MipLevel {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // rows in the order of the level it was made from
};

// The level below an RGBA picture: each side halved and rounded down (at least 1), each texel the bilinear
// sample of the picture at that texel's centre, edges clamped.
MipLevel NextMipLevel(const unsigned char* rgba, int width, int height);

}  // namespace rr::platform
