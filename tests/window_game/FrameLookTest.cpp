#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Common.h"
#include "core/GameManager.h"
#include "data/GameDataBase.h"
#include "engine/Paths.h"
#include "engine/Rendering.h"
#include "match/AimBot.h"
#include "match/InGameManager.h"
#include "match/MatchComponents.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "profile/Prefs.h"
#include "profile/UserInfo.h"
#include "shooting/PlayerManager.h"
#include "support/EngineTest.h"

namespace rr::test {
namespace {

// Frames of whole stages, played by the aim bot, compared with pictures drawn by an earlier renderer: work
// on the renderer's speed must leave the look as it was. The pictures are kept at half size, which evens
// out the sub-pixel shifts a different but equivalent way of drawing may bring, while a missing layer, a
// wrong colour, a lost outline or a shifted panel still stands out.
constexpr int kShrink = 2;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // top row first
};

Picture Shrink(const std::vector<unsigned char>& rgba, int width, int height) {
    Picture out;
    out.width = width / kShrink;
    out.height = height / kShrink;
    out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < kShrink; ++dy)
                    for (int dx = 0; dx < kShrink; ++dx)
                        sum +=
                            rgba[(static_cast<std::size_t>(y * kShrink + dy) * width + x * kShrink + dx) * 4 +
                                 c];
                out.rgb[(static_cast<std::size_t>(y) * out.width + x) * 3 + c] =
                    static_cast<unsigned char>((sum + kShrink * kShrink / 2) / (kShrink * kShrink));
            }
    return out;
}

bool Save(const Picture& picture, const std::filesystem::path& file) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(picture.rgb.data()), picture.width,
                                           picture.height, 24, picture.width * 3, SDL_PIXELFORMAT_RGB24);
    if (surface == nullptr) return false;
    const bool saved = IMG_SavePNG(surface, file.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

bool Load(const std::filesystem::path& file, Picture& picture) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (loaded == nullptr) return false;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (rgb == nullptr) return false;
    picture.width = rgb->w;
    picture.height = rgb->h;
    picture.rgb.resize(static_cast<std::size_t>(rgb->w) * rgb->h * 3);
    for (int y = 0; y < rgb->h; ++y) {
        const auto* row =
            static_cast<const unsigned char*>(rgb->pixels) + static_cast<std::size_t>(y) * rgb->pitch;
        std::copy(row, row + rgb->w * 3, picture.rgb.begin() + static_cast<std::ptrdiff_t>(y) * rgb->w * 3);
    }
    SDL_FreeSurface(rgb);
    return true;
}

struct Difference {
    double mean = 0.0;  // mean absolute difference per channel, 0-255
    double far = 0.0;   // share of pixels with a channel off by more than kFar
};
constexpr int kFar = 40;

Difference Compare(const Picture& a, const Picture& b) {
    Difference d;
    const std::size_t pixels = a.rgb.size() / 3;
    long long total = 0, far = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int delta = std::abs(int(a.rgb[i * 3 + c]) - int(b.rgb[i * 3 + c]));
            total += delta;
            worst = std::max(worst, delta);
        }
        far += worst > kFar ? 1 : 0;
    }
    d.mean = static_cast<double>(total) / static_cast<double>(pixels * 3);
    d.far = static_cast<double>(far) / static_cast<double>(pixels);
    return d;
}

class FrameLook : public EngineTest {
  protected:
    void SetUp() override {
        engine::Paths::SetAssetsDir({});
        RegisterGameComponents();
        Prefs::Initialize();
        GameDataBase::GetInstance()->LoadData();
        Common::mainUserInfo = std::make_shared<UserInfo>();
        platform::SdlWindow::Options options;
        options.visible = false;
        std::string error;
        ASSERT_TRUE(window.Open(options, error)) << error;
        ASSERT_TRUE(renderer.Initialise(error)) << error;
        width = window.drawableWidth();
        height = window.drawableHeight();
        engine.input().SetScreenSize(width, height);
    }
    void TearDown() override {
        Common::mainUserInfo.reset();
        Common::nowStageData.reset();
        Common::InGmaeManager.reset();
    }

    bool StartStage(int index) {
        auto& stages = GameDataBase::GetInstance()->stageDatase;
        auto found = stages.find(index);
        if (found == stages.end()) return false;
        Common::mainUserInfo->currentStageIndex = index;
        GameManager::Instance()->gamePlayMode = GamePlayMode::Single_Stage;
        Common::nowStageData = found->second;
        return engine.LoadScene(found->second->mapSceneName);
    }
    InGameManager* Match() const { return Common::InGmaeManager.get(); }
    PlayerManager* Player() const { return Match() != nullptr ? Match()->mainPlayer.get() : nullptr; }
    bool Flying() const { return Match() != nullptr && Match()->gameFlowState == InGameFlowState::FlyBullet; }
    bool Scoped() const {
        PlayerManager* player = Player();
        return player != nullptr && player->playerState == PlayerActionState::FireReady &&
               player->playerCamera && player->playerCamera->fieldOfView <= 30.0f;
    }
    bool RunUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            bot.Frame();
            if (done()) return true;
        }
        return false;
    }

    // Draws the frame and holds it against its kept picture; a frame that differs is written beside the
    // test's temporary files for a look.
    void ExpectLooksAsBefore(const std::string& name) {
        renderer.Render(engine, width, height);
        const Picture now = Shrink(renderer.ReadPixels(width, height), width, height);
        const std::filesystem::path kept = std::filesystem::path(RR_LOOK_DIR) / (name + ".png");
        const std::filesystem::path actual =
            std::filesystem::temp_directory_path() / ("riflerange-look-" + name + ".png");
        Picture before;
        if (!Load(kept, before)) {
            Save(now, actual);
            ADD_FAILURE() << "no kept picture " << kept << "; this frame is in " << actual;
            return;
        }
        ASSERT_EQ(before.width, now.width);
        ASSERT_EQ(before.height, now.height);
        const Difference d = Compare(before, now);
        // Two equivalent renderers differ by well under a tenth of a level on average and in a few edge
        // pixels; a label without its outline already fails this.
        const bool same = d.mean < 0.25 && d.far < 0.001;
        if (!same) Save(now, actual);
        EXPECT_TRUE(same) << name << ": mean difference " << d.mean << ", " << d.far * 100.0
                          << "% of pixels far off; this frame is in " << actual;
    }

    platform::SdlWindow window;
    platform::GlRenderer renderer;
    AimBot bot{platform, 7};
    int width = 0, height = 0;
};

// The busiest range: seven boards standing and moving, seen at rest, through the scope, following the
// bullet, and at the result.
TEST_F(FrameLook, BusyStageLooksAsBefore) {
    ASSERT_TRUE(StartStage(294));
    bot.aimError = 0.01f;
    ASSERT_TRUE(RunUntil([&] { return Match() != nullptr && Match()->isGameStart; }, 60 * 20));
    RunUntil([] { return false; }, 30);
    ExpectLooksAsBefore("busy-start");
    ASSERT_TRUE(RunUntil([&] { return Scoped(); }, 60 * 30));
    RunUntil([] { return false; }, 20);
    ExpectLooksAsBefore("busy-scope");
    ASSERT_TRUE(RunUntil([&] { return Flying(); }, 60 * 30));
    RunUntil([] { return false; }, 12);
    ExpectLooksAsBefore("busy-flight");
    ASSERT_TRUE(bot.PlayToEnd(60 * 240));
    RunUntil([] { return false; }, 90);
    ExpectLooksAsBefore("busy-result");
}

// Another range and its interface: the stage banner with outlined text, then the sight.
TEST_F(FrameLook, FirstStageLooksAsBefore) {
    ASSERT_TRUE(StartStage(1));
    bot.Frame();
    RunUntil([] { return false; }, 20);
    ExpectLooksAsBefore("first-banner");
    ASSERT_TRUE(RunUntil([&] { return Scoped(); }, 60 * 30));
    RunUntil([] { return false; }, 5);
    ExpectLooksAsBefore("first-scope");
}

}  // namespace
}  // namespace rr::test
