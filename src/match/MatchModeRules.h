#pragma once
#include <memory>
#include <optional>

#include "core/Enums.h"
#include "engine/Routine.h"

namespace rr {

class BulletController;
class InGameManager;
class UserInfo;
struct StageData;

// What differs between the single modes and the turn-based ones. InGameManager runs the states and the
// common work of each; the rules of the mode fill in the rest.
class MatchModeRules {
  public:
    virtual ~MatchModeRules() = default;

    // The rules for a mode: the single-mode rules for the three single modes, the turn-based ones otherwise.
    static std::unique_ptr<MatchModeRules> For(GamePlayMode mode, InGameManager& match);

    // At set-up, the stage built and the main shooter ready: shows the shooters of the mode. False when the
    // mode cannot be played here and the match goes back to the lobby.
    virtual bool SetUpShooters() = 0;
    // Each Initilaize: the top display of the mode. False sends the match back to the lobby.
    virtual bool InitializeTopInfo(const StageData* data, UserInfo* user) = 0;
    // The Start state after the common cues: the banner and the first shot.
    virtual engine::Routine StartState() = 0;
    // The states only this mode plays.
    virtual engine::Routine RunState(InGameFlowState state) = 0;
    // Two seconds after an arrival: what comes next.
    virtual void AfterArrival() = 0;
    virtual void AddScore(int addScore) = 0;
    // Each frame after the common work, and after the shooters and routines have run.
    virtual void Update() = 0;
    virtual void LateUpdate() = 0;
    // The window went to the background.
    virtual void OnApplicationPause() = 0;
    // Whether the back key, with nothing else open, asks to leave the match.
    virtual bool BackKeyAsksToExit() const = 0;
    // The match is being left for the lobby (a result confirmed, or the exit dialog's forfeit).
    virtual void OnLeaveMatch() {}
    // A shoot-off is running: arrivals count by their distance to the centre, not by points.
    virtual bool IsShootOff() const { return false; }
    // A bullet was launched: the shooters' controls are off until it lands.
    virtual void OnBulletFlying() {}
    // An arrival was scored (after its points were added).
    virtual void AfterScored(int /*addScore*/) {}
    // After an arrival was wholly settled (shoot-off distance included), with the bullet that made it.
    virtual void AfterSettled(int /*addScore*/, BulletController* /*flight*/) {}

    // A rival's shot replayed from its own game counts with the numbers that game settled it with.
    struct SettledShot {
        int points = 0;
        float distance = -1.0f;
    };
    // Taken once by the arrival it belongs to; none for every shot played on this device.
    virtual std::optional<SettledShot> TakeRivalShot() { return std::nullopt; }
};

}  // namespace rr
