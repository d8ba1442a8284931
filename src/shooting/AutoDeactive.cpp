/*
 * Starts a countdown each time the object is enabled and switches it off at the end; a delayTime
 * of zero leaves it on.
 */
#include "shooting/AutoDeactive.h"

#include "engine/Node.h"

namespace rr {

void AutoDeactive::Reflect(engine::TypeBuilder<AutoDeactive>& t) {
    t.Field("delayTime", &AutoDeactive::delayTime);
}

void AutoDeactive::OnEnable() {
    if (delayTime != 0.0f) StartRoutine(DeactivateLater(delayTime));
}

engine::Routine AutoDeactive::DeactivateLater(float delay) {
    co_await engine::WaitSeconds(delay);
    node()->SetActive(false);
}

}  // namespace rr
