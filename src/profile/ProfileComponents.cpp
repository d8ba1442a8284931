/*
 * Installs callbacks so that lower modules can reach the settings and the equipped arm without
 * depending on the profile; running it again just assigns them anew.
 */
#include "profile/ProfileComponents.h"

#include "core/Common.h"
#include "core/GameManager.h"
#include "data/ArmData.h"
#include "data/GameDataBase.h"
#include "profile/Prefs.h"
#include "profile/PrefsKeys.h"
#include "profile/UserInfo.h"

namespace rr {

void RegisterProfileComponents() {
    Common::LanguageLinks().load = [] { return Prefs::GetString(PrefsKeys::Language, ""); };
    Common::LanguageLinks().save = [](std::string_view name) { Prefs::SetString(PrefsKeys::Language, name); };
    GameManager::Links().equippedGearBonus = [] {
        const UserInfo* user = Common::mainUserInfo.get();
        GameDataBase* data = GameDataBase::GetInstance();
        // Looked up on each call, so a change of arm counts at once; no user, data or arm gives a
        // default GearBonus.
        const ArmData* arm =
            user != nullptr && data != nullptr ? data->GetArmData(user->currentArmIndex) : nullptr;
        return arm != nullptr ? GearBonus{arm->loseBonus, arm->winBonus} : GearBonus{};
    };
}

}  // namespace rr
