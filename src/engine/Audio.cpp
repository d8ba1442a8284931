/*
 * Tracks what voices would be playing without making any sound, and ties each bound channel to one
 * voice of a backend. A channel's Play hands over its held clip, volume and loop flag; the
 * recording backend logs the request and sets countdowns for that voice. Those countdowns move
 * only in Update, so time stands still for IsPlaying between updates.
 */
#include "engine/Audio.h"

#include <algorithm>
#include <utility>

namespace rr::engine {

int RecordingAudioBackend::CreateVoice() {
    // Ids start at 1 and are not reused, which keeps 0 free for a channel bound to no voice.
    int id = nextVoice_++;
    voices_[id] = Voice{};
    return id;
}

void RecordingAudioBackend::ReleaseVoice(int voice) {
    voices_.erase(voice);
}

void RecordingAudioBackend::Play(int voice, const AudioClip& clip, float volume, float delaySeconds,
                                 bool loop) {
    // Indexing adds an entry for an id the map lacks; the const queries use find() instead and
    // answer with defaults.
    Voice& v = voices_[voice];
    v.playing = true;
    v.loop = loop;
    v.delay = delaySeconds;
    // A clip without a positive length is timed as one second. One-shots already running on the
    // voice are left alone.
    v.remaining = clip.length > 0.0f ? clip.length : 1.0f;
    v.volume = volume;
    v.clip = clip.name;
    events_.push_back({Event::Kind::Play, voice, clip.name, volume, delaySeconds, loop});
}

void RecordingAudioBackend::PlayOneShot(int voice, const AudioClip& clip, float volume) {
    voices_[voice].oneShots.push_back(clip.length > 0.0f ? clip.length : 1.0f);
    events_.push_back({Event::Kind::OneShot, voice, clip.name, volume, 0.0f, false});
}

void RecordingAudioBackend::Stop(int voice) {
    Voice& v = voices_[voice];
    // Clip name, loop flag and volume survive a stop, so the getters still report them.
    v.playing = false;
    v.oneShots.clear();
    events_.push_back({Event::Kind::Stop, voice, {}, 0.0f, 0.0f, false});
}

void RecordingAudioBackend::SetVolume(int voice, float volume) {
    voices_[voice].volume = volume;
}

float RecordingAudioBackend::volume(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.volume;
}

std::string RecordingAudioBackend::clipName(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? std::string() : it->second.clip;
}

bool RecordingAudioBackend::loop(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.loop;
}

float RecordingAudioBackend::delay(int voice) const {
    auto it = voices_.find(voice);
    // Update can push the delay below zero, as when a step of 0.25 is taken from 0.1, and that
    // reads as 0 here.
    return it == voices_.end() ? 0.0f : std::max(0.0f, it->second.delay);
}

int RecordingAudioBackend::oneShotCount(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0 : static_cast<int>(it->second.oneShots.size());
}

std::vector<RecordingAudioBackend::Event> RecordingAudioBackend::EventsOf(int voice) const {
    std::vector<Event> result;
    for (const Event& e : events_)
        if (e.voice == voice) result.push_back(e);
    return result;
}

int RecordingAudioBackend::CountEvents(Event::Kind kind, std::string_view clip) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const Event& e) {
        return e.kind == kind && (clip.empty() || e.clip == clip);
    }));
}

bool RecordingAudioBackend::IsPlaying(int voice) const {
    auto it = voices_.find(voice);
    // A voice still waiting out its delay counts as playing, since Play sets the flag at once.
    return it != voices_.end() && (it->second.playing || !it->second.oneShots.empty());
}

void RecordingAudioBackend::Update(float dt) {
    for (auto& [id, v] : voices_) {
        if (v.playing) {
            // The step that uses up the delay takes nothing off the clip. With delay 0.1, a 1
            // second clip and steps of 0.25, the first step ends the delay and the fifth ends the
            // clip. A looping voice has no countdown and plays until stopped or replaced.
            if (v.delay > 0.0f) {
                v.delay -= dt;
            } else if (!v.loop) {
                v.remaining -= dt;
                if (v.remaining <= 0.0f) v.playing = false;
            }
        }
        for (float& left : v.oneShots)
            left -= dt;
        v.oneShots.erase(
            std::remove_if(v.oneShots.begin(), v.oneShots.end(), [](float f) { return f <= 0.0f; }),
            v.oneShots.end());
    }
}

// ---------------------------------------------------------------------------------------------- channel

AudioChannel::AudioChannel(AudioBackend& backend) : backend_(&backend), voice_(backend.CreateVoice()) {}

AudioChannel::~AudioChannel() {
    Release();
}

// The source is left with no backend and voice 0, so its destructor releases nothing and the voice
// is given back once.
AudioChannel::AudioChannel(AudioChannel&& other) noexcept
    : backend_(std::exchange(other.backend_, nullptr)),
      voice_(std::exchange(other.voice_, 0)),
      clip_(std::move(other.clip_)),
      volume_(other.volume_),
      loop_(other.loop_) {}

AudioChannel& AudioChannel::operator=(AudioChannel&& other) noexcept {
    if (this != &other) {
        // The voice held so far must go back before its id is overwritten. Without the self check,
        // this would release the very voice being kept.
        Release();
        backend_ = std::exchange(other.backend_, nullptr);
        voice_ = std::exchange(other.voice_, 0);
        clip_ = std::move(other.clip_);
        volume_ = other.volume_;
        loop_ = other.loop_;
    }
    return *this;
}

void AudioChannel::Release() {
    if (backend_ != nullptr) backend_->ReleaseVoice(voice_);
    backend_ = nullptr;
    voice_ = 0;
}

void AudioChannel::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (backend_ != nullptr) backend_->SetVolume(voice_, volume_);
}

void AudioChannel::Play(float delaySeconds) {
    if (backend_ == nullptr || !clip_) return;
    backend_->Play(voice_, *clip_, volume_, std::max(0.0f, delaySeconds), loop_);
}

void AudioChannel::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (backend_ == nullptr) return;
    // Only negative scales are raised to 0; unlike the channel's own volume, a scale above 1 is
    // passed on.
    backend_->PlayOneShot(voice_, clip, std::max(0.0f, volumeScale));
}

void AudioChannel::Stop() {
    if (backend_ != nullptr) backend_->Stop(voice_);
}

bool AudioChannel::isPlaying() const {
    return backend_ != nullptr && backend_->IsPlaying(voice_);
}

}  // namespace rr::engine
