/*
 * Small display helpers that accept a null node and then do nothing, so the result of a failed
 * lookup can be passed in directly. The tween helpers build on each other, as do the label ones.
 */
#include "match/MatchUi.h"

#include "engine/Node.h"
#include "engine/Tween.h"
#include "ui/Label.h"

namespace rr::match_ui {

void ReplayTweens(engine::Node* node) {
    if (node == nullptr) return;
    for (engine::Tweener* tween : node->GetComponents<engine::Tweener>()) {
        // Direction is set before the reset, so the reset happens with the tween already playing
        // forward.
        tween->PlayForward();
        tween->ResetToBeginning();
    }
}

void ReplayTweensInChildren(engine::Node* node) {
    if (node == nullptr) return;
    ReplayTweens(node);
    for (const auto& child : node->children())
        ReplayTweensInChildren(child.get());
}

// Compares the node's own flag first, so asking for the state it already has makes no engine call.
void SetActive(engine::Node* node, bool active) {
    if (node != nullptr && node->activeSelf() != active) node->SetActive(active);
}

void SetLabelText(engine::Node* node, const std::string& text) {
    if (node == nullptr) return;
    if (auto* label = node->GetComponent<ui::Label>()) label->SetText(text);
}

void SetChildLabelText(engine::Node* node, const char* path, const std::string& text) {
    if (node == nullptr) return;
    SetLabelText(node->Find(path), text);
}

}  // namespace rr::match_ui
