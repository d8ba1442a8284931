#pragma once
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace rr::test {

// Sets (or clears, with nullptr) environment variables for one test and puts the old values back.
class ScopedEnv {
  public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

    ScopedEnv& Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
        return *this;
    }

    // Clears every variable the device language is read from, then sets the given ones.
    ScopedEnv& Locale(const char* language, const char* lcAll, const char* lcMessages, const char* lang) {
        return Set("LANGUAGE", language)
            .Set("LC_ALL", lcAll)
            .Set("LC_MESSAGES", lcMessages)
            .Set("LANG", lang);
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace rr::test
