/*
 * Builds a message box from a prefab, fills in its texts and buttons, and reports the player's
 * choice as a named message to a listener node. Create does all the setup and stores the listener
 * and the callback names on the box. OnConfirm and OnCancel both end in Close, which sends the
 * message and then destroys the box, and AndroidBackKey picks one of the two. OnMoreGame sends its
 * message to the lobby instead, but shares the closed_ flag with Close, so a box gives one answer
 * whichever button comes first.
 */
#include "lobby/PopupDialogController.h"

#include "audio/SoundManager.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "text/StringDatabase.h"
#include "ui/Grid.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/UiRoot.h"

namespace rr {

namespace {
constexpr const char* kTemplatePath = "Prefabs/UI/PopupDialogController";

// The text label of a dialog button: its child "Label".
ui::Label* ButtonLabel(engine::Node* button) {
    // A missing button, a missing child or a child without a Label component all give null, and
    // Create then leaves that text alone.
    engine::Node* label = button != nullptr ? button->Find("Label") : nullptr;
    return label != nullptr ? label->GetComponent<ui::Label>() : nullptr;
}

// The lobby controller of the loaded scene, found by its registered name (the lobby sits above this box).
engine::Component* FindComponentByTypeName(std::string_view typeName) {
    // Roots are searched in order and the first match wins; the result is null while no loaded
    // tree holds such a component.
    for (const auto& root : engine::Engine::Current().roots()) {
        std::vector<engine::Component*> found = root->GetComponentsInChildren<engine::Component>();
        for (engine::Component* component : found)
            if (component->TypeName() == typeName) return component;
    }
    return nullptr;
}
}  // namespace

void PopupDialogController::Reflect(engine::TypeBuilder<PopupDialogController>& t) {
    t.Field("eventListnerObject", &PopupDialogController::eventListnerObject)
        .Field("confirmEventFuncName", &PopupDialogController::confirmEventFuncName)
        .Field("cancelEventFuncName", &PopupDialogController::cancelEventFuncName)
        .Field("dialogButtons", &PopupDialogController::dialogButtons)
        .Field("titleLabel", &PopupDialogController::titleLabel)
        .Field("contextLabel", &PopupDialogController::contextLabel)
        .Field("popupType", &PopupDialogController::popupType);
    t.Call("OnConfirm", &PopupDialogController::OnConfirm)
        .Call("OnCancel", &PopupDialogController::OnCancel)
        .Call("OnMoreGame", &PopupDialogController::OnMoreGame)
        .Call("AndroidBackKey", &PopupDialogController::AndroidBackKey);
}

PopupDialogController* PopupDialogController::Create(const std::string& title, const std::string& context,
                                                     PopupType popupType, engine::Node* listener,
                                                     const std::string& confirmFunction,
                                                     const std::string& cancelFunction,
                                                     const std::string& confirmButtonName, bool exitGame) {
    engine::Engine& engine = engine::Engine::Current();
    const engine::Node* prefab = engine.resources().LoadPrefab(kTemplatePath);
    if (prefab == nullptr) {
        engine::Log::Error(std::string("PopupDialogController: cannot load ") + kTemplatePath);
        return nullptr;
    }
    ui::UiRoot* root = ui::UiRoot::Find();
    // A missing root is not fatal: the box is created without a parent.
    if (root == nullptr)
        engine::Log::Warning("PopupDialogController: no interface root; the box opens at the top");
    engine::Node* node = engine.Instantiate(*prefab, root != nullptr ? root->node() : nullptr);
    // The local transform is reset so the box sits unscaled and unrotated at its parent's origin,
    // whatever the template holds. The quaternion takes w first, so 1, 0, 0, 0 is no rotation.
    node->SetLocalScale(glm::vec3(1.0f));
    node->SetLocalPosition(glm::vec3(0.0f));
    node->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    auto* popup = node->GetComponent<PopupDialogController>();
    if (popup == nullptr) {
        engine::Log::Error(std::string(kTemplatePath) + ": the template has no PopupDialogController");
        // The copy is already in the scene at this point, so it has to be removed or a box without
        // a controller would stay on screen.
        engine.Destroy(node);
        return nullptr;
    }

    if (ui::Grid* grid = popup->dialogButtons.get()) {
        engine::Node* buttons = grid->node();
        // Buttons are found by the names of the grid's children; one that is absent is skipped
        // without an error.
        engine::Node* confirm = buttons->Find("ConfirmButton");
        engine::Node* cancel = buttons->Find("CancelButton");
        engine::Node* moreGame = buttons->Find("MoreGameButton");
        if (confirm != nullptr) {
            confirm->SetActive(true);
            if (ui::Label* label = ButtonLabel(confirm))
                label->SetText(confirmButtonName.empty() ? StringDatabase::GetString("UI_DialogBox_Confirm")
                                                         : confirmButtonName);
        }
        if (cancel != nullptr) {
            // Cancel and the more-games button are switched explicitly both ways, so their state
            // in the template does not matter.
            cancel->SetActive(popupType == PopupType::MB_OKCancle);
            if (ui::Label* label = ButtonLabel(cancel))
                label->SetText(StringDatabase::GetString("UI_DialogBox_Cancel"));
        }
        if (moreGame != nullptr) {
            moreGame->SetActive(exitGame);
            if (ui::Label* label = ButtonLabel(moreGame))
                label->SetText(StringDatabase::GetString("UI_DialogBox_MoreGame"));
        }
        // This comes after the switching, so the layout is made from the final set of buttons.
        grid->Reposition();
    } else {
        // The box still opens without the grid: its texts and callbacks are set below, and the
        // back key can close it.
        engine::Log::Error(std::string(kTemplatePath) + ": no dialogButtons grid");
    }
    if (ui::Label* label = popup->titleLabel.get()) label->SetText(title);
    if (ui::Label* label = popup->contextLabel.get()) label->SetText(context);
    popup->popupType = popupType;
    popup->eventListnerObject = listener;
    // Both names are overwritten even when empty. The members start as "OnConfirm" and "OnCancel",
    // and keeping those would send messages the caller never asked for.
    popup->confirmEventFuncName = confirmFunction;
    popup->cancelEventFuncName = cancelFunction;
    return popup;
}

void PopupDialogController::OnEnable() {
    // Alpha starts at zero so the box does not flash at full strength before the fade takes over.
    if (ui::Panel* panel = GetComponent<ui::Panel>()) panel->alpha = 0.0f;
    if (auto* fade = GetComponent<engine::TweenAlpha>()) {
        // The direction is set before the rewind, so the fade restarts from its forward beginning.
        fade->PlayForward();
        fade->ResetToBeginning();
    }
}

void PopupDialogController::Close(const std::string& callback) {
    // A box answers once: a second tap in the same frame (the box goes at the frame's end) does nothing.
    if (closed_) return;
    // Set before the message goes out, so a callback that leads back here finds the box already
    // answered.
    closed_ = true;
    // Copies: the callback may open another box or change this one.
    engine::Ref<engine::Node> self(node());
    engine::Node* listener = eventListnerObject.get();
    // The parameter refers to one of this box's own name fields, which would go away with the box
    // if the callback destroyed it.
    std::string name = callback;
    // With no live listener or no name the message is skipped, but the box still closes.
    if (listener != nullptr && !name.empty()) engine::SendMessage(listener, name);
    // The callback may have removed the box itself, so the reference is tested before it is
    // destroyed.
    if (self) engine::Engine::Current().Destroy(self.get());
}

void PopupDialogController::OnConfirm() {
    Close(confirmEventFuncName);
}

void PopupDialogController::OnCancel() {
    Close(cancelEventFuncName);
}

void PopupDialogController::OnMoreGame() {
    engine::Component* lobby = FindComponentByTypeName("MainLobbyController");
    // The lobby is looked up before the flag is set. Without a lobby the tap does nothing, and the
    // box stays open for its other buttons.
    if (lobby == nullptr || closed_) return;
    closed_ = true;
    engine::SendMessage(lobby->node(), "OnClickMoreGame");
    engine::Engine::Current().Destroy(node());
}

void PopupDialogController::AndroidBackKey() {
    // Back counts as OK only on a one-button box whose callback has somewhere to go, so that its
    // single outcome still runs. A plain notice without a listener takes the other branch and just
    // closes, and an OK and Cancel box is cancelled.
    if (popupType == PopupType::MB_OK && eventListnerObject && !confirmEventFuncName.empty()) {
        SoundManager::Instance()->PlaySFX("sys_button", 0, false);
        OnConfirm();
    } else {
        SoundManager::Instance()->PlaySFX("sys_back_button", 0, false);
        OnCancel();
    }
}

}  // namespace rr
