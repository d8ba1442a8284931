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

// A number that counts down to zero on its label, then optionally tells a listener.
class DecreaseCountLabel : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<DecreaseCountLabel>&) {}

    engine::Ref<ui::Label> countLabel;

    void Awake() override;
    engine::Routine StartCounter(int startValue, float playTime, engine::Node* endEventListener,
                                 std::string endFunction);
};

}  // namespace rr
