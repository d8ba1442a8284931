/*
 * Plays music on one looping channel and effects on a ring of channels reused in turn. Instance
 * sets the manager up before handing it out, so the other methods can count on the channels
 * existing. PlayBGM records a change of track, and Update carries it through frame by frame: fade
 * the old clip out, swap, fade the new one in. Clips are loaded by name on first request and kept
 * in maps, and the music and effect switches decide whether a request is heard.
 */
#include "audio/SoundManager.h"

#include "profile/Prefs.h"
#include "profile/PrefsKeys.h"

#include <algorithm>
#include <cctype>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "engine/Time.h"

namespace rr {

namespace {
// Two starts of the same effect closer than this (game seconds) are heard as one.
constexpr double kSFXRepeatGuardSeconds = 0.1;

float Clamp01(float value) {
    return std::min(std::max(value, 0.0f), 1.0f);
}

}  // namespace

std::string_view BGMSoundName(BGMSound track) {
    switch (track) {
        case BGMSound::bgm_lobby:
            return "bgm_lobby";
        case BGMSound::bgm_battle:
            return "bgm_battle";
        case BGMSound::_Size:
            break;
    }
    return {};
}

std::optional<BGMSound> ParseBGMSound(std::string_view name) {
    if (name == "bgm_lobby") return BGMSound::bgm_lobby;
    if (name == "bgm_battle") return BGMSound::bgm_battle;
    if (name == "_Size") return BGMSound::_Size;
    return std::nullopt;
}

engine::Ref<SoundManager> SoundManager::_instance;

// The cached reference is filled again whenever it reads null, and the setup check belongs to the
// component, so a newly made manager is initialised before the caller sees it.
SoundManager* SoundManager::Instance() {
    SoundManager* manager = _instance.get();
    if (manager == nullptr) {
        manager = engine::Engine::Current().Singleton<SoundManager>("SoundManager");
        _instance = manager;
    }
    if (!manager->initialized_) manager->Initialize();
    return manager;
}

void SoundManager::Reflect(engine::TypeBuilder<SoundManager>& t) {
    t.Field("bgmVolumeScale", &SoundManager::bgmVolumeScale)
        .Field("sfxVolumeScale", &SoundManager::sfxVolumeScale)
        .Field("sfxAudioSouceMaxChannel", &SoundManager::sfxAudioSouceMaxChannel)
        .Call("StopBGM", &SoundManager::StopBGM)
        .Call("AllStopSFX", &SoundManager::AllStopSFX);
}

void SoundManager::Initialize() {
    initialized_ = true;
    engine::AudioBackend& backend = engine::Engine::Current().audio();
    bgms.clear();
    sfxs.clear();
    lastSFXPlayTime.clear();
    initBGM = false;
    bgmAudioSource = engine::AudioChannel(backend);
    bgmAudioSource.SetLoop(true);
    // At least one channel: PlaySFX drops every request when the ring is empty.
    sfxAudioSouceMaxChannel = std::max(1, sfxAudioSouceMaxChannel);
    sfxAudioSouceSeek = 0;
    sfxAudioSource.clear();
    for (int i = 0; i < sfxAudioSouceMaxChannel; ++i)
        sfxAudioSource.emplace_back(backend);

    SetEnableBGM(ReadSettingSwitch("SettingBGM"));
    SetEnableSFX(ReadSettingSwitch("SettingSFX"));
}

// The switches live in the checked settings store; a missing or tampered entry reads as on.
bool SoundManager::ReadSettingSwitch(std::string_view key) {
    auto setting = TryParseEnum<PrefsKeys>(key);
    if (!setting) return true;
    return Prefs::GetBoolean(*setting, true);
}

void SoundManager::LoadBGMs() {
    engine::Resources& resources = engine::Engine::Current().resources();
    for (int i = 0; i < static_cast<int>(BGMSound::_Size); ++i) {
        auto track = static_cast<BGMSound>(i);
        std::string path = "Sound/BGM/" + std::string(BGMSoundName(track));
        if (const engine::AudioClip* clip = resources.LoadAudio(path)) {
            bgms[track] = std::make_shared<const engine::AudioClip>(*clip);
        } else {
            engine::Log::Warning("Not found BGMSound. : " + std::string(BGMSoundName(track)));
        }
    }
    // Set even when a track was missing, so the search and its warning are not repeated on each
    // PlayBGM.
    initBGM = true;
}

void SoundManager::PlayBGM(BGMSound track) {
    if (track == BGMSound::_Size) return;
    if (!initBGM) LoadBGMs();
    auto found = bgms.find(track);
    std::shared_ptr<const engine::AudioClip> clip = found == bgms.end() ? nullptr : found->second;
    const auto& current = bgmAudioSource.clip();
    // Compares names, so a clip must carry the bare track name, such as bgm_lobby, and not its
    // resource path.
    if (bgmAudioSource.isPlaying() && current && current->name == BGMSoundName(track)) return;

    // The latest request wins: asking for a third track during a fade-out replaces the target and
    // restarts the fade clock from the volume reached so far.
    isChangeBGM = true;
    changeBGM = track;
    fadeTime = 0.0f;
    if (bgmAudioSource.isPlaying() || !clip) {
        isFadeOut = true;
        isFadeIn = false;
    } else {
        // Nothing is playing, so there is nothing to fade out. With music switched off the clip is
        // still set but not started; Update stays idle until SetEnableBGM(true) plays it, and the
        // fade-in then begins from zero.
        bgmAudioSource.SetVolume(0.0f);
        bgmAudioSource.SetClip(clip);
        bgmAudioSource.SetLoop(true);
        if (isEnableBGM) bgmAudioSource.Play();
        isFadeOut = false;
        isFadeIn = true;
    }
}

// Stopping the music also ends a change in progress, so a stopped lobby track does not come back as the
// next one once its fade-out would have finished.
void SoundManager::StopBGM() {
    bgmAudioSource.Stop();
    isChangeBGM = false;
    isFadeIn = false;
    isFadeOut = false;
    fadeTime = 0.0f;
}

bool SoundManager::IsPlayBGM() const {
    return bgmAudioSource.isPlaying();
}

void SoundManager::Update() {
    if (!isChangeBGM || !isEnableBGM) return;
    float dt = engine::Time::deltaTime();
    if (isFadeOut) {
        // Each frame scales the volume already reduced by the frame before, so it drops faster
        // than a straight line. From 0.5 with frames of 0.25 s it goes 0.5, 0.375, 0.1875, 0.047,
        // 0: it hits exactly zero once fadeTime reaches 1.
        float volume = bgmAudioSource.volume() * (1.0f - Clamp01(fadeTime));
        bgmAudioSource.SetVolume(volume);
        fadeTime += dt;
        auto next = bgms.find(changeBGM);
        if (bgmAudioSource.volume() <= 0.0f && next != bgms.end() && next->second) {
            isFadeOut = false;
            isFadeIn = true;
            fadeTime = 0.0f;
            bgmAudioSource.Stop();
            bgmAudioSource.SetClip(next->second);
            bgmAudioSource.Play();
        }
    } else if (isFadeIn) {
        // Linear over one second: with a scale of 0.5, half a second gives 0.25. The clamp makes
        // the last value equal the scale exactly, which ends the change.
        float volume = bgmVolumeScale * Clamp01(fadeTime);
        bgmAudioSource.SetVolume(volume);
        fadeTime += dt;
        if (volume >= bgmVolumeScale) {
            isChangeBGM = false;
            isFadeIn = false;
            fadeTime = 0.0f;
        }
    }
}

void SoundManager::PlaySFX(const std::string& sfxName, float delayTime, bool loop) {
    if (!isEnableSFX || sfxName == "none" || sfxAudioSource.empty()) return;

    double now = engine::Time::time();
    if (auto last = lastSFXPlayTime.find(sfxName); last != lastSFXPlayTime.end()) {
        // A dropped repeat does not move the stored time, so a steady stream still gets through:
        // after a start at 2.00, one at 2.05 is dropped and one at 2.15 plays.
        if (now - last->second < kSFXRepeatGuardSeconds) return;
        last->second = now;
    } else {
        // Noted before loading, so repeated requests for a missing sound are also held to one
        // lookup and warning per guard interval.
        lastSFXPlayTime.emplace(sfxName, now);
    }

    auto found = sfxs.find(sfxName);
    if (found == sfxs.end()) {
        if (!PreloadSFX(sfxName)) return;
        found = sfxs.find(sfxName);
    }
    const std::shared_ptr<const engine::AudioClip>& clip = found->second;

    sfxAudioSouceSeek = std::clamp(sfxAudioSouceSeek, 0, static_cast<int>(sfxAudioSource.size()) - 1);
    engine::AudioChannel& channel = sfxAudioSource[static_cast<std::size_t>(sfxAudioSouceSeek)];
    if (delayTime <= 0.0f && !loop) {
        channel.PlayOneShot(*clip, sfxVolumeScale);
    } else {
        channel.SetVolume(sfxVolumeScale);
        channel.SetClip(clip);
        channel.SetLoop(loop);
        channel.Play(delayTime);
    }
    // Moves on whether or not the channel was busy, so with 16 channels the seventeenth start
    // lands on the first one again.
    sfxAudioSouceSeek = (sfxAudioSouceSeek + 1) % static_cast<int>(sfxAudioSource.size());
}

void SoundManager::StopSFX(const std::string& sfxName) {
    for (engine::AudioChannel& channel : sfxAudioSource)
        if (channel.clip() && channel.clip()->name == sfxName) channel.Stop();
}

bool SoundManager::IsPlayingSFX(const std::string& sfxName) const {
    return std::any_of(sfxAudioSource.begin(), sfxAudioSource.end(),
                       [&](const engine::AudioChannel& channel) {
                           return channel.clip() && channel.clip()->name == sfxName && channel.isPlaying();
                       });
}

void SoundManager::AllStopSFX() {
    for (engine::AudioChannel& channel : sfxAudioSource)
        channel.Stop();
}

bool SoundManager::PreloadSFX(const std::string& sfxName) {
    if (sfxName == "none") return false;
    const engine::AudioClip* clip = engine::Engine::Current().resources().LoadAudio("Sound/SFX/" + sfxName);
    if (clip == nullptr) {
        engine::Log::Warning("Not found SFXSound. : " + sfxName);
        return false;
    }
    sfxs[sfxName] = std::make_shared<const engine::AudioClip>(*clip);
    return true;
}

void SoundManager::ReleaseSFXResource() {
    sfxs.clear();
}

// Without a clip only the flag changes. Switching off keeps the clip and any pending fade, so
// switching on plays that clip again and Update resumes the change.
void SoundManager::SetEnableBGM(bool on) {
    isEnableBGM = on;
    if (!bgmAudioSource.clip()) return;
    if (on) {
        bgmAudioSource.Play();
    } else {
        bgmAudioSource.Stop();
    }
}

void SoundManager::SetEnableSFX(bool on) {
    isEnableSFX = on;
    engine::AudioBackend& backend = engine::Engine::Current().audio();
    if (on) {
        backend.SetUiSoundVolume(1.0f);
    } else {
        AllStopSFX();
        backend.SetUiSoundVolume(0.0f);
    }
}

void SoundManager::SetMasterLevel(float level) {
    bgmAudioSource.SetVolume(bgmVolumeScale * level);
    for (engine::AudioChannel& channel : sfxAudioSource)
        channel.SetVolume(sfxVolumeScale * level);
}

// The level falls in a straight line: 0.5 s into a 2 s fade it is 0.75, so a scale of 0.5 gives
// 0.375. Zero or negative seconds drop it to zero at once without waiting a frame. The channels
// are turned down, not stopped.
engine::Routine SoundManager::FadeOutMasterVolume(float seconds) {
    float elapsed = 0.0f;
    while (true) {
        float level = seconds > 0.0f ? 1.0f - Clamp01(elapsed / seconds) : 0.0f;
        SetMasterLevel(level);
        if (level <= 0.0f) break;
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
}

engine::Routine SoundManager::FadeInMasterVolume(float seconds) {
    float elapsed = 0.0f;
    while (true) {
        float level = seconds > 0.0f ? Clamp01(elapsed / seconds) : 1.0f;
        SetMasterLevel(level);
        if (level >= 1.0f) break;
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
    fadeTime = 0.0f;
}

}  // namespace rr
