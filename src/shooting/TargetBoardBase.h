#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/TypeRegistry.h"

namespace rr::engine {
class Animator;
}

namespace rr {

// A target board: pulses and blinks the struck number when hit. Its scoring pieces are the colliders below
// it.
class TargetBoardBase : public engine::Component {
  public:
    engine::Ref<engine::Node> targetResourceBase;
    engine::Ref<engine::Node> multiTargetResourceBaseHead;
    engine::Ref<engine::Node> multiTargetResourceBaseBody;
    float damagedTargetRescale = 1.1f;
    float bulletHoleScale = 1.0f;
    // One texture (resource path) per score value, indexed by the value.
    std::vector<std::string> alertTextures;
    glm::vec3 oriLocalScale{1.0f};
    glm::vec3 multiOriLocalScaleHead{1.0f};
    glm::vec3 multiOriLocalScaleBody{1.0f};

    static void Reflect(engine::TypeBuilder<TargetBoardBase>& t);

    void Start() override;

    virtual engine::Routine AppearTargetBoard();
    virtual engine::Routine DisapearTargetBoard();
    virtual void OnDamagedTarget() {}

    void DamagedTarget(int point);
    void ResetScale();
    engine::Routine AlertPointTarget(int point);
    engine::Routine SpwanTarget(bool isViewHPCont);

  protected:
    // The part that reacts to a hit of that value.
    engine::Node* DamagedPart(int point) const;
    // The board's own animation state machine (on it or below it).
    engine::Animator* BoardAnimator() const;
};

}  // namespace rr
