/*
 * Resolves nested panels by climbing the node tree, multiplying alphas along the way or stopping
 * at the nearest panel.
 */
#include "ui/Panel.h"

#include "engine/Node.h"

namespace rr::ui {

void Panel::Reflect(engine::TypeBuilder<Panel>& t) {
    t.Field("alpha", &Panel::alpha).Field("depth", &Panel::depth);
}

float Panel::FinalAlpha() const {
    float result = alpha;
    // Starts at the parent because result already holds this panel's own alpha: 0.5 below another
    // 0.5 gives 0.25.
    for (const engine::Node* n = node() != nullptr ? node()->parent() : nullptr; n != nullptr;
         n = n->parent()) {
        if (const Panel* above = n->GetComponent<Panel>()) {
            result *= above->alpha;
        }
    }
    return result;
}

Panel* Panel::Of(const engine::Node* node) {
    return node != nullptr ? node->GetComponentInParent<Panel>() : nullptr;
}

}  // namespace rr::ui
