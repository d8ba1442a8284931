/*
 * Plays clips through SDL_mixer by splitting its channels in two: each voice may own one channel
 * from the lower half, and one-shots borrow whichever channel of the upper half is idle. Play only
 * stores a decoded clip and its delay in the voice; Update counts the delay down and starts the
 * sound, so delayed sounds depend on Update being called regularly. Decoded clips stay in a cache
 * shared by all voices until the backend is destroyed. Without an audio device, voices still get
 * ids but nothing is played.
 */
#include "platform/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/Log.h"

namespace rr::platform {
namespace {
constexpr int kChannels = 64;
}

// A failure returns with ok_ still false and channelUsed_ empty, so CreateVoice finds no channel
// to hand out and Play returns early.
SdlAudioBackend::SdlAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Warning(std::string("No audio device: ") + SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::Log::Warning(std::string("Cannot open audio: ") + Mix_GetError());
        return;
    }
    Mix_AllocateChannels(kChannels);
    channelUsed_.assign(kChannels, false);
    ok_ = true;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (ok_) {
        // Channels are halted before the chunks are freed, because the mixer reads a chunk's
        // samples while it plays.
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Adding 0.5 before the cast rounds to the nearest mixer step: 0.7 * 128 + 0.5 = 90.1 gives 90.
// Volumes outside 0 to 1 are clamped.
int SdlAudioBackend::MixVolume(float volume) {
    return std::clamp(static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f), 0, MIX_MAX_VOLUME);
}

Mix_Chunk* SdlAudioBackend::Chunk(const engine::AudioClip& clip) {
    if (!ok_) return nullptr;
    std::string key = clip.file.string();
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(key.c_str());
    if (chunk == nullptr) engine::Log::Warning("Cannot decode sound " + key + ": " + Mix_GetError());
    // A failed load is stored as null too, so the file is not tried again and the warning appears
    // once per path.
    chunks_[key] = chunk;
    return chunk;
}

int SdlAudioBackend::CreateVoice() {
    int id = nextVoice_++;
    Voice voice;
    // Searches the lower half only. When it is used up the voice keeps channel -1: Play then
    // ignores it, though PlayOneShot still works.
    for (int c = 0; c < static_cast<int>(channelUsed_.size()) / 2; ++c) {
        if (!channelUsed_[static_cast<std::size_t>(c)]) {
            channelUsed_[static_cast<std::size_t>(c)] = true;
            voice.channel = c;
            break;
        }
    }
    voices_[id] = voice;
    return id;
}

void SdlAudioBackend::ReleaseVoice(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Stop(voice);
    if (it->second.channel >= 0) channelUsed_[static_cast<std::size_t>(it->second.channel)] = false;
    voices_.erase(it);
}

void SdlAudioBackend::Play(int voice, const engine::AudioClip& clip, float volume, float delaySeconds, bool loop) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.channel < 0) return;
    Voice& v = it->second;
    // Whatever the voice was playing is cut off now, even if the new clip has a delay to wait for.
    Mix_HaltChannel(v.channel);
    v.volume = volume;
    v.loop = loop;
    v.pending = Chunk(clip);
    v.delay = delaySeconds;
    // A step of zero starts this clip at once without shortening the delays of other voices.
    if (v.delay <= 0.0f) Update(0.0f);
}

void SdlAudioBackend::PlayOneShot(int voice, const engine::AudioClip& clip, float volume) {
    auto it = voices_.find(voice);
    Mix_Chunk* chunk = Chunk(clip);
    if (it == voices_.end() || chunk == nullptr) return;
    // Borrow a free channel from the upper half, kept for one-shots.
    for (int c = kChannels / 2; c < kChannels; ++c) {
        if (Mix_Playing(c) == 0) {
            Mix_Volume(c, MixVolume(it->second.volume * volume));
            Mix_PlayChannel(c, chunk, 0);
            // The relative volume is kept so that SetVolume can scale the shot again later. If
            // every borrowed channel is busy, the loop ends and the sound is dropped.
            it->second.oneShots.push_back({c, volume});
            return;
        }
    }
}

void SdlAudioBackend::Stop(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Clearing the pending clip stops a delayed sound from starting in a later Update.
    it->second.pending = nullptr;
    if (it->second.channel >= 0) Mix_HaltChannel(it->second.channel);
    for (auto& [channel, volume] : it->second.oneShots) Mix_HaltChannel(channel);
    it->second.oneShots.clear();
}

void SdlAudioBackend::SetVolume(int voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.volume = volume;
    if (it->second.channel >= 0) Mix_Volume(it->second.channel, MixVolume(volume));
    for (auto& [channel, relative] : it->second.oneShots) Mix_Volume(channel, MixVolume(volume * relative));
}

bool SdlAudioBackend::IsPlaying(int voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    // A clip still waiting for its delay counts as playing.
    if (it->second.pending != nullptr) return true;
    if (it->second.channel >= 0 && Mix_Playing(it->second.channel) != 0) return true;
    return std::any_of(it->second.oneShots.begin(), it->second.oneShots.end(),
                       [](const auto& shot) { return Mix_Playing(shot.first) != 0; });
}

void SdlAudioBackend::Update(float dt) {
    if (!ok_) return;
    for (auto& [id, v] : voices_) {
        if (v.pending != nullptr) {
            v.delay -= dt;
            if (v.delay <= 0.0f && v.channel >= 0) {
                Mix_Volume(v.channel, MixVolume(v.volume));
                Mix_PlayChannel(v.channel, v.pending, v.loop ? -1 : 0);
                v.pending = nullptr;
            }
        }
        // Finished shots leave the list because their channels can be borrowed again by another
        // voice.
        v.oneShots.erase(std::remove_if(v.oneShots.begin(), v.oneShots.end(),
                                        [](const auto& shot) { return Mix_Playing(shot.first) == 0; }),
                         v.oneShots.end());
    }
}

}  // namespace rr::platform
