#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/TypeRegistry.h"

namespace rr::ui {
class Label;
class Sprite;
class TextureWidget;
}  // namespace rr::ui

namespace rr {

class QuickMatch;

// The duel tab: five stakes with their level, wealth and price checks, the waiting room with both players,
// the computer rival when nobody is found in time, the prize count-up and the battle of two players on one
// device. A stake searches a person on the stake's own queue of the room service; without one (or when
// nobody comes in time) the computer plays, and the waiting room says so.
class LobbyMultiViewContainer : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<LobbyMultiViewContainer>& t);

    std::vector<engine::Ref<engine::Node>> multiTypeButtons;
    engine::Ref<engine::Node> selectedMultiModeObject;
    engine::Ref<engine::Node> waitRoomContainer;
    engine::Ref<ui::Label> roomStatusLabel;
    engine::Ref<engine::Node> leaveRoomButton;
    engine::Ref<ui::TextureWidget> player1_Icon;
    engine::Ref<ui::Label> player1_NameLabel;
    engine::Ref<ui::Sprite> player1_flag;
    engine::Ref<ui::TextureWidget> player2_Icon;
    engine::Ref<ui::Label> player2_NameLabel;
    engine::Ref<ui::Sprite> player2_flag;
    engine::Ref<engine::Node> player2_waitObjects;
    engine::Ref<engine::Node> player2_RollingSprite;
    engine::Ref<ui::Label> prizeLabel;
    engine::Ref<engine::Node> coinEffect;
    engine::Ref<ui::Label> multi_1_LimitedLabel;
    engine::Ref<ui::Label> multi_2_LimitedLabel;
    engine::Ref<ui::Label> multi_3_LimitedLabel;
    engine::Ref<ui::Label> multi_4_LimitedLabel;
    engine::Ref<ui::Label> multi_5_LimitedLabel;
    float multiInGameEnterWaitTimer = 0.0f;
    int multiInGameEnterWaitingTime = 16;
    float WaitingAITimer = 0.0f;
    bool isMatched = false;
    bool isFindRivalSound = false;

    // Why a stake button did nothing, for the autoplay report and tests.
    enum class StakeRefusal {
        None,     // matching started
        Level,    // the player's level is below the stake's
        Wealth,   // too much gold for a low stake
        Price,    // not enough gold for the entry (this build has no gold shop to send the player to)
        NoStake,  // the button names no stake
    };

    LobbyMultiViewContainer();
    ~LobbyMultiViewContainer() override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnStartMultiPlay(engine::Node* selected);
    StakeRefusal StartStake(int stake);
    void OnOfflineBattle();
    void OnLeaveRoom();
    // The short-gold question's confirmation: the lobby's currency shop on its gold page.
    void OnChargeButton();
    bool LeaveRoomShown() const;
    bool WaitingRoomShown() const;
    StakeRefusal lastRefusal() const { return lastRefusal_; }

    // The level a stake needs (stakes 2, 3 and 4 share the third stake's level).
    static int RequiredLevel(int stake);
    // The gold above which a stake is refused, or 0 for none.
    static int WealthCap(int stake);

    const QuickMatch* quickMatch() const { return quickMatch_.get(); }

  private:
    engine::Routine AIPlay();
    // A person joined: the waiting room shows the rival; once its equipment is here the prize counts up
    // and the map loads.
    void OnRoomConnected();
    engine::Routine StartMultiPlay();
    engine::Routine CountUpPrize();
    void OnRoomLostBeforeMap(const char* textKey);
    void SetFindRivalSound(bool on);
    // A person (not the computer) is in the room with the player.
    bool PersonMatched() const;
    void ShowStakes();
    ui::Label* LimitedLabel(int stake) const;

    int stake_ = -1;
    StakeRefusal lastRefusal_ = StakeRefusal::None;
    bool aiStarting_ = false;
    std::unique_ptr<QuickMatch> quickMatch_;
};

}  // namespace rr
