#pragma once
#include "shooting/TargetBoardBase.h"

namespace rr {

// A standing man board whose animations show it appearing and falling.
class HumanTargetBoard : public TargetBoardBase {
  public:
    static void Reflect(engine::TypeBuilder<HumanTargetBoard>& t);

    engine::Routine AppearTargetBoard() override;
    engine::Routine DisapearTargetBoard() override;
};

}  // namespace rr
