/*
 * Lays out the stage map as a horizontal strip of pages, with stage points on a winding path
 * joined by lines, and fills the popup for a chosen stage. The first successful ResetViewContainer
 * builds the nodes from the stage database; later ones only refresh locks and medals, and both end
 * by scrolling to the player's page. Update watches the scroll offset and switches pages on or off
 * as they come near or move away. A pressed point leads to OnSelectedStage, which remembers the
 * stage that OnStartStage later hands to the lobby. The player's current stage index decides
 * throughout what is cleared, open or locked.
 */
#include "lobby/LobbyStageViewContainer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/Common.h"
#include "core/EnumNames.h"
#include "core/Format.h"
#include "data/GameDataBase.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "lobby/LobbyUi.h"
#include "lobby/MainLobbyController.h"
#include "lobby/StagePointContainer.h"
#include "profile/UserInfo.h"
#include "text/StringDatabase.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"
#include "ui/Sprite.h"
#include "ui/TextureWidget.h"
#include "ui/Widget.h"

namespace rr {

using lobby_ui::SetActive;

namespace {

constexpr int kColumns = 4;
constexpr float kSpacing = 150.0f;
// Pages further than this from the one in view are switched off.
constexpr int kPagesKept = 4;

// Stages below this index are cleared, the one equal to it is the next to play, and those above it
// are locked. Without a user it is 0, so just the first stage is open.
int Frontier() {
    const UserInfo* user = Common::mainUserInfo.get();
    return user != nullptr ? user->currentStageIndex : 0;
}

// The best medal of a stage; none for a stage past the stored list.
MedalType MedalOf(int index) {
    const UserInfo* user = Common::mainUserInfo.get();
    // MedalType::Size doubles as "no medal", and OnSelectedStage compares against it before it
    // shows the medal sprite.
    if (user == nullptr || index < 0 || static_cast<std::size_t>(index) >= user->currentMedalTypes.size())
        return MedalType::Size;
    return user->currentMedalTypes[static_cast<std::size_t>(index)];
}

// Even pages fill from the top row down and odd pages from the bottom row up, so the path snakes
// from page to page.
bool DownwardPage(int i) {
    return (i / LobbyStageViewContainer::kStagesPerPage) % 2 == 0;
}

// The row is counted within the page, so every page starts with a rightward row whatever the
// direction of the last row before it.
bool RightwardRow(int i) {
    return ((i % LobbyStageViewContainer::kStagesPerPage) / kColumns) % 2 == 0;
}

}  // namespace

void LobbyStageViewContainer::Reflect(engine::TypeBuilder<LobbyStageViewContainer>& t) {
    t.Field("stageInfoPopup", &LobbyStageViewContainer::stageInfoPopup)
        .Field("stageScrollView", &LobbyStageViewContainer::stageScrollView);
    t.Call("OnSelectedStage", &LobbyStageViewContainer::OnSelectedStage)
        .Call("OnStartStage", &LobbyStageViewContainer::OnStartStage)
        .Call("OnCloseStagePopup", &LobbyStageViewContainer::OnCloseStagePopup)
        .Call("CheckOnOffStageBG", &LobbyStageViewContainer::CheckOnOffStageBG)
        .Call("ResetViewContainer", &LobbyStageViewContainer::ResetViewContainer);
}

// Gives the place of the i-th point relative to its page. On page 0, point 0 is at (-225, 300) and
// point 3 at (225, 300); with a second row, point 4 is at (225, 150), straight below point 3,
// because that row runs leftward.
glm::vec2 LobbyStageViewContainer::PointPosition(int i) {
    const int onPage = i % kStagesPerPage;
    const int r = onPage / kColumns;
    // Taking the column from i and not from onPage gives the same result only while kStagesPerPage
    // is a multiple of kColumns.
    const int c = i % kColumns;
    const float x = RightwardRow(i) ? -225.0f + kSpacing * static_cast<float>(c)
                                    : 225.0f - kSpacing * static_cast<float>(c);
    const float y = DownwardPage(i) ? 300.0f - kSpacing * static_cast<float>(r)
                                    : -300.0f + kSpacing * static_cast<float>(r);
    return {x, y};
}

// Describes the line from point i to point i + 1 as an offset from point i. Width and rotation
// keep Connector's defaults unless a branch sets them.
LobbyStageViewContainer::Connector LobbyStageViewContainer::ConnectorAfter(int i) {
    Connector line;
    const float vertical = DownwardPage(i) ? -1.0f : 1.0f;
    // Tested before the row end, because with full rows the last point of a page also ends a row
    // and would otherwise get a vertical line inside its own page.
    if ((i + 1) % kStagesPerPage == 0) {
        // Across to the next page.
        line.offset = {kSpacing, -vertical * 75.0f};
        line.width = 250.0f;
    } else if (i % kColumns == kColumns - 1) {
        // Half of the 150 row step, so the line's centre lies midway between the two rows.
        line.offset = {0.0f, vertical * 75.0f};
        line.rotation = 90.0f;
    } else {
        line.offset = {RightwardRow(i) ? 75.0f : -75.0f, 0.0f};
    }
    return line;
}

int LobbyStageViewContainer::PageFor(int currentStageIndex, int stageCount, int pageCount) {
    int page = std::max(0, currentStageIndex) / kStagesPerPage;
    // With all stages cleared the index equals the count. When the last page is full, the division
    // then lands one page past the end: 3 full pages give page 3, brought back to page 2.
    if (currentStageIndex >= stageCount) page -= 1;
    // The inner max keeps the upper bound at 0 when there are no pages; std::clamp is undefined if
    // its upper bound is below the lower one.
    return std::clamp(page, 0, std::max(0, pageCount - 1));
}

float LobbyStageViewContainer::ScrollAmountFor(int page, int pageCount) {
    // A single page has nowhere to scroll.
    if (pageCount <= 1) return 0.0f;
    // Page 0 maps to 0 and the last page to 1; with 4 pages, page 1 gives 1/3.
    return std::clamp(static_cast<float>(page) / static_cast<float>(pageCount - 1), 0.0f, 1.0f);
}

void LobbyStageViewContainer::OnEnable() {
    lobby_ui::ClearPanelAlpha(node());
}

void LobbyStageViewContainer::ResetViewContainer() {
    // The flag stays false when Build stops on a missing template, so the next call tries the
    // whole build again.
    if (!isInitContainer) {
        Build();
    } else {
        const int frontier = Frontier();
        for (const auto& ref : stagePoints) {
            StagePointContainer* point = ref.get();
            // stagePoints is indexed by stage index, so an index without a stage, or a point
            // without its component, leaves an empty entry.
            if (point == nullptr || !point->stageData) continue;
            const int index = point->stageData->index;
            point->RefrashStagePoint(index > frontier, MedalOf(index));
        }
    }
    ScrollToCurrentPage();
}

// Works in two passes: pages and points first, then the lines, which need both the finished list
// of points and their positions. An invisible widget over the full strip comes last.
void LobbyStageViewContainer::Build() {
    engine::Engine& engine = engine::Engine::Current();
    const auto& stages = GameDataBase::GetInstance()->stageDatase;
    engine::Node* map = stageScrollView ? stageScrollView->node() : node();
    if (stageScrollView) stageScrollView->ResetPosition();
    const engine::Node* pageTemplate = engine.resources().LoadPrefab("Prefabs/UI/StageViewBackground");
    const engine::Node* pointTemplate = engine.resources().LoadPrefab("Prefabs/UI/StagePointContainer");
    const engine::Node* lineTemplate = engine.resources().LoadPrefab("Prefabs/UI/MapBGLine");
    if (pageTemplate == nullptr || pointTemplate == nullptr || lineTemplate == nullptr) {
        engine::Log::Error("LobbyStageViewContainer: the map templates are missing");
        return;
    }
    const int frontier = Frontier();
    // Starting at -1 makes the list empty for an empty database.
    int highest = -1;
    for (const auto& [index, stage] : stages)
        highest = std::max(highest, index);
    stagePoints.assign(static_cast<std::size_t>(highest + 1), {});
    backgrounds.clear();

    std::vector<engine::Node*> pointNodes;
    // The press handlers capture this Ref and test it before use, where a raw pointer could not be
    // tested.
    engine::Ref<LobbyStageViewContainer> self(this);
    // Counts placed points, not stage indices: a null entry is skipped without leaving a hole in
    // the path. If entry 2 is null, stage 3 takes position 2.
    int i = 0;
    for (const auto& [index, stage] : stages) {
        if (!stage) continue;
        engine::Node* page = backgrounds.empty() ? nullptr : backgrounds.back().get();
        // A page's name is its map scene name, and only the newest page is compared. Stages of one
        // scene must therefore follow each other in the database, and the scene must change every
        // kStagesPerPage stages, because PointPosition works out pages from i alone.
        if (page == nullptr || page->name() != stage->mapSceneName) {
            page = engine.Instantiate(*pageTemplate, map);
            page->SetName(stage->mapSceneName);
            // The size is read before this page is added, so the first page sits at 0, the second
            // at kPageWidth, and so on.
            const float x = kPageWidth * static_cast<float>(backgrounds.size());
            page->SetLocalPosition(glm::vec3(x, -60.0f, 0.0f));
            page->SetLocalScale(glm::vec3(1.0f));
            if (auto* picture = page->GetComponent<ui::TextureWidget>())
                picture->SetTexturePath("Graphics/MapLobbyBackground/" + stage->mapSceneName);
            backgrounds.emplace_back(page);
        }
        engine::Node* pointNode = engine.Instantiate(*pointTemplate, page);
        // The name carries the stage index to OnSelectedStage, which parses it back; any other
        // text here would make the point unselectable.
        pointNode->SetName(std::to_string(stage->index));
        pointNode->SetLocalScale(glm::vec3(1.0f));
        pointNode->SetLocalPosition(glm::vec3(PointPosition(i), 0.0f));
        auto* point = pointNode->GetComponent<StagePointContainer>();
        if (point != nullptr) {
            if (point->button) {
                point->button->onClick = [self](ui::Button& pressed) {
                    if (self) self->OnSelectedStage(pressed.node());
                };
            }
            point->SetStagePoint(stage, stage->index > frontier, MedalOf(stage->index),
                                 stage->index == frontier);
            // The list was sized from the database keys, so stage->index must lie between 0 and
            // the highest key.
            stagePoints[static_cast<std::size_t>(stage->index)] = engine::Ref<StagePointContainer>(point);
        }
        // Added even when the prefab has no StagePointContainer, so that position k here still
        // matches the layout position ConnectorAfter expects.
        pointNodes.push_back(pointNode);
        ++i;
    }
    isInitContainer = true;

    for (int k = 0; k + 1 < static_cast<int>(pointNodes.size()); ++k) {
        engine::Node* from = pointNodes[static_cast<std::size_t>(k)];
        const Connector shape = ConnectorAfter(k);
        // The line shares its start point's parent, so the offset applies in the same coordinates,
        // and a line to the next page is switched off with the page it starts from.
        engine::Node* line = engine.Instantiate(*lineTemplate, from->parent());
        line->SetName("Line_" + from->name());
        line->SetLocalPosition(from->localPosition() + glm::vec3(shape.offset, 0.0f));
        line->SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, shape.rotation));
        line->SetLocalScale(glm::vec3(1.0f, 1.7f, 1.0f));
        // Drawn under the points of its page.
        line->SetSiblingIndex(0);
        if (auto* sprite = line->GetComponent<ui::Widget>()) {
            sprite->width = shape.width;
            // A line is lit when the point it leads to is open. With a frontier of 5, the line
            // from 4 to 5 is white and the one from 5 to 6 is black.
            const bool open = k + 1 <= frontier;
            sprite->color = open ? glm::vec4(1.0f) : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
        }
    }

    // The whole strip of pages, so the scroll range stays the same while far pages are switched off.
    engine::Node* extent = engine.CreateNode("MapExtent", map);
    auto* span = extent->AddComponent<ui::Widget>();
    // With the pivot on the left edge, the widget starts half a page left of the first page's
    // position and spans all pages: three pages cover -0.5 to 2.5 page widths.
    span->pivot = {0.0f, 0.5f};
    span->SetSize(kPageWidth * static_cast<float>(std::max<std::size_t>(1, backgrounds.size())), 10.0f);
    span->color = glm::vec4(0.0f);
    extent->SetLocalPosition(glm::vec3(-kPageWidth / 2.0f, -60.0f, 0.0f));
}

void LobbyStageViewContainer::ScrollToCurrentPage() {
    const int pages = static_cast<int>(backgrounds.size());
    const int count = static_cast<int>(GameDataBase::GetInstance()->stageDatase.size());
    const int page = PageFor(Frontier(), count, pages);
    if (ui::ScrollView* scroll = stageScrollView.get()) {
        scroll->ResetPosition();
        // Only the horizontal amount is chosen here; the vertical one is passed back as it stands
        // after the reset.
        scroll->SetDragAmount(ScrollAmountFor(page, pages), scroll->DragAmount().y);
    }
    // Called directly because Update reacts only to a changed offset, and freshly built pages need
    // their state set even if the scroll did not move.
    CheckOnOffStageBG();
}

// Keeps the page in view and kPagesKept on each side active. An offset of 2.6 page widths gives k
// = 2, so pages 0 to 6 stay on and page 7 onward goes off.
void LobbyStageViewContainer::CheckOnOffStageBG() {
    const float offset = stageScrollView ? stageScrollView->contentOffset().x : 0.0f;
    lastOffsetX_ = offset;
    const int k = static_cast<int>(std::abs(offset) / kPageWidth);
    for (std::size_t j = 0; j < backgrounds.size(); ++j) {
        const int page = static_cast<int>(j);
        SetActive(backgrounds[j].get(), page >= k - kPagesKept && page <= k + kPagesKept);
    }
}

void LobbyStageViewContainer::Update() {
    // The exact float comparison works because lastOffsetX_ is a stored copy of the same value, so
    // it differs only after a scroll.
    if (stageScrollView && stageScrollView->contentOffset().x != lastOffsetX_) CheckOnOffStageBG();
}

bool LobbyStageViewContainer::StagePopupShown() const {
    engine::Node* popup = stageInfoPopup.get();
    // Also false when the popup itself is on but one of its parents is off.
    return popup != nullptr && popup->activeInHierarchy();
}

void LobbyStageViewContainer::OnSelectedStage(engine::Node* point) {
    if (point == nullptr) return;
    int index = -1;
    const std::string& name = point->name();
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
    const auto& stages = GameDataBase::GetInstance()->stageDatase;
    // The whole name must be a number that fits an int: "12" is looked up, while "12a", an empty
    // name or an overflowing one counts as not found.
    auto found = error == std::errc() && end == name.data() + name.size() ? stages.find(index) : stages.end();
    if (found == stages.end() || !found->second) {
        engine::Log::Warning("LobbyStageViewContainer: no stage is named " + name);
        return;
    }
    // Stored before the popup check, so OnStartStage has its stage even when no popup is assigned.
    selectedStageData = found->second;
    const StageData& stage = *selectedStageData;
    engine::Node* popup = stageInfoPopup.get();
    if (popup == nullptr) return;

    const MedalType medal = MedalOf(stage.index);
    engine::Node* medalNode = popup->Find("LastMedalSprite");
    SetActive(medalNode, medal != MedalType::Size);
    if (medalNode != nullptr && medal != MedalType::Size) {
        // The sprite is looked up by the medal's enum name, so the two names must stay the same.
        if (auto* sprite = medalNode->GetComponent<ui::Sprite>()) sprite->SetSpriteName(EnumName(medal));
        lobby_ui::SetChildActive(medalNode, "WinRay", medal == MedalType::GoldMedal);
    }
    // The word in the player's language, as the match's own stage banner writes it ("STAGE 3" in English).
    lobby_ui::SetChildLabelText(popup, "StageTitle",
                                FormatText(StringDatabase::GetString("UI_InGame_Stage"), {stage.index + 1}));
    // In the score and reward fields the suffix 2 means gold, 1 silver and 0 bronze.
    lobby_ui::SetChildLabelText(popup, "GoldScoreLabel", FormatInteger(stage.score2, "#,#"));
    lobby_ui::SetChildLabelText(popup, "SilverScoreLabel", FormatInteger(stage.score1, "#,#"));
    lobby_ui::SetChildLabelText(popup, "BronzeScoreLabel", FormatInteger(stage.score0, "#,#"));
    const std::pair<const char*, int> prizes[] = {{"GoldPrizeLabel", stage.rewardGold2},
                                                  {"SilverPrizeLabel", stage.rewardGold1},
                                                  {"BronzePrizeLabel", stage.rewardGold0}};
    // All three prizes are shown and the complete labels hidden, whichever medal the player
    // already holds.
    for (const auto& [label, gold] : prizes) {
        lobby_ui::SetChildActive(popup, label, true);
        lobby_ui::SetChildLabelText(popup, label, FormatInteger(gold, "#,#"));
    }
    for (const char* complete : {"GoldCompleteLabel", "SilverCompleteLabel", "BronzeCompleteLabel"})
        lobby_ui::SetChildActive(popup, complete, false);
    // Experience is paid on the first clear only.
    const bool cleared = stage.index < Frontier();
    lobby_ui::SetChildActive(popup, "ExpLabel", !cleared);
    if (!cleared) lobby_ui::SetChildLabelText(popup, "ExpLabel", FormatInteger(stage.rewardExp, "+#,#"));
    lobby_ui::ReplayTweens(popup, true);
    SetActive(popup, true);
}

void LobbyStageViewContainer::OnStartStage() {
    MainLobbyController* lobby = MainLobbyController::_instance.get();
    // Nothing starts until a stage has been selected.
    if (lobby == nullptr || !selectedStageData) return;
    lobby->OnEnterStage(selectedStageData);
}

void LobbyStageViewContainer::OnCloseStagePopup() {
    // Only hides the popup; selectedStageData keeps the last choice until another point is
    // pressed.
    SetActive(stageInfoPopup.get(), false);
}

}  // namespace rr
