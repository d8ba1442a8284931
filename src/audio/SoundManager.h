#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/BGMSound.h"
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/TypeRegistry.h"

namespace rr {

// The process-wide player of music and sound effects: one looping music channel and a ring of effect
// channels. Sounds are loaded by name on first use; the settings screen's music and effect switches are
// honoured here, so callers just ask for a sound by name.
class SoundManager : public engine::Component {
  public:
    // The single manager, made on first use on a persistent node "SoundManager". Never null.
    static SoundManager* Instance();
    static void Reflect(engine::TypeBuilder<SoundManager>& t);

    void Initialize();

    // Cross-fades to the track (about 1 s out, 1 s in); asking for the track that plays changes nothing.
    void PlayBGM(BGMSound track);
    void StopBGM();
    bool IsPlayBGM() const;

    // A one-shot without delay or loop mixes on the next channel; otherwise the channel is replaced.
    void PlaySFX(const std::string& sfxName, float delayTime = 0.0f, bool loop = false);
    // These two only see delayed or looped effects: a one-shot does not set its channel's clip.
    void StopSFX(const std::string& sfxName);
    bool IsPlayingSFX(const std::string& sfxName) const;
    void AllStopSFX();
    bool PreloadSFX(const std::string& sfxName);
    void ReleaseSFXResource();

    void SetEnableBGM(bool on);
    void SetEnableSFX(bool on);

    // Timed sequences: run them with StartRoutine or co_await them.
    engine::Routine FadeOutMasterVolume(float seconds);
    engine::Routine FadeInMasterVolume(float seconds);

    void Update() override;

    static engine::Ref<SoundManager> _instance;

    float bgmVolumeScale = 0.5f;
    float sfxVolumeScale = 0.5f;
    std::map<BGMSound, std::shared_ptr<const engine::AudioClip>> bgms;
    std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> sfxs;
    int sfxAudioSouceMaxChannel = 16;
    int sfxAudioSouceSeek = 0;
    engine::AudioChannel bgmAudioSource;
    std::vector<engine::AudioChannel> sfxAudioSource;
    float fadeTime = 0.0f;
    bool isChangeBGM = false;
    BGMSound changeBGM = BGMSound::bgm_lobby;
    bool isFadeIn = false;
    bool isFadeOut = false;
    bool isEnableBGM = true;
    bool isEnableSFX = true;
    bool initBGM = false;
    std::map<std::string, double, std::less<>> lastSFXPlayTime;

  private:
    void LoadBGMs();
    // Music and every effect channel at a fraction of their scales (the master fades).
    void SetMasterLevel(float level);
    // The settings switches; true when never stored.
    static bool ReadSettingSwitch(std::string_view key);

    bool initialized_ = false;
};

}  // namespace rr
