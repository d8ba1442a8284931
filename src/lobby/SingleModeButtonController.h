#pragma once
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/TypeRegistry.h"

namespace rr::ui {
class Button;
class Label;
class TextureWidget;
}  // namespace rr::ui

namespace rr {

struct SingleModeData;

// One entry of the time-race list (or the mini game's): its name, best score, the stage that opens it and a
// lock over it until then. A touch runs the named callback on the listener with this button's node.
class SingleModeButtonController : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<SingleModeButtonController>& t);

    std::shared_ptr<const SingleModeData> singleModeData;  // none for the mini game
    engine::Ref<engine::Node> eventListener;
    std::string touchedEventFuncName;
    engine::Ref<ui::Label> modeNameLabel;
    engine::Ref<ui::Label> bestScoreLabel;
    engine::Ref<ui::Label> limitStageLabel;
    engine::Ref<engine::Node> lockButton;
    engine::Ref<ui::TextureWidget> bgTexture;
    engine::Ref<ui::Button> button;

    void SetButton(std::shared_ptr<const SingleModeData> data);
    void SetMiniGameButton();
    void OnTouchedButton();
};

}  // namespace rr
