#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/Audio.h"

struct Mix_Chunk;

namespace rr::platform {

// Sound through SDL2_mixer. Each voice owns one mixer channel; one-shots borrow free channels so they mix on
// top of what the voice plays. Clips are decoded once (WAV or OGG) and kept.
class SdlAudioBackend : public engine::AudioBackend {
public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;

    // False when no audio device could be opened; the game then runs silent.
    bool ok() const { return ok_; }

    int CreateVoice() override;
    void ReleaseVoice(int voice) override;
    void Play(int voice, const engine::AudioClip& clip, float volume, float delaySeconds, bool loop) override;
    void PlayOneShot(int voice, const engine::AudioClip& clip, float volume) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
    void Update(float dt) override;

private:
    struct Voice {
        int channel = -1;
        float volume = 1.0f;
        Mix_Chunk* pending = nullptr;  // waiting for its delay
        float delay = 0.0f;
        bool loop = false;
        std::vector<std::pair<int, float>> oneShots;  // borrowed channel, relative volume
    };
    Mix_Chunk* Chunk(const engine::AudioClip& clip);
    static int MixVolume(float volume);

    bool ok_ = false;
    std::map<int, Voice> voices_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<bool> channelUsed_;
    int nextVoice_ = 1;
};

}  // namespace rr::platform
