#pragma once
// What the window tests of the shipped screens share: rectangle checks, a hidden window with the renderer,
// and the pictures kept for people when RR_SCREEN_SHOTS names a folder.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"

namespace rr::test {

inline bool Inside(const engine::Rect& inner, const engine::Rect& outer, float slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

inline bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A hidden window of w x h with the renderer ready; fails the test (and returns) when either cannot start.
inline void OpenHiddenWindow(platform::SdlWindow& window, platform::GlRenderer& renderer, int w, int h) {
    platform::SdlWindow::Options options;
    options.visible = false;
    options.width = w;
    options.height = h;
    std::string error;
    ASSERT_TRUE(window.Open(options, error)) << error;
    ASSERT_TRUE(renderer.Initialise(error)) << error;
}

// RR_SCREEN_SHOTS=<folder> keeps a picture of each screen a test looks at, as <folder>/<shot>.png.
inline bool ScreenShotsWanted(const std::string& shot) {
    return !shot.empty() && std::getenv("RR_SCREEN_SHOTS") != nullptr;
}

inline void KeepScreenShot(std::vector<unsigned char>& pixels, int width, int height,
                           const std::string& shot) {
    if (!ScreenShotsWanted(shot)) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    IMG_SavePNG(surface, (std::string(std::getenv("RR_SCREEN_SHOTS")) + "/" + shot + ".png").c_str());
    SDL_FreeSurface(surface);
}

}  // namespace rr::test
