#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Resources.h"

namespace rr::engine {

// What the platform plays sound through. A voice is one audio channel (an AudioSource); the game's sound
// manager owns a few of them. The SDL backend mixes for real; headless, RecordingAudioBackend keeps a log.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual int CreateVoice() = 0;
    virtual void ReleaseVoice(int voice) = 0;
    // Replaces what the voice plays; starts after delaySeconds (real time).
    virtual void Play(int voice, const AudioClip& clip, float volume, float delaySeconds, bool loop) = 0;
    // Mixes a clip once on top of whatever the voice plays.
    virtual void PlayOneShot(int voice, const AudioClip& clip, float volume) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    // The UI toolkit's own click sounds.
    virtual void SetUiSoundVolume(float volume) { uiSoundVolume_ = volume; }
    float uiSoundVolume() const { return uiSoundVolume_; }
    // Advances delayed starts and clip ends (real seconds).
    virtual void Update(float /*dt*/) {}

private:
    float uiSoundVolume_ = 1.0f;
};

// Silent backend that records every request and tracks what would be playing, for tests and headless runs.
class RecordingAudioBackend : public AudioBackend {
public:
    struct Event {
        enum class Kind { Play, OneShot, Stop, Volume } kind;
        int voice = 0;
        std::string clip;
        float volume = 0.0f;
        float delay = 0.0f;
        bool loop = false;
    };

    int CreateVoice() override;
    void ReleaseVoice(int voice) override;
    void Play(int voice, const AudioClip& clip, float volume, float delaySeconds, bool loop) override;
    void PlayOneShot(int voice, const AudioClip& clip, float volume) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
    void Update(float dt) override;

    const std::vector<Event>& events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    float volume(int voice) const;

private:
    struct Voice {
        bool playing = false;
        bool loop = false;
        float delay = 0.0f;
        float remaining = 0.0f;  // seconds left of a non-looping clip
        float volume = 1.0f;
        std::vector<float> oneShots;  // seconds left of each one-shot
    };
    std::unordered_map<int, Voice> voices_;
    int nextVoice_ = 1;
    std::vector<Event> events_;
};

}  // namespace rr::engine
