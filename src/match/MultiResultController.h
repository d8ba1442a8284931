#pragma once
#include <array>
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

// The panel that ends a duel: the sets revealed one by one with trophies, the shoot-off distances, the
// winner's glow and confetti and, for a stake, the prize flowing to the winner. Player 1 is this device's.
class MultiResultController : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<MultiResultController>& t);

    engine::Ref<ui::Label> prizeLabel;
    engine::Ref<engine::Node> p1_winnerEffect;
    engine::Ref<engine::Node> p2_winnerEffect;
    engine::Ref<engine::Node> p1_coin;
    engine::Ref<engine::Node> p2_coin;
    engine::Ref<ui::Label> p1_name;
    engine::Ref<ui::Label> p2_name;
    engine::Ref<ui::TextureWidget> p1_icon;
    engine::Ref<ui::TextureWidget> p2_icon;
    engine::Ref<ui::Sprite> p1_flag;
    engine::Ref<ui::Sprite> p2_flag;
    // One trophy per set for sets 0 to 2; entry 3 is the label of the shoot-off distance.
    std::vector<engine::Ref<engine::Node>> p1_trophys;
    std::vector<engine::Ref<engine::Node>> p2_trophys;
    engine::Ref<engine::Node> winConfetti;
    engine::Ref<engine::Node> CloseButton;
    engine::Ref<engine::Node> prizeGroup;
    // The gold this match paid the winner: what the panel counts down is what was paid.
    int prize = 0;

    void Awake() override;
    // The close button: back to the lobby through the match.
    void OnClose();

    engine::Routine ShowResult(bool isMainPlayerWin, std::array<int, 3> winSetTrophy,
                               bool isRivalDisconnected);
    engine::Routine ShowResultOfflineBattle(bool isMainPlayerWin, std::array<int, 3> winSetTrophy);

    // A shoot-off distance as the panel shows it: "0.##CM", or "MISS" for a missed shot.
    static std::string ShootOffText(float distance);
    // How many sets the panel reveals: up to the first one not played.
    static int RevealedSets(const std::array<int, 3>& winSetTrophy);
    // What the panel has shown so far (for the autoplay report and tests).
    int setsRevealed() const { return setsRevealed_; }
    bool finished() const { return finished_; }

  private:
    void ShowNames(bool withFlags);
    engine::Routine RevealSets(const std::array<int, 3>& winSetTrophy);
    engine::Routine RevealWinner(bool p1Wins, double confettiWait);

    int setsRevealed_ = 0;
    bool finished_ = false;
};

}  // namespace rr
