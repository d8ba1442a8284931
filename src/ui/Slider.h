#pragma once
#include <glm/glm.hpp>

#include "ui/ProgressBar.h"

namespace rr::ui {

// A progress bar the player can set: a touch pressed on the button of its node, and dragged, sets the value
// from where the finger is along the foreground's width (or height for a vertical fill). `numberOfSteps` > 1
// snaps the value to that many stops. The thumb, if any, follows the value.
class Slider : public ProgressBar {
  public:
    static void Reflect(engine::TypeBuilder<Slider>& t);

    engine::Ref<engine::Node> thumb;
    int numberOfSteps = 0;

    // Sets the value from a point in UI root space.
    void SetValueFromRootPoint(glm::vec2 point);
    void SetSteppedValue(float newValue);
};

}  // namespace rr::ui
