/*
 * Guards the game's enumerations in three ways: fixed numbers are checked while compiling, the
 * name tables are checked entry by entry at run time, and a small component shows that scene files
 * can fill enum fields. The same names serve for parsing, for log messages and for scene data, so
 * renaming an enumerator also affects existing scene files.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/Enums.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "support/EngineTest.h"

namespace rr::test {

namespace {

// Stored numbers are part of the save and packet formats.
static_assert(static_cast<int>(GamePlayMode::OfflineBattle) == 8 &&
              static_cast<int>(GamePlayMode::Size) == 9);
static_assert(static_cast<int>(InGameFlowState::Network_End) == 9);
static_assert(static_cast<int>(PlayerActionState::Reload) == 6);
static_assert(static_cast<int>(MedalType::Size) == 3);
// The count is one more than the last number because the values start at 0.
static_assert(static_cast<int>(LanguageType::Hindi) == 15 && kLanguageCount == 16);
static_assert(static_cast<int>(MapType::DesertMap) == 4);
static_assert(static_cast<int>(RewardType::Energy) == 4);

// Every enumerator's name parses back to it and the table covers each value once, in order.
template <class E>
void ExpectRoundTrip() {
    const auto& entries = EnumTraits<E>::entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The position in the table must equal the stored number, so OfflineBattle, which is 8,
        // has to sit at index 8. An entry left out in the middle shifts the later ones and fails
        // here.
        EXPECT_EQ(static_cast<std::size_t>(entries[i].value), i)
            << EnumTraits<E>::typeName << " " << entries[i].name;
        EXPECT_EQ(EnumName(entries[i].value), entries[i].name);
        EXPECT_EQ(TryParseEnum<E>(entries[i].name), entries[i].value);
    }
}

// The defaults differ from the values in the JSON below, so a field that was not read shows up as
// a mismatch.
struct ModeHolder : engine::Component {
    GamePlayMode mode = GamePlayMode::Size;
    LanguageType language = LanguageType::English;
    static void Reflect(engine::TypeBuilder<ModeHolder>& t) {
        t.Field("mode", &ModeHolder::mode);
        t.Field("language", &ModeHolder::language);
    }
};

}  // namespace

TEST(Enums, NamesAndValuesRoundTrip) {
    ExpectRoundTrip<GamePlayMode>();
    ExpectRoundTrip<InGameFlowState>();
    ExpectRoundTrip<StageEndState>();
    ExpectRoundTrip<MedalType>();
    ExpectRoundTrip<StarStepType>();
    ExpectRoundTrip<PlayerActionState>();
    ExpectRoundTrip<ItemType>();
    ExpectRoundTrip<MainMenuTab>();
    ExpectRoundTrip<SubMenuTab>();
    ExpectRoundTrip<HelpItemType>();
    ExpectRoundTrip<BuyType>();
    ExpectRoundTrip<RewardType>();
    ExpectRoundTrip<MapType>();
    ExpectRoundTrip<MainLobbyMenu>();
    ExpectRoundTrip<SelectedLobbyType>();
    ExpectRoundTrip<LanguageType>();
}

TEST(Enums, UnknownNameIsReportedWithTheEnumerationAndTheText) {
    engine::LogCapture log;
    EXPECT_EQ(ParseEnum<GamePlayMode>("multi_1"), std::nullopt);  // case-sensitive
    // The message joins the type name and the text with nothing between them.
    EXPECT_TRUE(log.Contains("Not found Enum-Value : GamePlayModemulti_1"));
    EXPECT_EQ(ParseEnum<HelpItemType>("Zoom"), HelpItemType::Zoom);
    // Still one after the successful parse of "Zoom", so only a failed lookup writes to the log.
    EXPECT_EQ(log.Count("Not found Enum-Value"), 1);
    // A value without a table entry comes out as its digits.
    EXPECT_EQ(EnumName(static_cast<MapType>(17)), "17");
}

using EnumSceneTest = EngineTest;

TEST_F(EnumSceneTest, SceneFilesSpellGameEnumeratorsByName) {
    // Registered before reading, because the JSON refers to the component by this name.
    engine::RegisterComponent<ModeHolder>("EnumTestModeHolder");
    auto prefab = engine::SceneFormat::ReadPrefab(nlohmann::json::parse(R"({"name": "Holder", "components": [
            {"type": "EnumTestModeHolder", "mode": "OfflineBattle", "language": 4}]})"),
                                                  "inline");
    ASSERT_NE(prefab, nullptr);
    auto* holder = prefab->GetComponent<ModeHolder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->mode, GamePlayMode::OfflineBattle);
    // The file gives this field as the number 4, so plain numbers are accepted beside names.
    EXPECT_EQ(holder->language, LanguageType::Chinese_Traditional);

    engine::LogCapture log;
    // One unknown enumerator rejects the whole prefab instead of leaving the field at its default,
    // and the log names the offending text.
    EXPECT_EQ(engine::SceneFormat::ReadPrefab(nlohmann::json::parse(R"({"name": "Bad", "components": [
                      {"type": "EnumTestModeHolder", "mode": "Multi_6"}]})"),
                                              "inline"),
              nullptr);
    EXPECT_TRUE(log.Contains("Multi_6"));
}

}  // namespace rr::test
