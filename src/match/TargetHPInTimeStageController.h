#pragma once
#include "match/StageControllerBase.h"

namespace rr {

// Boards take turns at random: the one shot goes down and another, chosen at random, comes up.
class TargetHPInTimeStageController : public StageControllerBase {
  public:
    static void Reflect(engine::TypeBuilder<TargetHPInTimeStageController>& t);

    bool CheckNextTarget() override;
    engine::Routine GoNextTarget() override;
};

}  // namespace rr
