/*
 * Runs the duel screen from the choice of a stake to the start of the match. StartStake checks the
 * player, opens the waiting room and starts QuickMatch, whose callbacks lead to a person
 * (OnRoomConnected, then StartMultiPlay), to the computer (AIPlay) or to a lost room. Both
 * routines announce the rival, wait, and hand over to MainLobbyController if the room is still
 * open. Update drives the search and two time limits, one for finding a rival and one for entering
 * the match. OnLeaveRoom takes back the mode, prices, flags and timers, so every way out has to
 * pass through it.
 */
#include "lobby/LobbyMultiViewContainer.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "core/BattleInfo.h"
#include "core/Common.h"
#include "core/Format.h"
#include "core/GameManager.h"
#include "core/MultiAIManager.h"
#include "data/GameDataBase.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "lobby/DuelSetUp.h"
#include "lobby/LobbyUi.h"
#include "lobby/MainLobbyController.h"
#include "lobby/MoveOpenMenuManager.h"
#include "lobby/PopupDialogController.h"
#include "lobby/QuickMatch.h"
#include "profile/UserInfo.h"
#include "text/CountryCodeDatabase.h"
#include "text/StringDatabase.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/TextureWidget.h"

namespace rr {

namespace {

// Taken from the prize table, so the button names and the stake checks follow its length.
constexpr int kStakes = static_cast<int>(Common::multiPrize.size());

// A stake button's name is its index; anything else names no stake.
int StakeOf(const engine::Node* button) {
    if (button == nullptr) return -1;
    const std::string& name = button->name();
    // One digit is all a name may hold. With five stakes, "4" gives 4, while "5", "10" and
    // "Button" give -1.
    if (name.size() != 1 || name[0] < '0' || name[0] >= '0' + kStakes) return -1;
    return name[0] - '0';
}

void SetText(ui::Label* label, const std::string& text) {
    if (label != nullptr) label->SetText(text);
}

}  // namespace

LobbyMultiViewContainer::LobbyMultiViewContainer() : quickMatch_(std::make_unique<QuickMatch>()) {}

// Defined where QuickMatch is a complete type, which a unique_ptr needs to delete it.
LobbyMultiViewContainer::~LobbyMultiViewContainer() = default;

void LobbyMultiViewContainer::Reflect(engine::TypeBuilder<LobbyMultiViewContainer>& t) {
    t.Field("multiTypeButtons", &LobbyMultiViewContainer::multiTypeButtons)
        .Field("selectedMultiModeObject", &LobbyMultiViewContainer::selectedMultiModeObject)
        .Field("waitRoomContainer", &LobbyMultiViewContainer::waitRoomContainer)
        .Field("roomStatusLabel", &LobbyMultiViewContainer::roomStatusLabel)
        .Field("leaveRoomButton", &LobbyMultiViewContainer::leaveRoomButton)
        .Field("player1_Icon", &LobbyMultiViewContainer::player1_Icon)
        .Field("player1_NameLabel", &LobbyMultiViewContainer::player1_NameLabel)
        .Field("player1_flag", &LobbyMultiViewContainer::player1_flag)
        .Field("player2_Icon", &LobbyMultiViewContainer::player2_Icon)
        .Field("player2_NameLabel", &LobbyMultiViewContainer::player2_NameLabel)
        .Field("player2_flag", &LobbyMultiViewContainer::player2_flag)
        .Field("player2_waitObjects", &LobbyMultiViewContainer::player2_waitObjects)
        .Field("player2_RollingSprite", &LobbyMultiViewContainer::player2_RollingSprite)
        .Field("prizeLabel", &LobbyMultiViewContainer::prizeLabel)
        .Field("coinEffect", &LobbyMultiViewContainer::coinEffect)
        .Field("multi_1_LimitedLabel", &LobbyMultiViewContainer::multi_1_LimitedLabel)
        .Field("multi_2_LimitedLabel", &LobbyMultiViewContainer::multi_2_LimitedLabel)
        .Field("multi_3_LimitedLabel", &LobbyMultiViewContainer::multi_3_LimitedLabel)
        .Field("multi_4_LimitedLabel", &LobbyMultiViewContainer::multi_4_LimitedLabel)
        .Field("multi_5_LimitedLabel", &LobbyMultiViewContainer::multi_5_LimitedLabel)
        .Field("multiInGameEnterWaitingTime", &LobbyMultiViewContainer::multiInGameEnterWaitingTime);
    // The popups made below call "OnLeaveRoom" and "OnChargeButton" by these strings, so a name
    // changed here must change there too.
    t.Call("OnStartMultiPlay", &LobbyMultiViewContainer::OnStartMultiPlay)
        .Call("OnOfflineBattle", &LobbyMultiViewContainer::OnOfflineBattle)
        .Call("OnLeaveRoom", &LobbyMultiViewContainer::OnLeaveRoom)
        .Call("OnChargeButton", &LobbyMultiViewContainer::OnChargeButton);
}

int LobbyMultiViewContainer::RequiredLevel(int stake) {
    // The third stake's limit covers the two above it.
    const GamePlayMode mode = stake == 0   ? GamePlayMode::Multi_1
                              : stake == 1 ? GamePlayMode::Multi_2
                                           : GamePlayMode::Multi_3;
    MoveOpenMenuManager* menus = MoveOpenMenuManager::Instance();
    const auto& kept = mode == GamePlayMode::Multi_1   ? menus->multi_1_LimitedData
                       : mode == GamePlayMode::Multi_2 ? menus->multi_2_LimitedData
                                                       : menus->multi_3_LimitedData;
    // The menu manager's record wins over the data table whenever it is present.
    if (kept) return kept->level;
    // Before the intro has filled the menu limits, the data table holds the same records.
    const GameDataBase* data = GameDataBase::GetInstance();
    // Level 0 stands for no limit: a missing table, a missing entry and a null record all leave
    // the stake open.
    if (data == nullptr) return 0;
    auto found = data->menuLimitedDatase.find(mode);
    return found != data->menuLimitedDatase.end() && found->second ? found->second->level : 0;
}

// The gold at which a player is too rich for a stake. 0 means no cap, and StartStake tests for
// that before comparing.
int LobbyMultiViewContainer::WealthCap(int stake) {
    if (stake == 0) return Common::multiEasyLimitCoin;
    if (stake == 1) return Common::multiNomalLimitCoin;
    return 0;
}

ui::Label* LobbyMultiViewContainer::LimitedLabel(int stake) const {
    switch (stake) {
        case 0:
            return multi_1_LimitedLabel.get();
        case 1:
            return multi_2_LimitedLabel.get();
        case 2:
            return multi_3_LimitedLabel.get();
        case 3:
            return multi_4_LimitedLabel.get();
        // Takes any index past 3, so callers must pass a valid stake. The label returned may be
        // null.
        default:
            return multi_5_LimitedLabel.get();
    }
}

void LobbyMultiViewContainer::ShowStakes() {
    const UserInfo* user = Common::mainUserInfo.get();
    // Stops at the shorter of the two lists, so a layout with fewer buttons than stakes is fine.
    for (int i = 0; i < kStakes && i < static_cast<int>(multiTypeButtons.size()); ++i) {
        engine::Node* button = multiTypeButtons[static_cast<std::size_t>(i)].get();
        if (button == nullptr) continue;
        const int prize = Common::multiPrize[static_cast<std::size_t>(i)];
        lobby_ui::SetChildLabelText(button, "PrizeLabel", FormatInteger(prize, "#,###"));
        // The entry fee shown is half the prize: a prize of 1,000 shows 500. StartStake charges
        // against GetMultiPlayBettingPrice instead, so a change to either rule has to look at the
        // other.
        lobby_ui::SetChildLabelText(button, "OverseasGroup/EntryFeeLabel", FormatInteger(prize / 2, "#,###"));
        lobby_ui::SetChildLabelText(
            button, "OverseasGroup/RentalFeeLabel",
            // The share and its words in the player's language ("5% OF PRIZE" in English).
            FormatText(StringDatabase::GetString("UI_Multi_FeeOfPrize"),
                       {FormatNumber(Common::multiPrizeRentalFee[static_cast<std::size_t>(i)], "#0%")}));
        lobby_ui::SetActive(button->Find("OverseasGroup"), true);
        const int level = RequiredLevel(i);
        if (ui::Label* limited = LimitedLabel(i)) {
            // With no user loaded nothing is marked as locked; StartStake refuses in that case
            // anyway.
            const bool locked = user != nullptr && user->level < level;
            limited->SetText("LV." + std::to_string(level));
            lobby_ui::SetActive(limited->node(), locked);
        }
    }
}

// Puts the screen back to its idle look each time it opens, with levels and prices read afresh,
// since the player's level may have changed meanwhile.
void LobbyMultiViewContainer::OnEnable() {
    lobby_ui::ClearPanelAlpha(node());
    ShowStakes();
    lobby_ui::SetActive(waitRoomContainer.get(), false);
    if (roomStatusLabel) lobby_ui::SetActive(roomStatusLabel->node(), false);
    lobby_ui::SetActive(coinEffect.get(), false);
    isMatched = false;
    multiInGameEnterWaitTimer = 0.0f;
}

void LobbyMultiViewContainer::OnDisable() {
    // Hiding the view does not go through OnLeaveRoom, so the search sound is stopped here as
    // well.
    SetFindRivalSound(false);
}

bool LobbyMultiViewContainer::LeaveRoomShown() const {
    engine::Node* button = leaveRoomButton.get();
    // Reads the state in the hierarchy, so a button under a hidden parent counts as not shown.
    return button != nullptr && button->activeInHierarchy();
}

bool LobbyMultiViewContainer::WaitingRoomShown() const {
    engine::Node* room = waitRoomContainer.get();
    return room != nullptr && room->activeInHierarchy();
}

void LobbyMultiViewContainer::OnStartMultiPlay(engine::Node* selected) {
    const int stake = StakeOf(selected);
    if (stake < 0) {
        engine::Log::Warning("LobbyMultiViewContainer: a stake button without a stake index: " +
                             (selected != nullptr ? selected->name() : std::string("none")));
        lastRefusal_ = StakeRefusal::NoStake;
        return;
    }
    // Remembered only for a valid stake; a badly named button leaves the earlier choice in place.
    selectedMultiModeObject = selected;
    StartStake(stake);
}

void LobbyMultiViewContainer::OnChargeButton() {
    if (MainLobbyController* lobby = MainLobbyController::_instance.get())
        lobby->OpenChargeShop(ShopData::ChargeType::_Gold);
}

// Checks in order: a valid stake with no room open, level, wealth cap, price. The first failure is
// both stored in lastRefusal_ and returned. Only past the last check are the mode and the waiting
// room set up and the search started.
LobbyMultiViewContainer::StakeRefusal LobbyMultiViewContainer::StartStake(int stake) {
    UserInfo* user = Common::mainUserInfo.get();
    GameManager* game = GameManager::Instance();
    // An open waiting room refuses too, so a second tap cannot start another search over the
    // running one.
    if (user == nullptr || stake < 0 || stake >= kStakes || WaitingRoomShown())
        return lastRefusal_ = StakeRefusal::NoStake;
    // A stake above the player's level stays shut; its "LV." label says why.
    if (user->level < RequiredLevel(stake)) return lastRefusal_ = StakeRefusal::Level;
    // Done before the coin checks, so a refusal for wealth or price also leaves the battle info
    // reset.
    if (BattleInfo* battle = BattleInfo::Instance()) battle->ResetBattleInfo();
    const int cap = WealthCap(stake);
    // The cap itself is already too much: with a cap of 5,000, a player with 4,999 gets in and one
    // with 5,000 does not.
    if (cap > 0 && user->gold >= cap) {
        PopupDialogController::Create(
            StringDatabase::GetString("UI_DialogTitleMessage"),
            FormatText(StringDatabase::GetString("UI_MultiPlayLimitCoin"), {FormatInteger(cap, "#,##0")}),
            PopupType::MB_OK, node(), "", "");
        return lastRefusal_ = StakeRefusal::Wealth;
    }
    const int price = game->GetMultiPlayBettingPrice(stake);
    // Gold equal to the price is enough.
    if (user->gold < price) {
        // Confirming leads to the gold shop, as the equipment view's short-money question does.
        PopupDialogController::Create(
            StringDatabase::GetString("UI_DialogTitleMessage"),
            FormatText(StringDatabase::GetString("UI_MultiStartNeedPrice"), {FormatInteger(price, "#,##0")}),
            PopupType::MB_OKCancle, node(), "OnChargeButton", "");
        game->multiStartNeedPrice = 0;
        return lastRefusal_ = StakeRefusal::Price;
    }
    // Kept for CountUpPrize, which runs later and has no stake passed to it.
    stake_ = stake;
    game->MultiWinPrice(stake);
    // Relies on the multi modes following one another in stake order: stake 2 is Multi_1 plus 2.
    game->gamePlayMode = static_cast<GamePlayMode>(static_cast<int>(GamePlayMode::Multi_1) + stake);
    lobby_ui::SetActive(coinEffect.get(), false);
    // Clears what an earlier search left, since Update counts toward the computer rival only while
    // these flags are false.
    WaitingAITimer = 0.0f;
    if (MultiAIManager* ai = MultiAIManager::Instance()) ai->isMultiAIStart = false;
    isMatched = false;
    aiStarting_ = false;
    lobby_ui::SetActive(leaveRoomButton.get(), true);
    if (player1_Icon) player1_Icon->SetTexturePath("Graphics/Texture/man_icon_blue");
    if (player2_Icon) player2_Icon->SetTexturePath("Graphics/Texture/man_icon_red");
    SetText(player1_NameLabel.get(),
            BattleInfo::Instance() != nullptr && !BattleInfo::Instance()->playerID.empty()
                ? BattleInfo::Instance()->playerID
                : std::string("PLAYER"));
    SetText(player2_NameLabel.get(), "");
    if (player1_flag)
        player1_flag->SetSpriteName(CountryCodeDatabase::GetNationalFlagName(user->countryCode));
    if (player2_flag) lobby_ui::SetActive(player2_flag->node(), false);
    SetText(prizeLabel.get(), FormatInteger(Common::multiPrize[static_cast<std::size_t>(stake)], "#,###"));
    lobby_ui::SetActive(player2_waitObjects.get(), true);
    lobby_ui::SetActive(player2_RollingSprite.get(), true);
    SetFindRivalSound(true);
    lobby_ui::SetActive(waitRoomContainer.get(), true);
    // The callbacks come later, so each tests this handle before it touches the view.
    engine::Ref<LobbyMultiViewContainer> self(this);
    quickMatch_->onMatched = [self] {
        if (self) self->OnRoomConnected();
    };
    quickMatch_->onReady = [self] {
        if (self) self->StartRoutine(self->StartMultiPlay());
    };
    quickMatch_->onComputer = [self] {
        if (self) self->StartRoutine(self->AIPlay());
    };
    quickMatch_->onRivalLost = [self] {
        if (self) self->OnRoomLostBeforeMap("SYSTEM_MSG_DisconnectedRivalBattleAgain");
    };
    quickMatch_->onServerLost = [self] {
        if (self) self->OnRoomLostBeforeMap("SYSTEM_MSG_DisconnectedServer");
    };
    // Started last, so that even an early callback finds the handlers set and the waiting room
    // open.
    quickMatch_->Start(game->gamePlayMode);
    return lastRefusal_ = StakeRefusal::None;
}

void LobbyMultiViewContainer::OnRoomConnected() {
    WaitingAITimer = 0.0f;
    // The time limit for entering the match counts from here, not from the start of the search.
    multiInGameEnterWaitTimer = 0.0f;
    isMatched = true;
    if (MultiAIManager* ai = MultiAIManager::Instance()) ai->isMultiAIStart = false;
    // From here the player cannot back out by the button; Update's limit ends a match that never
    // starts.
    lobby_ui::SetActive(leaveRoomButton.get(), false);
    lobby_ui::SetActive(player2_waitObjects.get(), false);
    lobby_ui::SetActive(player2_RollingSprite.get(), false);
    SetFindRivalSound(false);
    if (const BattleInfo* battle = BattleInfo::Instance()) {
        SetText(player2_NameLabel.get(), battle->rivalPlayerID);
        if (player2_flag) {
            player2_flag->SetSpriteName(CountryCodeDatabase::GetNationalFlagName(battle->rivalCountryCode));
            lobby_ui::SetActive(player2_flag->node(), true);
        }
    }
}

// The coin sound and the prize counting up from 0 over a second, as the rival is announced.
engine::Routine LobbyMultiViewContainer::CountUpPrize() {
    engine::Ref<LobbyMultiViewContainer> self(this);
    SoundManager::Instance()->PlaySFX("sys_coin");
    lobby_ui::SetActive(coinEffect.get(), true);
    // No stake chosen yet counts up to 0 instead of reading outside the table.
    const int prize = stake_ >= 0 ? Common::multiPrize[static_cast<std::size_t>(stake_)] : 0;
    float elapsed = 0.0f;
    while (elapsed < 1.0f) {
        co_await engine::NextFrame();
        // The view may go away between frames, so the handle is tested before any member is used
        // again.
        if (!self) co_return;
        elapsed += engine::Time::deltaTime();
        // A prize of 1,000 reads 250 after a quarter of a second. The cap at 1 keeps a long last
        // frame, say 1.02 seconds, from showing more than the prize.
        SetText(prizeLabel.get(),
                FormatInteger(static_cast<long long>(prize * std::min(1.0f, elapsed)), "#,###"));
    }
}

// Announces a matched person, then starts the match about three seconds later: one for the prize
// to count up and two more to wait.
engine::Routine LobbyMultiViewContainer::StartMultiPlay() {
    engine::Ref<LobbyMultiViewContainer> self(this);
    if (const BattleInfo* battle = BattleInfo::Instance(); battle != nullptr && player2_flag) {
        player2_flag->SetSpriteName(CountryCodeDatabase::GetNationalFlagName(battle->rivalCountryCode));
        lobby_ui::SetActive(player2_flag->node(), true);
    }
    co_await CountUpPrize();
    if (!self) co_return;
    co_await engine::WaitSeconds(2.0);
    // The player may have left or the rival dropped out during the wait, so both the room and the
    // search phase are checked again before the match starts.
    if (!self || !WaitingRoomShown() || quickMatch_->phase() != QuickMatch::Phase::Ready) co_return;
    if (auto* lobby = engine::Engine::Current().FindObjectOfType<MainLobbyController>())
        lobby->OnStartMultiGame(GameManager::Instance()->gamePlayMode);
}

void LobbyMultiViewContainer::OnRoomLostBeforeMap(const char* textKey) {
    PopupDialogController::Create(StringDatabase::GetString("SYSTEM_MSG_Error"),
                                  StringDatabase::GetString(textKey), PopupType::MB_OK, node(), "OnLeaveRoom",
                                  "");
    // Leaves at once without waiting for the answer. The popup names OnLeaveRoom as well, so that
    // method has to bear being run twice.
    OnLeaveRoom();
}

void LobbyMultiViewContainer::Update() {
    MultiAIManager* ai = MultiAIManager::Instance();
    // Runs before the checks below, so a match reported during this call already counts in the
    // same frame.
    quickMatch_->Update(engine::Time::deltaTime());
    // aiStarting_ lets GiveUp be called once per search; without it the timer would start over and
    // ask again while the answer is awaited.
    if (WaitingRoomShown() && !isMatched && ai != nullptr && !ai->isMultiAIStart && !aiStarting_) {
        WaitingAITimer += engine::Time::deltaTime();
        if (WaitingAITimer > static_cast<float>(ai->multiAIWaitingTime)) {
            WaitingAITimer = 0.0f;
            aiStarting_ = true;
            // The computer plays only once the server says nobody came first.
            quickMatch_->GiveUp();
        }
    }
    // A person found must be played within the limit: a rival who never finishes the start exchange, or a
    // map that never comes, would otherwise hold the player in a room with no way out.
    if (isMatched && PersonMatched() && node()->activeInHierarchy()) {
        // AIPlay sets isMatched too, so the condition also asks PersonMatched before this limit
        // counts.
        multiInGameEnterWaitTimer += engine::Time::deltaTime();
        if (multiInGameEnterWaitTimer > static_cast<float>(multiInGameEnterWaitingTime)) {
            OnLeaveRoom();
            multiInGameEnterWaitTimer = 0.0f;
            auto* lobby = engine::Engine::Current().FindObjectOfType<MainLobbyController>();
            engine::Node* loading = lobby != nullptr ? lobby->loadingTopPanel.get() : nullptr;
            if (loading != nullptr && loading->activeInHierarchy()) lobby->SetLoading();
        }
    }
}

// Tells a found person from the computer by the search phase, since isMatched is true for both.
bool LobbyMultiViewContainer::PersonMatched() const {
    const QuickMatch::Phase phase = quickMatch_->phase();
    return phase == QuickMatch::Phase::Matched || phase == QuickMatch::Phase::Ready;
}

engine::Routine LobbyMultiViewContainer::AIPlay() {
    engine::Ref<LobbyMultiViewContainer> self(this);
    isMatched = true;
    WaitingAITimer = 0.0f;
    lobby_ui::SetActive(leaveRoomButton.get(), false);
    lobby_ui::SetActive(player2_waitObjects.get(), false);
    lobby_ui::SetActive(player2_RollingSprite.get(), false);
    SetFindRivalSound(false);
    // Copied before the waits, because OnLeaveRoom changes the mode in GameManager.
    const GamePlayMode mode = GameManager::Instance()->gamePlayMode;
    // Must come before the rival's name, icon and flag are read below.
    DuelSetUp::PrepareComputerRival(mode);
    const BattleInfo* battle = BattleInfo::Instance();
    // Money is at stake: a failed search must not read as a found player.
    if (battle != nullptr)
        SetText(player2_NameLabel.get(),
                battle->rivalPlayerID + " " + StringDatabase::GetString("UI_Multi_ComputerRival"));
    if (player2_Icon) player2_Icon->SetTexturePath(MultiAIManager::GetAIPlaterIcon());
    if (player2_flag && battle != nullptr) {
        player2_flag->SetSpriteName(CountryCodeDatabase::GetNationalFlagName(battle->rivalCountryCode));
        lobby_ui::SetActive(player2_flag->node(), true);
    }
    co_await CountUpPrize();
    if (!self) co_return;
    co_await engine::WaitSeconds(1.0);
    if (!self) co_return;
    co_await engine::WaitSeconds(2.0);
    // A room closed during these roughly four seconds (one of counting, then one and two of
    // waiting) cancels the start.
    if (!self || !WaitingRoomShown()) co_return;
    if (auto* lobby = engine::Engine::Current().FindObjectOfType<MainLobbyController>())
        lobby->OnStartMultiGame(mode);
}

void LobbyMultiViewContainer::OnOfflineBattle() {
    // Keeps an offline battle from starting over a search that is still running.
    if (WaitingRoomShown()) return;
    DuelSetUp::PrepareOfflineBattle();
    if (auto* lobby = engine::Engine::Current().FindObjectOfType<MainLobbyController>())
        lobby->StartOfflineBattle();
}

// The common way out, reached from the leave button, the lost-room popup and the time limit in
// Update. It assumes nothing about how far the search got.
void LobbyMultiViewContainer::OnLeaveRoom() {
    if (quickMatch_->phase() != QuickMatch::Phase::Idle) quickMatch_->Leave();
    lobby_ui::SetActive(waitRoomContainer.get(), false);
    SetFindRivalSound(false);
    // Size stands for no mode chosen.
    GameManager::Instance()->gamePlayMode = GamePlayMode::Size;
    GameManager::Instance()->multiStartNeedPrice = 0;
    GameManager::Instance()->multiWinPrice = 0;
    isMatched = false;
    aiStarting_ = false;
    WaitingAITimer = 0.0f;
    multiInGameEnterWaitTimer = 0.0f;
    if (MultiAIManager* ai = MultiAIManager::Instance()) ai->isMultiAIStart = false;
}

// The flag pairs each start with one stop: a second "on" does not play the sound again, and an
// "off" with nothing playing does nothing. Callers can therefore switch it off without checking
// first.
void LobbyMultiViewContainer::SetFindRivalSound(bool on) {
    if (on) {
        if (isFindRivalSound) return;
        isFindRivalSound = true;
        SoundManager::Instance()->PlaySFX("sys_find_rival", 0.0f, true);
    } else {
        if (!isFindRivalSound) return;
        isFindRivalSound = false;
        SoundManager::Instance()->StopSFX("sys_find_rival");
    }
}

}  // namespace rr
