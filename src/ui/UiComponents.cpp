/*
 * Ties the interface's component types to the string names the engine's type registry knows them
 * by, and registers the engine's own components first so that one call prepares both sets.
 */
#include "ui/UiComponents.h"

#include "engine/EngineComponents.h"
#include "engine/TypeRegistry.h"
#include "ui/Anchor.h"
#include "ui/Button.h"
#include "ui/Grid.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/ProgressBar.h"
#include "ui/ScrollView.h"
#include "ui/Slider.h"
#include "ui/Sprite.h"
#include "ui/TextureWidget.h"
#include "ui/UiRoot.h"
#include "ui/Widget.h"

namespace rr::ui {

void RegisterUiComponents() {
    using engine::RegisterComponent;
    // Layouts animate with the engine's widget tweens.
    engine::RegisterEngineComponents();
    RegisterComponent<UiRoot>("UiRoot");
    RegisterComponent<Panel>("Panel");
    // Bases before the types that take over their fields.
    RegisterComponent<Widget>("Widget");
    RegisterComponent<Label>("Label");
    RegisterComponent<Sprite>("Sprite");
    // TextureWidget reflects Widget as its base, so it has to stay below Widget here; the same
    // goes for a new type that names a base.
    RegisterComponent<TextureWidget>("TextureWidget");
    RegisterComponent<Button>("Button");
    RegisterComponent<Grid>("Grid");
    RegisterComponent<ScrollView>("ScrollView");
    RegisterComponent<ProgressBar>("ProgressBar");
    RegisterComponent<Slider>("Slider");
    RegisterComponent<Anchor>("Anchor");
}

}  // namespace rr::ui
