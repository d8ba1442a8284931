#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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
    // Mixes a clip once on top of whatever the voice plays; volume is relative to the voice's volume, so a
    // volume change of the voice also reaches its one-shots.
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
    // The requests made to one voice, in order.
    std::vector<Event> EventsOf(int voice) const;
    int CountEvents(Event::Kind kind, std::string_view clip = {}) const;

    float volume(int voice) const;
    // What a voice holds: the clip of its last Play (empty before any), its loop flag and start delay left.
    std::string clipName(int voice) const;
    bool loop(int voice) const;
    float delay(int voice) const;
    int oneShotCount(int voice) const;
    int voiceCount() const { return static_cast<int>(voices_.size()); }

  private:
    struct Voice {
        bool playing = false;
        bool loop = false;
        float delay = 0.0f;
        float remaining = 0.0f;  // seconds left of a non-looping clip
        float volume = 1.0f;
        std::string clip;
        std::vector<float> oneShots;  // seconds left of each one-shot
    };
    std::unordered_map<int, Voice> voices_;
    int nextVoice_ = 1;
    std::vector<Event> events_;
};

// One audio channel of the game: the clip it holds, its volume and loop flag, over one voice of the backend.
// The backend must outlive the channel (the engine releases its nodes before its backend).
class AudioChannel {
  public:
    AudioChannel() = default;  // bound to no voice: every request is ignored
    explicit AudioChannel(AudioBackend& backend);
    ~AudioChannel();
    AudioChannel(AudioChannel&& other) noexcept;
    AudioChannel& operator=(AudioChannel&& other) noexcept;
    AudioChannel(const AudioChannel&) = delete;
    AudioChannel& operator=(const AudioChannel&) = delete;

    bool bound() const { return backend_ != nullptr; }
    int voice() const { return voice_; }

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // Takes effect at the next Play; what plays now goes on.
    void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    // Starts the held clip from its beginning after delaySeconds, replacing what the channel plays; nothing
    // without a clip.
    void Play(float delaySeconds = 0.0f);
    // Mixes a clip once on top of what the channel plays, at volumeScale times the channel's volume. The held
    // clip is left as it is.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    void Stop();
    bool isPlaying() const;

  private:
    void Release();

    AudioBackend* backend_ = nullptr;
    int voice_ = 0;
    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
};

}  // namespace rr::engine
