#include "app/WindowApp.h"

#include "app/DuelAutoplay.h"
#include "core/MultiAIManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/BootAutoplay.h"
#include "app/DataFolder.h"
#include "app/Demo.h"
#include "app/LobbyAutoplay.h"
#include "app/RoomServer.h"
#include "core/Common.h"
#include "engine/Engine.h"
#include "match/AimBot.h"
#include "match/InGameManager.h"
#include "match/StageControllerBase.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/services/Device.h"

#ifdef RR_HAVE_SDL
#include <SDL.h>
#include <SDL_image.h>

#include <epoxy/gl.h>

#include "platform/sdl/FrameTimes.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlAudioBackend.h"
#include "platform/sdl/SdlWindow.h"
#endif

namespace rr::app {

#ifdef RR_HAVE_SDL

bool WindowSupported() {
    return true;
}

void ShowStartupError(const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Rifle Range", text.c_str(), nullptr);
}

namespace {

// The stage an autoplay asks for (numbered from 1), or 0 when the player plays.
int AutoplayStage(const Options& options) {
    if (options.autoplay == "demo") return 1;
    if (options.autoplay != "stage") return 0;
    return options.autoplayArgs.empty() ? 1 : std::max(1, std::atoi(options.autoplayArgs.front().c_str()));
}

bool StageEnded() {
    InGameManager* match = Common::InGmaeManager.get();
    if (match == nullptr) return false;
    // A duel has ended once its result has been revealed and can be closed.
    if (match->multiResultShown()) return true;
    return !match->isGamePlaying && match->gameFlowState == InGameFlowState::End;
}

bool WriteScreenshot(const platform::GlRenderer& renderer, int w, int h, const std::string& file) {
    std::vector<unsigned char> pixels = renderer.ReadPixels(w, h);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    int saved = IMG_SavePNG(surface, file.c_str());
    SDL_FreeSurface(surface);
    if (saved != 0) {
        std::fprintf(stderr, "riflerange: cannot write %s: %s\n", file.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

// Honours the frame rate the game asked for (the intro asks for 35), waiting out the rest of the frame.
void LimitFrameRate(engine::Engine& engine, Uint64 frameStart) {
    const int target = engine.time().targetFrameRate;
    static int swapInterval = -1;
    const int wanted = engine.time().vSyncCount > 0 ? 1 : 0;
    if (wanted != swapInterval) SDL_GL_SetSwapInterval(swapInterval = wanted);
    if (target <= 0) return;
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    const double wait = 1.0 / target - spent;
    if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
}

}  // namespace

int RunWindow(const Options& options) {
    RegisterAllComponents();
    const int autoplayStage = AutoplayStage(options);
    engine::Engine engine;
    engine.random().Seed(options.seed);
    if (options.aiWaitSeconds >= 0) MultiAIManager::Instance()->multiAIWaitingTime = options.aiWaitSeconds;
    bool offscreen = !options.screenshot.empty();

    platform::SdlWindow window;
    platform::SdlWindow::Options windowOptions;
    windowOptions.visible = !offscreen;
    std::string error;
    if (!InstallRoomService(options, error)) {
        std::fprintf(stderr, "riflerange: %s\n", error.c_str());
        return 2;
    }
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

    // An autoplay drives the match with the aim bot's touches on fixed frames, so what the frames show is
    // the same every run.
    const float fixedFrameForPose = 1.0f / 60.0f;
    std::unique_ptr<platform::HeadlessPlatform> driver;
    std::unique_ptr<AimBot> bot;
    if (IsDuelAutoplay(options)) {
        if (!StartDuel(engine, options, false)) return 1;
        engine.input().SetScreenSize(window.drawableWidth(), window.drawableHeight());
        driver = std::make_unique<platform::HeadlessPlatform>(engine);
        bot = std::make_unique<AimBot>(*driver, options.seed);
        bot->aimErrorPerUnit = 0.004f;
        bot->playsRival = options.autoplay == "offline-battle";
    } else if (autoplayStage > 0) {
        if (!StartStage(engine, autoplayStage)) return 1;
        engine.input().SetScreenSize(window.drawableWidth(), window.drawableHeight());
        driver = std::make_unique<platform::HeadlessPlatform>(engine);
        bot = std::make_unique<AimBot>(*driver, options.seed);
        bot->aimError = 0.01f;
    } else {
        const bool lobbyView = options.autoplay == "lobby";
        if (lobbyView) {
            // A picture of one lobby screen: straight into the lobby, posed, no boot in front of it.
            if (!PrepareLobbyView(options.autoplayArgs)) return 2;
            if (!StartFirstScene(engine, options)) return 1;
            engine.input().SetScreenSize(window.drawableWidth(), window.drawableHeight());
            engine.Step(fixedFrameForPose);
            engine.Step(fixedFrameForPose);
            if (!PoseLobbyView(engine, options.autoplayArgs)) return 2;
        } else {
            // A plain launch goes through the boot scenes into the lobby. Off screen nobody is there to
            // answer the consent screens, so a scripted player taps them (the frames stay the same every
            // run).
            if (!StartBootScene(engine)) return 1;
            if (offscreen) {
                engine.input().SetScreenSize(window.drawableWidth(), window.drawableHeight());
                driver = std::make_unique<platform::HeadlessPlatform>(engine);
            }
        }
    }
    platform::LocalDevice::SetOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });

    // Off screen without a frame count: an autoplay runs to the result (and a little beyond, so it is
    // shown), anything else renders two seconds.
    const int kShowResultFrames = 120;
    const int kMaxAutoplayFrames = 60 * 60 * 10;
    int frameLimit = options.frames;
    if (frameLimit == 0 && offscreen) frameLimit = bot ? kMaxAutoplayFrames : 120;
    int endedAt = -1;

    const float fixedFrame = 1.0f / 60.0f;
    const double ticksPerMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
    platform::FrameTimes frameTimes;
    Uint64 last = SDL_GetPerformanceCounter();
    int frames = 0;
    while (!engine.quitRequested()) {
        const Uint64 workStart = SDL_GetPerformanceCounter();
        if (!window.PumpEvents(engine)) break;
        if (bot) {
            bot->Frame();
        } else if (driver) {
            if (frames % 4 == 0) AnswerConsentPanels(*driver);
            driver->Frame();
        } else {
            float dt = fixedFrame;
            if (!offscreen) {
                Uint64 now = SDL_GetPerformanceCounter();
                dt = static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency());
                last = now;
            }
            engine.Step(dt);
        }
        ShowStoreNotices(engine);
        renderer.Render(engine, window.drawableWidth(), window.drawableHeight());
        ++frames;
        // F12 keeps a picture of the window in the working folder.
        if (engine.input().GetKeyDown(engine::Key::F12)) {
            std::string file = "riflerange-" + std::to_string(frames) + ".png";
            if (WriteScreenshot(renderer, window.drawableWidth(), window.drawableHeight(), file))
                std::printf("screenshot: %s\n", file.c_str());
            std::fflush(stdout);
        }
        const Uint64 workEnd = SDL_GetPerformanceCounter();
        // Off screen nothing swaps: each frame is finished here, or the driver queues frame after frame.
        if (offscreen)
            glFinish();
        else
            window.SwapBuffers();
        frameTimes.Add(static_cast<double>(workEnd - workStart) / ticksPerMs,
                       static_cast<double>(SDL_GetPerformanceCounter() - workEnd) / ticksPerMs);
        if (bot && endedAt < 0 && StageEnded()) endedAt = frames;
        if (frameLimit > 0 && frames >= frameLimit) break;
        if (offscreen && options.frames == 0 && endedAt >= 0 && frames >= endedAt + kShowResultFrames) break;
        // The boot's frame-rate setting paces the window (after the frame's time is taken).
        if (!offscreen) LimitFrameRate(engine, last);
    }
    if (!options.frameTimes.empty()) {
        if (!frameTimes.Write(options.frameTimes, error)) {
            std::fprintf(stderr, "riflerange: %s\n", error.c_str());
            return 1;
        }
        const int longest = frameTimes.Longest();
        if (longest >= 0) {
            const auto& worst = frameTimes.frames()[static_cast<std::size_t>(longest)];
            std::printf(
                "frame times: %s (%d frames, median %.2f ms, longest frame %d: %.2f ms work + %.2f ms "
                "present)\n",
                options.frameTimes.c_str(), frames, frameTimes.MedianMs(), longest, worst.workMs,
                worst.presentMs);
        }
    }
    platform::LocalDevice::SetOpener({});
    if (bot) {
        InGameManager* match = Common::InGmaeManager.get();
        std::printf("autoplay: stage %d, %d shots, %s\n", autoplayStage,
                    static_cast<int>(bot->shots().size()), endedAt >= 0 ? "ended" : "still playing");
        if (match != nullptr && endedAt >= 0 && match->stageController)
            std::printf("autoplay: %d points\n", match->stageController->currentScore);
    }
    if (offscreen) {
        int w = window.drawableWidth(), h = window.drawableHeight();
        if (!WriteScreenshot(renderer, w, h, options.screenshot)) return 1;
        std::printf("screenshot: %s (%dx%d, %d frames)\n", options.screenshot.c_str(), w, h, frames);
    }
    PrintStoreNotices(engine);
    return SaveStatus(engine);
}

#else

bool WindowSupported() {
    return false;
}

void ShowStartupError(const std::string&) {}

int RunWindow(const Options&) {
    std::fprintf(stderr, "riflerange: this build has no window support\n");
    return 1;
}

#endif

}  // namespace rr::app
