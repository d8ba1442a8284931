#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/sdl/Mipmaps.h"
#include "platform/sdl/SdlWindow.h"

namespace rr::test {
namespace {

using platform::MipLevel;
using platform::NextMipLevel;

std::vector<unsigned char> Grey(std::initializer_list<int> values) {
    std::vector<unsigned char> rgba;
    for (int v : values)
        for (int k = 0; k < 4; ++k)
            rgba.push_back(static_cast<unsigned char>(k == 3 ? 255 : v));
    return rgba;
}

std::vector<int> Reds(const MipLevel& level) {
    std::vector<int> reds;
    for (std::size_t i = 0; i < level.rgba.size(); i += 4)
        reds.push_back(level.rgba[i]);
    return reds;
}

// Sizes halve rounding down; each texel is the picture sampled at its centre (an even side averages pairs,
// an odd one leans towards the texels its centre falls nearer).
TEST(NextMipLevel, HalvesEachSideAndSamplesAtTexelCentres) {
    struct Case {
        int width, height;
        std::vector<unsigned char> rgba;
        int wantWidth, wantHeight;
        std::vector<int> wantReds;
    };
    const Case cases[] = {
        {4, 1, Grey({0, 100, 200, 50}), 2, 1, {50, 125}},
        {2, 2, Grey({0, 40, 80, 120}), 1, 1, {60}},
        {3, 1, Grey({10, 90, 250}), 1, 1, {90}},
        // 5 -> 2: centres at 0.75 and 3.25 texels.
        {5, 1, Grey({0, 100, 0, 200, 0}), 2, 1, {75, 150}},
        {1, 3, Grey({0, 60, 255}), 1, 1, {60}},
        {1, 1, Grey({77}), 1, 1, {77}},
    };
    for (const Case& c : cases) {
        const MipLevel level = NextMipLevel(c.rgba.data(), c.width, c.height);
        EXPECT_EQ(level.width, c.wantWidth) << c.width << "x" << c.height;
        EXPECT_EQ(level.height, c.wantHeight) << c.width << "x" << c.height;
        EXPECT_EQ(Reds(level), c.wantReds) << c.width << "x" << c.height;
    }
}

TEST(NextMipLevel, KeepsChannelsApart) {
    const std::vector<unsigned char> rgba = {255, 0, 0, 0, 0, 255, 0, 255};
    const MipLevel level = NextMipLevel(rgba.data(), 2, 1);
    EXPECT_EQ(level.rgba, (std::vector<unsigned char>{128, 128, 0, 128}));
}

// The levels made here stand in for the driver's own: every level of pictures of several kinds of size
// matches what glGenerateMipmap makes from the same picture within a level of rounding.
TEST(NextMipLevel, MatchesTheDriversOwnLevels) {
    platform::SdlWindow window;
    platform::SdlWindow::Options options;
    options.visible = false;
    std::string error;
    ASSERT_TRUE(window.Open(options, error)) << error;
    const int sizes[][2] = {{64, 64}, {96, 96}, {48, 128}, {256, 24}, {37, 11}, {1, 9}};
    unsigned seed = 12345;
    for (const auto& size : sizes) {
        const int width = size[0], height = size[1];
        std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
        for (unsigned char& c : rgba) {
            seed = seed * 1103515245u + 12345u;
            c = static_cast<unsigned char>(seed >> 16);
        }
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        std::vector<unsigned char> above = rgba;
        int w = width, h = height;
        for (int index = 1; w > 1 || h > 1; ++index) {
            const MipLevel level = NextMipLevel(above.data(), w, h);
            GLint driverWidth = 0, driverHeight = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, index, GL_TEXTURE_WIDTH, &driverWidth);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, index, GL_TEXTURE_HEIGHT, &driverHeight);
            ASSERT_EQ(driverWidth, level.width) << width << "x" << height << " level " << index;
            ASSERT_EQ(driverHeight, level.height) << width << "x" << height << " level " << index;
            std::vector<unsigned char> driver(level.rgba.size());
            glGetTexImage(GL_TEXTURE_2D, index, GL_RGBA, GL_UNSIGNED_BYTE, driver.data());
            int worst = 0;
            for (std::size_t i = 0; i < driver.size(); ++i)
                worst = std::max(worst, std::abs(int(driver[i]) - int(level.rgba[i])));
            EXPECT_LE(worst, 1) << width << "x" << height << " level " << index;
            // Each level is made from the driver's level above, so rounding does not add up down the chain.
            above = driver;
            w = level.width;
            h = level.height;
        }
        glDeleteTextures(1, &texture);
    }
}

}  // namespace
}  // namespace rr::test
