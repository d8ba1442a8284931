/*
 * Moves one board along a path, opens and closes it, and settles what a hit does to its node.
 * Start builds the path through ResetMovePotision, which first stops whatever is moving;
 * StopMoveTarget(false) sets tweens, paths and animators going again. A hit arrives in
 * DamagedPostProcess, which hides, destroys or keeps the node, plays "Close" and starts the
 * waiting time that IsReadyTarget reports on.
 */
#include "shooting/TargetBoardContatiner.h"

#include "engine/Animation.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/PathTween.h"
#include "engine/Time.h"
#include "engine/Tween.h"

namespace rr {

namespace {
// Depth first, each parent ahead of its children, and this order becomes the order of the path
// points: A with a child A1, followed by B, gives A, A1, B.
void CollectDescendants(engine::Node* node, std::vector<engine::Ref<engine::Node>>& out) {
    for (const auto& child : node->children()) {
        out.emplace_back(child.get());
        CollectDescendants(child.get(), out);
    }
}

template <class Fn>
void ForEachNode(engine::Node* node, Fn&& fn) {
    fn(node);
    for (const auto& child : node->children())
        ForEachNode(child.get(), fn);
}
}  // namespace

void TargetBoardContatiner::Reflect(engine::TypeBuilder<TargetBoardContatiner>& t) {
    t.Field("objectPivot", &TargetBoardContatiner::objectPivot)
        .Field("pathContainer", &TargetBoardContatiner::pathContainer)
        .Field("moveSpeed", &TargetBoardContatiner::moveSpeed)
        .Field("easeType", &TargetBoardContatiner::easeType)
        .Field("loopType", &TargetBoardContatiner::loopType)
        .Field("isLocalMove", &TargetBoardContatiner::isLocalMove)
        .Field("isOrienttopath", &TargetBoardContatiner::isOrienttopath)
        .Field("damagedDestroyTime", &TargetBoardContatiner::damagedDestroyTime)
        .Field("moveStartDelayTime", &TargetBoardContatiner::moveStartDelayTime)
        .Field("isWeakTarget", &TargetBoardContatiner::isWeakTarget)
        .Field("isReBuildTarget", &TargetBoardContatiner::isReBuildTarget)
        .Field("isReBuildTargetGroup", &TargetBoardContatiner::isReBuildTargetGroup)
        .Field("targetHitEffect", &TargetBoardContatiner::targetHitEffect)
        .Field("targetHitSoundName", &TargetBoardContatiner::targetHitSoundName)
        .Field("isCompleteAutoDestory", &TargetBoardContatiner::isCompleteAutoDestory)
        .Field("aliveDelayTimeForRandomStage", &TargetBoardContatiner::aliveDelayTimeForRandomStage)
        .Field("targetDestoryScore", &TargetBoardContatiner::targetDestoryScore);
    t.Call("ResetMovePotision", &TargetBoardContatiner::ResetMovePotision)
        .Call("StopMoveTarget", &TargetBoardContatiner::StopMoveTarget)
        .Call("DamagedPostProcess", &TargetBoardContatiner::DamagedPostProcess)
        .Call("OnCompletePath", &TargetBoardContatiner::OnCompletePath)
        .Call("CloseTarget", &TargetBoardContatiner::CloseTarget);
}

void TargetBoardContatiner::Start() {
    animator = node()->GetComponent<engine::Animator>();
    ResetMovePotision();
    // ResetMovePotision has just set this animator's speed to 0 through StopMoveTarget(true);
    // StopMoveTarget(false) returns it to 1.
    if (animator) animator->Play("Ready");
}

void TargetBoardContatiner::ResetMovePotision() {
    // Comes before the path test, so a board without a path is stopped too.
    StopMoveTarget(true);
    if (!pathContainer) return;
    pathTrans.clear();
    CollectDescendants(pathContainer.get(), pathTrans);
    if (pathTrans.empty() || !objectPivot) return;

    // A path left from an earlier call is removed first, so that two do not pull on the same
    // pivot.
    if (engine::PathTween* running = engine::PathTween::Of(objectPivot.get())) running->Remove();
    engine::Node* parent = objectPivot->parent();
    engine::PathTweenParams params;
    for (const auto& point : pathTrans) {
        glm::vec3 world = point->position();
        // A local path needs points in the space of the pivot's parent: with an unrotated,
        // unscaled parent at (5,0,0), world point (7,0,0) becomes (2,0,0). A pivot without a
        // parent keeps world points.
        params.points.push_back(isLocalMove && parent != nullptr ? parent->InverseTransformPoint(world)
                                                                 : world);
    }
    // Puts the pivot on the first point at once, so it already stands there while
    // moveStartDelayTime runs.
    objectPivot->SetPosition(pathTrans.front()->position());
    params.speed = moveSpeed;
    params.easeType = easeType;
    params.loopType = loopType;
    params.isLocal = isLocalMove;
    params.delay = moveStartDelayTime;
    params.orientToPath = isOrienttopath;
    // The tween belongs to the pivot and may finish after this component is gone, hence the Ref
    // tested in the callback instead of a bare this.
    engine::Ref<TargetBoardContatiner> self = this;
    params.onComplete = [self] {
        if (self) self->OnCompletePath();
    };
    engine::PathTween::Start(objectPivot.get(), std::move(params));
}

void TargetBoardContatiner::StopMoveTarget(bool isStop) {
    // A shot rebuild target comes back when the range moves again.
    if (!isStop && isReBuildTarget) {
        // An active node is switched off first, so that in both cases it passes from inactive to
        // active.
        if (node()->activeSelf()) node()->SetActive(false);
        node()->SetActive(true);
    }
    // The walk covers this node and everything below it; a path on an objectPivot outside that
    // subtree is not paused or resumed.
    ForEachNode(node(), [isStop](engine::Node* each) {
        for (auto* tween : each->GetComponents<engine::Tweener>())
            tween->SetEnabled(!isStop);
        if (auto* path = engine::PathTween::Of(each)) {
            if (isStop)
                path->Pause();
            else
                path->Resume();
        }
        for (auto* stateMachine : each->GetComponents<engine::Animator>())
            stateMachine->speed = isStop ? 0.0f : 1.0f;
    });
}

void TargetBoardContatiner::DamagedPostProcess() {
    // Exactly 0 acts at once: rebuild targets are hidden so they can return, others destroyed. A
    // time of 1.5 destroys the node 1.5 s later, but only while targetDestoryScore is below 1; the
    // default -1 keeps it.
    if (damagedDestroyTime == 0.0f) {
        if (isReBuildTarget || isReBuildTargetGroup)
            node()->SetActive(false);
        else
            engine::Destroy(node());
    } else if (damagedDestroyTime > -1.0f && targetDestoryScore < 1) {
        engine::Destroy(node(), damagedDestroyTime);
    }
    if (animator) {
        // A hit at 20 s with the default delay of 10 makes the board ready again from 30 s.
        lastDisaApearTime = static_cast<float>(engine::Time::time()) + aliveDelayTimeForRandomStage;
        animator->Play("Close");
        // StopMoveTarget(true) may have left the speed at 0, which would freeze the closing
        // motion.
        if (animator->IsInState("Close")) animator->speed = 1.0f;
    }
}

void TargetBoardContatiner::OnCompletePath() {
    if (isCompleteAutoDestory) engine::Destroy(node());
}

// Does not consult IsReadyTarget, so the caller has to ask first; the result is true even without
// an animator.
bool TargetBoardContatiner::OpenTarget() {
    if (animator) animator->Play("Open");
    return true;
}

void TargetBoardContatiner::CloseTarget() {
    if (animator) animator->Play("Close");
}

// Without an animator the board is ready at any time. The waiting time is set by hits alone, so
// CloseTarget does not prolong it.
bool TargetBoardContatiner::IsReadyTarget() const {
    if (!animator) return true;
    if (animator->IsInState("Open")) return false;
    return engine::Time::time() >= lastDisaApearTime;
}

}  // namespace rr
