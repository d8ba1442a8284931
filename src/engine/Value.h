#pragma once
#include <string>
#include <variant>

namespace rr::engine {

class Node;

// The one argument a named call may carry: nothing, a flag, a number, a text or a node.
using CallArg = std::variant<std::monostate, bool, int, float, std::string, Node*>;

}  // namespace rr::engine
