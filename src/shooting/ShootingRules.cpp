/*
 * Answers the questions the shooting code asks about the play mode, the player's progress and the
 * pieces a bullet can hit, and adds a few blends for rotations and points. The mode and profile
 * rules read the game manager and Common afresh on each call, so an answer can change between
 * calls. The only state kept here is the vibration handler.
 */
#include "shooting/ShootingRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "core/Common.h"
#include "core/GameManager.h"
#include "data/StageData.h"
#include "engine/Resources.h"
#include "profile/Prefs.h"
#include "profile/UserInfo.h"

namespace rr::ShootingRules {

GamePlayMode CurrentMode() {
    return GameManager::Instance()->gamePlayMode;
}

bool IsSingleMode(GamePlayMode mode) {
    return mode == GamePlayMode::Single_Stage || mode == GamePlayMode::Single_Mode ||
           mode == GamePlayMode::Single_Mini;
}

bool IsOnlineMode(GamePlayMode mode) {
    return mode == GamePlayMode::Multi_1 || mode == GamePlayMode::Multi_2 || mode == GamePlayMode::Multi_3 ||
           mode == GamePlayMode::Multi_4 || mode == GamePlayMode::Multi_5;
}

bool IsTwoPlayerMode(GamePlayMode mode) {
    return IsOnlineMode(mode) || mode == GamePlayMode::OfflineBattle;
}

bool IsTutorial() {
    // A fresh profile started on a later stage (from the command line) plays it as an ordinary stage.
    const bool firstStage = !Common::nowStageData || Common::nowStageData->index == 0;
    return Common::mainUserInfo != nullptr && Common::mainUserInfo->currentStageIndex == 0 &&
           CurrentMode() == GamePlayMode::Single_Stage && firstStage;
}

bool HasScopeTimeLimit() {
    GamePlayMode mode = CurrentMode();
    bool freshProfile = Common::mainUserInfo != nullptr && Common::mainUserInfo->currentStageIndex == 0;
    // In Single_Stage the profile test gives way to IsTutorial(): a profile at index 0 playing
    // stage index 3 has the limit, while the same profile in Single_Mode has none.
    if (mode == GamePlayMode::Single_Stage) freshProfile = IsTutorial();
    return !freshProfile || mode == GamePlayMode::Single_Mini || mode == GamePlayMode::OfflineBattle;
}

bool IsScorePiece(const engine::Node& node) {
    return node.tag().find("ScoreHitPoint") != std::string::npos;
}

bool IsBonusPiece(const engine::Node& node) {
    int gold = engine::Layers::NameToLayer("BonusGold");
    int cash = engine::Layers::NameToLayer("BonusCash");
    // Negative indices are ruled out first, so a layer name that was not found matches no node.
    return (gold >= 0 && node.layer() == gold) || (cash >= 0 && node.layer() == cash);
}

int PieceValue(const engine::Node& node) {
    const std::string& name = node.name();
    int value = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    // The whole name must be consumed: "12" gives 12, while "12a", "+5", an empty name and a
    // number too large for int give -1.
    if (error != std::errc() || end != name.data() + name.size()) return -1;
    return value;
}

glm::vec3 PositiveEuler(const glm::vec3& degrees) {
    glm::vec3 result;
    for (int i = 0; i < 3; ++i) {
        float a = std::fmod(degrees[i], 360.0f);
        if (a < 0.0f) a += 360.0f;
        // A tiny negative angle such as -1e-9 rounds to exactly 360 when 360 is added; this brings
        // it back to 0 and keeps the range half open.
        if (a >= 360.0f) a -= 360.0f;
        result[i] = a;
    }
    return result;
}

glm::quat LerpRotation(const glm::quat& from, const glm::quat& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // A quaternion and its negative are the same rotation; flipping the sign on a negative dot
    // product makes the blend take the shorter arc.
    glm::quat target = glm::dot(from, to) < 0.0f ? -to : to;
    glm::quat blended = from * (1.0f - t) + target * t;
    float length = glm::length(blended);
    return length > 1e-8f ? blended / length : to;
}

glm::vec3 SlerpVector(const glm::vec3& from, const glm::vec3& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float fromLength = glm::length(from);
    float toLength = glm::length(to);
    // A point at the origin has no direction to turn, so the blend falls back to a straight line.
    if (fromLength < 1e-6f || toLength < 1e-6f) return from + (to - from) * t;
    glm::vec3 a = from / fromLength;
    glm::vec3 b = to / toLength;
    float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    float length = fromLength + (toLength - fromLength) * t;
    if (angle < 1e-5f) return glm::normalize(a + (b - a) * t) * length;
    float s = std::sin(angle);
    // From (2,0,0) to (0,4,0) at t = 0.5 the angle is 90 degrees and both weights are 0.707; with
    // the blended length 3 the result is about (2.12, 2.12, 0).
    glm::vec3 direction = a * (std::sin((1.0f - t) * angle) / s) + b * (std::sin(t * angle) / s);
    return direction * length;
}

std::function<void(int)>& VibrationHandler() {
    static std::function<void(int)> handler;
    return handler;
}

void Vibrate(int milliseconds) {
    if (!Prefs::GetBoolean(PrefsKeys::Vibrate, false)) return;
    // The handler stays empty until someone assigns it through the returned reference, and calling
    // an empty std::function throws.
    if (VibrationHandler()) VibrationHandler()(milliseconds);
}

}  // namespace rr::ShootingRules
