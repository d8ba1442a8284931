/*
 * Reads the committed fixture files and puts their keys into use. ReadKeyFile turns a key file
 * into StoreSecrets values, and TestStoreKeys installs them for the length of a scope. Create that
 * object before reading an entry written with the test keys.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "profile/EncryptedPlayerPrefs.h"
#include "profile/Prefs.h"
#include "profile/StoreSecrets.h"

namespace rr::test {

// The committed saved-profile fixture: a profile record and a preference store written with test keys.
inline std::filesystem::path SavedProfileFixtureDir() {
    return std::filesystem::path(RR_TESTS_DIR) / "profile" / "fixtures";
}

inline std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A missing fixture stops the test here instead of passing on as empty text.
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The values of a key file in the build's key file form (name=value lines).
inline StoreSecrets::Values ReadKeyFile(const std::filesystem::path& file) {
    StoreSecrets::Values values;
    std::istringstream lines(ReadWholeFile(file));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        // Splits at the first '=', so a value may contain more of them.
        auto at = line.find('=');
        if (at == std::string::npos) throw std::runtime_error(file.string() + ": a line is not name=value");
        std::string name = line.substr(0, at);
        std::string value = line.substr(at + 1);
        if (name == "salt" && value.size() == 16) {
            // Two hex digits make one byte: "0a" gives 10. A salt of another length fails the
            // condition above and ends in the unexpected entry error.
            for (std::size_t i = 0; i < values.salt.size(); ++i)
                values.salt[i] = static_cast<std::uint8_t>(std::stoi(value.substr(i * 2, 2), nullptr, 16));
        } else if (name == "pass_phrase_a") {
            values.passPhraseA = value;
        } else if (name == "pass_phrase_b") {
            values.passPhraseB = value;
        } else if (name == "private_key") {
            values.privateKey = value;
        } else if (name.rfind("salt_word_", 0) == 0 && name.size() == 11 && name[10] >= '0' &&
                   name[10] <= '4') {
            // The prefix takes ten characters, so name[10] is the digit: salt_word_3 fills index
            // 3.
            values.saltWords[static_cast<std::size_t>(name[10] - '0')] = value;
        } else {
            throw std::runtime_error(file.string() + ": unexpected entry " + name);
        }
    }
    return values;
}

inline StoreSecrets::Values FixtureKeys() {
    return ReadKeyFile(SavedProfileFixtureDir() / "test-keys.conf");
}

// Both stores use the given keys (the fixture's by default) while this lives; the build's come back after.
class TestStoreKeys {
  public:
    explicit TestStoreKeys(StoreSecrets::Values values = FixtureKeys()) {
        // The values go in first, because SaltWords() below has to return the new ones.
        StoreSecrets::UseForTests(std::move(values));
        Prefs::Initialize();
        EncryptedPlayerPrefs::SetKeys(StoreSecrets::SaltWords());
    }
    ~TestStoreKeys() {
        // Same order as in the constructor: the override is dropped first, so SaltWords() gives
        // the build's words again.
        StoreSecrets::UseForTests(std::nullopt);
        EncryptedPlayerPrefs::SetKeys(StoreSecrets::SaltWords());
    }
    // A copy's destructor would bring the build's keys back while the original is still in use.
    TestStoreKeys(const TestStoreKeys&) = delete;
    TestStoreKeys& operator=(const TestStoreKeys&) = delete;
};

}  // namespace rr::test
