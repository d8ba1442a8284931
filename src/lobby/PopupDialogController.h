#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/TypeRegistry.h"

namespace rr::ui {
class Grid;
class Label;
}  // namespace rr::ui

namespace rr {

// The buttons a message box offers.
enum class PopupType : int {
    MB_OK = 0,        // one OK button
    MB_OKCancle = 1,  // OK and Cancel
    Size = 2,
};

// The game's message box: a title, a text, an OK button, an optional Cancel button and an optional
// more-games button (quit question only). The choice goes to a named callback on the listener; the box then
// closes. Several may be open at once.
class PopupDialogController : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<PopupDialogController>& t);

    // Opens a box under the interface root from "Prefabs/UI/PopupDialogController". Title and text are shown
    // as given (callers pass localised texts). An empty callback name means no callback; an empty confirm
    // button name shows the string "UI_DialogBox_Confirm". Null when the template cannot be loaded.
    static PopupDialogController* Create(const std::string& title, const std::string& context,
                                         PopupType popupType, engine::Node* listener,
                                         const std::string& confirmFunction,
                                         const std::string& cancelFunction,
                                         const std::string& confirmButtonName = "", bool exitGame = false);

    // Button handlers.
    void OnConfirm();
    void OnCancel();
    void OnMoreGame();
    // The back key while this box is open (the lobby forwards it).
    void AndroidBackKey();

    // Fades the box in each time it is shown.
    void OnEnable() override;

    engine::Ref<engine::Node> eventListnerObject;
    std::string confirmEventFuncName = "OnConfirm";
    std::string cancelEventFuncName = "OnCancel";
    engine::Ref<ui::Grid> dialogButtons;
    engine::Ref<ui::Label> titleLabel;
    engine::Ref<ui::Label> contextLabel;
    PopupType popupType = PopupType::MB_OK;

  private:
    // Runs the named callback (if any), then closes the box.
    void Close(const std::string& callback);
    bool closed_ = false;
};

}  // namespace rr
