/*
 * Components shared by the engine core tests: one writes down the hooks it gets, the other offers
 * fields and operations that can be reached by name. Call RegisterCoreTestComponents before
 * loading a scene that uses either type.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace rr::test {

// Records the hooks it receives into a shared journal, for checking frame order.
class Recorder : public engine::Component {
  public:
    // Not owned; it must outlive the component or be reset to null first. While it is null, hooks
    // go unrecorded.
    std::vector<std::string>* journal = nullptr;
    std::string label = "R";

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const std::string& what) {
        if (journal != nullptr) journal->push_back(label + "." + what);
    }
};

// A component with named operations and node references, registered for scene files.
class Caller : public engine::Component {
  public:
    engine::Ref<engine::Node> target;
    engine::Ref<Caller> peer;
    std::vector<engine::Ref<engine::Node>> list;
    int hits = 0;
    std::string lastText;
    int lastNumber = 0;

    // These strings are the keys used in scene files and the names taken by SendMessage and
    // Invoke. The last text and number are left out, as they only hold what a call delivered.
    static void Reflect(engine::TypeBuilder<Caller>& t) {
        t.Field("target", &Caller::target).Field("peer", &Caller::peer).Field("list", &Caller::list);
        t.Field("hits", &Caller::hits);
        t.Call("Hit", &Caller::Hit).Call("SetText", &Caller::SetText).Call("SetNumber", &Caller::SetNumber);
    }
    void Hit() { ++hits; }
    void SetText(const std::string& text) { lastText = text; }
    void SetNumber(int number) { lastNumber = number; }
};

inline void RegisterCoreTestComponents() {
    engine::RegisterComponent<Recorder>("Recorder");
    engine::RegisterComponent<Caller>("Caller");
}

}  // namespace rr::test
