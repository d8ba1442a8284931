#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/TypeRegistry.h"

namespace rr::ui {
class Label;
}

namespace rr {

// A number that counts up on its label, then optionally tells a listener.
class IncreaseCountLabel : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<IncreaseCountLabel>&) {}

    engine::Ref<ui::Label> countLabel;

    void Awake() override;
    engine::Routine StartCounter(int endValue, float playTime, engine::Node* endEventListener,
                                 std::string endFunction, float eventDelayTime);
};

}  // namespace rr
