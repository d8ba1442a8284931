#pragma once
#include <optional>
#include <string_view>

#include "engine/TypeRegistry.h"

namespace rr {

// The two music tracks; a track's resource is "Sound/BGM/" + its enumerator name.
enum class BGMSound {
    bgm_lobby = 0,   // the lobby and its screens
    bgm_battle = 1,  // every match
    _Size = 2,
};

// The enumerator's name ("bgm_lobby"), empty for _Size.
std::string_view BGMSoundName(BGMSound track);
std::optional<BGMSound> ParseBGMSound(std::string_view name);

}  // namespace rr

template <>
struct rr::engine::EnumNames<rr::BGMSound> {
    static constexpr bool defined = true;
    static std::optional<rr::BGMSound> Parse(std::string_view name) { return rr::ParseBGMSound(name); }
};
