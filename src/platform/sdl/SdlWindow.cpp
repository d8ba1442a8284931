/*
 * Opens a window with an OpenGL context and turns SDL events into engine input and application
 * state. Open must succeed before the other calls, since they use the window it creates.
 * PumpEvents then runs once a frame: it reads the current sizes, converts pointer positions to
 * drawable pixels measured from the bottom left, and queues touches and keys on the engine's
 * input. Two flags carry over between calls, so that a mouse press is matched with its release and
 * a pause with its resume.
 */
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace rr::platform {
namespace {
constexpr int kMouseFinger = 0;
// SDL finger ids are 64-bit; touches from a real screen are numbered after the mouse.
int FingerNumber(SDL_FingerID id) { return 1 + static_cast<int>(id & 0x7fffffff); }
}  // namespace

SdlWindow::SdlWindow() = default;

// The context goes before the window it was created for, and the video subsystem is shut down
// last.
SdlWindow::~SdlWindow() {
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (window_ != nullptr || context_ != nullptr) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::Open(const Options& options, std::string& error) {
    // SDL can invent touch events from the mouse and mouse events from touches. Both are turned
    // off, because PumpEvents handles each kind itself and one press would otherwise arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        return false;
    }
    // SDL reads these attributes when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // With high DPI allowed, the drawable can have more pixels than the window has units, which is
    // why PumpEvents scales mouse positions.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (window_ == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        error = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
        return false;
    }
    // Swaps wait for the display's refresh. The result is not checked, so a driver that refuses
    // this does not make Open fail.
    SDL_GL_SetSwapInterval(1);
    return true;
}

int SdlWindow::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int SdlWindow::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

bool SdlWindow::PumpEvents(engine::Engine& engine) {
    engine::InputState& input = engine.input();
    int width = drawableWidth(), height = drawableHeight();
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    // Mouse events come in window units. A 540 wide window with a 1080 wide drawable gives a scale
    // of 2; a window size of zero falls back to 1 to avoid dividing by it.
    float scaleX = windowWidth > 0 ? static_cast<float>(width) / windowWidth : 1.0f;
    float scaleY = windowHeight > 0 ? static_cast<float>(height) / windowHeight : 1.0f;
    // Set before any event is queued, so that positions and screen size agree. Sizes are read once
    // per call, so a resize among these events counts from the next call.
    input.SetScreenSize(width, height);
    // SDL counts y downwards from the top, so it is flipped: with a height of 1920 and a scale of
    // 2, a mouse y of 100 becomes 1920 - 200 = 1720.
    auto mousePoint = [&](int x, int y) {
        return glm::vec2(x * scaleX, static_cast<float>(height) - y * scaleY);
    };
    // Finger positions are fractions of the window from 0 to 1, so they are multiplied by the
    // drawable size directly: y 0.25 at a height of 1920 becomes 1440.
    auto fingerPoint = [&](float x, float y) {
        return glm::vec2(x * width, static_cast<float>(height) - y * height);
    };

    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            // Returns at once, leaving later events unread.
            case SDL_QUIT: return false;
            case SDL_MOUSEBUTTONDOWN:
                // The flag lets one press through until its release, and makes motion count only
                // while the button is held, so hovering produces no touch.
                if (event.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                    mouseDown_ = true;
                    input.QueueTouchDown(kMouseFinger, mousePoint(event.button.x, event.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_) input.QueueTouchMove(kMouseFinger, mousePoint(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    input.QueueTouchUp(kMouseFinger, mousePoint(event.button.x, event.button.y));
                }
                break;
            case SDL_FINGERDOWN:
                input.QueueTouchDown(FingerNumber(event.tfinger.fingerId), fingerPoint(event.tfinger.x, event.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                input.QueueTouchMove(FingerNumber(event.tfinger.fingerId), fingerPoint(event.tfinger.x, event.tfinger.y));
                break;
            case SDL_FINGERUP:
                input.QueueTouchUp(FingerNumber(event.tfinger.fingerId), fingerPoint(event.tfinger.x, event.tfinger.y));
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Key repeats are dropped, so a held key is reported down once.
                if (event.key.repeat != 0) break;
                bool down = event.type == SDL_KEYDOWN;
                switch (event.key.keysym.sym) {
                    case SDLK_ESCAPE:
                    case SDLK_AC_BACK: input.QueueKey(engine::Key::Back, down); break;
                    case SDLK_SPACE: input.QueueKey(engine::Key::Space, down); break;
                    case SDLK_RETURN: input.QueueKey(engine::Key::Return, down); break;
                    case SDLK_LEFT: input.QueueKey(engine::Key::Left, down); break;
                    case SDLK_RIGHT: input.QueueKey(engine::Key::Right, down); break;
                    case SDLK_UP: input.QueueKey(engine::Key::Up, down); break;
                    case SDLK_DOWN: input.QueueKey(engine::Key::Down, down); break;
                    case SDLK_F1: input.QueueKey(engine::Key::F1, down); break;
                    case SDLK_F12: input.QueueKey(engine::Key::F12, down); break;
                    default: break;
                }
                break;
            }
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED: engine.SetApplicationFocus(true); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: engine.SetApplicationFocus(false); break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        // The flag sends one pause per minimise. SDL also reports a window as
                        // shown when it first appears, and the flag keeps that from sending a
                        // resume without a pause.
                        if (!minimised_) engine.SetApplicationPaused(true);
                        minimised_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        if (minimised_) engine.SetApplicationPaused(false);
                        minimised_ = false;
                        break;
                    default: break;
                }
                break;
            default: break;
        }
    }
    return true;
}

void SdlWindow::SwapBuffers() { SDL_GL_SwapWindow(window_); }

}  // namespace rr::platform
