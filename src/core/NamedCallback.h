#pragma once
#include <string>

#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Value.h"

namespace rr {

// A caller waiting for an outcome: a listener node and the name of one of its operations. Running it with
// no listener, an empty name or a listener without that operation does nothing.
struct NamedCallback {
    engine::Ref<engine::Node> listener;
    std::string function;

    NamedCallback() = default;
    NamedCallback(engine::Node* listenerNode, std::string functionName)
        : listener(listenerNode), function(std::move(functionName)) {}

    // Whether anything was called.
    bool Invoke(const engine::CallArg& arg = {}) const;
    explicit operator bool() const { return listener && !function.empty(); }
};

}  // namespace rr
