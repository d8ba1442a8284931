/*
 * Sets up and tears down everything a message box test needs, and gives short ways to read and
 * press the box's buttons. The constructor registers the component types before the listener is
 * created from one of them, loads the string table and clears the touch lock. The destructor
 * clears the strings and the lock again, because both are static and outlive the test. The helpers
 * reach a button by its node path under the popup, and taps go through the platform as screen
 * touches.
 */
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "lobby/LobbyComponents.h"
#include "lobby/PopupDialogController.h"
#include "lobby/UiInputLock.h"
#include "text/StringDatabase.h"
#include "ui/Label.h"
#include "ui/UiFixture.h"

namespace rr::test {

// A listener for the message box's named callbacks.
class DialogListener : public engine::Component {
  public:
    // Ties each callback name to its method, so a callback given only as a string can be called on
    // this component.
    static void Reflect(engine::TypeBuilder<DialogListener>& t) {
        t.Call("OnYes", &DialogListener::OnYes).Call("OnNo", &DialogListener::OnNo);
    }
    void OnYes() { calls.push_back("OnYes"); }
    void OnNo() { calls.push_back("OnNo"); }
    std::vector<std::string> calls;
};

// A UI root on a 720 x 1280 screen, the lobby's types registered and a small English string table.
class PopupTest : public UiTest {
  protected:
    PopupTest() {
        RegisterLobbyComponents();
        engine::RegisterComponent<DialogListener>("DialogListener");
        StringDatabase::Initialize(engine::Json::parse(R"({"languageData": [
            {"StrKey": "UI_DialogBox_Confirm", "English": "OK"},
            {"StrKey": "UI_DialogBox_Cancel", "English": "Cancel"},
            {"StrKey": "UI_DialogBox_MoreGame", "English": "More Games"}
        ]})"),
                                   LanguageType::English);
        UiInputLock::ResetOnLoad();
        listener = engine.CreateNode("Listener")->AddComponent<DialogListener>();
    }
    ~PopupTest() override {
        StringDatabase::Clear();
        UiInputLock::ResetOnLoad();
    }

    static engine::Node* Child(PopupDialogController* popup, const std::string& path) {
        return popup->node()->Find("Window/Buttons/" + path);
    }
    static std::string ButtonText(PopupDialogController* popup, const std::string& button) {
        return Child(popup, button + "/Label")->GetComponent<ui::Label>()->GetText();
    }
    // Taps the middle of a named button of the box.
    void TapButton(PopupDialogController* popup, const std::string& button) {
        // The rectangle is in UI units and the tap in screen units, hence the conversion. With x =
        // 100 and width = 200 the tap lands at x = 200.
        engine::Rect rect = Child(popup, button)->GetComponent<ui::Widget>()->RootRect();
        platform.Tap(root->UiToScreen({rect.x + rect.width / 2, rect.y + rect.height / 2}));
    }
    engine::RecordingAudioBackend& audio() {
        // A cast to a reference throws std::bad_cast when the engine runs another backend, so a
        // wrong setup can't go unnoticed.
        return dynamic_cast<engine::RecordingAudioBackend&>(engine.audio());
    }
    int OpenPopups() const {
        int count = 0;
        for (const auto& node : engine.roots())
            count += static_cast<int>(node->GetComponentsInChildren<PopupDialogController>().size());
        return count;
    }

    DialogListener* listener = nullptr;
};

}  // namespace rr::test
