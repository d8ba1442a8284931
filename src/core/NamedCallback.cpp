/*
 * Forwards the call by name and passes back SendMessage's answer.
 */
#include "core/NamedCallback.h"

#include "engine/TypeRegistry.h"

namespace rr {

bool NamedCallback::Invoke(const engine::CallArg& arg) const {
    return engine::SendMessage(listener.get(), function, arg);
}

}  // namespace rr
