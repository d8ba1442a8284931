#pragma once
#include <functional>
#include <optional>

namespace rr::engine {
class Node;
}

namespace rr {

class BulletController;
class InGameManager;

// Turns an arrived bullet into what the player sees, hears and keeps: points, bonus pay-outs, popups, voices,
// the head-shot effect and the combo.
class ShotOutcome {
  public:
    explicit ShotOutcome(InGameManager& match) : m_(match) {}

    void ReachedBullet(int addScore, engine::Node* bullet, int addScoreBonus);
    void ShowPopup(const char* path, const std::function<void(engine::Node&)>& fill);

    // A hit within Common::contiComboLimitTime of the previous one continues the combo.
    int comboCount_ = 0;
    double lastComboHitTime_ = -1.0e9;

  private:
    void CountCombo(bool hit);
    // A shoot-off arrival counts by its distance to the head zone's centre, or as a miss; a rival's shot
    // from a room by the distance its game measured.
    void ShootOffArrival(int addScore, BulletController* flight, std::optional<float> settled);

    InGameManager& m_;
};

}  // namespace rr
