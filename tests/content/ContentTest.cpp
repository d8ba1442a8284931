/*
 * Tests the game's content files in two ways: some tests parse the JSON and inspect it as data,
 * others read it through the engine and inspect the resulting nodes and components. The fixture
 * registers the component types and reads map scenes and the data file, while free functions turn
 * files into resource paths, names into numbers and JSON trees into flat node lists. Tests pass no
 * results to each other; what one needs it reads again. Map scenes stay detached, but stage
 * templates are instantiated and run for a frame before rays are cast at their boards. Because a
 * loop over an empty list passes unnoticed, many tests also demand a minimum count.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "audio/AudioComponents.h"
#include "core/CoreComponents.h"
#include "core/Enums.h"
#include "data/DataComponents.h"
#include "engine/Animation.h"
#include "engine/EngineComponents.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Physics.h"
#include "engine/Rendering.h"
#include "engine/Resources.h"
#include "lobby/LobbyComponents.h"
#include "match/InGameManager.h"
#include "match/MatchComponents.h"
#include "match/StageControllerBase.h"
#include "shooting/BulletController.h"
#include "shooting/GunBaseController.h"
#include "shooting/PlayerManager.h"
#include "shooting/ShootingComponents.h"
#include "shooting/TargetBoardBase.h"
#include "shooting/TargetBoardContatiner.h"
#include "support/EngineTest.h"
#include "text/TextComponents.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/UiComponents.h"

// Checks on the shipped scenes and prefabs: they load, name only resources that exist, wire the match
// controller to real nodes, and give every stage boards that a steady aim can hit in the centre.

namespace rr::test {
namespace {

namespace fs = std::filesystem;
using engine::Node;

// File names under Scenes, without extension. The caption exemptions marked "*" apply to exactly
// these scenes, so a map added here comes under those exemptions as well as the map tests.
const std::vector<std::string> kMapScenes = {"OutDoorStadiumMap", "InDoorStadiumMap", "FunkyNightMap",
                                             "ForestMap",         "DesertMap",        "SurvivalGameMap"};
// Height of the firing point above the ground. The scenes must place muzzle and ready camera at
// this y to within 1e-4, and the stage test casts its rays from it, so the two tests agree on
// where a shot starts.
constexpr float kEyeHeight = 1.6f;

// Called from the fixture's constructor, so the component types are registered before a test body
// reads its first scene or prefab.
void RegisterEverything() {
    RegisterGameComponents();
}

// A file that cannot be opened and one that is not valid JSON both give nullopt, so a caller can
// report the file but not which of the two went wrong.
std::optional<nlohmann::json> ReadJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    // The null argument means no parser callback and false turns exceptions off; bad text then
    // comes back as a discarded value, which the next line turns into nullopt.
    auto document = nlohmann::json::parse(in, nullptr, false);
    if (document.is_discarded()) return std::nullopt;
    return document;
}

// Resource path of a content file: "Prefabs/UI/BonusPopup" for assets/Prefabs/UI/BonusPopup.json.
std::string ResourcePathOf(const fs::path& file) {
    // With the assets folder cut off, the extension is dropped as well, since replace_extension
    // without an argument removes it. generic_string then writes forward slashes on every
    // platform, which comparisons such as "Scenes/Demo" rely on.
    fs::path relative = fs::relative(file, engine::Paths::AssetsDir());
    relative.replace_extension();
    return relative.generic_string();
}

// Lists the .json files below a folder of the assets, subfolders included. A folder that does not
// exist gives an empty list and no error, which is why callers check how many files they went
// through.
std::vector<fs::path> ContentFiles(const char* folder) {
    std::vector<fs::path> files;
    fs::path root = engine::Paths::AssetsDir() / folder;
    if (!fs::exists(root)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no fixed order; sorting makes failures come out in the same order on
    // every run and machine.
    std::sort(files.begin(), files.end());
    return files;
}

// Reads a whole string as a decimal number. "10" gives 10 and "-3" gives -3, while "10m" stops
// before the end and "" has no digits, so both give nullopt. This lets node names that are plain
// numbers be told from ordinary names.
std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Visits the node itself first, then its children depth first in their order. The visitor runs
// while the child lists are being walked, so it must not add or remove children.
void ForEachNode(Node* node, const std::function<void(Node*)>& visit) {
    visit(node);
    for (const auto& child : node->children())
        ForEachNode(child.get(), visit);
}

// Fixture shared by the tests here: its constructor prepares the component types, and its helpers
// read scenes and game data from the assets folder on demand, without caching them.
class ContentTest : public EngineTest {
  protected:
    ContentTest() { RegisterEverything(); }

    // Reads a map scene into detached nodes, so nothing in it starts running.
    std::vector<std::unique_ptr<Node>> ReadMapScene(const std::string& name) {
        // The returned list owns the nodes. Pointers taken from it, to nodes or their components,
        // last only as long as the list, so a test keeps it in a local variable while it inspects
        // them.
        std::vector<std::unique_ptr<Node>> roots;
        fs::path file = engine::Paths::AssetsDir() / "Scenes" / (name + ".json");
        auto document = engine::SceneFormat::ParseFile(file, name);
        // A file that does not parse leaves the list empty; tests treat an empty list, or a root
        // they cannot find in it, as the failure.
        if (document) engine::SceneFormat::ReadScene(*document, name, roots);
        return roots;
    }

    // Looks among the top-level nodes only and returns the first with that name, or null. A node
    // that has been moved under a parent is no longer found here.
    static Node* Root(const std::vector<std::unique_ptr<Node>>& roots, const std::string& name) {
        for (const auto& root : roots)
            if (root->name() == name) return root.get();
        return nullptr;
    }

    // Parses the data file anew on each call. A missing or broken file gives an empty object, so
    // its tables read as empty and the tests fail on their counts instead of on an exception.
    nlohmann::json Data() {
        auto data = ReadJson(engine::Paths::AssetsDir() / "Data" / "data.json");
        return data ? *data : nlohmann::json::object();
    }

    // Every stage template the data names: numbered stages, both layouts of each time race, the mini game.
    std::vector<std::string> StageTemplateNames() {
        // Names come in the order stages, races, mini game. A race record with prefab "X" adds
        // "X_0" and "X_1", so 300 stages, 10 races and one mini game make 300 + 20 + 1 = 321
        // names.
        nlohmann::json data = Data();
        std::vector<std::string> names;
        for (const auto& stage : data.value("StageData", nlohmann::json::array()))
            names.push_back(stage.value("prefab", ""));
        for (const auto& race : data.value("SingleModeData", nlohmann::json::array())) {
            names.push_back(race.value("prefab", "") + "_0");
            names.push_back(race.value("prefab", "") + "_1");
        }
        for (const auto& mini : data.value("SingleMiniData", nlohmann::json::array()))
            names.push_back(mini.value("prefab", ""));
        return names;
    }
};

TEST_F(ContentTest, EveryPrefabAndMapSceneLoads) {
    std::vector<fs::path> prefabs = ContentFiles("Prefabs");
    // Guards against a moved or empty folder, with which the loop below would have nothing to
    // check and the test would pass.
    ASSERT_GT(prefabs.size(), 300u);
    for (const fs::path& file : prefabs) {
        // A fresh capture for each file, so that the last log line quoted in a failure belongs to
        // this prefab and not to an earlier one.
        engine::LogCapture log;
        std::string path = ResourcePathOf(file);
        EXPECT_NE(engine.resources().LoadPrefab(path), nullptr)
            << path << ": " << (log.lines().empty() ? "" : log.lines().back().text);
        // The prefab was only compared with null and no pointer to it is kept, so it can be
        // unloaded before the next file is read.
        engine.resources().UnloadAll();
    }
    for (const std::string& name : kMapScenes) {
        engine::LogCapture log;
        EXPECT_FALSE(ReadMapScene(name).empty())
            << name << ": " << (log.lines().empty() ? "" : log.lines().back().text);
    }
}

// Walks a content file: every resource path, sprite name and hit sound it names must be in the package.
void CollectMissing(const nlohmann::json& j, const std::string& key, engine::Resources& resources,
                    const std::string& file, std::vector<std::string>& missing) {
    // Recursion carries the nearest object key down to the strings, because the key decides how a
    // bare name becomes a path. Strings are the only values examined; numbers, booleans and nulls
    // fall through.
    if (j.is_object()) {
        for (const auto& [k, v] : j.items())
            CollectMissing(v, k, resources, file, missing);
    } else if (j.is_array()) {
        // Array elements keep the key of the array, so a list of names under one key is checked
        // like a single name under it.
        for (const auto& v : j)
            CollectMissing(v, key, resources, file, missing);
    } else if (j.is_string()) {
        const std::string text = j.get<std::string>();
        std::string path;
        // The key is tried first, since sprite and hit sound fields hold bare names without their
        // folder. An empty hit sound matches none of the branches, leaves the path empty and so
        // counts as "no sound". Under other keys a string counts as a resource only if it starts
        // with one of the three folders; rfind with position 0 tests just that start.
        if (key == "spriteName")
            path = std::string(ui::Sprite::kFolder) + text;
        else if (key == "targetHitSoundName" && !text.empty())
            path = "Sound/SFX/" + text;
        else if (text.rfind("Graphics/", 0) == 0 || text.rfind("Prefabs/", 0) == 0 ||
                 text.rfind("Sound/", 0) == 0)
            path = text;
        // The message shows the text as the file has it, not the completed path, so it can be
        // searched for in the content.
        if (!path.empty() && !resources.Exists(path)) missing.push_back(file + ": " + key + " = " + text);
    }
}

// Works on the raw JSON and not on loaded nodes, so it also covers scenes outside the map list and
// fields inside components without knowing their types.
TEST_F(ContentTest, EveryResourceNamedByScenesAndPrefabsExists) {
    std::vector<fs::path> files = ContentFiles("Prefabs");
    for (const fs::path& scene : ContentFiles("Scenes"))
        files.push_back(scene);
    std::vector<std::string> missing;
    int checked = 0;
    for (const fs::path& file : files) {
        auto document = ReadJson(file);
        ASSERT_TRUE(document) << file;
        CollectMissing(*document, "", engine.resources(), ResourcePathOf(file), missing);
        ++checked;
    }
    // Counts files, not references: it shows that the content was really walked, even when nothing
    // is missing.
    EXPECT_GT(checked, 300);
    // Missing resources are gathered over all files and reported one failure each, so a single run
    // lists them all.
    for (const std::string& line : missing)
        ADD_FAILURE() << "missing resource: " << line;
}

// A button stores its action as a node and the name of a call. The test resolves that name through
// the type information of the components on the node, without pressing the button or running the
// call.
TEST_F(ContentTest, EveryButtonCallsAnOperationItsListenerOffers) {
    for (const std::string& name : kMapScenes) {
        auto roots = ReadMapScene(name);
        ASSERT_FALSE(roots.empty()) << name;
        int wired = 0;
        for (const auto& root : roots) {
            for (ui::Button* button : root->GetComponentsInChildren<ui::Button>(true)) {
                // A button without a call name is skipped as not wired; the count after the loop
                // keeps a map from passing by having no wired buttons at all.
                if (button->onClickCall.empty()) continue;
                Node* listener = button->onClickListener.get();
                // Asserted because the components of the listener are read next.
                ASSERT_NE(listener, nullptr) << name << ": " << button->node()->Path();
                // One component offering the call is enough; which one it is does not matter here.
                bool offered =
                    std::any_of(listener->components().begin(), listener->components().end(),
                                [&](const auto& c) { return c->type()->FindCall(button->onClickCall); });
                EXPECT_TRUE(offered) << name << ": " << button->node()->Path() << " calls "
                                     << button->onClickCall;
                ++wired;
            }
        }
        // A map must have at least this many wired buttons, so a scene whose wiring was lost as a
        // whole fails here.
        EXPECT_GE(wired, 8) << name;
    }
}

// A button that shows a face must also show what it does: an icon or a caption on it.
TEST_F(ContentTest, EveryVisibleButtonOfTheMatchAndLobbyScreensCarriesAnIconOrACaption) {
    // The lobby can go through ReadMapScene too, as that helper only needs a file name under
    // Scenes.
    std::vector<std::string> scenes = kMapScenes;
    scenes.push_back("1_Lobby");
    for (const std::string& name : scenes) {
        auto roots = ReadMapScene(name);
        ASSERT_FALSE(roots.empty()) << name;
        // Counts buttons with a visible face, those that the rule applies to.
        int faced = 0;
        for (const auto& root : roots) {
            for (ui::Button* button : root->GetComponentsInChildren<ui::Button>(true)) {
                const auto* face = button->node()->GetComponent<ui::Sprite>();
                // The developers' hidden corner shows no face; the blockers behind panels only dim the
                // scene and take stray taps, so they carry nothing to read.
                if (face == nullptr || face->color.a < 0.1f || button->node()->name() == "Blocker") continue;
                ++faced;
                // The search starts at the children, because the button's own node carries the
                // face sprite and would count as an icon every time. A caption placed directly on
                // the button's node is therefore not seen.
                bool shows = false;
                for (const auto& child : button->node()->children())
                    shows = shows || child->GetComponentInChildren<ui::Sprite>(true) != nullptr ||
                            child->GetComponentInChildren<ui::Label>(true) != nullptr;
                EXPECT_TRUE(shows) << name << ": " << button->node()->Path() << " is a blank button";
            }
        }
        // The lobby needs just one such button and a map five, so a scene in which all the buttons
        // were skipped cannot pass.
        EXPECT_GE(faced, name == "1_Lobby" ? 1 : 5) << name;
    }
}

// Boards face the shooter (-z): a map's sun must come from behind the firing line and from above, or the
// faces would lie in its shadow; and a far board must keep most of its contrast through the haze.
TEST_F(ContentTest, EveryMapSceneHasOneSunLightingTheBoardFacesThroughALightHaze) {
    // Distance in world units at which the haze is judged.
    constexpr float kFarthestBoard = 55.0f;
    for (const std::string& name : kMapScenes) {
        auto roots = ReadMapScene(name);
        std::vector<engine::Light*> lights;
        for (const auto& root : roots)
            for (engine::Light* light : root->GetComponentsInChildren<engine::Light>(true))
                lights.push_back(light);
        // Exactly one light is required, in whichever root it sits. A scene that could not be read
        // has none and fails here too, before the first light is used.
        ASSERT_EQ(lights.size(), 1u) << name;
        const engine::Light& sun = *lights.front();
        // Direction in which the light travels, so its negative points back towards the sun.
        const glm::vec3 way = sun.node()->forward();
        // The dot product comes down to way.z. Light travelling along (0, -0.6, 0.8) gives 0.8 and
        // passes; light coming straight down gives 0 and fails.
        EXPECT_GT(glm::dot(-way, glm::vec3(0, 0, -1)), 0.3f) << name << ": board faces are in the shade";
        // The light must travel downwards: in the same example way.y is -0.6, which is below the
        // limit.
        EXPECT_LT(way.y, -0.2f) << name << ": the ground is not lit";
        EXPECT_GT(sun.intensity, 0.2f) << name;
        // Estimates the brightness of a face turned to the shooter: the average of sky and ground
        // ambient, averaged again over the three channels, plus the sun scaled by its angle. Sky
        // 0.6 and ground 0.3 in each channel give 0.45; a sun of 0.5 at way.z 0.8 adds 0.4, and
        // 0.85 passes the limit of 0.75.
        const float faceLight =
            glm::dot(glm::vec3(sun.ambientSkyColor + sun.ambientGroundColor), glm::vec3(0.5f / 3)) +
            sun.intensity * glm::dot(-way, glm::vec3(0, 0, -1));
        EXPECT_GT(faceLight, 0.75f) << name << ": boards are too dark to read";
        // Share of the board's own colour lost to exponential fog at that distance. A density of
        // 0.01 gives 1 - exp(-0.55), about 0.42, and passes; 0.012 gives about 0.48 and fails.
        EXPECT_LT(1.0f - std::exp(-sun.fogDensity * kFarthestBoard), 0.45f)
            << name << ": far boards fade out";
    }
}

TEST_F(ContentTest, EveryMapSceneWiresItsMatchControllerToRealNodes) {
    for (const std::string& name : kMapScenes) {
        // Adds the scene's name to the failures below, whose own messages name only a field or a
        // path.
        SCOPED_TRACE(name);
        auto roots = ReadMapScene(name);
        Node* managerNode = Root(roots, "InGameManager");
        ASSERT_NE(managerNode, nullptr);
        auto* m = managerNode->GetComponent<InGameManager>();
        ASSERT_NE(m, nullptr);
        // Each reference is reduced to set or not set and paired with its name, so the loop can
        // say which one is unwired. The list is kept by hand: a reference added to the match
        // controller is not checked until it is added here.
        const std::vector<std::pair<const char*, bool>> references = {
            {"uiRoot", bool(m->uiRoot)},
            {"magzineInfoUI", bool(m->magzineInfoUI)},
            {"contButton", bool(m->contButton)},
            {"zoomButton", bool(m->zoomButton)},
            {"fireButton", bool(m->fireButton)},
            {"inGameTimmerObject", bool(m->inGameTimmerObject)},
            {"remainTimeLabel", bool(m->remainTimeLabel)},
            {"startGroup", bool(m->startGroup)},
            {"stageSuccessResultGroup", bool(m->stageSuccessResultGroup)},
            {"stageFailResultGroup", bool(m->stageFailResultGroup)},
            {"rushResultGroup", bool(m->rushResultGroup)},
            {"levelupGroup", bool(m->levelupGroup)},
            {"exitButton", bool(m->exitButton)},
            {"loadingTopPanel", bool(m->loadingTopPanel)},
            {"remainScopeTimeGameZoomUI", bool(m->remainScopeTimeGameZoomUI)},
            {"warringAlertUI", bool(m->warringAlertUI)},
            {"windContainer", bool(m->windContainer)},
            {"comboGroups", bool(m->comboGroups)},
            {"loadingPanel", bool(m->loadingPanel)},
            {"playerTurnGroup", bool(m->playerTurnGroup)},
            {"setWinnerGroup", bool(m->setWinnerGroup)},
            {"confettiEffect", bool(m->confettiEffect)},
            {"multiTurnTimeOut", bool(m->multiTurnTimeOut)},
            {"multiResultContainer", bool(m->multiResultContainer)},
            {"readyLabel", bool(m->readyLabel)},
            {"goLabel", bool(m->goLabel)},
            {"stageInfoTop", bool(m->stageInfoTop)},
            {"singleModeInfoTop", bool(m->singleModeInfoTop)},
            {"multiTunbaseInfoTop", bool(m->multiTunbaseInfoTop)},
            {"stageController", bool(m->stageController)},
            {"uiPopupCenterPanel", bool(m->uiPopupCenterPanel)},
            {"leftButtonsGrid", bool(m->leftButtonsGrid)},
            {"changeWeaponButton", bool(m->changeWeaponButton)},
            {"disableWindUseItemButton", bool(m->disableWindUseItemButton)},
            {"zoomUseItemButton", bool(m->zoomUseItemButton)},
            {"noWindItemEffect", bool(m->noWindItemEffect)},
            {"zoomItemEffect", bool(m->zoomItemEffect)},
            {"reloadSpeedValueLabel", bool(m->reloadSpeedValueLabel)},
            {"bulletSpeedValueLabel", bool(m->bulletSpeedValueLabel)},
            {"windMinValueLabel", bool(m->windMinValueLabel)},
            {"windMaxValueLabel", bool(m->windMaxValueLabel)},
            {"decWindPowerLabel", bool(m->decWindPowerLabel)},
            {"attachWindLabel", bool(m->attachWindLabel)},
            {"debugButtonGroups", bool(m->debugButtonGroups)},
            {"tutorial_1_EquipRifle_Desc", bool(m->tutorial_1_EquipRifle_Desc)},
            {"tutorial_2_Aim_Desc", bool(m->tutorial_2_Aim_Desc)},
            {"tutorial_3_Shot_Desc", bool(m->tutorial_3_Shot_Desc)},
            {"mainPlayer", bool(m->mainPlayer)},
            {"rivalPlayer", bool(m->rivalPlayer)},
            {"offlineBattlePlayer2", bool(m->offlineBattlePlayer2)},
            {"emoticonButton", bool(m->emoticonButton)},
            {"emoticonGroups", bool(m->emoticonGroups)},
            {"rifleRepairNoticeLabel", bool(m->rifleRepairNoticeLabel)},
            {"rifleRepairCompleteNoticeLabel", bool(m->rifleRepairCompleteNoticeLabel)},
            {"changeDefaltBulletNoticeLabel", bool(m->changeDefaltBulletNoticeLabel)},
            {"bulletRemainCountGroup", bool(m->bulletRemainCountGroup)},
            {"rivalTurnAlertUI", bool(m->rivalTurnAlertUI)},
            {"UnlockNewItem", bool(m->UnlockNewItem)},
            {"weaponRepairAlert", bool(m->weaponRepairAlert)},
            {"topAnchor", bool(m->topAnchor)},
            {"topLeftAnchor", bool(m->topLeftAnchor)},
            {"topRightAnchor", bool(m->topRightAnchor)},
            {"stageClearBonusCoinRewardButton", bool(m->stageClearBonusCoinRewardButton)},
            {"stageClearBonusCoinReward", bool(m->stageClearBonusCoinReward)},
        };
        for (const auto& [field, wired] : references)
            EXPECT_TRUE(wired) << field << " is not wired";
        // The exact size is asserted first; checking just the entries would let a shorter or empty
        // list pass.
        ASSERT_EQ(m->player_WinEffectObject.size(), 3u);
        for (const auto& effect : m->player_WinEffectObject)
            EXPECT_TRUE(effect);

        // Children the match writes by name.
        struct Child {
            // Node from which the path is followed, taken from a reference of the match
            // controller.
            Node* parent;
            const char* path;
            // Plain function pointer that tells whether the found node carries the needed widget.
            // The lambdas below convert to it because they capture nothing.
            bool (*hasWidget)(Node*);
        };
        auto isLabel = [](Node* n) { return n->GetComponent<ui::Label>() != nullptr; };
        auto isSprite = [](Node* n) { return n->GetComponent<ui::Sprite>() != nullptr; };
        // For nodes that need only exist under that name, whatever components they carry.
        auto any = [](Node*) { return true; };
        const std::vector<Child> children = {
            {m->windContainer.get(), "WindDirArrow", isSprite},
            {m->windContainer.get(), "WindPowerLabel", isLabel},
            {m->disableWindUseItemButton.get(), "Value", isLabel},
            {m->disableWindUseItemButton.get(), "Value/BG", isLabel},
            {m->zoomUseItemButton.get(), "Value", isLabel},
            {m->zoomUseItemButton.get(), "Value/BG", isLabel},
            {m->magzineInfoUI.get(), "nowBullet", isLabel},
            {m->bulletRemainCountGroup.get(), "BulletRemainCountLabel", isLabel},
            {m->bulletRemainCountGroup.get(), "BulletSprite", isSprite},
            {m->bulletRemainCountGroup.get(), "BulletNameLabel", isLabel},
            {m->rushResultGroup.get(), "ScoreLabel", isLabel},
            {m->rushResultGroup.get(), "BestScore", isLabel},
            {m->rushResultGroup.get(), "NewRecordMark", any},
            {m->rushResultGroup.get(), "PrizeLabel", isLabel},
            {m->rushResultGroup.get(), "Buttons", any},
            {m->stageSuccessResultGroup.get(), "ScoreLabel", isLabel},
            {m->stageSuccessResultGroup.get(), "MedalSprite", isSprite},
            {m->stageSuccessResultGroup.get(), "MedalSprite/WinRay", any},
            {m->stageSuccessResultGroup.get(), "PrizeLabel", isLabel},
            {m->stageSuccessResultGroup.get(), "UserInfoGroup/Value", isLabel},
            {m->stageSuccessResultGroup.get(), "UserInfoGroup/Progress Bar/ProgressLabel", isLabel},
            {m->stageSuccessResultGroup.get(), "Buttons/NextStageButton", any},
            {m->stageFailResultGroup.get(), "ContinueButtonGroups/ContinueButtonUseCash/CashLabel", isLabel},
            {m->stageFailResultGroup.get(), "BulletGroups/ContinueAddBulletLabel", isLabel},
            {m->stageFailResultGroup.get(), "ContinueDescLabel", isLabel},
            {m->stageFailResultGroup.get(), "Buttons", any},
            {m->levelupGroup.get(), "Level/LevelLabel", isLabel},
        };
        for (const Child& c : children) {
            // The reference checks above do not stop the test, so a parent can still be null when
            // it gets here.
            ASSERT_NE(c.parent, nullptr) << c.path;
            Node* found = c.parent->Find(c.path);
            // Existence is tested first, so the widget check does not run on a missing node, and
            // one message covers both a wrong path and a wrong widget.
            EXPECT_TRUE(found != nullptr && c.hasWidget(found)) << c.parent->name() << "/" << c.path;
        }
        EXPECT_NE(m->startGroup->GetComponentInChildren<ui::Label>(true), nullptr);

        // The particles are looked up among the roots, so the node must stand at the top level of
        // the scene.
        Node* particles = Root(roots, "EnvParticle");
        ASSERT_NE(particles, nullptr);
        EXPECT_NE(particles->GetComponent<engine::ParticleSystem>(), nullptr);
    }
}

// Compares poses of the three players in each map with what the stage test takes for granted: a
// shot that starts at eye height and a range that runs along +z.
TEST_F(ContentTest, ShootersLookDownTheRangeFromEyeHeightWithEveryPoseWired) {
    for (const std::string& name : kMapScenes) {
        SCOPED_TRACE(name);
        auto roots = ReadMapScene(name);
        Node* managerNode = Root(roots, "InGameManager");
        ASSERT_NE(managerNode, nullptr);
        auto* m = managerNode->GetComponent<InGameManager>();
        for (PlayerManager* p : {m->mainPlayer.get(), m->rivalPlayer.get(), m->offlineBattlePlayer2.get()}) {
            ASSERT_NE(p, nullptr);
            SCOPED_TRACE(p->node()->name());
            for (const auto& pose :
                 {p->startPlayerCameraPosition, p->startPlayerReadyPosition, p->waitPosition,
                  p->equipPosition, p->zoomPoint, p->shootPosition, p->audioListener})
                EXPECT_TRUE(pose);
            // Cameras and gun controller are asserted, unlike the poses above, since the lines
            // below read through the gun controller.
            ASSERT_TRUE(p->playerCamera);
            ASSERT_TRUE(p->bulletFollowCamera);
            ASSERT_TRUE(p->equipGunController);
            GunBaseController* gun = p->equipGunController.get();
            EXPECT_TRUE(gun->riflePoint && gun->armPoint && gun->playerCamera);
            // A non-null check is not enough with three players in a scene: a gun pointing back at
            // another player would be wired, but to the wrong one.
            EXPECT_EQ(gun->player.get(), p);
            // Level aim: the muzzle sits on the camera's axis at eye height and points down +z.
            glm::vec3 muzzle = p->shootPosition->position();
            glm::vec3 eye = p->startPlayerReadyPosition->position();
            // World positions are compared, so a parent that has been moved shows up here even
            // when the local values are untouched.
            EXPECT_NEAR(muzzle.y, kEyeHeight, 1e-4f);
            EXPECT_NEAR(eye.y, kEyeHeight, 1e-4f);
            EXPECT_NEAR(muzzle.x, eye.x, 1e-4f);
            // For unit vectors a dot product above 0.9999 means less than about 0.8 degrees off
            // the +z axis.
            EXPECT_GT(glm::dot(p->shootPosition->forward(), glm::vec3(0, 0, 1)), 0.9999f);
            EXPECT_GT(glm::dot(p->startPlayerReadyPosition->forward(), glm::vec3(0, 0, 1)), 0.9999f);
        }
        // The rival aims at the board 6 m to the right of the player's own.
        EXPECT_NEAR(m->rivalPlayer->node()->position().x - m->mainPlayer->node()->position().x, 6.0f, 1e-4f);
    }
}

TEST_F(ContentTest, EveryItemModelCarriesAReloadClipAndEveryBulletFlies) {
    nlohmann::json data = Data();
    // Pairs a table of the data file with the folder that holds the models its records name.
    struct Kind {
        const char* table;
        const char* folder;
    };
    for (const Kind& kind : {Kind{"RifleData", "Prefabs/Rifle/"}, Kind{"ArmData", "Prefabs/Arm/"},
                             Kind{"BulletData", "Prefabs/Bullet/"}}) {
        // Checked before the lookup, because indexing a missing key would quietly add an empty
        // entry and the loop would have nothing to test.
        ASSERT_TRUE(data.contains(kind.table));
        for (const auto& record : data[kind.table]) {
            // The record's prefab is a bare name; with the folder in front it becomes a resource
            // path. A record without the field leaves the folder alone, which then has to fail as
            // a prefab.
            std::string path = kind.folder + record.value("prefab", std::string());
            const Node* model = engine.resources().LoadPrefab(path);
            ASSERT_NE(model, nullptr) << path;
            // Bullets are checked for flight parts; rifles and arms share the other branch and are
            // checked for their reload clip.
            if (std::string(kind.table) == "BulletData") {
                auto* bullet = model->GetComponent<BulletController>();
                ASSERT_NE(bullet, nullptr) << path;
                EXPECT_TRUE(bullet->bulletObject && bullet->bulletHitObject && bullet->flyEffectObject)
                    << path;
                // The body must sit on the top node of the model; one on a child would not be
                // found by this call.
                EXPECT_NE(model->GetComponent<engine::Rigidbody>(), nullptr) << path;
                // A collider on the bullet would stop its own look-ahead ray.
                EXPECT_TRUE(model->GetComponentsInChildren<engine::Collider>(true).empty()) << path;
                // The tracer streaks behind the round inside the flight effect, which the flight hides on a
                // hit; anywhere else it would stay lit on the board.
                bool tracer = false;
                for (engine::MeshRenderer* streak :
                     bullet->flyEffectObject->GetComponentsInChildren<engine::MeshRenderer>(true)) {
                    const glm::vec3 size = streak->node()->localScale();
                    // One mesh that meets all three conditions is enough: a material with a tint
                    // colour, a length over ten times its width, and a place behind the effect's
                    // origin. A streak scaled (0.02, 0.02, 0.5) at z -0.3 qualifies, since 0.5 is
                    // more than 0.2.
                    tracer = tracer || (streak->material().HasProperty("_TintColor") &&
                                        size.z > 10.0f * size.x && streak->node()->localPosition().z < 0.0f);
                }
                EXPECT_TRUE(tracer) << path << ": no tracer in the flight effect";
            } else {
                auto* animation = model->GetComponent<engine::Animation>();
                ASSERT_NE(animation, nullptr) << path;
                // The clip is found by its exact name, "Reload".
                auto reload = std::find_if(animation->clips.begin(), animation->clips.end(),
                                           [](const auto& clip) { return clip.name == "Reload"; });
                ASSERT_NE(reload, animation->clips.end()) << path;
                // A clip can exist and still be empty; the minimum length rules that out.
                EXPECT_GT(reload->length, 0.1f) << path;
            }
        }
    }
}

// The player reads an item's name beside its model: a gear is the glove the arm wears, and a bullet named for
// its tip's metal shows that metal.
TEST_F(ContentTest, ItemNamesSayWhatTheirModelsShow) {
    nlohmann::json data = Data();
    // English text by string key. Reading a key that is absent with [] adds an empty string, so a
    // missing name fails the word check instead of throwing.
    std::map<std::string, std::string> english;
    for (const auto& entry : data["languageData"])
        english[entry.value("StrKey", std::string())] = entry.value("English", std::string());
    // Finds the mesh on the node with the given name inside a prefab. A missing prefab and a
    // missing part both give null. The pointer belongs to the loaded prefab, so nothing may be
    // unloaded while it is in use, and this test unloads nothing.
    auto part = [&](const std::string& prefab, const char* name) -> engine::MeshRenderer* {
        const Node* model = engine.resources().LoadPrefab(prefab);
        if (model == nullptr) return nullptr;
        for (engine::MeshRenderer* mesh : model->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (mesh->node()->name() == name) return mesh;
        return nullptr;
    };
    for (const auto& record : data["ArmData"]) {
        // The string key is built from the record's index: index 3 reads "GEAR_3". A record
        // without an index asks for "GEAR_-1".
        const std::string key = "GEAR_" + std::to_string(record.value("index", -1));
        SCOPED_TRACE(key + " " + english[key]);
        EXPECT_NE(part("Prefabs/Arm/" + record.value("prefab", std::string()), "Glove"), nullptr);
        EXPECT_NE(english[key].find("Glove"), std::string::npos);
    }
    struct Metal {
        // Word looked for in the English name; finding it is what subjects the bullet to the
        // colour check.
        const char* word;
        // Decides from the red, green and blue of the tip's material whether it passes for that
        // metal.
        std::function<bool(glm::vec3)> looks;
    };
    const Metal metals[] = {
        {"Silver",
         [](glm::vec3 c) {
             // Bright in every channel and not yellowish: (0.75, 0.76, 0.78) passes, while the
             // golden (0.9, 0.75, 0.3) fails on its blue.
             return std::min({c.r, c.g, c.b}) > 0.7f && c.b >= c.r - 0.05f;
         }},
        {"Gold", [](glm::vec3 c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.5f; }},
    };
    int named = 0;
    for (const auto& record : data["BulletData"]) {
        const std::string key = "BULLET_" + std::to_string(record.value("index", -1));
        for (const Metal& metal : metals) {
            // Bullets whose name holds neither word are passed over, whatever their tips look
            // like.
            if (english[key].find(metal.word) == std::string::npos) continue;
            SCOPED_TRACE(key + " " + english[key]);
            ++named;
            engine::MeshRenderer* tip =
                part("Prefabs/Bullet/" + record.value("prefab", std::string()), "Tip");
            ASSERT_NE(tip, nullptr);
            EXPECT_TRUE(metal.looks(glm::vec3(tip->material().GetColor())));
        }
    }
    // An exact count, so that renaming a bullet or losing its text cannot quietly take the colour
    // check away.
    EXPECT_EQ(named, 2) << "the silver and the gold tip";
}

// The reward of a bonus box is read from the names of its pieces and its kind from their layer, so
// both have to be right in the prefab itself.
TEST_F(ContentTest, BonusBoxesPayTheirPiecesNameOnTheirOwnLayer) {
    for (auto [path, layer] : {std::pair{"Prefabs/Target/ParachuteBoxCoinTarget", "BonusGold"},
                               std::pair{"Prefabs/Target/ParachuteBoxCashTarget", "BonusCash"}}) {
        const Node* box = engine.resources().LoadPrefab(path);
        ASSERT_NE(box, nullptr) << path;
        ASSERT_NE(box->GetComponent<TargetBoardContatiner>(), nullptr) << path;
        int pieces = 0;
        // The walk takes non-const nodes; the cast is needed for that alone, as the visitor below
        // only reads the shared prefab.
        ForEachNode(const_cast<Node*>(box), [&](Node* n) {
            // Looks for the word anywhere in the tag, so tags that extend it count as well.
            if (n->tag().find("ScoreHitPoint") == std::string::npos) return;
            ++pieces;
            EXPECT_EQ(engine::Layers::LayerToName(n->layer()), layer) << path << "/" << n->name();
            // The name must be a plain positive number: a piece called "50" passes, while "50
            // coins" or "0" fails.
            auto amount = ParseInt(n->name());
            EXPECT_TRUE(amount && *amount > 0) << path << "/" << n->name();
            EXPECT_NE(n->GetComponent<engine::Collider>(), nullptr) << path << "/" << n->name();
        });
        // Without a scoring piece the checks inside the walk would not run at all.
        EXPECT_GE(pieces, 1) << path;
    }
}

// One stage template placed on the range as the match places it, checked once its boards have set up.
struct StageCheck {
    // Template name without its folder.
    std::string name;
    // Nearest and farthest z at which the centres of this stage's boards may stand, taken from its
    // data record.
    float distStart = 0, distEnd = 0;
    // Set for the stage whose index is 0; races and the mini game leave it false.
    bool tutorial = false;
};

TEST_F(ContentTest, EveryStageRecordHasATemplateWithSignsWallAndRules) {
    std::vector<std::string> names = StageTemplateNames();
    // Fails when records are added or removed, so the expected numbers here and in the next test
    // have to be changed together with the data.
    ASSERT_EQ(names.size(), 300u + 20u + 1u);
    for (const std::string& name : names) {
        std::string path = "Prefabs/StageLevelData/" + name;
        const Node* stage = engine.resources().LoadPrefab(path);
        ASSERT_NE(stage, nullptr) << path;
        auto* controller = stage->GetComponent<StageControllerBase>();
        ASSERT_NE(controller, nullptr) << path;
        Node* signs = stage->Find("MeterSign");
        ASSERT_NE(signs, nullptr) << path;
        Node* wall = signs->Find("End Wall");
        ASSERT_NE(wall, nullptr) << path;
        EXPECT_NE(wall->GetComponent<engine::BoxCollider>(), nullptr) << path;
        // Near face of the wall, taking its box as one unit deep before scaling: a centre at z 60
        // with a scale of 2 puts the face at 59. Boards must stand in front of it.
        float front = wall->localPosition().z - wall->localScale().z / 2;
        for (const auto& sign : signs->children()) {
            // The wall hangs beside the signs under the same node but has no distance for a name.
            if (sign->name() == "End Wall") continue;
            // A sign's name is its distance, so the sign called "25" must stand at z 25.
            auto metres = ParseInt(sign->name());
            ASSERT_TRUE(metres) << path << ": sign " << sign->name();
            EXPECT_NEAR(sign->localPosition().z, static_cast<float>(*metres), 1e-4f) << path;
            EXPECT_NE(sign->GetComponent<engine::MeshRenderer>(), nullptr) << path;
        }
        int containers = 0;
        for (TargetBoardContatiner* c : stage->GetComponentsInChildren<TargetBoardContatiner>(true)) {
            ++containers;
            // Compared strictly, so a board standing exactly at the wall's face fails too.
            EXPECT_LT(c->node()->localPosition().z, front) << path << ": " << c->node()->name();
            EXPECT_TRUE(c->objectPivot) << path;
        }
        EXPECT_GE(containers, 1) << path;
        // A random stage needs something to draw from: either the single target resource or at
        // least one entry in the fixed list.
        if (controller->isRandomStage) {
            EXPECT_TRUE(controller->randomTargetResource || !controller->randomFixTargetResources.empty())
                << path;
        }
        // Holds in both directions: the first stage must have the sphere and no other stage may
        // have it.
        EXPECT_EQ(stage->Find("TutorialPointSphere") != nullptr, name == "Stage_000") << path;
        // Nothing taken from this template may be used past this point; the next round loads its
        // own.
        engine.resources().UnloadAll();
    }
}

// Sets up each template in the running engine, finds the highest scoring piece of each board and
// casts a ray at it from the eye. Expected distances come from the data records, actual ones from
// the placed nodes.
TEST_F(ContentTest, EveryStageOffersAnUnblockedCentreWithinItsDistances) {
    nlohmann::json data = Data();
    std::vector<StageCheck> checks;
    // A missing index reads as -1, so an incomplete record is not taken for the tutorial stage.
    for (const auto& s : data["StageData"])
        checks.push_back({s.value("prefab", ""), s.value("dist_start", 0.0f), s.value("dist_end", 0.0f),
                          s.value("index", -1) == 0});
    for (const auto& race : data["SingleModeData"])
        for (const char* suffix : {"_0", "_1"})
            checks.push_back({race.value("prefab", "") + suffix, race.value("dist_start", 0.0f),
                              race.value("dist_end", 0.0f)});
    for (const auto& mini : data["SingleMiniData"])
        checks.push_back(
            {mini.value("prefab", ""), mini.value("dist_start", 0.0f), mini.value("dist_end", 0.0f)});
    ASSERT_EQ(checks.size(), 321u);

    // The firing point stands at the origin, so a board's z is its distance down the range and can
    // be compared directly with the record's limits.
    const glm::vec3 eye(0.0f, kEyeHeight, 0.0f);
    for (const StageCheck& check : checks) {
        SCOPED_TRACE(check.name);
        const Node* stageTemplate = engine.resources().LoadPrefab("Prefabs/StageLevelData/" + check.name);
        ASSERT_NE(stageTemplate, nullptr);
        // The loaded template is shared, so a copy is placed for the frame, the animation and the
        // rays below.
        Node* stage = engine.Instantiate(*stageTemplate);
        // One frame lets the new components start before boards are opened and positions are read.
        Frame();
        // Boards that the stage opens lie out of the way until then: check them as they stand when open.
        for (auto* container : stage->GetComponentsInChildren<TargetBoardContatiner>())
            if (container->animator && container->animator->HasState("Open"))
                container->animator->Play("Open", 1.0f);
        // Standing and moving boards are counted, weak ones are not; centres are boards whose best
        // piece pays 10 or more.
        int boards = 0, centres = 0;
        for (TargetBoardBase* board : stage->GetComponentsInChildren<TargetBoardBase>()) {
            // Can be null, for a board that stands in no container; such a board is treated as
            // standing and not weak.
            auto* container = board->node()->GetComponentInParent<TargetBoardContatiner>();
            if (container != nullptr && container->isWeakTarget) continue;
            // A container with a path moves its board, so the line of sight at this one moment
            // proves nothing about it.
            const bool moving = container != nullptr && container->pathContainer;
            ++boards;
            // The board's best piece, aimed at from the firing point.
            Node* best = nullptr;
            // Starts below zero so that a piece worth 0 can still be chosen.
            int bestValue = -1;
            ForEachNode(board->node(), [&](Node* n) {
                auto value = ParseInt(n->name());
                // The strict comparison keeps the first of several pieces with equal value.
                // Numbers on nodes without the scoring tag are ignored.
                if (value && *value > bestValue && n->tag().find("ScoreHitPoint") != std::string::npos) {
                    bestValue = *value;
                    best = n;
                }
            });
            ASSERT_NE(best, nullptr) << board->node()->Path();
            glm::vec3 target = best->position();
            // Half a unit of leeway on both sides: a record of 10 to 20 accepts centres from 9.5
            // to 20.5.
            EXPECT_GE(target.z, check.distStart - 0.5f) << best->Path();
            EXPECT_LE(target.z, check.distEnd + 0.5f) << best->Path();
            EXPECT_GT(target.y, 1.0f) << best->Path() << " stands too low to be aimed at";
            glm::vec3 dir = glm::normalize(target - eye);
            // Weak boards let the bullet through and moving boards only pass by, so the first standing solid
            // thing on the line to a standing board's centre must be that piece.
            Node* firstSolid = nullptr;
            // The first hit that is not skipped is taken as the nearest, so this relies on the
            // hits being ordered by distance.
            for (const auto& hit : engine::Physics::RaycastAll(eye, dir, 200.0f)) {
                Node* hitNode = hit.collider->node();
                auto* owner = hitNode->GetComponentInParent<TargetBoardContatiner>();
                if (owner != nullptr && owner->isWeakTarget) continue;
                // Moving boards of other containers are skipped, but the parts of the board's own
                // container still count as blocking.
                if (owner != nullptr && owner->pathContainer && owner != container) continue;
                firstSolid = hitNode;
                break;
            }
            // When the ray meets nothing solid, firstSolid stays null, which differs from the
            // piece and is reported as blocked by "nothing".
            if (!moving) {
                EXPECT_EQ(firstSolid, best) << best->Path() << " is blocked by "
                                            << (firstSolid ? firstSolid->Path() : std::string("nothing"));
            }
            if (bestValue >= 10) {
                ++centres;
                // The centre piece is large enough at its distance for a steady aim (at least 0.08 degrees).
                float radius = 0.5f * std::min(best->lossyScale().x, best->lossyScale().y);
                // Radius over distance is close to the angle in radians, and 0.0014 is about 0.08
                // degrees. A piece 0.1 wide has radius 0.05: at 30 units that is 0.00167 and
                // passes, at 40 it is 0.00125 and fails.
                EXPECT_GT(radius / glm::length(target - eye), 0.0014f) << best->Path();
            }
        }
        // A stage that names a random target resource may have no board standing yet, so it is
        // excused from the two counts below.
        bool spawnsBoards = stage->GetComponent<StageControllerBase>()->randomTargetResource.get() != nullptr;
        EXPECT_TRUE(boards >= 1 || spawnsBoards);
        EXPECT_TRUE(centres >= 1 || spawnsBoards) << "no board pays 10";
        if (check.tutorial) {
            // The tutorial snaps onto the 10 ring with a 50-unit ray straight ahead of the muzzle.
            auto hit = engine::Physics::Raycast(glm::vec3(0, kEyeHeight, 0.6f), glm::vec3(0, 0, 1), 50.0f);
            ASSERT_TRUE(hit);
            // The ray has to meet the ring itself: a hit on another piece or on the frame carries
            // a different name.
            EXPECT_EQ(hit->collider->node()->name(), "10");
        }
        // Templates are all placed and tested from the same eye, so a stage left standing would
        // put its colliders in the way of the next one's rays. The frame after the call runs
        // before the resources are unloaded.
        engine.Destroy(stage);
        Frame();
        engine.resources().UnloadAll();
    }
}

// ---- captions: every fixed text in the content comes from the string table
// ----------------------------------

// One content node as the file writes it: its path from the file's root and its JSON object.
struct ContentNode {
    std::string path;
    // Points into the parsed document and owns nothing, so the document must outlive the list of
    // nodes.
    const nlohmann::json* json;
};

// Adds a node before its children, so the list is in file order from the top down. A child "Title"
// of "UI Root" gets the path "UI Root/Title"; nodes without a name leave an empty part in it.
void CollectNodes(const nlohmann::json& node, const std::string& parent, std::vector<ContentNode>& out) {
    if (!node.is_object()) return;
    std::string path = parent.empty() ? node.value("name", "") : parent + "/" + node.value("name", "");
    out.push_back({path, &node});
    auto children = node.find("children");  // by reference: the nodes point into the document
    if (children == node.end() || !children->is_array()) return;
    for (const auto& child : *children)
        CollectNodes(child, path, out);
}

// A scene file holds a list of roots under "nodes", while a prefab file is itself a single root
// node. Both end up as one flat list.
std::vector<ContentNode> NodesOf(const nlohmann::json& document) {
    std::vector<ContentNode> nodes;
    if (document.contains("nodes")) {
        for (const auto& root : document["nodes"])
            CollectNodes(root, "", nodes);
    } else {
        CollectNodes(document, "", nodes);
    }
    return nodes;
}

// Returns the first component of that type, or null when the node has none. The pointer leads into
// the same document as the node.
const nlohmann::json* ComponentOf(const nlohmann::json& node, const std::string& type) {
    auto components = node.find("components");
    if (components == node.end() || !components->is_array()) return nullptr;
    for (const auto& component : *components)
        if (component.value("type", "") == type) return &component;
    return nullptr;
}

// A text reads as words when it holds two letters in a row or any non-ASCII character (every script the game
// shows beyond Latin); numbers, "x2", "+ 0", "00.00", "..." and markup colours do not.
bool ReadsAsWords(const std::string& text) {
    // Markup goes first, because a colour code has letters of its own: "[FFD040]12[-]" would
    // otherwise count as words through its "FFD".
    std::string plain = ui::Label::StripMarkup(text);
    int run = 0;
    // Read as unsigned, since a signed char would make UTF-8 bytes negative: they would fail the
    // test against 0x80 and be invalid arguments to isalpha.
    for (unsigned char c : plain) {
        if (c >= 0x80) return true;
        // Letters must be adjacent. "x2" reaches a run of 1 and drops back to 0, while "CM"
        // reaches 2.
        run = std::isalpha(c) ? run + 1 : 0;
        if (run >= 2) return true;
    }
    return false;
}

std::vector<fs::path> GameContentFiles() {
    std::vector<fs::path> files = ContentFiles("Prefabs");
    for (const fs::path& scene : ContentFiles("Scenes"))
        files.push_back(scene);
    return files;
}

// Pins down the rule that the caption tests below sort labels by, with examples just on either
// side of its limit.
TEST_F(ContentTest, CaptionTextsReadAsWordsOnlyWithTwoLettersOrAnotherScript) {
    struct Case {
        const char* text;
        bool words;
    } cases[] = {{"READY", true},          {"CM", true},     {"준비", true},
                 {"[FFD040]GO![-]", true}, {"x2", false},    {"x0", false},
                 {"+ 0", false},           {"00.00", false}, {"...", false},
                 {"[FFD040]12[-]", false}, {"", false},      {"0/0", false}};
    for (const Case& c : cases)
        EXPECT_EQ(ReadsAsWords(c.text), c.words) << c.text;
}

TEST_F(ContentTest, EveryCaptionKeyHasTextInAllSixteenLanguagesAndItsEnglishAsFallback) {
    // Whole table rows by their key; if a key occurs twice, the later row replaces the earlier
    // one.
    std::map<std::string, nlohmann::json> table;
    for (const auto& row : Data().value("languageData", nlohmann::json::array()))
        table[row.value("StrKey", "")] = row;
    ASSERT_FALSE(table.empty());

    // Keys met in the content, used after the loop to show that well-known captions were among
    // them.
    std::set<std::string> keys;
    for (const fs::path& file : GameContentFiles()) {
        auto document = ReadJson(file);
        ASSERT_TRUE(document) << file;
        for (const ContentNode& node : NodesOf(*document)) {
            const nlohmann::json* localized = ComponentOf(*node.json, "LocalizedLabel");
            if (localized == nullptr) continue;
            const std::string where = ResourcePathOf(file) + ": " + node.path;
            const std::string key = localized->value("key", "");
            keys.insert(key);
            auto row = table.find(key);
            if (row == table.end()) {
                ADD_FAILURE() << where << ": key \"" << key << "\" is not in the string table";
                // The rest of the checks read the row, so they are skipped for a key that has
                // none.
                continue;
            }
            // Size stands for the number of languages, so the values before it must run from 0
            // without gaps, and each one's name must be a column of the table.
            for (int i = 0; i < static_cast<int>(LanguageType::Size); ++i) {
                const std::string column = EnumName(static_cast<LanguageType>(i));
                const auto text = row->second.find(column);
                EXPECT_TRUE(text != row->second.end() && text->is_string() &&
                            !text->get<std::string>().empty())
                    << where << ": " << key << " has no " << column << " text";
            }
            const nlohmann::json* label = ComponentOf(*node.json, "Label");
            ASSERT_NE(label, nullptr) << where << ": LocalizedLabel without a Label";
            std::string english = row->second.value("English", "");
            // One character for the two of the escape (a char fill, not a copy GCC 12 misreads at -O3).
            for (std::size_t at = english.find("\\n"); at != std::string::npos; at = english.find("\\n", at))
                english.replace(at, 2, 1, '\n');
            // The file's text has real line breaks once parsed while the table writes them as a
            // backslash and an n, so the table's text is converted before the two are compared.
            EXPECT_EQ(label->value("text", ""), english)
                << where << ": the fallback is not the key's English";
        }
    }
    // The match banners, result panels, tutorial hints and popups all carry captions.
    for (const char* key : {"UI_InGame_Ready", "UI_InGame_Go", "UI_Result_StageClear", "UI_Result_StageFail",
                            "UI_Tutorial_EquipRifle", "UI_InGame_Miss"})
        EXPECT_TRUE(keys.count(key)) << key << " is used by no caption";
}

// Sorts the labels that read as words into localized ones, which are counted, and plain ones,
// which need an entry in the exemption list below.
TEST_F(ContentTest, NoLabelShowsAFixedCaptionOutsideTheStringTable) {
    // Labels whose words are not a fixed caption. "Filled" ones are written by the code at run time, so the
    // content must wire them to it; the rest are the game's name and developer-only screens.
    enum class Why { Filled, GameName, Developer };
    struct Exempt {
        const char* file;  // resource path, or "*" for every map scene
        const char* path;  // node path; a trailing '/' exempts the whole subtree
        // Affects the checks in one case: for Filled, the file must also hold a reference to the
        // node.
        Why why;
    };
    const Exempt exempt[] = {
        {"*", "UI Root/TopAnchor/MultiTurnInfoTop/Timmer/SetLabel", Why::Filled},
        {"*", "UI Root/TopAnchor/MultiTurnInfoTop/OfflineTimmer/SetLabel", Why::Filled},
        {"*", "UI Root/Center/DebugButtonGroups/", Why::Developer},
        {"Scenes/0_Intro", "UI Root/Center/InitLoadingUIGroup/Title", Why::GameName},
        {"Scenes/VantrelScene", "UI Root/Logo/", Why::Developer},  // the publisher's mark on its splash
        {"Scenes/Demo", "UI Root/Title", Why::Developer},  // the renderer's demo scene, outside the game
    };
    auto isMapScene = [](const std::string& file) {
        return std::any_of(kMapScenes.begin(), kMapScenes.end(),
                           [&](const std::string& name) { return file == "Scenes/" + name; });
    };
    // Matches per exemption, side by side with the list, so that entries nothing needs any more
    // can be reported at the end.
    std::vector<int> used(std::size(exempt), 0);
    int captions = 0;
    for (const fs::path& path : GameContentFiles()) {
        auto document = ReadJson(path);
        ASSERT_TRUE(document) << path;
        const std::string file = ResourcePathOf(path);
        // The whole file as text, for finding a reference to a node wherever it may stand.
        const std::string text = document->dump();
        for (const ContentNode& node : NodesOf(*document)) {
            const nlohmann::json* label = ComponentOf(*node.json, "Label");
            if (label == nullptr || !ReadsAsWords(label->value("text", ""))) continue;
            if (ComponentOf(*node.json, "LocalizedLabel") != nullptr) {
                ++captions;
                continue;
            }
            bool allowed = false;
            for (std::size_t i = 0; i < std::size(exempt) && !allowed; ++i) {
                const Exempt& e = exempt[i];
                // A "*" entry applies when the file is one of the map scenes; other entries need
                // the exact resource path.
                if (std::string(e.file) == "*" ? !isMapScene(file) : file != e.file) continue;
                const std::string_view p = e.path;
                // "UI Root/Logo/" covers what lies below that node but not the node itself, whose
                // path lacks the slash. Without a trailing slash the whole path must match.
                allowed = p.back() == '/' ? node.path.rfind(p, 0) == 0 : node.path == p;
                if (!allowed) continue;
                ++used[i];
                if (e.why == Why::Filled) {
                    // A reference is written as "@" and the node's path. The closing quote is part
                    // of the search, so a reference to a node further down does not count.
                    EXPECT_NE(text.find("\"@" + node.path + "\""), std::string::npos)
                        << file << ": " << node.path
                        << " is said to be filled by the code but nothing holds it";
                }
            }
            EXPECT_TRUE(allowed) << file << ": " << node.path << " shows \"" << label->value("text", "")
                                 << "\" without a LocalizedLabel";
        }
    }
    // Shows that localized captions were found at all, since the loop merely counts them and would
    // accept content without any.
    EXPECT_GT(captions, 0);
    for (std::size_t i = 0; i < std::size(exempt); ++i)
        EXPECT_GT(used[i], 0) << "stale exemption " << exempt[i].file << ": " << exempt[i].path;
}

// Every caption of the content in all 16 languages, measured as the game fits labels: a label that does not
// shrink must hold its text at its size, and one that shrinks or wraps must get it in at its smallest size.
TEST_F(ContentTest, EveryCaptionFitsItsLabelBoxInEveryLanguage) {
    std::map<std::string, nlohmann::json> table;
    for (const auto& row : Data().value("languageData", nlohmann::json::array()))
        table[row.value("StrKey", "")] = row;
    ASSERT_FALSE(table.empty());
    Node* holder = engine.CreateNode("CaptionFit");
    // One label serves for all measurements, so its size, fonts and overflow are set anew for each
    // caption; a field left out would keep the value of the caption before.
    auto* label = holder->AddComponent<ui::Label>();
    int checked = 0;
    for (const fs::path& file : GameContentFiles()) {
        auto document = ReadJson(file);
        ASSERT_TRUE(document) << file;
        for (const ContentNode& node : NodesOf(*document)) {
            const nlohmann::json* localized = ComponentOf(*node.json, "LocalizedLabel");
            const nlohmann::json* box = ComponentOf(*node.json, "Label");
            if (localized == nullptr || box == nullptr) continue;
            auto row = table.find(localized->value("key", ""));
            if (row == table.end()) continue;  // told by the caption-key test
            // The second arguments stand in for fields the file leaves out.
            label->width = box->value("width", 100.0f);
            label->height = box->value("height", 100.0f);
            label->fontSize = box->value("fontSize", 24);
            label->minFontSize = box->value("minFontSize", 12);
            const std::string overflow = box->value("overflow", "Overflow");
            // A word other than Shrink or Wrap is measured as Overflow.
            label->overflow = overflow == "Shrink" ? ui::LabelOverflow::Shrink
                              : overflow == "Wrap" ? ui::LabelOverflow::Wrap
                                                   : ui::LabelOverflow::Overflow;
            for (int i = 0; i < static_cast<int>(LanguageType::Size); ++i) {
                const std::string column = EnumName(static_cast<LanguageType>(i));
                // A language without text measures as an empty string here; the caption-key test
                // is the one that reports the gap.
                std::string text = row->second.value(column, "");
                for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at))
                    text.replace(at, 2, 1, '\n');
                label->SetText(text);
                // Measured after the text and the box are set; the result is read before the label
                // gets its next text.
                const ui::LabelFit& fit = label->Fit(1.0f);
                ++checked;
                EXPECT_TRUE(fit.fits)
                    << ResourcePathOf(file) << ": " << node.path << " (" << overflow << ", " << label->width
                    << " x " << label->height << ") cannot hold the " << column << " \"" << text
                    << "\": " << fit.width << " x " << fit.height << " at " << fit.fontSize;
            }
        }
    }
    // At least 50 captions in 16 languages, so more than 800 measurements must have been made for
    // the result to count.
    EXPECT_GT(checked, 16 * 50);
}

}  // namespace
}  // namespace rr::test
