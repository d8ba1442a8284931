/*
 * Checks that a LocalizedLabel writes the text for its key into the Label on the same node. The
 * tests load kData into the static StringDatabase for one language, build a caption and run a
 * frame so that it starts. A later language change shows after the node is switched on again or
 * receives Refresh, not after a frame alone.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/CoreComponents.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "support/EngineTest.h"
#include "text/LocalizedLabel.h"
#include "text/StringDatabase.h"
#include "text/TextComponents.h"
#include "ui/Label.h"

namespace rr::test {

namespace {

// The raw literal keeps both backslashes, so the parsed text holds a backslash and an n, as a
// content file would. The database turns the pair into a line break.
const nlohmann::json kData = nlohmann::json::parse(R"({
  "languageData": [
    {"StrKey": "UI_InGame_Ready", "English": "READY", "Korean": "준비", "German": "BEREIT"},
    {"StrKey": "UI_Two_Lines", "English": "First\\nSecond", "Korean": "첫째\\n둘째"}
  ]
})");

class LocalizedLabelTest : public EngineTest {
  protected:
    // One test reads a prefab by component type names and another calls Refresh by name, so the
    // types are registered before any test body runs.
    LocalizedLabelTest() {
        RegisterCoreComponents();
        RegisterTextComponents();
    }
    ~LocalizedLabelTest() override { StringDatabase::Clear(); }

    // A caption as the content writes it: a Label with its English fallback and the key beside it.
    ui::Label* Caption(const std::string& key, const std::string& fallback = "fallback") {
        engine::Node* node = engine.CreateNode("Caption");
        auto* label = node->AddComponent<ui::Label>();
        label->SetText(fallback);
        // The key is set after the component is added but before the next frame, in time for the
        // caption's start.
        node->AddComponent<LocalizedLabel>()->key = key;
        return label;
    }
};

}  // namespace

TEST_F(LocalizedLabelTest, StartShowsTheKeysTextInTheChosenLanguage) {
    struct Case {
        LanguageType language;
        const char* key;
        const char* text;
    } cases[] = {
        {LanguageType::Korean, "UI_InGame_Ready", "준비"},
        {LanguageType::German, "UI_InGame_Ready", "BEREIT"},
        {LanguageType::English, "UI_InGame_Ready", "READY"},
        {LanguageType::Hindi, "UI_InGame_Ready",
         "READY"},  // no Hindi column: the table falls back to English
        {LanguageType::Korean, "UI_Two_Lines", "첫째\n둘째"},
        {LanguageType::Korean, "UI_Not_In_Table", "[STRING]"},  // what GetString gives, not the fallback
        {LanguageType::English, "", "[STRING]"},
    };
    // Each pass reloads the table in its language and checks a new caption, as one that has
    // started would not follow the change.
    for (const Case& c : cases) {
        ASSERT_TRUE(StringDatabase::Initialize(kData, c.language));
        ui::Label* label = Caption(c.key);
        Frame();
        EXPECT_EQ(label->GetText(), c.text) << EnumName(c.language) << " " << c.key;
        // Ties the caption to the database for the same key, so the placeholder has to match there
        // as well.
        EXPECT_EQ(label->GetText(), StringDatabase::GetString(c.key));
    }
}

TEST_F(LocalizedLabelTest, TheFallbackStaysUntilTheCaptionStarts) {
    ASSERT_TRUE(StringDatabase::Initialize(kData, LanguageType::Korean));
    ui::Label* label = Caption("UI_InGame_Ready", "READY");
    EXPECT_EQ(label->GetText(), "READY");
    Frame();
    EXPECT_EQ(label->GetText(), "준비");
}

TEST_F(LocalizedLabelTest, ReEnablingOrRefreshingShowsTheLanguageChosenSince) {
    ASSERT_TRUE(StringDatabase::Initialize(kData, LanguageType::English));
    ui::Label* label = Caption("UI_InGame_Ready");
    engine::Node* node = label->node();
    Frame();
    ASSERT_EQ(label->GetText(), "READY");

    // A hidden caption keeps its text; switching it on again reads the table anew.
    node->SetActive(false);
    // The table changes while the node is off, so the frame below must leave the old text in
    // place.
    ASSERT_TRUE(StringDatabase::Initialize(kData, LanguageType::Korean));
    Frame();
    EXPECT_EQ(label->GetText(), "READY");
    node->SetActive(true);
    // No frame runs in between: the text is renewed inside SetActive.
    EXPECT_EQ(label->GetText(), "준비");

    // A caption on screen follows a language change when it is told to by name.
    ASSERT_TRUE(StringDatabase::Initialize(kData, LanguageType::German));
    Frame();
    EXPECT_EQ(label->GetText(), "준비");
    // The message is handled at once, and its true result shows that a component on the node
    // answered to the name.
    EXPECT_TRUE(engine::SendMessage(node, "Refresh"));
    EXPECT_EQ(label->GetText(), "BEREIT");
}

TEST_F(LocalizedLabelTest, ANodeWithoutALabelIsReportedAndLeftAlone) {
    ASSERT_TRUE(StringDatabase::Initialize(kData, LanguageType::Korean));
    engine::Node* node = engine.CreateNode("NoLabel");
    node->AddComponent<LocalizedLabel>()->key = "UI_InGame_Ready";
    engine::LogCapture log;
    Frame();
    // Stops the test here if nothing was logged, because the next line reads the last entry.
    ASSERT_FALSE(log.lines().empty());
    // The report must name the key, so the faulty caption can be found in the content.
    EXPECT_NE(log.lines().back().text.find("UI_InGame_Ready"), std::string::npos) << log.lines().back().text;
    // The missing Label is not added as a way out.
    EXPECT_EQ(node->GetComponent<ui::Label>(), nullptr);
}

TEST_F(LocalizedLabelTest, ContentNamesTheKeyInTheCaptionsFields) {
    const auto document = nlohmann::json::parse(R"({"name": "ReadyLabel", "components": [
        {"type": "Label", "text": "READY"}, {"type": "LocalizedLabel", "key": "UI_InGame_Ready"}]})");
    std::unique_ptr<engine::Node> node = engine::SceneFormat::ReadPrefab(document, "test");
    ASSERT_NE(node, nullptr);
    auto* localized = node->GetComponent<LocalizedLabel>();
    ASSERT_NE(localized, nullptr);
    EXPECT_EQ(localized->key, "UI_InGame_Ready");
    // No frame has run, so the caption has not started and still shows the text written in the
    // content.
    EXPECT_EQ(node->GetComponent<ui::Label>()->GetText(), "READY");
}

}  // namespace rr::test
