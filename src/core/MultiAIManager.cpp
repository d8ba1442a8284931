/*
 * Plays the computer's side of a duel by choosing a score zone and then a landing point that fits
 * it. GetAiTargetPosition reads the mode from GameManager, the shoot-off flag from BattleInfo and
 * the player's last score from mybeforScore, which must be set before the call. It leaves the zone
 * in targetNo, which GetTargetNo reports afterwards. Names and country codes are drawn
 * independently of the shots, and each call draws anew, so a caller must keep the result to show
 * the same rival throughout.
 */
#include "core/MultiAIManager.h"

#include <cmath>

#include "core/BattleInfo.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace rr {

namespace {

// Three decimals, halves to the even neighbour, as the landing point is sent and replayed.
float RoundToThousandths(float value) {
    // Scaled in double so the float's own error does not disturb the rounding. 0.0625 becomes
    // 62.5, then 62, then 0.062.
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * 1000.0) / 1000.0);
}

// String keys of the rival's names, so each language shows them in its own script.
constexpr int kNameCount = 60;

std::vector<std::string> NameKeys() {
    std::vector<std::string> keys;
    keys.reserve(kNameCount);
    for (int i = 0; i < kNameCount; ++i)
        keys.push_back("UI_AIPlayerName_" + std::to_string(i));
    return keys;
}

}  // namespace

// The board distances (the _z fields) are not registered, so they keep the values set in the class
// unless code changes them.
void MultiAIManager::Reflect(engine::TypeBuilder<MultiAIManager>& t) {
    t.Field("isMultiAIStart", &MultiAIManager::isMultiAIStart)
        .Field("multiAIWaitingTime", &MultiAIManager::multiAIWaitingTime)
        .Field("mybeforScore", &MultiAIManager::mybeforScore)
        .Field("ai_10PointTargetCenter_x", &MultiAIManager::ai_10PointTargetCenter_x)
        .Field("ai_10PointTargetCenter_y", &MultiAIManager::ai_10PointTargetCenter_y)
        .Field("ai_12PointTargetCenter_x", &MultiAIManager::ai_12PointTargetCenter_x)
        .Field("ai_12PointTargetCenter_y", &MultiAIManager::ai_12PointTargetCenter_y)
        .Field("targetNo", &MultiAIManager::targetNo)
        .Field("aiPlayerNames", &MultiAIManager::aiPlayerNames)
        .Field("aiPlayerCountryCodes", &MultiAIManager::aiPlayerCountryCodes);
}

MultiAIManager* MultiAIManager::Instance() {
    if (!engine::Engine::HasCurrent()) {
        engine::Log::Error("MultiAIManager: no engine");
        return nullptr;
    }
    return engine::Engine::Current().Singleton<MultiAIManager>("MultiAIManager");
}

MultiAIManager::MultiAIManager() : aiPlayerNames(NameKeys()) {}

void MultiAIManager::Initialize() {
    isMultiAIStart = false;
    mybeforScore = 0;
    targetNo = 0;
}

// Unlike Initialize, this keeps targetNo, so GetTargetNo still reports the last computer shot.
void MultiAIManager::Reset() {
    isMultiAIStart = false;
    mybeforScore = 0;
}

// Any mode other than Multi_1 and Multi_2 gets the hard distance, single-player modes included.
float MultiAIManager::TenPointDistance(GamePlayMode mode) const {
    if (mode == GamePlayMode::Multi_1) return ai_10PointMulti_Easy_TargetCenter_z;
    if (mode == GamePlayMode::Multi_2) return ai_10PointMulti_Normal_TargetCenter_z;
    return ai_10PointMulti_Hard_TargetCenter_z;
}

float MultiAIManager::TwelvePointDistance(GamePlayMode mode) const {
    if (mode == GamePlayMode::Multi_1) return ai_12PointMulti_Easy_TargetCenter_z;
    if (mode == GamePlayMode::Multi_2) return ai_12PointMulti_Normal_TargetCenter_z;
    return ai_12PointMulti_Hard_TargetCenter_z;
}

glm::vec3 MultiAIManager::GetAiTargetPosition() {
    // Two coin flips that choose the side of the centre for zones 8 to 10: a for up or down, b for
    // left or right.
    const int a = engine::Random::Range(0, 2);
    const int b = engine::Random::Range(0, 2);
    const GamePlayMode mode = GameManager::Instance()->gamePlayMode;
    const bool easy = mode == GamePlayMode::Multi_1;
    const BattleInfo* battle = BattleInfo::Instance();
    float x = 0.0f;
    float y = 0.0f;
    if (battle != nullptr && battle->isDeathMatch) {
        // A shoot-off is decided by the distance to the head zone's centre: aim right at it.
        x = engine::Random::Range(ai_12PointTargetCenter_x - 0.06f, ai_12PointTargetCenter_x + 0.06f);
        y = engine::Random::Range(ai_12PointTargetCenter_y - 0.06f, ai_12PointTargetCenter_y + 0.06f);
        targetNo = 12;
    } else {
        // Integer ranges leave out their upper end, so Range(8, 11) gives 8, 9 or 10.
        const int s = mybeforScore;
        // With a last score of 9, Range(8, 10) gives 8 or 9.
        if (easy) {
            // The easiest stake never outscores the player's last shot: at best it ties.
            targetNo = s < 8 ? engine::Random::Range(8, 11) : engine::Random::Range(8, s + 1);
        } else if (s >= 11) {
            // On the harder stakes a strong shot is answered in kind: 11 or more always draws 12,
            // 10 draws 10 to 12, and anything lower, including -1, draws 8 to 10.
            targetNo = 12;
        } else if (s == 10) {
            targetNo = engine::Random::Range(10, 13);
        } else {
            targetNo = engine::Random::Range(8, 11);
        }
        // 11 and 12 share the head zone's centre and spread, so they differ in number but not in
        // where the shot may land.
        if (targetNo >= 11) {
            const float spread = easy ? 0.07f : 0.09f;
            x = engine::Random::Range(ai_12PointTargetCenter_x - spread, ai_12PointTargetCenter_x + spread);
            y = engine::Random::Range(ai_12PointTargetCenter_y - spread, ai_12PointTargetCenter_y + spread);
        } else {
            // Each axis is offset by itself: up to 0.03 for a 10, 0.07 to 0.09 for a 9, and twice
            // that, 0.14 to 0.18, for an 8. A 9 therefore lands about 0.10 to 0.13 from the centre
            // along a diagonal.
            const bool ten = targetNo == 10;
            const float r1 = ten ? engine::Random::Range(0.0f, 0.03f) : engine::Random::Range(0.07f, 0.09f);
            const float r2 = ten ? engine::Random::Range(0.0f, 0.03f) : engine::Random::Range(0.07f, 0.09f);
            const float k = targetNo == 8 ? 2.0f : 1.0f;
            x = b == 0 ? ai_10PointTargetCenter_x - k * r1 : ai_10PointTargetCenter_x + k * r1;
            y = a == 0 ? ai_10PointTargetCenter_y - k * r2 : ai_10PointTargetCenter_y + k * r2;
        }
    }
    // The depth must match the centre chosen above, because the head zone's aim lies slightly
    // farther away than the body's: 14.65 against 14.44 on the easy board.
    const float z = targetNo > 10 ? TwelvePointDistance(mode) : TenPointDistance(mode);
    return glm::vec3(RoundToThousandths(x), RoundToThousandths(y), z);
}

int MultiAIManager::GetTargetNo() const {
    return targetNo == 11 ? 12 : targetNo;
}

std::string MultiAIManager::GetAIPlaterName() const {
    // An empty list has no valid index to draw, so a fixed name stands in.
    if (aiPlayerNames.empty()) return "AI";
    return aiPlayerNames[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(aiPlayerNames.size())))];
}

std::string MultiAIManager::GetAIPlaterCountryCode() const {
    if (aiPlayerCountryCodes.empty()) return "UN";
    return aiPlayerCountryCodes[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(aiPlayerCountryCodes.size())))];
}

const char* MultiAIManager::GetAIPlaterIcon() {
    return "Graphics/Texture/man_icon_red";
}

}  // namespace rr
