/*
 * Builds simple full-screen panels from engine nodes and looks up their texts. A caller gets a
 * root from Open, hangs labels and buttons on it, and passes each text through ServiceText if it
 * should be translated. The text source is one shared function for the whole program.
 */
#include "platform/services/ServiceScreen.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Sprite.h"
#include "ui/UiRoot.h"

namespace rr::platform {
namespace {
// A static inside the function is built on first use, so the source can be set or asked for even
// during start-up of other statics.
ServiceTextSource& TextSource() {
    static ServiceTextSource source;
    return source;
}
}  // namespace

void SetServiceTextSource(ServiceTextSource source) {
    TextSource() = std::move(source);
}

std::string ServiceText(std::string_view key, std::string_view english) {
    // An empty translation counts as missing, so a blank table entry shows the English text
    // instead of an empty label.
    if (TextSource())
        if (std::optional<std::string> text = TextSource()(key); text && !text->empty()) return *text;
    return std::string(english);
}

namespace ServiceScreen {

engine::Node* Open(const std::string& name, int depth) {
    engine::Engine& engine = engine::Engine::Current();
    engine::Node* root = engine.CreateNode(name);
    // The root outlives scene changes, so whoever opened the screen has to remove it.
    engine.DontDestroyOnLoad(root);
    auto* uiRoot = root->AddComponent<ui::UiRoot>();
    uiRoot->fitWidth = true;
    uiRoot->fitHeight = false;
    auto* panel = root->AddComponent<ui::Panel>();
    panel->depth = depth;
    engine::Node* shade = engine::CreateNode("Shade", root);
    auto* sprite = shade->AddComponent<ui::Sprite>();
    sprite->spriteName = "white";
    sprite->SetSize(4000, 4000);
    sprite->color = glm::vec4(0.06f, 0.07f, 0.1f, 0.97f);
    shade->AddComponent<ui::Button>();  // nothing below the screen can be touched while it is up
    return root;
}

engine::Node* AddLabel(engine::Node* parent, const std::string& name, const std::string& text,
                       glm::vec2 position, int size, float width) {
    engine::Node* node = engine::CreateNode(name, parent);
    node->SetLocalPosition({position, 0.0f});
    auto* label = node->AddComponent<ui::Label>();
    label->SetText(text);
    label->fontSize = size;
    // The box height follows the font: size 34 gives 34 * 2.2 = 74.8, which fits the 96 high
    // button.
    label->SetSize(width, static_cast<float>(size) * 2.2f);
    label->depth = 3;
    return node;
}

engine::Node* AddButton(engine::Node* parent, const std::string& name, const std::string& text,
                        glm::vec2 position, std::function<void()> onClick, float width) {
    engine::Node* node = engine::CreateNode(name, parent);
    node->SetLocalPosition({position, 0.0f});
    auto* sprite = node->AddComponent<ui::Sprite>();
    sprite->spriteName = "white";
    sprite->SetSize(width, 96);
    sprite->color = glm::vec4(0.2f, 0.45f, 0.3f, 1.0f);
    sprite->depth = 2;
    auto* button = node->AddComponent<ui::Button>();
    button->hitSize = {width, 96};
    // The wrapper drops the Button argument and lets a button be made with an empty onClick.
    button->onClick = [onClick = std::move(onClick)](ui::Button&) {
        if (onClick) onClick();
    };
    // A child of the button's node, so the caption moves with it; at the default width it gets 280
    // - 20 = 260.
    AddLabel(node, "Label", text, {0, 0}, 34, width - 20);
    return node;
}

glm::vec2 ScreenPoint(const engine::Node& node) {
    ui::UiRoot* root = ui::UiRoot::Of(&node);
    // A node outside any UiRoot has no screen position, and {0, 0} is returned in its place.
    if (root == nullptr) return {0, 0};
    glm::vec3 p = root->ToRootSpace(node, {0, 0, 0});
    return root->UiToScreen({p.x, p.y});
}

}  // namespace ServiceScreen
}  // namespace rr::platform
