#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Resources.h"
#include "support/EngineTest.h"

namespace rr::test {
namespace {

void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

// A RIFF/WAVE file: a fmt chunk for 16-bit mono at `rate`, an optional chunk before the samples, and a data
// chunk that claims `claimed` bytes but holds `held`.
std::string Wave(std::uint32_t rate, std::uint32_t claimed, std::uint32_t held,
                 const std::string& extra = {}) {
    std::string body = "WAVE";
    body += "fmt ";
    Put32(body, 16);
    Put16(body, 1);         // PCM
    Put16(body, 1);         // mono
    Put32(body, rate);      // samples a second
    Put32(body, rate * 2);  // bytes a second
    Put16(body, 2);
    Put16(body, 16);
    if (!extra.empty()) {
        body += "LIST";
        Put32(body, static_cast<std::uint32_t>(extra.size()));
        body += extra;
        if (extra.size() % 2 == 1) body.push_back('\0');  // chunks are padded to even sizes
    }
    body += "data";
    Put32(body, claimed);
    body.append(held, '\0');
    std::string file = "RIFF";
    Put32(file, static_cast<std::uint32_t>(body.size()));
    return file + body;
}

TEST(SoundLength, IsReadFromTheWaveHeaderOfEachFile) {
    const std::filesystem::path root = FreshDir("sound-length");
    std::filesystem::create_directories(root / "Sound");
    struct Case {
        const char* name;
        std::string bytes;
        float seconds;
    };
    const Case cases[] = {
        {"plain", Wave(8000, 8000, 8000), 0.5f},
        {"odd_chunk_before_the_samples", Wave(8000, 4000, 4000, "abc"), 0.25f},
        {"cut_short", Wave(8000, 16000, 2000), 0.125f},  // only what the file holds counts
        {"not_a_wave", std::string("OggS") + std::string(60, '\0'), 0.0f},
        {"empty", std::string(), 0.0f},
    };
    for (const Case& c : cases) {
        std::ofstream(root / "Sound" / (std::string(c.name) + ".wav"), std::ios::binary) << c.bytes;
    }
    engine::Resources resources(root);
    for (const Case& c : cases) {
        const engine::AudioClip* clip = resources.LoadAudio(std::string("Sound/") + c.name);
        ASSERT_NE(clip, nullptr) << c.name;
        EXPECT_NEAR(clip->length, c.seconds, 1e-6f) << c.name;
    }
}

}  // namespace
}  // namespace rr::test
