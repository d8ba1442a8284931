/*
 * Fills the time-race tab with a button for the mini game and one for each time race, and turns a
 * touch on any of them into a match start. The list is built once, when the tab is first enabled,
 * and each button is given this node and the name of the call to make. A chosen race travels from
 * the button's own data into Common::singleModeData, where MainLobbyController picks it up. The
 * controller owns the scene change, so nothing here loads a map.
 */
#include "lobby/LobbyTimeRaceViewContainer.h"

#include "core/Common.h"
#include "core/Format.h"
#include "data/GameDataBase.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "lobby/LobbyUi.h"
#include "lobby/MainLobbyController.h"
#include "lobby/SingleModeButtonController.h"
#include "profile/UserInfo.h"
#include "ui/Grid.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

namespace rr {

void LobbyTimeRaceViewContainer::Reflect(engine::TypeBuilder<LobbyTimeRaceViewContainer>& t) {
    t.Field("loadingTopPanel", &LobbyTimeRaceViewContainer::loadingTopPanel)
        .Field("singleModeScollView", &LobbyTimeRaceViewContainer::singleModeScollView)
        .Field("singleModeGrid", &LobbyTimeRaceViewContainer::singleModeGrid)
        .Field("totalBestScoreLabel", &LobbyTimeRaceViewContainer::totalBestScoreLabel);
    // OnEnterSingleMode is overloaded, so the template arguments pick the version that takes the
    // touched node. Both names must stay equal to the strings BuildList hands to its buttons.
    t.Call<LobbyTimeRaceViewContainer, engine::Node*>("OnEnterSingleMode",
                                                      &LobbyTimeRaceViewContainer::OnEnterSingleMode)
        .Call("OnStartMiniGame", &LobbyTimeRaceViewContainer::OnStartMiniGame);
}

void LobbyTimeRaceViewContainer::OnEnable() {
    // Done at each enabling, not just the first, because the controller replays the tab's tweens
    // every time it is chosen.
    lobby_ui::ClearPanelAlpha(node());
    if (!built_) BuildList();
}

void LobbyTimeRaceViewContainer::BuildList() {
    // Set before the early returns below, so the list is attempted once per object even when the
    // grid or the prefab is missing.
    built_ = true;
    const UserInfo* user = Common::mainUserInfo.get();
    if (totalBestScoreLabel)
        totalBestScoreLabel->SetText(
            FormatInteger(user != nullptr ? user->GetTotalSingleModeScore() : 0, "#,##0"));
    ui::Grid* grid = singleModeGrid.get();
    if (grid == nullptr) return;
    engine::Engine& engine = engine::Engine::Current();
    for (const auto& child : grid->node()->children())
        engine.Destroy(child.get());
    const engine::Node* buttonTemplate = engine.resources().LoadPrefab("Prefabs/UI/SingleModeButton");
    if (buttonTemplate == nullptr) {
        engine::Log::Error("LobbyTimeRaceViewContainer: Prefabs/UI/SingleModeButton is missing");
        return;
    }
    // Makes one entry that reports to this node under the given call name. The result is null when
    // the prefab carries no SingleModeButtonController, so callers test it before they name or
    // fill the entry.
    auto add = [&](const char* callback) -> SingleModeButtonController* {
        engine::Node* entry = engine.Instantiate(*buttonTemplate, grid->node());
        entry->SetLocalScale(glm::vec3(1.0f));
        auto* button = entry->GetComponent<SingleModeButtonController>();
        if (button == nullptr) return nullptr;
        button->eventListener = engine::Ref<engine::Node>(node());
        button->touchedEventFuncName = callback;
        return button;
    };
    const GameDataBase* data = GameDataBase::GetInstance();
    // The mini game is offered only when the data has it.
    if (data->singleMiniDatase) {
        if (SingleModeButtonController* mini = add("OnStartMiniGame")) {
            mini->node()->SetName("MiniGame");
            mini->SetMiniGameButton();
        }
    }
    // Null races are skipped. The key goes into the node name, so the race stored under 3 becomes
    // TimeRace_3.
    for (const auto& [index, race] : data->singleModeDatase) {
        if (!race) continue;
        if (SingleModeButtonController* button = add("OnEnterSingleMode")) {
            button->node()->SetName("TimeRace_" + std::to_string(index));
            button->SetButton(race);
        }
    }
    // The layout waits until every entry exists, and the scroll view is reset after it so that it
    // starts from the finished list.
    grid->Reposition();
    if (singleModeScollView) singleModeScollView->ResetPosition();
}

void LobbyTimeRaceViewContainer::OnEnterSingleMode(engine::Node* button) {
    auto* entry = button != nullptr ? button->GetComponent<SingleModeButtonController>() : nullptr;
    // The mini game's button has its own call, so an entry that arrives here without a race is
    // only logged.
    if (entry == nullptr || !entry->singleModeData) {
        engine::Log::Warning("LobbyTimeRaceViewContainer: the touched entry has no time race");
        return;
    }
    OnEnterSingleMode(entry->singleModeData);
}

void LobbyTimeRaceViewContainer::OnEnterSingleMode(const std::shared_ptr<const SingleModeData>& data) {
    MainLobbyController* lobby = MainLobbyController::_instance.get();
    // The request is dropped while a scene is changing; otherwise the stored race could be
    // replaced under a match that is already loading.
    if (!data || lobby == nullptr || lobby->isChangingScene()) return;
    // Must be stored before the next call, because OnStartSingleMode takes no argument and reads
    // the race from here.
    Common::singleModeData = data;
    lobby->OnStartSingleMode();
}

void LobbyTimeRaceViewContainer::OnStartMiniGame() {
    if (MainLobbyController* lobby = MainLobbyController::_instance.get()) lobby->OnStartMiniGame();
}

}  // namespace rr
