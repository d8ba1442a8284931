/*
 * Hands the whole delay to engine::Destroy at Start, so no routine is needed here.
 */
#include "shooting/AutoDestroyObject.h"

#include "engine/Engine.h"

namespace rr {

void AutoDestroyObject::Reflect(engine::TypeBuilder<AutoDestroyObject>& t) {
    t.Field("delayTime", &AutoDestroyObject::delayTime);
}

void AutoDestroyObject::Start() {
    engine::Destroy(node(), delayTime);
}

}  // namespace rr
