#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/TypeRegistry.h"

namespace rr {

// Boards that come back together a while after the last of them was shot down.
class TargetBoardGroupContatiner : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Node>> targetObjectList;
    float reBuildDelayTime = 0.0f;

    static void Reflect(engine::TypeBuilder<TargetBoardGroupContatiner>& t);

    void CheckReBuildTagerGroup();
    engine::Routine ReBuildTagerGroup();
};

}  // namespace rr
