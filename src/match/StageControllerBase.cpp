/*
 * Keeps the score, clock and random targets of one attempt and decides its outcome. LogicUpdate
 * calls LogicStep once per frame, which runs the clock and brings up targets until stageEndState
 * leaves NotYet. Running out of time merely raises isTimeOut; the verdict is left to CheckEndGame,
 * which compares the score with the marks of the current stage record. Initialize starts a fresh
 * attempt, while a continued one gets its fields set from outside.
 */
#include "match/StageControllerBase.h"

#include <limits>

#include "core/Common.h"
#include "core/GameManager.h"
#include "data/StageData.h"
#include "engine/Engine.h"
#include "match/InGameManager.h"
#include "profile/UserInfo.h"
#include "shooting/GunBaseController.h"
#include "shooting/PlayerManager.h"
#include "shooting/ShootingRules.h"
#include "shooting/TargetBoardBase.h"
#include "shooting/TargetBoardContatiner.h"

namespace rr {

// stageData is not registered here; it is handed over in code, as StageResults::ContinueStage
// does. The names are separate strings, so renaming a member does not rename its registered field.
void StageControllerBase::Reflect(engine::TypeBuilder<StageControllerBase>& t) {
    t.Field("stageEndState", &StageControllerBase::stageEndState)
        .Field("currentScore", &StageControllerBase::currentScore)
        .Field("currentStep", &StageControllerBase::currentStep)
        .Field("nextTargetWaitSec", &StageControllerBase::nextTargetWaitSec)
        .Field("stageTarget_Group", &StageControllerBase::stageTarget_Group)
        .Field("waringRemainTime", &StageControllerBase::waringRemainTime)
        .Field("remainTime", &StageControllerBase::remainTime)
        .Field("isTimeOut", &StageControllerBase::isTimeOut)
        .Field("isCheckNoTarget", &StageControllerBase::isCheckNoTarget)
        .Field("isRemainTimeStop", &StageControllerBase::isRemainTimeStop)
        .Field("isRandomStage", &StageControllerBase::isRandomStage)
        .Field("apearDelayTime", &StageControllerBase::apearDelayTime)
        .Field("randomMaxCount", &StageControllerBase::randomMaxCount)
        .Field("minDist", &StageControllerBase::minDist)
        .Field("maxDist", &StageControllerBase::maxDist)
        .Field("randomWidth", &StageControllerBase::randomWidth)
        .Field("randomTargetResource", &StageControllerBase::randomTargetResource)
        .Field("randomFixTargetResources", &StageControllerBase::randomFixTargetResources)
        .Field("lastApearTime", &StageControllerBase::lastApearTime);
}

// The session's stage wins over the one handed over. The result may be null, and it is a plain
// pointer that does not keep the record alive.
const StageData* StageControllerBase::CurrentStage() const {
    if (Common::nowStageData) return Common::nowStageData.get();
    return stageData.get();
}

// Zeroes the score and the step, which is why ContinueStage does not call it and sets the fields
// one by one.
void StageControllerBase::Initialize() {
    stageEndState = StageEndState::NotYet;
    currentScore = 0;
    currentStep = 0;
    const StageData* stage = CurrentStage();
    remainTime = stage != nullptr ? static_cast<float>(stage->limitTime) : 0.0f;
}

engine::Routine StageControllerBase::ReadyGame() {
    currentStep = 0;
    co_await engine::NextFrame();
}

engine::Routine StageControllerBase::LogicUpdate() {
    if (ShootingRules::IsTutorial()) co_return;  // the tutorial stage has neither a clock nor random targets
    for (;;) {
        // The loop goes on after the outcome is decided, with LogicStep returning at once, until
        // the routine is stopped from outside.
        LogicStep();
        co_await engine::NextFrame();
    }
}

void StageControllerBase::LogicStep() {
    if (stageEndState != StageEndState::NotYet) return;
    const float dt = engine::Time::deltaTime();
    const float now = static_cast<float>(engine::Time::time());
    const StageData* stage = CurrentStage();
    // A limitTime of 0 means the stage has no clock. With one, the remaining time may drop below
    // zero: 0.01 s left and a frame of 0.016 s gives -0.006 and raises isTimeOut.
    if (stage != nullptr && stage->limitTime != 0 && !isRemainTimeStop) {
        remainTime -= dt;
        isTimeOut = remainTime <= 0.0f;
    }
    // Random stages work in one of two ways: with an empty list of fixed boards, copies of a
    // template are spawned here; otherwise the block further down opens the listed boards.
    if (isRandomStage && randomFixTargetResources.empty()) {
        InGameManager* match = Common::InGmaeManager.get();
        // Without a match the state counts as Wait, so spawning still goes on.
        const InGameFlowState state = match != nullptr ? match->gameFlowState : InGameFlowState::Wait;
        if (state == InGameFlowState::Start || state == InGameFlowState::Wait) {
            int count = 0;
            for (TargetBoardBase* board : node()->GetComponentsInChildren<TargetBoardBase>()) {
                if (board->node()->activeInHierarchy()) ++count;
            }
            // lastApearTime holds the earliest time for the next target, not the time of the last
            // one. A spawn at 12.0 s with a delay of 1.0 sets it to 13.0. A full field of
            // randomMaxCount boards also blocks the spawn until one goes.
            if (count < randomMaxCount && now > lastApearTime && randomTargetResource) {
                const float x = engine::Random::Range(-randomWidth / 2.0f, randomWidth / 2.0f);
                const float z = engine::Random::Range(minDist, maxDist);
                engine::Node* spawned = engine::Engine::Current().Instantiate(
                    *randomTargetResource, node(), glm::vec3(x, 0.0f, z), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
                spawned->SetPosition(glm::vec3(x, 0.0f, z));
                // The template is kept inactive, so its copy has to be switched on.
                spawned->SetActive(true);
                lastApearTime = now + apearDelayTime;
            }
        } else {
            // The delay does not run down while a bullet flies or a result shows.
            lastApearTime += dt;
        }
    }
    if (isRandomStage && now > lastApearTime && !randomFixTargetResources.empty()) {
        std::vector<TargetBoardContatiner*> ready;
        for (auto& resource : randomFixTargetResources) {
            engine::Node* board = resource.get();
            if (board == nullptr) continue;
            auto* container = board->GetComponent<TargetBoardContatiner>();
            if (container != nullptr && container->IsReadyTarget()) ready.push_back(container);
        }
        // Counts the boards that cannot be opened now, including entries that gave no container.
        // With 6 entries of which 2 are ready, 4 are not; under a limit of 5, one more may open.
        const int notReady =
            static_cast<int>(randomFixTargetResources.size()) - static_cast<int>(ready.size());
        if (!ready.empty() && notReady < randomMaxCount) {
            const int pick = engine::Random::Range(0, static_cast<int>(ready.size()));
            ready[static_cast<std::size_t>(pick)]->OpenTarget();
            lastApearTime = now + apearDelayTime;
        }
    }
}

bool StageControllerBase::CheckNextTarget() {
    return false;
}

engine::Routine StageControllerBase::GoNextTarget() {
    co_await engine::NextFrame();
}

int StageControllerBase::RemainBulletCount() {
    InGameManager* match = Common::InGmaeManager.get();
    // The largest int stands in for a missing shooter or gun, so that CheckEndGame does not take
    // it for an empty magazine.
    if (match == nullptr || !match->mainPlayer || !match->mainPlayer->equipGunController)
        return std::numeric_limits<int>::max();
    return match->mainPlayer->equipGunController->remainBulletCount;
}

bool StageControllerBase::HasActiveTarget() const {
    for (TargetBoardContatiner* container : node()->GetComponentsInChildren<TargetBoardContatiner>()) {
        // A board already marked for destruction no longer counts, even while the search still
        // finds it.
        if (container->node()->activeInHierarchy() && !container->node()->destroying()) return true;
    }
    return false;
}

// The order of the tests matters. With a pass mark of 50 and a top mark of 100, running out of
// bullets at 40 fails and at 50 succeeds, while reaching 100 succeeds at once with bullets left.
bool StageControllerBase::CheckEndGame(bool isForceCheck) {
    if (isTimeOut && !isForceCheck) return false;
    // The time race has no pass mark to decide here, so even a forced check leaves its outcome
    // untouched.
    if (GameManager::Instance()->gamePlayMode == GamePlayMode::Single_Mode) return false;
    const StageData* stage = CurrentStage();
    const int passMark = stage != nullptr ? stage->score0 : 0;
    const int topMark = stage != nullptr ? stage->score2 : 0;
    if (RemainBulletCount() < 1 || isTimeOut) {
        stageEndState = currentScore < passMark ? StageEndState::Fail : StageEndState::Success;
        return true;
    }
    // The null test is needed because topMark falls back to 0 without a stage, and a score of 0
    // would then win at once.
    if (stage != nullptr && currentScore >= topMark) {
        stageEndState = StageEndState::Success;
        return true;
    }
    // An empty field is just a gap between two targets on a random stage, so it must not end the
    // attempt.
    if (isRandomStage) return false;
    if (!HasActiveTarget()) {
        stageEndState = currentScore < passMark ? StageEndState::Fail : StageEndState::Success;
        return true;
    }
    return false;
}

void StageControllerBase::AllStopMoveTarget(bool isStop) {
    for (TargetBoardContatiner* container : node()->GetComponentsInChildren<TargetBoardContatiner>(true))
        container->StopMoveTarget(isStop);
}

void StageControllerBase::ResetTargetBoardMovePosition() {
    ResetTargetBoardMovePosition(node());
}

// Walks the whole tree below rootTrans, a parent's board before those beneath it. The root's own
// container is not reset, and a null root does nothing.
void StageControllerBase::ResetTargetBoardMovePosition(engine::Node* rootTrans) {
    if (rootTrans == nullptr) return;
    for (const auto& child : rootTrans->children()) {
        if (auto* container = child->GetComponent<TargetBoardContatiner>()) container->ResetMovePotision();
        ResetTargetBoardMovePosition(child.get());
    }
}

}  // namespace rr
