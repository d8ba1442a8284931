/*
 * Drives the lobby without a window, either to play one match from start to finish or to open a
 * single view for a picture. A played run goes through taps that are hit-tested first: it picks a
 * stage or a time race, waits for the match, hands it to the aim bot, then leaves through a result
 * panel and reports the lobby it comes back to. Posing a view calls the lobby's handlers directly,
 * with the language saved in an earlier call. Engine state is reached through the active scene and
 * the shared pointers in Common, which are looked up again after the scene has changed.
 */
#include "app/LobbyAutoplay.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "app/DataFolder.h"
#include "app/Demo.h"
#include "core/Common.h"
#include "core/EnumNames.h"
#include "data/GameDataBase.h"
#include "engine/Engine.h"
#include "lobby/EquipmentViewContainer.h"
#include "lobby/LobbyMultiViewContainer.h"
#include "lobby/LobbyStageViewContainer.h"
#include "lobby/LobbyTimeRaceViewContainer.h"
#include "lobby/MainLobbyController.h"
#include "lobby/PackageShopContainer.h"
#include "lobby/PopupDialogController.h"
#include "lobby/PromotionPopup.h"
#include "lobby/SettingContainer.h"
#include "lobby/StagePointContainer.h"
#include "match/AimBot.h"
#include "match/InGameManager.h"
#include "match/StageControllerBase.h"
#include "platform/headless/HeadlessPlatform.h"
#include "profile/Prefs.h"
#include "profile/UserInfo.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"
#include "ui/UiInput.h"
#include "ui/UiRoot.h"
#include "ui/Widget.h"

namespace rr::app {
namespace {

// 1800 frames, the bound on the waits for the match to start and for the lobby to return, so a run
// that hangs ends with a message.
constexpr int kWaitFrames = 60 * 30;

// A real tap on the middle of a button, as the player's finger would land.
bool TapNode(platform::HeadlessPlatform& platform, engine::Node* node) {
    // A null node leaves both pointers null, so a path that was not found ends as a refused tap
    // and callers need no check of their own.
    auto* button = node != nullptr ? node->GetComponent<ui::Button>() : nullptr;
    ui::UiRoot* root = node != nullptr ? ui::UiRoot::Of(node) : nullptr;
    engine::Rect rect;
    // The order matters: the null tests come first, and HitRect fills rect only for a button that
    // exists and can be touched.
    if (button == nullptr || root == nullptr || !button->IsTouchable() || !button->HitRect(rect))
        return false;
    // HitRect answers in UI coordinates while HitTest and Tap take screen ones. A rect at x 100
    // with width 40 is tapped at UI x 120, converted to the screen.
    const glm::vec2 at = root->UiToScreen({rect.x + rect.width / 2, rect.y + rect.height / 2});
    if (ui::UiInput::Get().HitTest(at) != button) return false;  // something lies over it
    platform.Tap(at);
    // Two frames run before returning, so the caller looks at the scene after the tap has had time
    // to be handled.
    platform.Frames(2);
    return true;
}

// The path is looked up at each call, so nodes created since the last tap are found; a missing one
// gives false.
bool TapPath(platform::HeadlessPlatform& platform, const std::string& path) {
    return TapNode(platform, platform.engine().FindNode(path));
}

// Null in any other scene, which lets PlayLobby use it both to get the controller and to wait for
// the return home.
MainLobbyController* Lobby(engine::Engine& engine) {
    return engine.activeSceneName() == "1_Lobby" ? engine.FindObjectOfType<MainLobbyController>() : nullptr;
}

// Scrolls the map to the page of a stage, as a swipe would.
void ShowPageOf(MainLobbyController& lobby, int index) {
    LobbyStageViewContainer* map = lobby.lobbyViewContainer.get();
    if (map == nullptr || !map->stageScrollView) return;
    const int pages = static_cast<int>(map->backgrounds.size());
    // The integer division turns a zero-based stage index into a zero-based page, so every stage
    // of one page scrolls to the same place.
    map->stageScrollView->SetDragAmount(
        LobbyStageViewContainer::ScrollAmountFor(index / LobbyStageViewContainer::kStagesPerPage, pages),
        0.0f);
    map->CheckOnOffStageBG();
}

// The publisher's promotion, when the lobby opened with it, is closed with its close button, as a player
// would.
void ClosePromotion(platform::HeadlessPlatform& platform, MainLobbyController& lobby) {
    // The popup is asked for again after the tap, so the message is printed only when it is really
    // gone. A lobby without a promotion passes straight through.
    if (PromotionPopup* promotion = lobby.ShownPromotion()) {
        TapNode(platform, promotion->node()->Find("CloseButton"));
        platform.Frames(2);
        if (lobby.ShownPromotion() == nullptr) std::printf("lobby: the promotion closed\n");
    }
}

// Reports the first stage point that carries the marker, counted from one: index 4 gives "stage
// 5". Without a map or a marked point it gives "none".
std::string MarkerText(MainLobbyController& lobby) {
    LobbyStageViewContainer* map = lobby.lobbyViewContainer.get();
    if (map == nullptr) return "none";
    for (const auto& point : map->stagePoints)
        if (point && point->nowStageRay) return "stage " + std::to_string(point->stageData->index + 1);
    return "none";
}

}  // namespace

// Returns 2 for unusable arguments, 1 when a step of the run fails, and otherwise what SaveStatus
// says about the profile.
int PlayLobby(const Options& options) {
    const std::vector<std::string>& args = options.autoplayArgs;
    const bool race = !args.empty() && args[0] == "timerace";
    if (args.size() < 2 || (!race && args[0] != "stage")) {
        std::fprintf(stderr, "riflerange: --autoplay lobby needs \"stage N\" or \"timerace N\"\n");
        return 2;
    }
    // atoi gives 0 for text that is no number. That becomes index -1 for a stage, which the range
    // test below turns away, and entry TimeRace_-1 for a race.
    const int number = std::atoi(args[1].c_str());
    // The components are registered before the engine loads its first scene.
    RegisterAllComponents();
    engine::Engine engine;
    // The engine's random numbers and the aim bot below take the same seed from the options, so
    // one option governs both.
    engine.random().Seed(options.seed);
    platform::HeadlessPlatform platform(engine);
    platform.SetScreenSize(540, 960);
    if (!StartFirstScene(engine, options)) return 1;
    platform.Frames(2);
    PrintStoreNotices(engine);
    MainLobbyController* lobby = Lobby(engine);
    if (lobby == nullptr) {
        std::printf("lobby: the lobby did not open\n");
        return 1;
    }
    // Has to come before the first tap: TapNode refuses a button that something else covers.
    ClosePromotion(platform, *lobby);
    const UserInfo& user = *Common::mainUserInfo;
    std::printf("lobby: level %d, %d gold, stage %d open, tab %s, marker on %s\n", user.level, user.gold,
                user.currentStageIndex + 1, EnumName(lobby->selectedLobbyType).c_str(),
                MarkerText(*lobby).c_str());

    if (!race) {
        const int index = number - 1;
        // A refused tap is no failure while the stage tab is already the selected one; the run
        // stops only when both tests fail.
        if (!TapPath(platform, "UI Root/BottomAnchor/Stage") &&
            lobby->selectedLobbyType != SelectedLobbyType::Stage) {
            std::printf("lobby: the stage tab cannot be opened\n");
            return 1;
        }
        ShowPageOf(*lobby, index);
        // One frame runs after the scroll, so the stage point is hit-tested after the map has
        // moved.
        platform.Frame();
        LobbyStageViewContainer* map = lobby->lobbyViewContainer.get();
        // The index is tested for being negative before the cast, since -1 as a size_t would be a
        // huge number. Stage 0 therefore ends as "there is no stage 0".
        StagePointContainer* point =
            map != nullptr && index >= 0 && static_cast<std::size_t>(index) < map->stagePoints.size()
                ? map->stagePoints[static_cast<std::size_t>(index)].get()
                : nullptr;
        if (point == nullptr) {
            std::printf("lobby: there is no stage %d\n", number);
            return 1;
        }
        if (!TapNode(platform, point->node())) {
            std::printf("lobby: stage %d is locked (stage %d is open)\n", number, user.currentStageIndex + 1);
            return 1;
        }
        // The page is printed counting from one: stage 21 has index 20, and 20 / 20 + 1 gives page
        // 2.
        std::printf("lobby: page %d, stage %d touched\n", index / 20 + 1, number);
        // The start button belongs to the information popup, so this tap can only work after the
        // stage point has been tapped.
        if (!TapPath(platform, "UI Root/Center/StageView/StageInfoPopup/StartButton")) {
            std::printf("lobby: the stage information offers no start\n");
            return 1;
        }
    } else {
        // The tap's result is ignored and the selected tab checked instead, so a tab that was
        // already open also passes.
        TapPath(platform, "UI Root/BottomAnchor/TimeRace");
        if (lobby->selectedLobbyType != SelectedLobbyType::TimeRace) {
            std::printf("lobby: the time-race tab cannot be opened\n");
            return 1;
        }
        // The entries are named from zero: race 1 is TimeRace_0.
        const std::string entry =
            "UI Root/Center/TimeRaceView/List/Grid/TimeRace_" + std::to_string(number - 1);
        engine::Node* button = engine.FindNode(entry);
        if (button == nullptr) {
            std::printf("lobby: there is no time race %d\n", number);
            return 1;
        }
        // Scrolls the list so the entry is in view, as the player's swipe would.
        if (auto* list = lobby->timeRaceViewContainer->singleModeScollView.get()) {
            // With 10 races in the table count is 11, so race 1 scrolls to 0.1 and race 10 to 1.0,
            // the far end. An empty table gives count 1, and the test below then avoids a division
            // by zero.
            const int count = static_cast<int>(GameDataBase::GetInstance()->singleModeDatase.size()) + 1;
            list->SetDragAmount(
                0.0f, count > 1 ? static_cast<float>(number) / static_cast<float>(count - 1) : 0.0f);
        }
        platform.Frame();
        if (!TapNode(platform, button)) {
            std::printf("lobby: time race %d is locked\n", number);
            return 1;
        }
        std::printf("lobby: time race %d touched\n", number);
    }

    // Waits for both flags, since the bot should take over only once play is under way. The
    // manager is read from Common on every check because it may still be null while the map loads.
    if (!platform.RunUntil(
            [&] {
                InGameManager* match = Common::InGmaeManager.get();
                return match != nullptr && match->isGameStart && match->isGamePlaying;
            },
            kWaitFrames)) {
        std::printf("lobby: the match did not start\n");
        return 1;
    }
    std::printf("match: %s on %s\n", Common::nowStageData->stagePrefName.c_str(),
                Common::nowStageData->mapSceneName.c_str());
    AimBot bot(platform, options.seed);
    bot.aimError = 0.01f;
    // A frame count on the command line replaces the default limit of 36000 frames. False means
    // the limit came before the end of the match.
    if (!bot.PlayToEnd(options.frames > 0 ? options.frames : 60 * 60 * 10)) {
        std::printf("match: stopped at the frame limit\n");
        return 1;
    }
    InGameManager* match = Common::InGmaeManager.get();
    std::printf("match: %d points\n", match->stageController ? match->stageController->currentScore : 0);
    // Home through whichever result panel is up: wait for its button, then tap it between frames (a tap
    // given inside a frame-stepping wait would land in the wrong frame).
    const char* const kHomeButtons[] = {"UI Root/Center/StageSuccessResultGroup/Buttons/HomeButton",
                                        "UI Root/Center/StageFailResultGroup/Buttons/HomeButton",
                                        "UI Root/Center/RushResultGroup/Buttons/ConfirmButton"};
    std::string homePath;
    // Takes the first of the three buttons that can be touched and keeps its path; which panel is
    // up depends on the mode and on how the match ended.
    platform.RunUntil(
        [&] {
            for (const char* path : kHomeButtons)
                if (engine::Node* node = engine.FindNode(path))
                    if (auto* button = node->GetComponent<ui::Button>();
                        button != nullptr && button->IsTouchable()) {
                        homePath = path;
                        return true;
                    }
            // Reached only while no home button can be touched. Open message boxes are cancelled,
            // and the false below makes the next frame look for the buttons again.
            for (const auto& root : engine.roots())
                for (auto* popup : root->GetComponentsInChildren<PopupDialogController>())
                    if (!popup->node()->destroying()) popup->OnCancel();
            return false;
        },
        60 * 60);
    // An empty path means the wait ran out without a button, so nothing is tapped and the run
    // fails.
    const bool home = !homePath.empty() && TapPath(platform, homePath);
    if (!home || !platform.RunUntil([&] { return Lobby(engine) != nullptr; }, kWaitFrames)) {
        std::printf("lobby: the match did not return to the lobby\n");
        return 1;
    }
    platform.Frames(2);
    // The controller from the start went with the lobby scene the match replaced, so it must be
    // fetched anew before it is used.
    lobby = Lobby(engine);
    std::printf("lobby: back on tab %s, marker on %s, stage %d open, %d gold\n",
                EnumName(lobby->selectedLobbyType).c_str(), MarkerText(*lobby).c_str(),
                Common::mainUserInfo->currentStageIndex + 1, Common::mainUserInfo->gold);
    PrintStoreNotices(engine);
    return SaveStatus(engine);
}

// Checks only that a view is named and that the language exists. The view's own name is judged
// later by PoseLobbyView, when the lobby is there to open it.
bool PrepareLobbyView(const std::vector<std::string>& args) {
    if (args.size() < 2 || args[0] != "view") {
        std::fprintf(stderr,
                     "riflerange: --autoplay lobby view needs map, page, popup, timerace, settings, multi, "
                     "waitroom, equipment-<tab>, chargeshop, packageshop or promotion\n");
        return false;
    }
    if (args.size() >= 3) {
        // The parsed value is not kept: the preference stores the name as text, so parsing serves
        // only to turn away unknown languages.
        if (!TryParseEnum<LanguageType>(args[2])) {
            std::fprintf(stderr, "riflerange: no language is named %s\n", args[2].c_str());
            return false;
        }
        // The preferences are set up before the language is written to them.
        Prefs::Initialize();
        Common::SaveLanguagePreference(args[2]);
    }
    return true;
}

// Needs the lobby to be the active scene and gives false otherwise. The handlers are called
// directly, so no hit test is involved and the caller runs the frames that follow.
bool PoseLobbyView(engine::Engine& engine, const std::vector<std::string>& args) {
    MainLobbyController* lobby = Lobby(engine);
    const std::string what = args.size() >= 2 ? args[1] : "";
    if (lobby == nullptr) return false;
    // Hands the tab's button node to the handler, which picks the tab from the node it is given.
    auto tab = [&](const char* name) {
        lobby->SelectedMainLobbyButton(engine.FindNode(std::string("UI Root/BottomAnchor/") + name));
    };
    // Must stay ahead of the other views, because the code after it closes the promotion.
    if (what == "promotion") {
        if (lobby->ShownPromotion() != nullptr) return true;
        PromotionPopup::_isPopupShowed = false;  // pictured whether or not this run has had it
        return lobby->OpenPromotionPopup() != nullptr;
    }
    // Any other view is pictured as the player sees it once the promotion is closed.
    if (PromotionPopup* promotion = lobby->ShownPromotion()) promotion->OnClose();
    if (what == "map") return true;
    if (what == "page") {
        // Pages count from zero, so this shows the fourth page.
        ShowPageOf(*lobby, 3 * LobbyStageViewContainer::kStagesPerPage);
        return true;
    }
    if (what == "popup") {
        LobbyStageViewContainer* map = lobby->lobbyViewContainer.get();
        if (map == nullptr || map->stagePoints.empty()) return false;
        // Limits the index to the last point, for a profile whose open stage lies past the map:
        // with 100 points an index of 100 becomes 99. The map was found not to be empty just
        // above, so the limit is never negative.
        const int index =
            std::min(Common::mainUserInfo->currentStageIndex, static_cast<int>(map->stagePoints.size()) - 1);
        map->OnSelectedStage(map->stagePoints[static_cast<std::size_t>(index)]->node());
        return true;
    }
    if (what == "timerace") {
        tab("TimeRace");
        return true;
    }
    if (what == "settings") {
        lobby->OnClickSetting();
        return true;
    }
    // rfind from position 0 tests for a prefix: "equipment-gear" enters here and leaves "gear" as
    // the tab's name.
    if (what.rfind("equipment-", 0) == 0) {
        tab("Equipment");
        auto* view = lobby->equipmentViewContainer
                         ? lobby->equipmentViewContainer->GetComponent<EquipmentViewContainer>()
                         : nullptr;
        const std::string name = what.substr(std::string("equipment-").size());
        for (MainMenuTab t :
             {MainMenuTab::Rifle, MainMenuTab::Bullet, MainMenuTab::Gear, MainMenuTab::HelpItem}) {
            // The accepted names are the enum names in lower case. A name that matches none, or a
            // lobby without the view, falls through to the message at the end.
            std::string lower(EnumName(t));
            // The cast to unsigned char is needed because tolower is undefined for negative char
            // values.
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (view != nullptr && lower == name) {
                view->SelectMainTab(t);
                return true;
            }
        }
    }
    if (what == "chargeshop") return lobby->OpenChargeShop(ShopData::ChargeType::_Dia);
    if (what == "packageshop" && lobby->packageShopContainer) {
        lobby->packageShopContainer->SetPackageShop();
        return lobby->packageShopContainer->IsOpen();
    }
    if (what == "multi") {
        tab("Multi");
        return true;
    }
    if (what == "waitroom") {
        // The waiting room of the lowest stake, as the player's own profile may open it.
        tab("Multi");
        LobbyMultiViewContainer* duel = lobby->multiViewContainer.get();
        // Stakes count from zero. Any refusal ends the pose with a message, since the room does
        // not open then.
        if (duel == nullptr || duel->StartStake(0) != LobbyMultiViewContainer::StakeRefusal::None) {
            std::fprintf(stderr, "riflerange: the lowest stake needs level %d and its entry in gold\n",
                         LobbyMultiViewContainer::RequiredLevel(0));
            return false;
        }
        return true;
    }
    std::fprintf(stderr, "riflerange: no lobby view is named %s\n", what.c_str());
    return false;
}

}  // namespace rr::app
