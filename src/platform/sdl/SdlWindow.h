#pragma once
#include <memory>
#include <string>

#include "engine/Engine.h"

struct SDL_Window;

namespace rr::platform {

// The desktop window: an OpenGL 3.3 core context, input mapped to touches (mouse or touch screen, origin at the
// bottom left), Escape and the Android back key to the back key, Space to the fire key, and focus/minimise
// to the engine's pause and focus events.
class SdlWindow {
public:
    struct Options {
        int width = 540;
        int height = 960;
        bool visible = true;
        std::string title = "Rifle Range";
    };

    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool Open(const Options& options, std::string& error);
    // Feeds this frame's events to the engine; false once the window is closed.
    bool PumpEvents(engine::Engine& engine);
    void SwapBuffers();
    int drawableWidth() const;
    int drawableHeight() const;
    SDL_Window* handle() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool mouseDown_ = false;
    bool minimised_ = false;
};

}  // namespace rr::platform
