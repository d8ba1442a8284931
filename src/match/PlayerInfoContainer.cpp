/*
 * Fills one player's panel and updates it during the match. Initialize brings the panel to its
 * starting state, and SetWinTrophy then uses trophyCount as the index of the next trophy to show.
 * Widget references that are not set are skipped, so a panel may lack some of its parts.
 */
#include "match/PlayerInfoContainer.h"

#include <limits>

#include "core/Format.h"
#include "engine/Node.h"
#include "match/MatchUi.h"
#include "text/StringDatabase.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/TextureWidget.h"

namespace rr {

void PlayerInfoContainer::Reflect(engine::TypeBuilder<PlayerInfoContainer>& t) {
    t.Field("nameLabel", &PlayerInfoContainer::nameLabel)
        .Field("iconTexture", &PlayerInfoContainer::iconTexture)
        .Field("trophys", &PlayerInfoContainer::trophys)
        .Field("scoreLabel", &PlayerInfoContainer::scoreLabel)
        .Field("shootOffLabel", &PlayerInfoContainer::shootOffLabel)
        .Field("isTurnBG", &PlayerInfoContainer::isTurnBG)
        .Field("trophyCount", &PlayerInfoContainer::trophyCount)
        .Field("emoticonSprite", &PlayerInfoContainer::emoticonSprite)
        .Field("flagSprite", &PlayerInfoContainer::flagSprite);
}

void PlayerInfoContainer::Awake() {
    if (emoticonSprite) match_ui::SetActive(emoticonSprite->node(), false);
}

void PlayerInfoContainer::Initialize(const std::string& name, const engine::Texture* icon,
                                     const std::string& flagName) {
    ResetScore(0);
    if (nameLabel) {
        nameLabel->SetText(name);
        match_ui::SetActive(nameLabel->node(), true);
    }
    // Goes together with hiding the trophies below: the next SetWinTrophy starts again at the
    // leftmost one.
    trophyCount = 0;
    // A null icon leaves the picture that is already there.
    if (icon != nullptr && iconTexture) iconTexture->SetTexture(icon);
    for (auto& trophy : trophys)
        match_ui::SetActive(trophy.get(), false);
    if (flagSprite) {
        if (flagName.empty()) {
            match_ui::SetActive(flagSprite->node(), false);
        } else {
            flagSprite->SetSpriteName(flagName);
            match_ui::SetActive(flagSprite->node(), true);
        }
    }
    if (shootOffLabel) {
        shootOffLabel->SetText("");
        match_ui::SetActive(shootOffLabel->node(), false);
    }
}

// A lost set takes a slot too, with the losing sprite and no background. After a win and a loss,
// slots 0 and 1 are showing and trophyCount is 2. Once the slots are used up, further calls do
// nothing.
void PlayerInfoContainer::SetWinTrophy(bool isWin) {
    if (trophyCount < 0 || trophyCount >= static_cast<int>(trophys.size())) return;
    engine::Node* trophy = trophys[static_cast<std::size_t>(trophyCount)].get();
    if (trophy != nullptr) {
        match_ui::ReplayTweens(trophy);
        if (!isWin) {
            if (auto* sprite = trophy->GetComponent<ui::Sprite>()) sprite->SetSpriteName("trophy_lose");
            match_ui::SetActive(trophy->Find("BG"), false);
        }
        match_ui::SetActive(trophy, true);
    }
    // Counted even when the slot's reference is empty, so later sets keep their own places.
    ++trophyCount;
}

void PlayerInfoContainer::SetEmoticon(int emoticonIndex) {
    if (!emoticonSprite) return;
    emoticonSprite->SetSpriteName("Emoticon_" + std::to_string(emoticonIndex));
    match_ui::ReplayTweens(emoticonSprite->node());
    match_ui::SetActive(emoticonSprite->node(), true);
}

// Groups thousands and still shows a digit for zero: 1234 gives "1,234" and 0 gives "0".
void PlayerInfoContainer::ResetScore(int score) {
    if (scoreLabel) scoreLabel->SetText(FormatNumber(score, "#,0"));
}

// The exact float comparison works because the miss value is a marker that is assigned, not
// calculated. Other distances show at most two decimals: 3.70 reads "3.7" and 12 reads "12".
void PlayerInfoContainer::SetShootOffValue(float value) {
    if (!shootOffLabel) return;
    // The word and the unit in the player's language ("MISS", "3.7CM" in English).
    shootOffLabel->SetText(value == std::numeric_limits<float>::max()
                               ? StringDatabase::GetString("UI_InGame_Miss")
                               : FormatNumber(value, "0.##") +
                                     StringDatabase::GetString("UI_InGame_ShootOffUnit"));
    match_ui::SetActive(shootOffLabel->node(), true);
}

// Hides the label and leaves its text; the next SetShootOffValue writes new text before showing it
// again.
void PlayerInfoContainer::ResetShootOffValue() {
    if (shootOffLabel) match_ui::SetActive(shootOffLabel->node(), false);
}

}  // namespace rr
