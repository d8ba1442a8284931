/*
 * Plays a range of stages in order with the aim bot, giving each a few attempts, and moves on
 * through the buttons of the result panels as the game itself would. Only the first stage's map is
 * loaded here; every later one is reached by the next-stage button, so a stage that is not cleared
 * ends the run. The profile is loaded before play and read again through Common after each match.
 * Scores, medals and gains are printed on the way, and a failed save overrides the final status.
 */
#include "app/StagesAutoplay.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/DataFolder.h"
#include "app/Demo.h"
#include "core/Common.h"
#include "core/EnumNames.h"
#include "core/GameManager.h"
#include "data/GameDataBase.h"
#include "engine/Engine.h"
#include "engine/Paths.h"
#include "lobby/PopupDialogController.h"
#include "match/AimBot.h"
#include "match/InGameManager.h"
#include "match/StageControllerBase.h"
#include "match/StageRewardRules.h"
#include "platform/headless/HeadlessPlatform.h"
#include "profile/Prefs.h"
#include "profile/UserInfo.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace rr::app {
namespace {

// Counts the first try as well, so a stage can be restarted twice.
constexpr int kAttemptsPerStage = 3;

// Declared here because PlayStages calls it and its definition comes further down.
int PlayStagesIn(engine::Engine& engine, platform::HeadlessPlatform& platform, const Options& options,
                 int first, int last);

// Accepts whole numbers from 1 to 100000 and leaves out alone otherwise. Empty text and "12a" fail
// on the end pointer; a number too large for long is clamped by strtol and fails the upper bound,
// which also makes the cast to int fit.
bool ParseNumber(const std::string& text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || value < 1 || value > 100000) return false;
    out = static_cast<int>(value);
    return true;
}

// Presses a button of a result panel the way a tap on it would.
bool Press(engine::Node* panel, const char* path) {
    // Notifies the button directly without a hit test, so a dialog lying over the panel does not
    // stop it. A missing panel, a missing node or an untouchable button gives false.
    engine::Node* node = panel != nullptr ? panel->Find(path) : nullptr;
    auto* button = node != nullptr ? node->GetComponent<ui::Button>() : nullptr;
    if (button == nullptr || !button->IsTouchable()) return false;
    button->NotifyClick();
    return true;
}

// Answers "no" to the review prompt and the lobby announcements, as a player in a hurry would.
void DismissDialogs(engine::Engine& engine) {
    for (const auto& root : engine.roots())
        for (auto* popup : root->GetComponentsInChildren<PopupDialogController>())
            if (!popup->node()->destroying()) popup->OnCancel();
}

// Gives an empty string when the panel, the node or its label is missing, so a report can always
// be printed.
std::string LabelText(engine::Node* panel, const char* path) {
    engine::Node* node = panel != nullptr ? panel->Find(path) : nullptr;
    auto* label = node != nullptr ? node->GetComponent<ui::Label>() : nullptr;
    return label != nullptr ? label->GetText() : "";
}

}  // namespace

// Takes "3 7", "3-7" or "3", which stands for 3 to 3; arguments after the second are ignored.
// "7-3" fails the order test, and "-5" fails because nothing stands before the dash. On false,
// first may already have been written.
bool ParseStageRange(const std::vector<std::string>& args, int& first, int& last) {
    if (args.empty()) return false;
    if (args.size() >= 2) return ParseNumber(args[0], first) && ParseNumber(args[1], last) && first <= last;
    const std::string& range = args[0];
    const auto dash = range.find('-');
    if (dash == std::string::npos) {
        if (!ParseNumber(range, first)) return false;
        last = first;
        return true;
    }
    return ParseNumber(range.substr(0, dash), first) && ParseNumber(range.substr(dash + 1), last) &&
           first <= last;
}

int PlayStages(const Options& options) {
    int first = 0;
    int last = 0;
    if (!ParseStageRange(options.autoplayArgs, first, last)) {
        std::fprintf(stderr, "riflerange: --autoplay stages needs a range such as 1-5\n");
        return 2;
    }
    RegisterAllComponents();
    engine::Engine engine;
    engine.random().Seed(options.seed);
    platform::HeadlessPlatform platform(engine);
    const int status = PlayStagesIn(engine, platform, options, first, last);
    PrintStoreNotices(engine);
    // A lost save outweighs how the stages went: the player must hear of it.
    if (int saveStatus = SaveStatus(engine)) return saveStatus;
    return status;
}

namespace {

int PlayStagesIn(engine::Engine& engine, platform::HeadlessPlatform& platform, const Options& options,
                 int first, int last) {
    Prefs::Initialize();
    GameDataBase* data = GameDataBase::GetInstance();
    data->LoadData();
    // The upper end can be checked only now, because the number of stages is known once the data
    // is loaded.
    const int stageCount = static_cast<int>(data->stageDatase.size());
    if (last > stageCount) {
        std::fprintf(stderr, "riflerange: there is no stage %d (the stages are 1 to %d)\n", last, stageCount);
        return 1;
    }
    Common::mainUserInfo = std::make_shared<UserInfo>();
    Common::mainUserInfo->LoadData();  // may replace Common::mainUserInfo
    PrintStoreNotices(engine);
    std::printf("profile: %s, level %d, %d gold, stage %d open\n", engine::Paths::DataDir().string().c_str(),
                Common::mainUserInfo->level, Common::mainUserInfo->gold,
                Common::mainUserInfo->currentStageIndex + 1);

    // The mode and the stage are set before the scene loads, so that the match starting in it
    // finds them.
    GameManager::Instance()->gamePlayMode = GamePlayMode::Single_Stage;
    // The table counts from zero: stage 1 is entry 0.
    Common::nowStageData = data->stageDatase.at(first - 1);
    if (!engine.LoadScene(Common::nowStageData->mapSceneName)) {
        std::fprintf(stderr, "riflerange: the map scene \"%s\" cannot be loaded\n",
                     Common::nowStageData->mapSceneName.c_str());
        return 1;
    }
    AimBot bot(platform, options.seed);
    bot.aimError = 0.01f;
    const int frameLimit = options.frames > 0 ? options.frames : 60 * 60 * 10;
    // The index test keeps the wait from ending on the match of the previous stage, which may
    // still be current just after the next-stage button.
    auto aiming = [&](int index) {
        InGameManager* match = Common::InGmaeManager.get();
        return match != nullptr && Common::nowStageData && Common::nowStageData->index == index &&
               match->isGameStart && match->isGamePlaying;
    };

    for (int number = first; number <= last; ++number) {
        const int index = number - 1;
        if (!platform.RunUntil([&] { return aiming(index); }, 60 * 30)) {
            std::printf("stage %d: the attempt did not start\n", number);
            return 1;
        }
        bool cleared = false;
        for (int attempt = 1; attempt <= kAttemptsPerStage && !cleared; ++attempt) {
            UserInfo& before = *Common::mainUserInfo;
            // Noted before each attempt, so the gain can be printed as a difference: 120 before
            // and 150 after gives +30.
            const int expBefore = before.expValue;
            if (!bot.PlayToEnd(frameLimit)) {
                std::printf("stage %d: stopped at the frame limit\n", number);
                return 1;
            }
            // Fetched after the match and not kept across attempts, since a restart or the next
            // stage may bring a new manager.
            InGameManager* match = Common::InGmaeManager.get();
            const StageData& stage = *Common::nowStageData;
            const int score = match->stageController->currentScore;
            if (match->stageController->stageEndState != StageEndState::Success) {
                std::printf("stage %d: failed with %d points (pass %d), attempt %d\n", number, score,
                            stage.score0, attempt);
                // The last failed attempt presses nothing. Leaving the loop here keeps cleared
                // false, and the check after it ends the run.
                if (attempt == kAttemptsPerStage ||
                    !Press(match->stageFailResultGroup.get(), "Buttons/RestartButton"))
                    break;
                // Gives the restarted stage up to 1800 frames to get under way before the bot
                // plays again.
                platform.RunUntil([&] { return aiming(index); }, 60 * 30);
                continue;
            }
            engine::Node* panel = match->stageSuccessResultGroup.get();
            // The prize text and the next-stage button are used only after the row of buttons is
            // showing, for which the panel gets up to 3600 frames.
            platform.RunUntil(
                [&] {
                    engine::Node* buttons = panel->Find("Buttons");
                    return buttons != nullptr && buttons->activeInHierarchy();
                },
                60 * 60);
            DismissDialogs(engine);
            const UserInfo& after = *Common::mainUserInfo;
            const MedalType medal = StageRewardRules::MedalFor(stage, score);
            // MedalType::Size, the value after the real medals, stands for no medal here and in
            // the summary below.
            std::printf("stage %d: cleared with %d points, %s, +%s gold, +%d exp (level %d)\n", number, score,
                        medal == MedalType::Size ? "no medal" : std::string(EnumName(medal)).c_str(),
                        LabelText(panel, "PrizeLabel").c_str(), after.expValue - expBefore, after.level);
            cleared = true;
            // After the last stage nothing is pressed, so no further match begins.
            if (number < last && !Press(panel, "Buttons/NextStageButton")) {
                std::printf("stage %d: the next-stage button is not offered\n", number);
                return 1;
            }
        }
        if (!cleared) {
            std::printf("stage %d: not cleared in %d attempts\n", number, kAttemptsPerStage);
            return 1;
        }
    }

    const UserInfo& user = *Common::mainUserInfo;
    std::printf("profile: level %d, %d exp, %d gold, %d dia, stage %d open\n", user.level, user.expValue,
                user.gold, user.cash, user.currentStageIndex + 1);
    std::string medals;
    for (int number = first; number <= last; ++number) {
        const auto i = static_cast<std::size_t>(number - 1);
        // A stage beyond the end of the profile's medal list counts as having none. For stages 1
        // to 2 with a medal only on the first, the line ends in "2:-".
        const MedalType medal =
            i < user.currentMedalTypes.size() ? user.currentMedalTypes[i] : MedalType::Size;
        // Appended piece by piece: GCC 12 at -O3 misreads `" " + std::string` as an overlapping copy.
        medals += ' ';
        medals += std::to_string(number);
        medals += ':';
        medals += medal == MedalType::Size ? std::string("-") : EnumName(medal);
    }
    std::printf("medals:%s\n", medals.c_str());
    // The frames played, as simulated seconds, so a run's speed can be told against its wall time.
    std::printf("played: %lld frames, %.1f s of game time\n",
                static_cast<long long>(engine.time().frameCount), engine.time().unscaledTime);
    return 0;
}

}  // namespace

}  // namespace rr::app
