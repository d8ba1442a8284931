#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/Handle.h"

namespace rr::engine {
class Node;
}

namespace rr {

class InGameManager;

// The wind of each shot and the two help items (no wind, zoom), their buttons and the dialogs that sell them;
// the bonus target that may drop before a shot; the wind debug panel.
class WindAndItems {
  public:
    explicit WindAndItems(InGameManager& match) : m_(match) {}

    static glm::vec2 CreateWindVector(float min, float max);
    static float GetAngleFromVector(glm::vec2 v);
    void OnChangeWind(glm::vec3 makeWind);
    void OnUseNoWindItem();
    void OnUseZoomItem();
    void StageObjectResetPosition();
    void ResetItemButtonsInfo();
    void OnViewBuyHelpItem();
    void OnViewBuyHelpItemCancel();
    void OnChangeItemButton();
    void OnCloseChangeItem();
    void IntializeDebugInfo();
    void OnWindMin(engine::Node* button);
    void OnWindMax(engine::Node* button);
    void RollBonusTarget();

    // The objects the zoom item pulls closer, with their world z before the move.
    struct ZoomedObject {
        engine::Ref<engine::Node> node;
        float originalZ = 0.0f;
        float zoomedZ = 0.0f;
    };
    std::vector<ZoomedObject> zoomedObjects_;

  private:
    InGameManager& m_;
};

}  // namespace rr
