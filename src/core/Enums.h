#pragma once
#include "core/EnumNames.h"

// The game's shared enumerations. Their numbers are stored in the profile and sent in match packets, so they
// never change; files spell them by name.

namespace rr {

// What is being played.
enum class GamePlayMode : int {
    Single_Stage = 0,   // a numbered stage of the stage map
    Single_Mode = 1,    // a time race
    Single_Mini = 2,    // the mini game
    Multi_1 = 3,        // one-against-one match at stake 0
    Multi_2 = 4,        // stake 1
    Multi_3 = 5,        // stake 2
    Multi_4 = 6,        // stake 3
    Multi_5 = 7,        // stake 4
    OfflineBattle = 8,  // two players taking turns on one phone
    Size = 9,           // no mode chosen
};

// Phases of a match as the player sees them.
enum class InGameFlowState : int {
    Initilaize = 0,           // the stage is being built
    Start = 1,                // the start banner
    Wait = 2,                 // the player may raise the rifle and aim
    Network_Wait = 3,         // the rival's turn
    Network_TurnStart = 4,    // the player's turn begins
    Network_TurnTimeOut = 5,  // the turn clock ran out
    FlyBullet = 6,            // the bullet is in flight, controls off
    ReachedBullet = 7,        // the hit is being shown
    End = 8,                  // the result screen
    Network_End = 9,          // the match result of a two-player match
    Size = 10,
};

enum class StageEndState : int {
    NotYet = 0,   // still playing
    Success = 1,  // passed
    Fail = 2,     // failed
    Size = 3,
};

// Medal of a stage; the profile stores Size for a stage without one, which ranks below bronze.
enum class MedalType : int {
    BronzeMedal = 0,
    SilverMedal = 1,
    GoldMedal = 2,
    Size = 3,
};

// Stars lit on the score bar.
enum class StarStepType : int {
    Zero = 0,
    One = 1,
    Two = 2,
    Three = 3,
    Size = 4,
};

// What the shooter is doing.
enum class PlayerActionState : int {
    Wait = 0,           // rifle lowered
    Equip = 1,          // raising the rifle
    FireReady = 2,      // raised, ready to zoom
    Zoom = 3,           // zooming into the scope
    FireZoomReady = 4,  // aiming through the scope
    Rmove = 5,          // lowering the rifle
    Reload = 6,         // reloading after a shot
    Size = 7,
};

enum class ItemType : int {
    Rifle = 0,
    Bullet = 1,
    Gear = 2,
    HelpItem = 3,
    Size = 4,
};

// Tabs of the equipment screen.
enum class MainMenuTab : int {
    Rifle = 0,
    Bullet = 1,
    Gear = 2,
    HelpItem = 3,
    Size = 4,
};

enum class SubMenuTab : int {
    Standard = 0,  // items sold for gold
    Premium = 1,   // items sold for dia
    Owned = 2,     // items the player has
    Size = 3,
};

enum class HelpItemType : int {
    DiableWind = 0,  // cancels the wind of one shot
    Zoom = 1,        // zooms the scope further
    Size = 2,
};

enum class BuyType : int {
    Gold = 0,
    Dia = 1,
};

enum class RewardType : int {
    None = 0,
    Gold = 1,
    Dia = 2,
    Exp = 3,
    Energy = 4,
};

enum class MapType : int {
    OutDoorStadiumMap = 0,
    IndoorStadiumMap = 1,
    FunkyNightMap = 2,
    ForestMap = 3,
    DesertMap = 4,
};

// The tab the lobby opens on.
enum class MainLobbyMenu : int {
    Stage = 0,
    TimeRace = 1,
    Multi = 2,
    ItemShop = 3,
    Size = 4,
};

// The tab open in the lobby.
enum class SelectedLobbyType : int {
    Stage = 0,
    TimeRace = 1,
    Multi = 2,
    Equipment = 3,
    Size = 4,
};

// Interface languages; the string tables have one column named after each.
enum class LanguageType : int {
    English = 0,
    Korean = 1,
    Japanese = 2,
    Chinese_Simplified = 3,
    Chinese_Traditional = 4,
    Portuguese = 5,
    Spanish = 6,
    Indonesian = 7,
    French = 8,
    German = 9,
    Italian = 10,
    Russian = 11,
    Thai = 12,
    Turkish = 13,
    Vietnamese = 14,
    Hindi = 15,
    Size = 16,
};

template <>
struct EnumTraits<GamePlayMode> {
    using E = GamePlayMode;
    static constexpr std::string_view typeName = "GamePlayMode";
    static constexpr std::array entries{
        RR_ENUM_ENTRY(E, Single_Stage), RR_ENUM_ENTRY(E, Single_Mode), RR_ENUM_ENTRY(E, Single_Mini),
        RR_ENUM_ENTRY(E, Multi_1),      RR_ENUM_ENTRY(E, Multi_2),     RR_ENUM_ENTRY(E, Multi_3),
        RR_ENUM_ENTRY(E, Multi_4),      RR_ENUM_ENTRY(E, Multi_5),     RR_ENUM_ENTRY(E, OfflineBattle),
        RR_ENUM_ENTRY(E, Size),
    };
};

template <>
struct EnumTraits<InGameFlowState> {
    using E = InGameFlowState;
    static constexpr std::string_view typeName = "InGameFlowState";
    static constexpr std::array entries{
        RR_ENUM_ENTRY(E, Initilaize),
        RR_ENUM_ENTRY(E, Start),
        RR_ENUM_ENTRY(E, Wait),
        RR_ENUM_ENTRY(E, Network_Wait),
        RR_ENUM_ENTRY(E, Network_TurnStart),
        RR_ENUM_ENTRY(E, Network_TurnTimeOut),
        RR_ENUM_ENTRY(E, FlyBullet),
        RR_ENUM_ENTRY(E, ReachedBullet),
        RR_ENUM_ENTRY(E, End),
        RR_ENUM_ENTRY(E, Network_End),
        RR_ENUM_ENTRY(E, Size),
    };
};

template <>
struct EnumTraits<StageEndState> {
    using E = StageEndState;
    static constexpr std::string_view typeName = "StageEndState";
    static constexpr std::array entries{RR_ENUM_ENTRY(E, NotYet), RR_ENUM_ENTRY(E, Success),
                                        RR_ENUM_ENTRY(E, Fail), RR_ENUM_ENTRY(E, Size)};
};

template <>
struct EnumTraits<MedalType> {
    using E = MedalType;
    static constexpr std::string_view typeName = "MedalType";
    static constexpr std::array entries{RR_ENUM_ENTRY(E, BronzeMedal), RR_ENUM_ENTRY(E, SilverMedal),
                                        RR_ENUM_ENTRY(E, GoldMedal), RR_ENUM_ENTRY(E, Size)};
};

template <>
struct EnumTraits<StarStepType> {
    using E = StarStepType;
    static constexpr std::string_view typeName = "StarStepType";
    static constexpr std::array entries{RR_ENUM_ENTRY(E, Zero), RR_ENUM_ENTRY(E, One), RR_ENUM_ENTRY(E, Two),
                                        RR_ENUM_ENTRY(E, Three), RR_ENUM_ENTRY(E, Size)};
};

template <>
struct EnumTraits<PlayerActionState> {
    using E = PlayerActionState;
    static constexpr std::string_view typeName = "PlayerActionState";
    static constexpr std::array entries{
        RR_ENUM_ENTRY(E, Wait),   RR_ENUM_ENTRY(E, Equip),         RR_ENUM_ENTRY(E, FireReady),
        RR_ENUM_ENTRY(E, Zoom),   RR_ENUM_ENTRY(E, FireZoomReady), RR_ENUM_ENTRY(E, Rmove),
        RR_ENUM_ENTRY(E, Reload), RR_ENUM_ENTRY(E, Size),
    };
};

template <>
struct EnumTraits<ItemType> {
    using E = ItemType;
    static constexpr std::string_view typeName = "ItemType";
    static constexpr std::array entries{RR_ENUM_ENTRY(E, Rifle), RR_ENUM_ENTRY(E, Bullet),
                                        RR_ENUM_ENTRY(E, Gear), RR_ENUM_ENTRY(E, HelpItem),
                                        RR_ENUM_ENTRY(E, Size)};
};

template <>
struct EnumTraits<MainMenuTab> {
    using E = MainMenuTab;
    static constexpr std::string_view typeName = "MainMenuTab";
    static constexpr std::array entries{RR_ENUM_ENTRY(E, Rifle), RR_ENUM_ENTRY(E, Bullet),
                                        RR_ENUM_ENTRY(E, Gear), RR_ENUM_ENTRY(E, HelpItem),
                                        RR_ENUM_ENTRY(E, Size)};
};

template <>
struct EnumTraits<SubMenuTab> {
    using E = SubMenuTab;
    static constexpr std::string_view typeName = "SubMenuTab";
    static constexpr std::array entries{RR_ENUM_ENTRY(E, Standard), RR_ENUM_ENTRY(E, Premium),
                                        RR_ENUM_ENTRY(E, Owned), RR_ENUM_ENTRY(E, Size)};
};

template <>
struct EnumTraits<HelpItemType> {
    using E = HelpItemType;
    static constexpr std::string_view typeName = "HelpItemType";
    static constexpr std::array entries{RR_ENUM_ENTRY(E, DiableWind), RR_ENUM_ENTRY(E, Zoom),
                                        RR_ENUM_ENTRY(E, Size)};
};

template <>
struct EnumTraits<BuyType> {
    using E = BuyType;
    static constexpr std::string_view typeName = "BuyType";
    static constexpr std::array entries{RR_ENUM_ENTRY(E, Gold), RR_ENUM_ENTRY(E, Dia)};
};

template <>
struct EnumTraits<RewardType> {
    using E = RewardType;
    static constexpr std::string_view typeName = "RewardType";
    static constexpr std::array entries{RR_ENUM_ENTRY(E, None), RR_ENUM_ENTRY(E, Gold), RR_ENUM_ENTRY(E, Dia),
                                        RR_ENUM_ENTRY(E, Exp), RR_ENUM_ENTRY(E, Energy)};
};

template <>
struct EnumTraits<MapType> {
    using E = MapType;
    static constexpr std::string_view typeName = "MapType";
    static constexpr std::array entries{RR_ENUM_ENTRY(E, OutDoorStadiumMap),
                                        RR_ENUM_ENTRY(E, IndoorStadiumMap), RR_ENUM_ENTRY(E, FunkyNightMap),
                                        RR_ENUM_ENTRY(E, ForestMap), RR_ENUM_ENTRY(E, DesertMap)};
};

template <>
struct EnumTraits<MainLobbyMenu> {
    using E = MainLobbyMenu;
    static constexpr std::string_view typeName = "MainLobbyMenu";
    static constexpr std::array entries{RR_ENUM_ENTRY(E, Stage), RR_ENUM_ENTRY(E, TimeRace),
                                        RR_ENUM_ENTRY(E, Multi), RR_ENUM_ENTRY(E, ItemShop),
                                        RR_ENUM_ENTRY(E, Size)};
};

template <>
struct EnumTraits<SelectedLobbyType> {
    using E = SelectedLobbyType;
    static constexpr std::string_view typeName = "SelectedLobbyType";
    static constexpr std::array entries{RR_ENUM_ENTRY(E, Stage), RR_ENUM_ENTRY(E, TimeRace),
                                        RR_ENUM_ENTRY(E, Multi), RR_ENUM_ENTRY(E, Equipment),
                                        RR_ENUM_ENTRY(E, Size)};
};

template <>
struct EnumTraits<LanguageType> {
    using E = LanguageType;
    static constexpr std::string_view typeName = "LanguageType";
    static constexpr std::array entries{
        RR_ENUM_ENTRY(E, English),
        RR_ENUM_ENTRY(E, Korean),
        RR_ENUM_ENTRY(E, Japanese),
        RR_ENUM_ENTRY(E, Chinese_Simplified),
        RR_ENUM_ENTRY(E, Chinese_Traditional),
        RR_ENUM_ENTRY(E, Portuguese),
        RR_ENUM_ENTRY(E, Spanish),
        RR_ENUM_ENTRY(E, Indonesian),
        RR_ENUM_ENTRY(E, French),
        RR_ENUM_ENTRY(E, German),
        RR_ENUM_ENTRY(E, Italian),
        RR_ENUM_ENTRY(E, Russian),
        RR_ENUM_ENTRY(E, Thai),
        RR_ENUM_ENTRY(E, Turkish),
        RR_ENUM_ENTRY(E, Vietnamese),
        RR_ENUM_ENTRY(E, Hindi),
        RR_ENUM_ENTRY(E, Size),
    };
};

// The sixteen interface languages, in column order (Size excluded).
inline constexpr int kLanguageCount = static_cast<int>(LanguageType::Size);

}  // namespace rr
