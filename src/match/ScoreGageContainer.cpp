/*
 * Tracks a stage's score against its three star thresholds and shows it as a label, a bar and
 * stars. Initialize has to run first: it reads the thresholds from Common::nowStageData and sets
 * out the stars, while AddScore moves the score and lights the stars reached. starStep remembers
 * how many stars have been lit, so none is lit twice.
 */
#include "match/ScoreGageContainer.h"

#include "audio/SoundManager.h"
#include "core/Common.h"
#include "core/Format.h"
#include "data/StageData.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "match/MatchUi.h"
#include "ui/Label.h"
#include "ui/ProgressBar.h"
#include "ui/Sprite.h"

namespace rr {

void ScoreGageContainer::Reflect(engine::TypeBuilder<ScoreGageContainer>& t) {
    t.Field("oneStarScore", &ScoreGageContainer::oneStarScore)
        .Field("twoStarScore", &ScoreGageContainer::twoStarScore)
        .Field("threeStarScore", &ScoreGageContainer::threeStarScore)
        .Field("currentSocre", &ScoreGageContainer::currentSocre)
        .Field("starStep", &ScoreGageContainer::starStep)
        .Field("scoreLabel", &ScoreGageContainer::scoreLabel)
        .Field("oneStar", &ScoreGageContainer::oneStar)
        .Field("twoStar", &ScoreGageContainer::twoStar)
        .Field("threeStar", &ScoreGageContainer::threeStar)
        .Field("scoreProgress", &ScoreGageContainer::scoreProgress);
}

// Prefers the widget on the bar's own node, then the foreground sprite. With neither the width is
// 0, and Initialize puts all the stars at x = 0.
float ScoreGageContainer::BarWidth() const {
    ui::ProgressBar* bar = scoreProgress.get();
    if (bar == nullptr) return 0.0f;
    if (auto* widget = bar->node()->GetComponent<ui::Widget>()) return widget->width;
    if (ui::Sprite* fill = bar->foreground.get()) return fill->width;
    return 0.0f;
}

void ScoreGageContainer::Initialize() {
    const StageData* stage = Common::nowStageData.get();
    if (stage == nullptr) engine::Log::Warning("ScoreGageContainer: no stage is being played");
    oneStarScore = stage != nullptr ? stage->score0 : 0;
    twoStarScore = stage != nullptr ? stage->score1 : 0;
    threeStarScore = stage != nullptr ? stage->score2 : 0;
    currentSocre = 0;
    RefreshLabel();
    if (scoreProgress) scoreProgress->SetValue(0.0f);
    const float width = BarWidth();
    const int scores[3] = {oneStarScore, twoStarScore, threeStarScore};
    engine::Node* stars[3] = {oneStar.get(), twoStar.get(), threeStar.get()};
    for (int i = 0; i < 3; ++i) {
        if (stars[i] == nullptr) continue;
        // Stars sit where the bar will be when their score is reached: thresholds 8, 16 and 24 on
        // a bar 300 wide give x = 100, 200 and 300. The casts avoid integer division, which would
        // turn 8/24 into 0. A third threshold of zero or less would be no valid divisor, so all
        // stars then go to the right end.
        const float x = i == 2 || threeStarScore <= 0
                            ? width
                            : static_cast<float>(scores[i]) / static_cast<float>(threeStarScore) * width;
        stars[i]->SetLocalPosition(glm::vec3(x, 0.0f, 0.0f));
        if (engine::Node* star = stars[i]->Find("Star")) star->SetLocalScale(glm::vec3(0.8f));
    }
    starStep = StarStepType::Zero;
}

// Reaching the mark exactly still shows both numbers, "24/24"; from 25 on the score is alone.
void ScoreGageContainer::RefreshLabel() {
    if (!scoreLabel) return;
    // Past the gold mark the score stands alone: "27/24" reads as a broken fraction.
    if (currentSocre > threeStarScore)
        scoreLabel->SetText(FormatText("[FFB800FF]{0}[-]", {currentSocre}));
    else
        scoreLabel->SetText(FormatText("[FFB800FF]{0}[-]/{1}", {currentSocre, threeStarScore}));
}

// The bar is left alone when the third threshold is not positive, which also avoids a division by
// zero.
void ScoreGageContainer::AddScore(int addScore) {
    currentSocre += addScore;
    RefreshLabel();
    if (scoreLabel) match_ui::ReplayTweens(scoreLabel->node());
    if (scoreProgress && threeStarScore > 0)
        scoreProgress->SetValue(static_cast<float>(currentSocre) / static_cast<float>(threeStarScore));
    // A loop, because one hit can pass several thresholds. With 8, 16 and 24, going from 6 to 18
    // passes steps 0 and 1 and stops at 24: two stars light and the medal sound is asked for
    // twice. starStep never goes down here, so a negative addScore takes no star back.
    while (starStep < StarStepType::Three) {
        const int step = static_cast<int>(starStep);
        const int needed = step == 0 ? oneStarScore : step == 1 ? twoStarScore : threeStarScore;
        if (currentSocre < needed) break;
        starStep = static_cast<StarStepType>(step + 1);
        engine::Node* group = step == 0 ? oneStar.get() : step == 1 ? twoStar.get() : threeStar.get();
        if (group != nullptr) {
            for (ui::Sprite* sprite : group->GetComponentsInChildren<ui::Sprite>(true))
                match_ui::ReplayTweens(sprite->node());
        }
        SoundManager::Instance()->PlaySFX("std_medal");
    }
}

}  // namespace rr
