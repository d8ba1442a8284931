/*
 * Switches one top panel between the time race layout and the mini game layout and writes the
 * scores into it. Initialize or InitializeMini has to run before AddScore, because AddScore finds
 * its label by looking at which layout is switched on.
 */
#include "match/SingleModeTopInfoContainer.h"

#include "core/Format.h"
#include "engine/Node.h"
#include "match/MatchUi.h"
#include "ui/Label.h"

namespace rr {
namespace {
// The score label and its shadow copy "BG" drawn behind it.
void WriteScore(ui::Label* label, const std::string& text) {
    if (label == nullptr) return;
    label->SetText(text);
    match_ui::SetChildLabelText(label->node(), "BG", text);
}
}  // namespace

void SingleModeTopInfoContainer::Reflect(engine::TypeBuilder<SingleModeTopInfoContainer>& t) {
    t.Field("bestScoreLabel", &SingleModeTopInfoContainer::bestScoreLabel)
        .Field("nowScoreLabel", &SingleModeTopInfoContainer::nowScoreLabel)
        .Field("miniGameMowScoreLabel", &SingleModeTopInfoContainer::miniGameMowScoreLabel)
        .Field("remainBulletLabel", &SingleModeTopInfoContainer::remainBulletLabel)
        .Field("singleMode", &SingleModeTopInfoContainer::singleMode)
        .Field("miniGame", &SingleModeTopInfoContainer::miniGame);
}

void SingleModeTopInfoContainer::Initialize(int bestScore) {
    match_ui::SetActive(singleMode.get(), true);
    match_ui::SetActive(miniGame.get(), false);
    if (bestScoreLabel) bestScoreLabel->SetText(FormatNumber(bestScore, "#,0"));
    WriteScore(nowScoreLabel.get(), "0");
}

// The bullet count is written once here; no other method of this class touches remainBulletLabel,
// so later changes have to come through the public field.
void SingleModeTopInfoContainer::InitializeMini(int remainBulletCount) {
    match_ui::SetActive(singleMode.get(), false);
    match_ui::SetActive(miniGame.get(), true);
    WriteScore(miniGameMowScoreLabel.get(), "0");
    if (remainBulletLabel) remainBulletLabel->SetText(std::to_string(remainBulletCount));
}

// Reads the mini game node's own switch. When that node is unset or off, the time race label is
// the fallback.
ui::Label* SingleModeTopInfoContainer::ActiveScoreLabel() const {
    if (miniGame && miniGame->activeSelf()) return miniGameMowScoreLabel.get();
    return nowScoreLabel.get();
}

// The text is replaced, not added to, so callers pass the running total: 50 after shots of 30 and
// 20.
void SingleModeTopInfoContainer::AddScore(int score) {
    ui::Label* label = ActiveScoreLabel();
    WriteScore(label, FormatNumber(score, "#,0"));
    if (label != nullptr) match_ui::ReplayTweens(label->node());
}

}  // namespace rr
