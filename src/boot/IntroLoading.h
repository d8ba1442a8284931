#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/TypeRegistry.h"

namespace rr::ui {
class Label;
class UiRoot;
class Anchor;
}  // namespace rr::ui

namespace rr {

// The intro scene "0_Intro": a loading screen with animated dots and step texts while the game data, the
// profile and the shared resources load, then the lobby. A restart of the game (language change, cloud
// load) comes back here with the profile in memory.
class IntroLoading : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<IntroLoading>& t);

    engine::Ref<engine::Node> initLoadingUIGroup;
    engine::Ref<ui::Label> loadingLabel;
    engine::Ref<ui::Label> versionLabel;
    engine::Ref<ui::Label> loadingLabelDesc;
    engine::Ref<engine::Node> camera;
    engine::Ref<engine::Node> guiCamera;
    std::vector<std::string> playMovies;
    int nowPlayMoiveIndex = 0;
    engine::Ref<ui::UiRoot> uiRoot;
    engine::Ref<ui::Anchor> topRightAnchor;
    engine::Ref<engine::Node> BG;
    // True until the first boot of the process has finished.
    static inline bool isFirst = true;
    float defaultWidth = 0.0f;
    float defaultHeight = 0.0f;
    bool isTopEnable = false;
    bool isBottomEnable = false;
    engine::Ref<engine::Node> topSelected;
    engine::Ref<engine::Node> bottomSelected;

    // How the interface fits a screen: which side it keeps, the background's scale, the top-right shift.
    struct Fit {
        bool fitWidth = false;
        float backgroundScale = 1.0f;
        glm::vec2 topRightShift{0.0f};
    };
    static Fit ChooseFit(float width, float height, bool notched);
    // The loading line's dots after t (which grows twice as fast as game time): none at 0, then 1, 2, 3.
    static int DotCount(double t);

    void Awake() override;
    void Start() override;
    void Update() override;

    engine::Routine StartLoading();
    engine::Routine LoadingText();
    engine::Routine GameLoadingStart();
    void OnAgreeGDPR();
    void OnCheckGDPR();
    void OnApplyPrivateTop();
    void OnApplyPrivateBottom();
    void gotoNextScene();

    // What the player is shown; for the log and tests.
    bool loadingStarted() const { return loadingStarted_; }
    bool loadFailed() const { return loadFailed_; }
    int loadingStarts() const { return loadingStarts_; }

  private:
    void ApplyFit(const Fit& fit);
    void SetStep(const char* key);
    engine::Routine LeaveWhenNoticesRead();

    bool loadingStarted_ = false;
    bool loadFailed_ = false;
    int loadingStarts_ = 0;
    glm::vec3 topRightBase_{0.0f};
};

}  // namespace rr
