#include "engine/Audio.h"

#include <algorithm>

namespace rr::engine {

int RecordingAudioBackend::CreateVoice() {
    int id = nextVoice_++;
    voices_[id] = Voice{};
    return id;
}

void RecordingAudioBackend::ReleaseVoice(int voice) { voices_.erase(voice); }

void RecordingAudioBackend::Play(int voice, const AudioClip& clip, float volume, float delaySeconds, bool loop) {
    Voice& v = voices_[voice];
    v.playing = true;
    v.loop = loop;
    v.delay = delaySeconds;
    v.remaining = clip.length > 0.0f ? clip.length : 1.0f;
    v.volume = volume;
    events_.push_back({Event::Kind::Play, voice, clip.name, volume, delaySeconds, loop});
}

void RecordingAudioBackend::PlayOneShot(int voice, const AudioClip& clip, float volume) {
    voices_[voice].oneShots.push_back(clip.length > 0.0f ? clip.length : 1.0f);
    events_.push_back({Event::Kind::OneShot, voice, clip.name, volume, 0.0f, false});
}

void RecordingAudioBackend::Stop(int voice) {
    Voice& v = voices_[voice];
    v.playing = false;
    v.oneShots.clear();
    events_.push_back({Event::Kind::Stop, voice, {}, 0.0f, 0.0f, false});
}

void RecordingAudioBackend::SetVolume(int voice, float volume) { voices_[voice].volume = volume; }

float RecordingAudioBackend::volume(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.volume;
}

bool RecordingAudioBackend::IsPlaying(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && (it->second.playing || !it->second.oneShots.empty());
}

void RecordingAudioBackend::Update(float dt) {
    for (auto& [id, v] : voices_) {
        if (v.playing) {
            if (v.delay > 0.0f) {
                v.delay -= dt;
            } else if (!v.loop) {
                v.remaining -= dt;
                if (v.remaining <= 0.0f) v.playing = false;
            }
        }
        for (float& left : v.oneShots) left -= dt;
        v.oneShots.erase(std::remove_if(v.oneShots.begin(), v.oneShots.end(), [](float f) { return f <= 0.0f; }),
                         v.oneShots.end());
    }
}

}  // namespace rr::engine
