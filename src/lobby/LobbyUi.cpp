/*
 * Helpers with which the lobby's screens switch, label, animate and empty nodes. The versions that
 * take a path look the child up and pass it to the plain version, whose null check then covers a
 * failed lookup as well.
 */
#include "lobby/LobbyUi.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "ui/Label.h"
#include "ui/Panel.h"

#include <vector>

namespace rr::lobby_ui {

void SetActive(engine::Node* node, bool active) {
    // Compares the node's own flag first, so a repeated request does not reach the engine as a
    // second activation.
    if (node != nullptr && node->activeSelf() != active) node->SetActive(active);
}

void SetChildActive(engine::Node* node, const char* path, bool active) {
    if (node != nullptr) SetActive(node->Find(path), active);
}

void SetLabelText(engine::Node* node, const std::string& text) {
    if (node == nullptr) return;
    if (auto* label = node->GetComponent<ui::Label>()) label->SetText(text);
}

void SetChildLabelText(engine::Node* node, const char* path, const std::string& text) {
    if (node != nullptr) SetLabelText(node->Find(path), text);
}

void ReplayTweens(engine::Node* node, bool withChildren) {
    if (node == nullptr) return;
    for (engine::Tweener* tween : node->GetComponents<engine::Tweener>()) {
        // The direction is set before the rewind, the same order SetTabLook uses for a tab that
        // loses its selection.
        tween->PlayForward();
        tween->ResetToBeginning();
    }
    if (!withChildren) return;
    for (const auto& child : node->children())
        ReplayTweens(child.get(), true);
}

void ClearPanelAlpha(engine::Node* node) {
    if (node == nullptr) return;
    if (auto* panel = node->GetComponent<ui::Panel>()) panel->alpha = 0.0f;
}

void DestroyChildren(engine::Node* node) {
    if (node == nullptr) return;
    engine::Engine& engine = engine::Engine::Current();
    // The pointers are copied first because the loop below alters the child list, which must not
    // be walked at the same time.
    std::vector<engine::Node*> old;
    for (const auto& child : node->children())
        old.push_back(child.get());
    for (engine::Node* child : old) {
        child->SetActive(false);
        engine.Destroy(child);
    }
}

}  // namespace rr::lobby_ui
