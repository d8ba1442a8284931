/*
 * Shows a numbered stage's mission and starting bullet count and passes its score to the score
 * bar. Initialize resets the bar, so it belongs before the first AddScore.
 */
#include "match/StageInfoTopInfoContainer.h"

#include "match/ScoreGageContainer.h"
#include "ui/Label.h"

namespace rr {

void StageInfoTopInfoContainer::Reflect(engine::TypeBuilder<StageInfoTopInfoContainer>& t) {
    t.Field("missionLabel", &StageInfoTopInfoContainer::missionLabel)
        .Field("remainBulletLabel", &StageInfoTopInfoContainer::remainBulletLabel)
        .Field("scoreGageContainer", &StageInfoTopInfoContainer::scoreGageContainer);
}

void StageInfoTopInfoContainer::Initialize(const std::string& mission, int remainBulletCount) {
    if (scoreGageContainer) scoreGageContainer->Initialize();
    if (missionLabel) missionLabel->SetText(mission);
    if (remainBulletLabel) remainBulletLabel->SetText(std::to_string(remainBulletCount));
}

// Takes the points of one shot, not the total; passing a total would count earlier shots again.
void StageInfoTopInfoContainer::AddScore(int addScore) {
    if (scoreGageContainer) scoreGageContainer->AddScore(addScore);
}

}  // namespace rr
