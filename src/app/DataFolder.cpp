/*
 * Settles which folder a run keeps its data in and passes on what the preferences store has to say
 * about that data. A ScratchDataDir points engine::Paths at a temporary folder, and ClaimDataDir
 * locks whatever folder Paths names at that moment, so a redirect has to come before the claim.
 * PrintStoreNotices and ShowStoreNotices draw on the same queue in the store and take notices out
 * of it, so a notice goes to whichever runs first. SaveStatus leaves that queue alone and turns
 * the store's record of failed saves into an exit status.
 */
#include "app/DataFolder.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "core/Format.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Preferences.h"
#include "lobby/PopupDialogController.h"
#include "text/StringDatabase.h"

namespace rr::app {
namespace {

using engine::StoreNotice;

// Falls back to the English text when the string table lacks the key, so a box can still be filled
// from a table without these entries.
std::string Localised(const char* key, const char* english) {
    return StringDatabase::HasString(key) ? StringDatabase::GetString(key) : english;
}

std::string Where(const StoreNotice& notice) {
    return notice.file.empty() ? std::string("(no copy could be made)") : notice.file.string();
}

// The English line for the terminal; the log and the player's box say the same.
std::string Line(const StoreNotice& notice) {
    switch (notice.kind) {
        case StoreNotice::Kind::SaveFailed:
            return "progress could not be saved to " + notice.file.string() + ": " + notice.reason +
                   " (the game keeps it and tries again at the next save)";
        case StoreNotice::Kind::DamagedStore:
            return "the saved data could not be read (" + notice.reason + "); it was kept as " +
                   Where(notice) + " and the game starts with a new profile";
        case StoreNotice::Kind::DroppedEntries:
            return "some saved settings could not be read (" + notice.reason + "); the store was kept as " +
                   Where(notice);
        case StoreNotice::Kind::UnreadableProfile:
            return "found " + notice.reason + " that this build cannot open; the whole store was kept as " +
                   Where(notice);
    }
    // A kind without a case above still gives a line: its bare reason.
    return notice.reason;
}

}  // namespace

ScratchDataDir::ScratchDataDir() {
    // mkdtemp writes the folder's real name over the six X's, so it needs a buffer it may change,
    // not a literal.
    std::string pattern = (std::filesystem::temp_directory_path() / "riflerange-autoplay-XXXXXX").string();
    if (char* dir = mkdtemp(pattern.data())) {
        path_ = dir;
        engine::Paths::SetDataDir(path_);
    } else {
        std::fprintf(stderr, "riflerange: cannot make a throwaway data folder in %s\n",
                     std::filesystem::temp_directory_path().string().c_str());
    }
}

ScratchDataDir::~ScratchDataDir() {
    // An empty path_ means the constructor made no folder, so there is nothing to remove.
    if (path_.empty()) return;
    std::error_code error;
    // The overload with an error_code reports a failed removal there instead of throwing out of
    // the destructor.
    std::filesystem::remove_all(path_, error);
}

bool ClaimDataDir(engine::DataDirLock& lock, std::string& message) {
    switch (lock.Acquire(engine::Paths::DataDir(), message)) {
        case engine::DataDirLock::Result::Acquired:
            return true;
        case engine::DataDirLock::Result::HeldByOther:
            return false;
        case engine::DataDirLock::Result::Unavailable:
            engine::Log::Warning("Data folder not locked: " + message);
            // The reason is in the log by now; emptying it keeps a true result from carrying an
            // error text to the caller.
            message.clear();
            return true;
    }
    return true;
}

void PrintStoreNotices(engine::Engine& engine) {
    for (const StoreNotice& notice : engine.preferences().TakeNotices())
        std::fprintf(stderr, "riflerange: %s\n", Line(notice).c_str());
    std::fflush(stderr);
}

void ShowStoreNotices(engine::Engine& engine) {
    engine::Preferences& store = engine.preferences();
    if (!store.HasNotices()) return;
    // The splash scenes move on by themselves and would take the box with them unread; the intro waits
    // for open boxes, so notices wait for it.
    const std::string& scene = engine.activeSceneName();
    if (scene == "SafeareaScene" || scene == "VantrelScene") return;
    // The box speaks the player's language: wait until the string table is read.
    if (!StringDatabase::HasString("UI_DialogBox_Confirm")) return;
    // Notices whose box did not open are set aside and go back to the store after the loop, so a
    // later call tries them again.
    std::vector<StoreNotice> waiting;
    for (StoreNotice& notice : store.TakeNotices()) {
        std::string title;
        std::string text;
        if (notice.kind == StoreNotice::Kind::SaveFailed) {
            title = Localised("UI_SaveFailedTitle", "Progress not saved");
            text = FormatText(Localised("UI_SaveFailedMsg",
                                        "Your progress could not be saved:\n{0}\nThe game "
                                        "keeps it and tries again at the next save."),
                              {notice.reason});
        } else {
            title = Localised("UI_DialogTitleMessage", "Notice");
            text = FormatText(
                Localised("UI_SavedDataKeptMsg", "Saved data that could not be read was kept in:\n{0}"),
                {Where(notice)});
        }
        if (PopupDialogController::Create(title, text, PopupType::MB_OK, nullptr, "", "") == nullptr) {
            waiting.push_back(std::move(notice));
            continue;
        }
        // Printed only once the box is open; a notice that has to wait would otherwise be printed
        // again at each attempt.
        std::fprintf(stderr, "riflerange: %s\n", Line(notice).c_str());
    }
    for (StoreNotice& notice : waiting)
        store.AddNotice(std::move(notice));
}

int SaveStatus(engine::Engine& engine) {
    engine::Preferences& store = engine.preferences();
    if (!store.everFailedToSave()) return 0;
    std::string reason = store.lastSaveError();
    if (reason.empty()) return 0;  // a later save went through: nothing of the run is lost
    std::fprintf(stderr, "riflerange: progress could not be saved to %s: %s\n", store.file().string().c_str(),
                 reason.c_str());
    return kExitNotSaved;
}

}  // namespace rr::app
