#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

#include "core/Enums.h"
#include "engine/Node.h"

namespace rr {

// Small rules the shooter, the rifle, the bullet and the boards share.
namespace ShootingRules {

GamePlayMode CurrentMode();
bool IsSingleMode(GamePlayMode mode);     // Single_Stage, Single_Mode, Single_Mini
bool IsOnlineMode(GamePlayMode mode);     // Multi_1 … Multi_5
bool IsTwoPlayerMode(GamePlayMode mode);  // the online modes and OfflineBattle
// The first stage of a new player: the main profile has cleared nothing and plays stage 1.
bool IsTutorial();
// Whether the scope time counts down: not on a fresh profile, except in the mini game and the offline battle.
bool HasScopeTimeLimit();

// A scoring piece: its collider's object carries a tag containing "ScoreHitPoint".
bool IsScorePiece(const engine::Node& node);
// Pieces on the layers "BonusGold" and "BonusCash" pay their amount instead of points.
bool IsBonusPiece(const engine::Node& node);
// The piece's name as a decimal integer; -1 when it is not a number.
int PieceValue(const engine::Node& node);

// Euler angles (degrees) each made positive into [0, 360).
glm::vec3 PositiveEuler(const glm::vec3& degrees);
// Normalised blend of two rotations along the shorter way.
glm::quat LerpRotation(const glm::quat& from, const glm::quat& to, float t);
// Spherical blend of two points about the origin: direction turns, length blends.
glm::vec3 SlerpVector(const glm::vec3& from, const glm::vec3& to, float t);

// Vibrates the phone for a number of milliseconds when the player's vibration setting is on.
void Vibrate(int milliseconds);
// The platform's vibration motor; none headless.
std::function<void(int)>& VibrationHandler();

}  // namespace ShootingRules

}  // namespace rr
