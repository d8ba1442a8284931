#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace rr::engine {

// Replaces `file` so that a crash at any moment leaves the old or the new content, never a mix: a temporary
// file beside it ("<file>.tmp-<pid>"), flushed, renamed over the file, then the folder flushed. False with
// the system's reason in `error` ("No space left on device"); the temporary file is then removed.
bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view data, std::string& error);

}  // namespace rr::engine
