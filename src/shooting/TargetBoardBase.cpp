/*
 * Makes a target board react to a hit. DamagedTarget enlarges the struck part for a moment, hands
 * over to the TargetBoardContatiner above it, which may hide or destroy its node, and then may
 * start a blink that shows the score value. Start has to record the rest scales before the first
 * hit, because ResetScale writes them back. The play mode decides whether the single part or the
 * head and body pair is used.
 */
#include "shooting/TargetBoardBase.h"

#include "engine/Animation.h"
#include "engine/Node.h"
#include "engine/Rendering.h"
#include "shooting/ShootingRules.h"
#include "shooting/TargetBoardContatiner.h"

namespace rr {

void TargetBoardBase::Reflect(engine::TypeBuilder<TargetBoardBase>& t) {
    t.Field("targetResourceBase", &TargetBoardBase::targetResourceBase)
        .Field("multiTargetResourceBaseHead", &TargetBoardBase::multiTargetResourceBaseHead)
        .Field("multiTargetResourceBaseBody", &TargetBoardBase::multiTargetResourceBaseBody)
        .Field("damagedTargetRescale", &TargetBoardBase::damagedTargetRescale)
        .Field("bulletHoleScale", &TargetBoardBase::bulletHoleScale)
        .Field("alertTextures", &TargetBoardBase::alertTextures);
    // DamagedTarget schedules ResetScale by this text, so the two strings must stay equal.
    t.Call("ResetScale", &TargetBoardBase::ResetScale);
    t.Call("DamagedTarget", &TargetBoardBase::DamagedTarget);
}

void TargetBoardBase::Start() {
    // A part left unset becomes the board's own node, which gives the scale reads below a node to
    // work on.
    if (!targetResourceBase) targetResourceBase = node();
    if (!multiTargetResourceBaseHead) multiTargetResourceBaseHead = node();
    if (!multiTargetResourceBaseBody) multiTargetResourceBaseBody = node();
    GamePlayMode mode = ShootingRules::CurrentMode();
    // Only the scales of the current mode group are recorded. ResetScale chooses by the mode at
    // the time it runs, so the group must not change during a board's life.
    if (ShootingRules::IsSingleMode(mode)) {
        oriLocalScale = targetResourceBase->localScale();
    } else if (ShootingRules::IsTwoPlayerMode(mode)) {
        multiOriLocalScaleHead = multiTargetResourceBaseHead->localScale();
        multiOriLocalScaleBody = multiTargetResourceBaseBody->localScale();
    }
}

// The base board has no motion of its own and just waits one frame; a derived board can override
// this.
engine::Routine TargetBoardBase::AppearTargetBoard() {
    co_await engine::NextFrame();
}

engine::Routine TargetBoardBase::DisapearTargetBoard() {
    co_await engine::NextFrame();
}

engine::Routine TargetBoardBase::SpwanTarget(bool /*isViewHPCont*/) {
    co_await engine::NextFrame();
}

engine::Node* TargetBoardBase::DamagedPart(int point) const {
    if (ShootingRules::IsTwoPlayerMode(ShootingRules::CurrentMode())) {
        // Values 1, 3 and 12 react on the head, any other value, such as 10, on the body.
        bool head = point == 1 || point == 3 || point == 12;
        engine::Node* part = head ? multiTargetResourceBaseHead.get() : multiTargetResourceBaseBody.get();
        return part != nullptr ? part : node();
    }
    return targetResourceBase ? targetResourceBase.get() : node();
}

engine::Animator* TargetBoardBase::BoardAnimator() const {
    if (auto* own = node()->GetComponent<engine::Animator>()) return own;
    return node()->GetComponentInChildren<engine::Animator>(true);
}

void TargetBoardBase::DamagedTarget(int point) {
    // A short pulse; hits close together compound it and each restores the rest scale 0.1 s later.
    engine::Node* part = DamagedPart(point);
    // With the default factor 1.1, a second hit within the 0.1 s brings the part to 1.21 times its
    // rest scale.
    part->SetLocalScale(part->localScale() * damagedTargetRescale);
    Invoke("ResetScale", 0.1f);

    OnDamagedTarget();

    TargetBoardContatiner* container = node()->GetComponentInParent<TargetBoardContatiner>();
    if (container == nullptr) return;
    container->DamagedPostProcess();
    // Checked after DamagedPostProcess because that call may have just switched the node off. Weak
    // and rebuild targets skip the blink.
    if (!container->isWeakTarget && !container->isReBuildTarget && !container->isReBuildTargetGroup &&
        node()->activeInHierarchy()) {
        StartRoutine(AlertPointTarget(point));
    }
}

void TargetBoardBase::ResetScale() {
    if (ShootingRules::IsTwoPlayerMode(ShootingRules::CurrentMode())) {
        if (multiTargetResourceBaseHead) multiTargetResourceBaseHead->SetLocalScale(multiOriLocalScaleHead);
        if (multiTargetResourceBaseBody) multiTargetResourceBaseBody->SetLocalScale(multiOriLocalScaleBody);
    } else if (targetResourceBase) {
        targetResourceBase->SetLocalScale(oriLocalScale);
    }
}

engine::Routine TargetBoardBase::AlertPointTarget(int point) {
    engine::Node* part = DamagedPart(point);
    auto* renderer = part->GetComponent<engine::MeshRenderer>();
    // The blink is drawn on the second material, so a renderer with fewer than two has nothing to
    // tint.
    if (renderer == nullptr || renderer->materialCount() < 2) co_return;
    // The value is used directly as the index: with 11 textures, 0 to 10 blink and 12 ends the
    // routine here.
    if (point < 0 || point >= static_cast<int>(alertTextures.size())) co_return;
    // The board can be destroyed during a wait, so the routine holds a Ref and tests it again
    // before each write that follows one.
    engine::Ref<engine::MeshRenderer> blinking = renderer;
    blinking->materials[1].SetTexture("_MainTex", alertTextures[static_cast<std::size_t>(point)]);
    // Five rounds of 0.2 s red and 0.2 s clear take about 2 s and end with the tint cleared.
    for (int i = 0; i < 5; ++i) {
        if (!blinking) co_return;
        blinking->materials[1].SetColor("_TintColor", glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
        co_await engine::WaitSeconds(0.2);
        if (!blinking) co_return;
        blinking->materials[1].SetColor("_TintColor", glm::vec4(0.0f));
        co_await engine::WaitSeconds(0.2);
    }
}

}  // namespace rr
