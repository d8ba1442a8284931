/*
 * Gathers the small lookups and display changes that the match code repeats, so that callers need
 * not test for missing nodes, widgets or components themselves. The node helpers pass a null
 * straight on: a child lookup that fails feeds the next helper, which then does nothing. No state
 * is kept here; the mode is read from the game manager and scene nodes from the current engine on
 * each call.
 */
#pragma once
#include <algorithm>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "core/Enums.h"
#include "core/Format.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "match/MatchUi.h"
#include "profile/Prefs.h"
#include "shooting/GunBaseController.h"
#include "shooting/PlayerManager.h"
#include "shooting/ShootingRules.h"
#include "ui/Button.h"
#include "ui/ProgressBar.h"
#include "ui/Widget.h"

// Small helpers the parts of the match controller share.
namespace rr::match_flow {

inline constexpr float kZoomItemDivisor = 3.0f;
inline constexpr float kZoomItemShift = 3.33f;
inline const glm::vec4 kGaugeCyan{0.0f, 1.0f, 1.0f, 1.0f};
inline const glm::vec4 kGaugeOrange{1.0f, 175.0f / 255.0f, 0.0f, 1.0f};
inline const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
inline const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

inline GamePlayMode Mode() {
    return GameManager::Instance()->gamePlayMode;
}

inline bool IsSingle(GamePlayMode mode) {
    return ShootingRules::IsSingleMode(mode);
}

inline bool IsTutorialStage() {
    return ShootingRules::IsTutorial();
}

inline void SetButtonEnabled(ui::Button* button, bool enabled) {
    if (button != nullptr) button->SetIsEnabled(enabled);
}

inline void SetNodeButtonEnabled(engine::Node* node, bool enabled) {
    if (node == nullptr) return;
    if (auto* button = node->GetComponent<ui::Button>()) button->SetIsEnabled(enabled);
}

// Blinking of the zoom gauge and the warning frame: their tweens.
inline void SetBlink(engine::Node* node, bool on) {
    if (node == nullptr) return;
    if (on) {
        match_ui::ReplayTweens(node);
    } else {
        // Turning the blink off only disables the tweens; no reset to their beginning is asked for
        // here.
        for (engine::Tweener* tween : node->GetComponents<engine::Tweener>())
            tween->SetEnabled(false);
    }
}

inline void SetWidgetColor(ui::Widget* widget, const glm::vec4& color) {
    if (widget != nullptr) widget->color = color;
}

// Zero also stands for a missing player or no equipped gun, so the result alone cannot tell those
// from an empty gun.
inline int BulletsLeftOf(const PlayerManager* player) {
    return player != nullptr && player->equipGunController ? player->equipGunController->remainBulletCount
                                                           : 0;
}

// Goes root by root, testing a root's own name before its descendants. The first match wins, so a
// duplicate under a later root is not reached.
inline engine::Node* FindInScene(std::string_view name) {
    for (const auto& root : engine::Engine::Current().roots()) {
        if (root->name() == name) return root.get();
        if (engine::Node* found = root->FindDeep(name)) return found;
    }
    return nullptr;
}

inline engine::Node* ChildOf(engine::Node* parent, const char* path) {
    return parent != nullptr ? parent->Find(path) : nullptr;
}

inline void SetChildActive(engine::Node* parent, const char* path, bool active) {
    match_ui::SetActive(ChildOf(parent, path), active);
}

inline void SetBar(engine::Node* group, float value) {
    engine::Node* bar = ChildOf(group, "Progress Bar");
    if (bar == nullptr) return;
    // Out-of-range values are clamped first: 1.4 becomes 1 and -0.2 becomes 0.
    if (auto* progress = bar->GetComponent<ui::ProgressBar>())
        progress->SetValue(std::clamp(value, 0.0f, 1.0f));
}

inline std::string Thousands(long long value) {
    return FormatInteger(value, "#,##0");
}

// A count that was never stored reads as 0, which means not shown.
inline bool ReviewPromptShown() {
    return Prefs::GetInt(PrefsKeys::ReviewPopupShowCount, 0) > 0;
}

}  // namespace rr::match_flow
