/*
 * Delivers each line first to every live LogCapture and then, if its level reaches the print
 * threshold, to stderr. Captures add themselves to one shared list when built and leave it when
 * destroyed, so they see lines even when printing is off. The threshold comes from the environment
 * on first use and changes afterwards only through SetPrintLevel.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace rr::engine {
namespace {

std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

// An unset or unknown value falls back to Warning; "off" gives 3, above Error's 2, so no level
// reaches it.
int InitialPrintLevel() {
    const char* env = std::getenv("RIFLERANGE_LOG");
    if (env == nullptr) return static_cast<int>(LogLevel::Warning);
    if (std::strcmp(env, "info") == 0) return 0;
    if (std::strcmp(env, "warning") == 0) return 1;
    if (std::strcmp(env, "error") == 0) return 2;
    if (std::strcmp(env, "off") == 0) return 3;
    return static_cast<int>(LogLevel::Warning);
}

int& PrintLevelRef() {
    static int level = InitialPrintLevel();
    return level;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    for (LogCapture* capture : Captures())
        capture->lines_.push_back({level, std::string(text)});
    if (static_cast<int>(level) >= PrintLevelRef()) {
        static const char* const kPrefix[] = {"info", "warning", "error"};
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", kPrefix[static_cast<int>(level)], static_cast<int>(text.size()),
                     text.data());
    }
}

void Log::SetPrintLevel(int level) {
    PrintLevelRef() = level;
}
int Log::PrintLevel() {
    return PrintLevelRef();
}

LogCapture::LogCapture() {
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    auto& captures = Captures();
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

// Counts matching lines, not occurrences: a line holding the fragment twice adds one.
int LogCapture::Count(std::string_view fragment) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) {
        return line.text.find(fragment) != std::string::npos;
    }));
}

}  // namespace rr::engine
