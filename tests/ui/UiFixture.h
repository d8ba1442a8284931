#pragma once
#include <string>

#include "engine/Engine.h"
#include "support/EngineTest.h"
#include "ui/Button.h"
#include "ui/Panel.h"
#include "ui/UiComponents.h"
#include "ui/UiRoot.h"
#include "ui/Widget.h"

namespace rr::test {

// A headless engine with a 720 x 1280 screen and one UI root fitting the height (1 pixel = 1 unit), so
// screen pixels and UI units differ only by the centre: UI (0, 0) is pixel (360, 640).
class UiTest : public EngineTest {
  protected:
    UiTest() {
        ui::RegisterUiComponents();
        platform.SetScreenSize(720, 1280);
        rootNode = engine.CreateNode("UI Root");
        root = rootNode->AddComponent<ui::UiRoot>();
    }

    // A button of the given size centred on a UI point, on a widget of the given depth.
    ui::Button* AddButton(const std::string& name, glm::vec2 at, glm::vec2 size, int depth = 0,
                          engine::Node* parent = nullptr) {
        engine::Node* node = engine.CreateNode(name, parent != nullptr ? parent : rootNode);
        node->SetLocalPosition(glm::vec3(at, 0.0f));
        auto* widget = node->AddComponent<ui::Widget>();
        widget->SetSize(size.x, size.y);
        widget->depth = depth;
        return node->AddComponent<ui::Button>();
    }

    engine::Node* AddPanel(const std::string& name, int depth) {
        engine::Node* node = engine.CreateNode(name, rootNode);
        node->AddComponent<ui::Panel>()->depth = depth;
        return node;
    }

    // Screen pixel of a UI point under the default 720 x 1280 layout.
    static glm::vec2 Pixel(glm::vec2 ui) { return ui + glm::vec2(360.0f, 640.0f); }

    engine::Node* rootNode = nullptr;
    ui::UiRoot* root = nullptr;
};

}  // namespace rr::test
