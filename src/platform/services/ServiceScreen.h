#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Engine.h"

namespace rr::platform {

// Where the services' own screens take their texts: the game points it at its string tables; a key it does
// not know (or no source at all) shows the English given with the key.
using ServiceTextSource = std::function<std::optional<std::string>(std::string_view key)>;
void SetServiceTextSource(ServiceTextSource source);
std::string ServiceText(std::string_view key, std::string_view english);

// The full-screen panels the local services open above the game (test store, consent): a shade that catches
// every touch below it, labels and buttons. Kept across scene loads until the service closes it.
namespace ServiceScreen {
engine::Node* Open(const std::string& name, int depth);
engine::Node* AddLabel(engine::Node* parent, const std::string& name, const std::string& text,
                       glm::vec2 position, int size, float width = 640.0f);
engine::Node* AddButton(engine::Node* parent, const std::string& name, const std::string& text,
                        glm::vec2 position, std::function<void()> onClick, float width = 280.0f);
// The centre of a node in screen pixels (for scripted taps on the services' buttons).
glm::vec2 ScreenPoint(const engine::Node& node);
}  // namespace ServiceScreen

}  // namespace rr::platform
