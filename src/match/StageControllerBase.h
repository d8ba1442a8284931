#pragma once
#include <memory>
#include <vector>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/TypeRegistry.h"

namespace rr {

struct StageData;
class TargetBoardBase;

// The rules of one attempt, on the root of the stage template: the stage score, the stage clock, random
// openings and spawns, pausing the moving boards, and deciding when the attempt is over and how it went.
class StageControllerBase : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<StageControllerBase>& t);

    std::shared_ptr<const StageData> stageData;
    StageEndState stageEndState = StageEndState::NotYet;
    int currentScore = 0;
    int currentStep = 0;
    float nextTargetWaitSec = 0.0f;
    std::vector<engine::Ref<TargetBoardBase>> stageTarget_Group;
    float waringRemainTime = 10.0f;
    float remainTime = 0.0f;
    bool isTimeOut = false;
    bool isCheckNoTarget = false;
    bool isRemainTimeStop = false;
    bool isRandomStage = false;
    float apearDelayTime = 1.0f;
    int randomMaxCount = 5;
    float minDist = 0.0f;
    float maxDist = 0.0f;
    float randomWidth = 1.0f;
    // A board template kept (inactive) inside the stage, copied for each spawn.
    engine::Ref<engine::Node> randomTargetResource;
    std::vector<engine::Ref<engine::Node>> randomFixTargetResources;
    float lastApearTime = 0.0f;

    void Initialize();
    engine::Routine ReadyGame();
    // Runs once per frame for the whole attempt, until the match stops it.
    engine::Routine LogicUpdate();

    virtual bool CheckNextTarget();
    virtual engine::Routine GoNextTarget();
    // Decides and stores the outcome; true when the attempt is over. Only a forced check decides a
    // timed-out attempt.
    virtual bool CheckEndGame(bool isForceCheck);

    void AllStopMoveTarget(bool isStop);
    void ResetTargetBoardMovePosition();
    void ResetTargetBoardMovePosition(engine::Node* rootTrans);

    // The stage record the rules read: the session's stage, else the one handed over at set-up.
    const StageData* CurrentStage() const;
    // Whether any board container below the stage is still standing.
    bool HasActiveTarget() const;

  protected:
    // One frame of the rules (the body of LogicUpdate).
    void LogicStep();
    // The main shooter's bullets left (a large number when there is no shooter to ask).
    static int RemainBulletCount();
};

}  // namespace rr
