#pragma once
#include <string>

namespace rr::engine {
class Node;
}

namespace rr::match_ui {

// Restarts every widget tween on the node from its beginning, playing forward (a "replay" of its animation).
void ReplayTweens(engine::Node* node);
// The same for the node and everything below it.
void ReplayTweensInChildren(engine::Node* node);
// Shows or hides a node when there is one.
void SetActive(engine::Node* node, bool active);
// Writes the label on the node (when it has one).
void SetLabelText(engine::Node* node, const std::string& text);
// Writes the label on the child at `path` of the node (when both exist).
void SetChildLabelText(engine::Node* node, const char* path, const std::string& text);

}  // namespace rr::match_ui
