#pragma once
#include <string>

namespace rr::engine {
class Node;
}

namespace rr::lobby_ui {

// Small helpers the lobby's screens share: they do nothing for a missing node.
void SetActive(engine::Node* node, bool active);
void SetChildActive(engine::Node* node, const char* path, bool active);
void SetLabelText(engine::Node* node, const std::string& text);
void SetChildLabelText(engine::Node* node, const char* path, const std::string& text);
// Runs every tween of the node (and, with children, of its subtree) forward from its start.
void ReplayTweens(engine::Node* node, bool withChildren);
// Starts the node's panel transparent, for its tweens to fade it in.
void ClearPanelAlpha(engine::Node* node);
// Hides and destroys every child of the node (a list being rebuilt). Detached at once, so the rebuilt list
// never finds the last list's entries among its children.
void DestroyChildren(engine::Node* node);

}  // namespace rr::lobby_ui
