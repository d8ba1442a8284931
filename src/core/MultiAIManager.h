#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/TypeRegistry.h"

namespace rr {

// The computer rival of a duel when no person is found: where each of its shots lands, its name, country
// and icon. Its accuracy follows the player's last shot, so a duel stays close.
class MultiAIManager : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<MultiAIManager>& t);
    // The single instance, found among the loaded scenes or created on a persistent "MultiAIManager" node.
    static MultiAIManager* Instance();

    bool isMultiAIStart = false;
    int multiAIWaitingTime = 15;
    // The player's score on the last shot; -1 after a computer shot.
    int mybeforScore = 0;
    float ai_10PointTargetCenter_x = 0.0f;
    float ai_10PointTargetCenter_y = 1.45f;
    float ai_12PointTargetCenter_x = 0.0f;
    float ai_12PointTargetCenter_y = 2.62f;
    float ai_10PointMulti_Easy_TargetCenter_z = 14.44f;
    float ai_10PointMulti_Normal_TargetCenter_z = 19.73f;
    float ai_10PointMulti_Hard_TargetCenter_z = 29.44f;
    float ai_12PointMulti_Easy_TargetCenter_z = 14.65f;
    float ai_12PointMulti_Normal_TargetCenter_z = 19.94f;
    float ai_12PointMulti_Hard_TargetCenter_z = 29.65f;
    // The zone chosen for the current computer shot (0: none).
    int targetNo = 0;
    // String keys of the rival's names ("UI_AIPlayerName_0" ...); the duel set-up shows their text.
    std::vector<std::string> aiPlayerNames;
    std::vector<std::string> aiPlayerCountryCodes{"UN", "US"};

    MultiAIManager();

    void Initialize();
    void Reset();
    // Chooses the zone of the next computer shot and its landing point, in the frame of the player's own
    // board (the replayed flight moves it onto the rival's board).
    glm::vec3 GetAiTargetPosition();
    // targetNo, with the head zone's 11 reported as 12.
    int GetTargetNo() const;
    // A uniformly drawn entry of aiPlayerNames: a string key, or "AI" when the list is empty.
    std::string GetAIPlaterName() const;
    std::string GetAIPlaterCountryCode() const;
    // The resource path of the computer's icon texture.
    static const char* GetAIPlaterIcon();

    // The board distances of the 10- and 12-point aims for a mode.
    float TenPointDistance(GamePlayMode mode) const;
    float TwelvePointDistance(GamePlayMode mode) const;
};

}  // namespace rr
