#pragma once
#include "match/StageControllerBase.h"

namespace rr {

// Boards come up one after another in their order; the next step is due each time the shooter reloads.
class TargetPointInTimeStageController : public StageControllerBase {
  public:
    static void Reflect(engine::TypeBuilder<TargetPointInTimeStageController>& t);

    bool isChangeNextStep = false;

    bool CheckNextTarget() override;
    engine::Routine GoNextTarget() override;
};

}  // namespace rr
