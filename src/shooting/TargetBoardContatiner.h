#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/Handle.h"
#include "engine/TypeRegistry.h"

namespace rr::engine {
class Animator;
}

namespace rr {

// Holds one board: moves it along a path, opens and closes it and decides what a hit does to it.
class TargetBoardContatiner : public engine::Component {
  public:
    engine::Ref<engine::Node> objectPivot;
    engine::Ref<engine::Node> pathContainer;
    float moveSpeed = 1.0f;
    engine::EaseType easeType = engine::EaseType::linear;
    engine::LoopType loopType = engine::LoopType::none;
    bool isLocalMove = false;
    bool isOrienttopath = false;
    float damagedDestroyTime = -1.0f;
    float moveStartDelayTime = 0.0f;
    bool isWeakTarget = false;
    bool isReBuildTarget = false;
    bool isReBuildTargetGroup = false;
    // A template (usually an inactive child) copied at each hit point; none: the brick effect.
    engine::Ref<engine::Node> targetHitEffect;
    std::string targetHitSoundName;
    bool isCompleteAutoDestory = false;
    engine::Ref<engine::Animator> animator;
    float aliveDelayTimeForRandomStage = 10.0f;
    int targetDestoryScore = 0;
    std::vector<engine::Ref<engine::Node>> pathTrans;
    float lastDisaApearTime = 0.0f;

    static void Reflect(engine::TypeBuilder<TargetBoardContatiner>& t);

    void Start() override;

    void ResetMovePotision();
    void StopMoveTarget(bool isStop);
    void DamagedPostProcess();
    void OnCompletePath();
    bool OpenTarget();
    void CloseTarget();
    bool IsReadyTarget() const;
};

}  // namespace rr
