#include "app/WindowApp.h"

#include <cstdio>

#include "app/Demo.h"
#include "engine/Engine.h"

#ifdef RR_HAVE_SDL
#include <SDL.h>
#include <SDL_image.h>

#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlAudioBackend.h"
#include "platform/sdl/SdlWindow.h"
#endif

namespace rr::app {

#ifdef RR_HAVE_SDL

bool WindowSupported() { return true; }

int RunWindow(const Options& options) {
    RegisterAllComponents();
    engine::Engine engine;
    engine.random().Seed(options.seed);
    bool offscreen = !options.screenshot.empty();

    platform::SdlWindow window;
    platform::SdlWindow::Options windowOptions;
    windowOptions.visible = !offscreen;
    std::string error;
    if (!window.Open(windowOptions, error)) {
        std::fprintf(stderr, "riflerange: %s\n", error.c_str());
        return 1;
    }
    platform::GlRenderer renderer;
    if (!renderer.Initialise(error)) {
        std::fprintf(stderr, "riflerange: cannot start drawing: %s\n", error.c_str());
        return 1;
    }
    if (!offscreen) {
        auto audio = std::make_unique<platform::SdlAudioBackend>();
        if (audio->ok()) engine.SetAudioBackend(std::move(audio));
    }
    if (!StartFirstScene(engine, options)) return 1;

    const float fixedFrame = 1.0f / 60.0f;
    Uint64 last = SDL_GetPerformanceCounter();
    int frames = 0;
    while (!engine.quitRequested()) {
        if (!window.PumpEvents(engine)) break;
        float dt = fixedFrame;
        if (!offscreen) {
            Uint64 now = SDL_GetPerformanceCounter();
            dt = static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency());
            last = now;
        }
        engine.Step(dt);
        renderer.Render(engine, window.drawableWidth(), window.drawableHeight());
        ++frames;
        if (options.frames > 0 && frames >= options.frames) break;
        if (!offscreen) window.SwapBuffers();
    }
    if (offscreen) {
        int w = window.drawableWidth(), h = window.drawableHeight();
        std::vector<unsigned char> pixels = renderer.ReadPixels(w, h);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
        int saved = IMG_SavePNG(surface, options.screenshot.c_str());
        SDL_FreeSurface(surface);
        if (saved != 0) {
            std::fprintf(stderr, "riflerange: cannot write %s: %s\n", options.screenshot.c_str(), IMG_GetError());
            return 1;
        }
        std::printf("screenshot: %s (%dx%d, %d frames)\n", options.screenshot.c_str(), w, h, frames);
    }
    return 0;
}

#else

bool WindowSupported() { return false; }

int RunWindow(const Options&) {
    std::fprintf(stderr, "riflerange: this build has no window support\n");
    return 1;
}

#endif

}  // namespace rr::app
