#pragma once
#include <glm/glm.hpp>

#include "core/Enums.h"
#include "engine/Node.h"

namespace rr {

class PlayerManager;

// What the shooter, the rifle and the bullet ask of the match they play in. The match controller implements
// it and registers itself while its scene runs (SetCurrent); without one they act on their own objects only.
class MatchHooks {
  public:
    // Scene objects of the match UI the shooter shows and hides.
    enum class SceneObject {
        changeWeaponButton,
        disableWindUseItemButton,
        zoomUseItemButton,
        bulletRemainCountGroup,
        exitButton,
        remainScopeTimeGameZoomUI,
        warringAlertUI,
        tutorial_1_EquipRifle_Desc,
        tutorial_2_Aim_Desc,
        tutorial_3_Shot_Desc,
        magzineInfoUI,
    };

    MatchHooks() = default;
    MatchHooks(const MatchHooks&) = delete;
    MatchHooks& operator=(const MatchHooks&) = delete;
    // A match that goes away while registered unregisters itself.
    virtual ~MatchHooks();

    // The running match, or null.
    static MatchHooks* Current();
    static void SetCurrent(MatchHooks* hooks);
    // Clears the registration only if it is still this match's.
    static void ClearCurrent(const MatchHooks* hooks);

    // Flow and scoring.
    virtual void SetGameState(InGameFlowState state) = 0;
    virtual void ReachedBullet(int addScore, engine::Node* bullet, int addScoreBonus) = 0;
    // windVector: the wind of the current shot.
    virtual glm::vec3 GetWindVector() const = 0;
    // mainPlayer: this phone's shooter.
    virtual PlayerManager* GetMainPlayer() const = 0;

    // UI and stage objects (null when the scene has none).
    virtual engine::Node* GetSceneObject(SceneObject which) const = 0;
    // The instantiated stage template (holds "TutorialPointSphere").
    virtual engine::Node* GetStageObject() const = 0;
    // Lays out leftButtonsGrid again after buttons were shown or hidden.
    virtual void RelayLeftButtons() = 0;
    virtual void RefreshBulletRemainCount() = 0;
    virtual void CheckWeaponRepairAlert() = 0;
    // isChangeDefaltBullet: the special bullet ran out on this shot.
    virtual void SetChangeDefaltBullet(bool changed) = 0;

    // Messages to the rival of an online match; nothing is sent outside one.
    virtual void SendEquipWeapon() {}
    virtual void SendEquipWeaponCancel() {}
    virtual void SendMoveAim(const glm::vec3& /*euler*/) {}
    virtual void SendChangeWeapon() {}

    // The room and the computer rival (NetworkManager.isConnected / isMyTurn, MultiAIManager.isMultiAIStart).
    virtual bool IsRoomConnected() const { return false; }
    virtual bool IsMyTurn() const { return false; }
    virtual bool IsMultiAIStart() const { return false; }
    // The computer rival's aiming for one frame of a shooter it drives.
    virtual void MultiAIUpdate(PlayerManager& /*player*/) {}

  private:
    static MatchHooks* current_;
};

}  // namespace rr
