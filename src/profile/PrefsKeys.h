/*
 * Lists the settings that Prefs can address and supplies the table that links each enumerator to
 * its name. Prefs::KeyName turns an enumerator into text, and that text is the key in the
 * preference store; the number is not stored as part of it. An enumerator can therefore be
 * renumbered without losing saved values, but not renamed. A new setting needs a line in the enum
 * and one in the table.
 */
#pragma once
#include <array>

#include "core/EnumNames.h"

namespace rr {

// Names of the checked settings entries; the entry name is the enumerator's name.
enum class PrefsKeys {
    ClientDataVersion = 0,
    GameUserId = 1,
    Skey = 2,
    SettingBGM = 3,  // music on
    SettingSFX = 4,  // sound effects on
    SettingPush = 5,
    PushId = 6,
    LowQuality = 7,
    ViewActiveCutIn = 8,
    PlayerGameSpeed2X = 9,
    EnemyGameSpeed2X = 10,
    NewUnit = 11,
    NewSkill = 12,
    IntroMove = 13,
    NoticeBannerStopShowToday = 14,
    SocialLoginType = 15,
    UserAgreement = 16,
    VoiceDataDownload = 17,
    FirstRunApp = 18,
    WithPlay = 19,
    BattleWatchingReplay = 20,
    ShowedNoticeNo = 21,
    // ProfileComponents.cpp loads and saves this entry for Common, with an empty string as the
    // default.
    Language = 22,  // chosen text language by name
    ClientBundleVersion = 23,
    ChargeShopPopupDisable = 24,
    TriggerValues = 25,
    ReviewPopupShowCount = 26,  // times the review prompt was shown
    Vibrate = 27,               // vibration on
    ApplyPrivate = 28,          // privacy notice accepted
    isFirstPlay = 29,           // the lobby has not been opened yet
    isAgreeGDPR = 30,
    is_GDPR_EU_Country = 31,
    // Equals the number of settings before it, which run from 0 to 31. A new setting goes in front
    // of it and raises it by one.
    Size = 32,
};

// Name table for PrefsKeys, in the same order as the enum and with Size included, which makes 33
// entries. The array takes its length from the list, so the compiler does not report an enumerator
// left out here.
template <>
struct EnumTraits<PrefsKeys> {
    static constexpr std::string_view typeName = "PrefsKeys";
    static constexpr std::array entries = {
        RR_ENUM_ENTRY(PrefsKeys, ClientDataVersion),
        RR_ENUM_ENTRY(PrefsKeys, GameUserId),
        RR_ENUM_ENTRY(PrefsKeys, Skey),
        RR_ENUM_ENTRY(PrefsKeys, SettingBGM),
        RR_ENUM_ENTRY(PrefsKeys, SettingSFX),
        RR_ENUM_ENTRY(PrefsKeys, SettingPush),
        RR_ENUM_ENTRY(PrefsKeys, PushId),
        RR_ENUM_ENTRY(PrefsKeys, LowQuality),
        RR_ENUM_ENTRY(PrefsKeys, ViewActiveCutIn),
        RR_ENUM_ENTRY(PrefsKeys, PlayerGameSpeed2X),
        RR_ENUM_ENTRY(PrefsKeys, EnemyGameSpeed2X),
        RR_ENUM_ENTRY(PrefsKeys, NewUnit),
        RR_ENUM_ENTRY(PrefsKeys, NewSkill),
        RR_ENUM_ENTRY(PrefsKeys, IntroMove),
        RR_ENUM_ENTRY(PrefsKeys, NoticeBannerStopShowToday),
        RR_ENUM_ENTRY(PrefsKeys, SocialLoginType),
        RR_ENUM_ENTRY(PrefsKeys, UserAgreement),
        RR_ENUM_ENTRY(PrefsKeys, VoiceDataDownload),
        RR_ENUM_ENTRY(PrefsKeys, FirstRunApp),
        RR_ENUM_ENTRY(PrefsKeys, WithPlay),
        RR_ENUM_ENTRY(PrefsKeys, BattleWatchingReplay),
        RR_ENUM_ENTRY(PrefsKeys, ShowedNoticeNo),
        RR_ENUM_ENTRY(PrefsKeys, Language),
        RR_ENUM_ENTRY(PrefsKeys, ClientBundleVersion),
        RR_ENUM_ENTRY(PrefsKeys, ChargeShopPopupDisable),
        RR_ENUM_ENTRY(PrefsKeys, TriggerValues),
        RR_ENUM_ENTRY(PrefsKeys, ReviewPopupShowCount),
        RR_ENUM_ENTRY(PrefsKeys, Vibrate),
        RR_ENUM_ENTRY(PrefsKeys, ApplyPrivate),
        RR_ENUM_ENTRY(PrefsKeys, isFirstPlay),
        RR_ENUM_ENTRY(PrefsKeys, isAgreeGDPR),
        RR_ENUM_ENTRY(PrefsKeys, is_GDPR_EU_Country),
        RR_ENUM_ENTRY(PrefsKeys, Size),
    };
};

}  // namespace rr
