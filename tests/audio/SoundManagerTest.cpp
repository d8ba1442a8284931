/*
 * Checks SoundManager through a recording audio backend, so a test reads which voice got which
 * play, one-shot or stop, and at what volume. The fixture registers the audio components first;
 * each test then calls the manager and steps engine frames to let fades and game time advance.
 * Durations are counted in frames of a sixtieth of a second, with a few frames of tolerance. Two
 * parameterised fixtures repeat one body over stored settings and over the kinds of effect that
 * can land on an occupied channel.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "audio/AudioComponents.h"
#include "audio/SoundManager.h"
#include "engine/Audio.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "profile/Prefs.h"
#include "profile/PrefsKeys.h"
#include "support/EngineTest.h"

namespace rr {
namespace {

using engine::RecordingAudioBackend;
using Kind = RecordingAudioBackend::Event::Kind;

// The helpers reach the manager through Instance(), so a test that prepares preferences has to
// write them before it uses MusicVoice() or MusicVolume().
class SoundManagerTest : public test::EngineTest {
  protected:
    void SetUp() override { RegisterAudioComponents(); }

    // gtest's ASSERT macros return void and do not compile in a function with a result, hence
    // EXPECT here.
    RecordingAudioBackend& Backend() {
        auto* backend = dynamic_cast<RecordingAudioBackend*>(&engine.audio());
        EXPECT_NE(backend, nullptr);
        return *backend;
    }
    // Clip names, loop flags and volumes are asked of the backend under this voice number, so the
    // tests see what reached the backend and not just the manager's own fields.
    int MusicVoice() { return SoundManager::Instance()->bgmAudioSource.voice(); }
    float MusicVolume() { return Backend().volume(MusicVoice()); }

    // Frames stepped until the condition holds (or max frames).
    int FramesUntil(const std::function<bool()>& condition, int max = 600) {
        int frames = 0;
        // The condition is tested before the first step, so one that already holds gives 0. A
        // result equal to max does not show that the condition was met; with the default that is
        // 600 frames, or ten seconds.
        while (!condition() && frames < max) {
            Frame();
            ++frames;
        }
        return frames;
    }

    // Starts a track on a silent channel and lets its fade-in finish.
    void PlayTrackFully(BGMSound track) {
        SoundManager* sm = SoundManager::Instance();
        sm->PlayBGM(track);
        // isChangeBGM stays true through both fade-out and fade-in, so its fall marks the end of
        // the whole change.
        FramesUntil([sm] { return !sm->isChangeBGM; });
        // FramesUntil also returns when it runs out of frames, so the flag is checked once more. A
        // failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_FALSE(sm->isChangeBGM);
    }
};

TEST_F(SoundManagerTest, InstanceIsOnePersistentNodeWithAMusicAndSixteenEffectChannels) {
    SoundManager* sm = SoundManager::Instance();
    EXPECT_EQ(SoundManager::Instance(), sm);
    EXPECT_EQ(sm->node()->name(), "SoundManager");
    EXPECT_EQ(sm->sfxAudioSource.size(), 16u);
    // One music voice and sixteen effect voices make 17.
    EXPECT_EQ(Backend().voiceCount(), 17);
    EXPECT_TRUE(sm->bgmAudioSource.loop());

    // The new scene holds a single unrelated node. The same pointer and an unchanged count of 17
    // voices show that the manager outlived the load and opened no second set of channels.
    ASSERT_TRUE(engine.LoadSceneFromJson(engine::Json::parse(R"({"nodes": [{"name": "Other"}]})"), "Other"));
    Frame();
    EXPECT_EQ(SoundManager::Instance(), sm);
    EXPECT_EQ(Backend().voiceCount(), 17);
}

TEST_F(SoundManagerTest, FirstTrackFadesInOverAboutOneSecondAndTheSameTrackAgainChangesNothing) {
    SoundManager* sm = SoundManager::Instance();
    sm->PlayBGM(BGMSound::bgm_lobby);
    EXPECT_TRUE(sm->IsPlayBGM());
    EXPECT_EQ(Backend().clipName(MusicVoice()), "bgm_lobby");
    EXPECT_TRUE(Backend().loop(MusicVoice()));
    // Read before any frame is stepped: the track is already on the channel, but silent, and the
    // frames that follow raise it.
    EXPECT_FLOAT_EQ(MusicVolume(), 0.0f);

    int fadeIn = FramesUntil([sm] { return !sm->isChangeBGM; });
    // One second is 60 frames; the tolerance accepts 57 to 63.
    EXPECT_NEAR(fadeIn, 60, 3);
    EXPECT_FLOAT_EQ(MusicVolume(), sm->bgmVolumeScale);

    // A restart would add a play or stop to the record, so an unchanged count after 30 more frames
    // shows that the running track was left alone.
    std::size_t before = Backend().events().size();
    sm->PlayBGM(BGMSound::bgm_lobby);
    EXPECT_FALSE(sm->isChangeBGM);
    Frames(30);
    EXPECT_EQ(Backend().events().size(), before);
    EXPECT_FLOAT_EQ(MusicVolume(), sm->bgmVolumeScale);
}

TEST_F(SoundManagerTest, OtherTrackFadesOutOverAboutOneSecondThenInOverAboutOneSecond) {
    SoundManager* sm = SoundManager::Instance();
    PlayTrackFully(BGMSound::bgm_lobby);
    // Drops the first track's own events, so the counts below belong to the change of track alone.
    Backend().ClearEvents();

    sm->PlayBGM(BGMSound::bgm_battle);
    EXPECT_TRUE(sm->isFadeOut);
    float previous = MusicVolume();
    int fadeOut = 0;
    // Ends on the frame in which the new track's Play appears. The cap of 300 frames, five
    // seconds, turns a track that never starts into a failed check instead of an endless loop.
    while (Backend().CountEvents(Kind::Play, "bgm_battle") == 0 && fadeOut < 300) {
        EXPECT_EQ(Backend().clipName(MusicVoice()), "bgm_lobby");
        Frame();
        ++fadeOut;
        // Asked again after the frame, because on the switching frame the volume already belongs
        // to the new track and must not be compared with the old one.
        if (Backend().CountEvents(Kind::Play, "bgm_battle") == 0) {
            EXPECT_LE(MusicVolume(), previous);
            previous = MusicVolume();
        }
    }
    EXPECT_NEAR(fadeOut, 60, 3);
    // The old track is stopped exactly once, at the switch.
    EXPECT_EQ(Backend().CountEvents(Kind::Stop), 1);
    EXPECT_TRUE(sm->isFadeIn);

    int fadeIn = FramesUntil([sm] { return !sm->isChangeBGM; });
    EXPECT_NEAR(fadeIn, 60, 3);
    EXPECT_FLOAT_EQ(MusicVolume(), sm->bgmVolumeScale);
    EXPECT_EQ(Backend().clipName(MusicVoice()), "bgm_battle");
    EXPECT_TRUE(Backend().loop(MusicVoice()));
    // The progress of the fade is back at zero, so nothing of this change is left over for the
    // next one.
    EXPECT_FLOAT_EQ(sm->fadeTime, 0.0f);
}

TEST_F(SoundManagerTest, DisabledMusicFreezesTheFadeUntilEnabledAgain) {
    SoundManager* sm = SoundManager::Instance();
    PlayTrackFully(BGMSound::bgm_lobby);
    sm->PlayBGM(BGMSound::bgm_battle);
    // Twenty of about 60 fade-out frames, which leaves the roughly 40 expected once music is
    // enabled again.
    Frames(20);
    float volume = MusicVolume();
    float fadeTime = sm->fadeTime;
    // The volume must still be above zero here, or a frozen fade could not be told from a finished
    // one.
    ASSERT_GT(volume, 0.0f);

    sm->SetEnableBGM(false);
    EXPECT_FALSE(sm->IsPlayBGM());
    // Three seconds are longer than fade-out and fade-in together, about 120 frames, so a change
    // that kept running would have completed by now.
    Frames(180);
    EXPECT_FLOAT_EQ(sm->fadeTime, fadeTime);
    EXPECT_FLOAT_EQ(MusicVolume(), volume);
    EXPECT_TRUE(sm->isChangeBGM);
    EXPECT_TRUE(sm->isFadeOut);
    EXPECT_EQ(Backend().CountEvents(Kind::Play, "bgm_battle"), 0);

    sm->SetEnableBGM(true);
    EXPECT_TRUE(sm->IsPlayBGM());
    // The old track is still on the channel: enabling picks up the interrupted fade-out and does
    // not jump to the new track.
    EXPECT_EQ(Backend().clipName(MusicVoice()), "bgm_lobby");
    int rest = FramesUntil([this] { return Backend().CountEvents(Kind::Play, "bgm_battle") > 0; });
    // 60 frames less the 20 already spent.
    EXPECT_NEAR(rest, 40, 3);
    FramesUntil([sm] { return !sm->isChangeBGM; });
    EXPECT_FLOAT_EQ(MusicVolume(), sm->bgmVolumeScale);
}

TEST_F(SoundManagerTest, StopBGMEndsAChangeSoTheNextTrackDoesNotStartByItself) {
    SoundManager* sm = SoundManager::Instance();
    PlayTrackFully(BGMSound::bgm_lobby);
    sm->PlayBGM(BGMSound::bgm_battle);
    Frames(10);
    sm->StopBGM();
    // Again longer than a complete change, so a pending switch would have shown itself.
    Frames(180);
    EXPECT_FALSE(sm->IsPlayBGM());
    EXPECT_EQ(Backend().CountEvents(Kind::Play, "bgm_battle"), 0);

    // Nothing plays now, so the next track goes straight on and fades in.
    sm->PlayBGM(BGMSound::bgm_battle);
    // With nothing to fade out the change begins with the fade-in, unlike a change between two
    // playing tracks, which begins with isFadeOut.
    EXPECT_TRUE(sm->isFadeIn);
    EXPECT_EQ(Backend().clipName(MusicVoice()), "bgm_battle");
}

// One stored state and the switch position it must lead to. Both switches are on unless a valid
// entry says off, so -1 and 2 expect the same as 1.
struct SettingCase {
    int stored;  // -1: never stored; 0/1 stored off/on; 2: a plain entry that fails the store's check
    bool on;
};

// Joins the audio fixture with gtest's parameter interface, so a TEST_P body has both Backend()
// and GetParam().
class SoundManagerSettingTest : public SoundManagerTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(SoundManagerSettingTest, SwitchesAreReadFromThePreferencesAtStart) {
    const SettingCase& c = GetParam();
    // The entries have to be in place before the first Instance() call of the test, because the
    // switches are read when the manager starts. For -1 neither branch runs and the preferences
    // stay untouched.
    if (c.stored == 0 || c.stored == 1) {
        Prefs::SetBoolean(PrefsKeys::SettingBGM, c.stored == 1);
        Prefs::SetBoolean(PrefsKeys::SettingSFX, c.stored == 1);
    } else if (c.stored == 2) {
        // Written past Prefs, straight into the engine's preferences. The text says off while the
        // case expects on, so accepting the entry would fail the test.
        engine.preferences().SetString("SettingBGM", "False");  // edited by hand: not trusted
        engine.preferences().SetString("SettingSFX", "False");
    }
    SoundManager* sm = SoundManager::Instance();
    EXPECT_EQ(sm->isEnableBGM, c.on);
    EXPECT_EQ(sm->isEnableSFX, c.on);
    // The toolkit's own click sounds follow the effects switch through this volume.
    EXPECT_FLOAT_EQ(Backend().uiSoundVolume(), c.on ? 1.0f : 0.0f);

    sm->PlayBGM(BGMSound::bgm_lobby);
    EXPECT_EQ(sm->IsPlayBGM(), c.on);
    EXPECT_EQ(sm->bgmAudioSource.clip() != nullptr, true);  // the track waits on the channel either way
    sm->PlaySFX("sys_button");
    EXPECT_EQ(Backend().CountEvents(Kind::OneShot, "sys_button"), c.on ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Stored, SoundManagerSettingTest,
                         ::testing::Values(SettingCase{-1, true}, SettingCase{1, true}, SettingCase{0, false},
                                           SettingCase{2, true}));

TEST_F(SoundManagerTest, SameEffectTwiceWithinATenthOfASecondOfGameTimePlaysOnce) {
    SoundManager* sm = SoundManager::Instance();
    sm->PlaySFX("sys_button");
    Frames(3);  // 50 ms
    sm->PlaySFX("sys_button");
    EXPECT_EQ(Backend().CountEvents(Kind::OneShot, "sys_button"), 1);

    sm->PlaySFX("sys_coin");  // another name is not held back
    EXPECT_EQ(Backend().CountEvents(Kind::OneShot, "sys_coin"), 1);

    // Game time: a frozen clock keeps holding the repeat back.
    engine.time().timeScale = 0.0f;
    // Half a second of frames adds no game time, so the clock still stands 50 ms after the first
    // play.
    Frames(30);
    sm->PlaySFX("sys_button");
    EXPECT_EQ(Backend().CountEvents(Kind::OneShot, "sys_button"), 1);

    engine.time().timeScale = 1.0f;
    // The wait runs from the play that sounded, not from refused attempts: had the refusal at 50
    // ms restarted it, only 67 ms would have passed and this play would be held back too.
    Frames(4);  // 117 ms of game time since the first
    sm->PlaySFX("sys_button");
    EXPECT_EQ(Backend().CountEvents(Kind::OneShot, "sys_button"), 2);
}

// How the seventeenth effect is asked for, and whether it takes over the clip held on channel 0
// (replaces) or sounds on top of it.
struct ReuseCase {
    float delay;
    bool loop;
    bool replaces;
};

class SoundManagerReuseTest : public SoundManagerTest, public ::testing::WithParamInterface<ReuseCase> {};

TEST_P(SoundManagerReuseTest, SeventeenthEffectReusesChannelZero) {
    const ReuseCase& c = GetParam();
    SoundManager* sm = SoundManager::Instance();
    // Fifteen different names, so the rule against quick repeats holds none of them back although
    // no frame passes between the calls.
    const std::vector<std::string> oneShots = {
        "sys_button",     "sys_back_button", "sys_coin",        "sys_gageprogress", "std_use_rifle",
        "std_use_bullet", "std_use_arm",     "std_medal",       "std_levelup",      "std_headshot",
        "bowready",       "std_shotready",   "std_target_wood", "std_target_paper", "std_target_human"};
    // Played first, so the looping clip sits on channel 0, and with the fifteen one-shots it fills
    // all sixteen channels.
    sm->PlaySFX("ingame_heartbeat", 0.0f, true);
    for (const std::string& name : oneShots)
        sm->PlaySFX(name);
    ASSERT_EQ(Backend().events().size(), 16u);
    // Event i must be on channel i: channels are handed out in order, whether or not an earlier
    // one is free.
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(Backend().events()[i].voice, sm->sfxAudioSource[i].voice());
    // After channel 15 the next position wraps round to 0.
    EXPECT_EQ(sm->sfxAudioSouceSeek, 0);

    int channel0 = sm->sfxAudioSource[0].voice();
    Backend().ClearEvents();
    sm->PlaySFX("std_target_metal", c.delay, c.loop);

    auto events = Backend().EventsOf(channel0);
    // An ASSERT, because the first event is read right after it. One event also means that a
    // replacement records no separate stop on this channel.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].clip, "std_target_metal");
    EXPECT_FLOAT_EQ(events[0].volume, sm->sfxVolumeScale);
    // A delay or a loop needs the channel's own clip, so Play replaces the heartbeat. A plain
    // effect goes out as a one-shot, and the heartbeat stays on the channel beneath it.
    if (c.replaces) {
        EXPECT_EQ(events[0].kind, Kind::Play);
        EXPECT_FLOAT_EQ(events[0].delay, c.delay);
        EXPECT_EQ(events[0].loop, c.loop);
        EXPECT_FALSE(sm->IsPlayingSFX("ingame_heartbeat"));
        EXPECT_TRUE(sm->IsPlayingSFX("std_target_metal"));
    } else {
        EXPECT_EQ(events[0].kind, Kind::OneShot);
        EXPECT_EQ(Backend().clipName(channel0), "ingame_heartbeat");
        EXPECT_EQ(Backend().oneShotCount(channel0), 1);
        EXPECT_TRUE(sm->IsPlayingSFX("ingame_heartbeat"));
        EXPECT_FALSE(sm->IsPlayingSFX("std_target_metal"));  // a one-shot holds no clip
    }
    // The position moves on by one whichever way the effect was played.
    EXPECT_EQ(sm->sfxAudioSouceSeek, 1);
}

// Neither delay nor loop overlays; either one alone, a delay of 0.5 s or a loop, replaces.
INSTANTIATE_TEST_SUITE_P(Kinds, SoundManagerReuseTest,
                         ::testing::Values(ReuseCase{0.0f, false, false}, ReuseCase{0.5f, false, true},
                                           ReuseCase{0.0f, true, true}));

TEST_F(SoundManagerTest, EffectsSwitchedOffPlayNothingAndMuteTheToolkitClicks) {
    SoundManager* sm = SoundManager::Instance();
    // This loop takes channel 0 and moves the position to 1, the value checked again after the
    // refused effects.
    sm->PlaySFX("ingame_heartbeat", 0.0f, true);
    ASSERT_TRUE(sm->IsPlayingSFX("ingame_heartbeat"));
    EXPECT_FLOAT_EQ(Backend().uiSoundVolume(), 1.0f);

    sm->SetEnableSFX(false);
    EXPECT_FALSE(sm->IsPlayingSFX("ingame_heartbeat"));
    EXPECT_FLOAT_EQ(Backend().uiSoundVolume(), 0.0f);

    Backend().ClearEvents();
    // Stepping frames after the clear shows that the switched-off manager plays nothing later by
    // itself either.
    Frames(10);
    sm->PlaySFX("sys_button");
    sm->PlaySFX("bowropeidle", 0.0f, true);
    sm->PlaySFX("voice_bonus", 0.5f, false);
    EXPECT_TRUE(Backend().events().empty());
    // Still 1 from the heartbeat: the three refused effects used up no channel.
    EXPECT_EQ(sm->sfxAudioSouceSeek, 1);

    sm->SetEnableSFX(true);
    EXPECT_FLOAT_EQ(Backend().uiSoundVolume(), 1.0f);
    // No frame has passed since the refused attempt at the same name, yet this one sounds, so a
    // refusal does not count as a play for the repeat rule.
    sm->PlaySFX("sys_button");
    EXPECT_EQ(Backend().CountEvents(Kind::OneShot, "sys_button"), 1);
}

TEST_F(SoundManagerTest, MissingEffectWarnsAtEachAttemptAndPlaysNothing) {
    SoundManager* sm = SoundManager::Instance();
    // In place before the first attempt, as the counts below rely on catching each warning.
    engine::LogCapture log;
    sm->PlaySFX("std_no_such_effect");
    // Ten frames are about 167 ms, past the tenth of a second in which a repeat is held back, so
    // the second attempt is judged for the missing sound alone.
    Frames(10);
    sm->PlaySFX("std_no_such_effect");
    EXPECT_EQ(log.Count("Not found SFXSound. : std_no_such_effect"), 2);
    // Preloading reports a missing effect with the same warning as playing it, which brings the
    // count from 2 to 3.
    EXPECT_FALSE(sm->PreloadSFX("std_no_such_effect"));
    EXPECT_EQ(log.Count("Not found SFXSound. : std_no_such_effect"), 3);
    EXPECT_TRUE(Backend().events().empty());
    EXPECT_EQ(sm->sfxAudioSouceSeek, 0);

    // "none" is how the data says "no sound": refused quietly.
    EXPECT_FALSE(sm->PreloadSFX("none"));
    sm->PlaySFX("none");
    // Counted without a name, so a warning about "none" would raise the total above 3.
    EXPECT_EQ(log.Count("Not found SFXSound."), 3);
    EXPECT_TRUE(Backend().events().empty());
}

TEST_F(SoundManagerTest, StopAndIsPlayingSeeOnlyHeldClipsByName) {
    SoundManager* sm = SoundManager::Instance();
    // The two loops take channels 0 and 1 and the one-shot channel 2, which is why index 2 is
    // checked at the end.
    sm->PlaySFX("ingame_heartbeat", 0.0f, true);
    sm->PlaySFX("std_ingame_timecount", 0.0f, true);
    sm->PlaySFX("sys_coin");
    EXPECT_TRUE(sm->IsPlayingSFX("ingame_heartbeat"));
    // The channel holds no clip for a one-shot, so a search by name cannot find it.
    EXPECT_FALSE(sm->IsPlayingSFX("sys_coin"));

    sm->StopSFX("ingame_heartbeat");
    EXPECT_FALSE(sm->IsPlayingSFX("ingame_heartbeat"));
    EXPECT_TRUE(sm->IsPlayingSFX("std_ingame_timecount"));

    sm->AllStopSFX();
    EXPECT_FALSE(sm->IsPlayingSFX("std_ingame_timecount"));
    EXPECT_FALSE(sm->sfxAudioSource[2].isPlaying());  // the one-shot too
}

TEST_F(SoundManagerTest, ReleasedEffectsAreLoadedAgainOnTheirNextPlay) {
    SoundManager* sm = SoundManager::Instance();
    ASSERT_TRUE(sm->PreloadSFX("sys_coin"));
    sm->ReleaseSFXResource();
    // The cache must be empty here, or the next play could be served from the old entry and would
    // show no reloading.
    EXPECT_TRUE(sm->sfxs.empty());
    sm->PlaySFX("sys_coin");
    EXPECT_EQ(sm->sfxs.count("sys_coin"), 1u);
    // Preloading records no one-shot, so the count comes from the play alone.
    EXPECT_EQ(Backend().CountEvents(Kind::OneShot, "sys_coin"), 1);
}

TEST_F(SoundManagerTest, MasterFadesMoveMusicAndEveryEffectChannelLinearly) {
    SoundManager* sm = SoundManager::Instance();
    PlayTrackFully(BGMSound::bgm_lobby);
    sm->PlaySFX("bowropeidle", 0.0f, true);

    // The fade is a routine that advances with the manager's frames; the returned handle lets the
    // test ask when it has ended.
    auto fadeOut = sm->StartRoutine(sm->FadeOutMasterVolume(1.0f));
    Frames(30);
    // 30 of 60 frames into a linear fade of one second leave half of the full volume.
    EXPECT_NEAR(MusicVolume(), 0.5f * sm->bgmVolumeScale, 0.01f);
    // Idle channels are moved as well, not just the one holding the loop.
    for (const auto& channel : sm->sfxAudioSource)
        EXPECT_NEAR(Backend().volume(channel.voice()), 0.5f * sm->sfxVolumeScale, 0.01f);
    int rest = FramesUntil([&] { return !sm->IsRoutineRunning(fadeOut); });
    EXPECT_NEAR(rest, 30, 2);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(Backend().volume(sm->sfxAudioSource[15].voice()), 0.0f);

    // Plants leftover progress. Counting on from 0.3 s would leave 0.2 s of the 0.5 s fade, or 12
    // frames; it must still take about 30 and put fadeTime back to zero.
    sm->fadeTime = 0.3f;
    auto fadeIn = sm->StartRoutine(sm->FadeInMasterVolume(0.5f));
    int frames = FramesUntil([&] { return !sm->IsRoutineRunning(fadeIn); });
    EXPECT_NEAR(frames, 30, 2);
    EXPECT_FLOAT_EQ(MusicVolume(), sm->bgmVolumeScale);
    EXPECT_FLOAT_EQ(Backend().volume(sm->sfxAudioSource[0].voice()), sm->sfxVolumeScale);
    EXPECT_FLOAT_EQ(sm->fadeTime, 0.0f);
}

// Every sound the game plays by name is in the package and loads.
TEST_F(SoundManagerTest, EverySoundTheGameNamesLoads) {
    std::vector<std::string> names = {"sys_button",
                                      "sys_back_button",
                                      "sys_coin",
                                      "sys_find_rival",
                                      "sys_gageprogress",
                                      "std_use_rifle",
                                      "std_use_bullet",
                                      "std_use_arm",
                                      "std_ingame_pvpresult",
                                      "std_ingame_ui_impact",
                                      "std_ingame_stagestart",
                                      "std_clearstage",
                                      "std_failstage",
                                      "std_levelup",
                                      "std_ingame_goldmedal",
                                      "std_medal",
                                      "std_ingame_timecount",
                                      "ingame_heartbeat",
                                      "std_ingame_windbreak",
                                      "std_ingame_flybullet",
                                      "std_ingame_Lastflybullet",
                                      "std_target_default",
                                      "std_headshot",
                                      "bowready",
                                      "std_shotready",
                                      "bowropeidle",
                                      "std_target_wood",
                                      "std_target_metal",
                                      "std_target_paper",
                                      "std_target_human",
                                      "std_target_bonus",
                                      "voice_missshot",
                                      "voice_bonus",
                                      "voice_headshot",
                                      "voice_man_breath"};
    for (int i = 0; i < 10; ++i)
        names.push_back("std_rifle_shot_" + std::to_string(i));
    // This series starts at 1, while the rifle shots and the voice_high series start at 0.
    for (int i = 1; i <= 9; ++i)
        names.push_back("voice_" + std::to_string(i));
    for (int i = 0; i <= 5; ++i)
        names.push_back("voice_high_" + std::to_string(i));

    SoundManager* sm = SoundManager::Instance();
    engine::LogCapture log;
    for (const std::string& name : names) {
        // EXPECT with the name attached lets the loop go on, so one run lists every sound that
        // fails.
        EXPECT_TRUE(sm->PreloadSFX(name)) << name;
        auto it = sm->sfxs.find(name);
        if (it != sm->sfxs.end()) {
            // Catches a file that loads but holds next to no sound.
            EXPECT_GT(it->second->length, 0.02f) << name;
        }
    }
    sm->PlayBGM(BGMSound::bgm_lobby);
    // One track was asked for, yet both are held by now, so the log check below covers the music
    // too.
    EXPECT_EQ(sm->bgms.size(), 2u);
    EXPECT_FALSE(log.Contains("Not found"));
}

}  // namespace
}  // namespace rr
