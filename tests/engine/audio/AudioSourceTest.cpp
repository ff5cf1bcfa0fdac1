// Audio sources on the silent backend: what plays when, for how long, and what stops it. The null
// backend keeps time like a speaker, so these rules are the ones players hear.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "AudioTestClips.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"

namespace {
using audio_test::ToneClip;

// Gives each test a world holding one active source, plus a 0.3 s and a 2 s clip in the library.
// The device, the library and the log's quiet flag are shared by the whole process, so SetUp and
// TearDown both reset them. The world is a member and therefore outlives TearDown.
class AudioSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qv::Log::SetQuiet(true);
        // With the device closed, Backend() is the null one, and its voices advance with the
        // frames that Wait runs, not with real time.
        qv::AudioDevice::Close();
        qv::AudioClipLibrary::Clear();
        qv::AudioClipLibrary::Add(ToneClip("Short", 0.3));
        qv::AudioClipLibrary::Add(ToneClip("Long", 2.0));
        object = world.CreateObject("Speaker");
        source = object->AddComponent<qv::AudioSource>();
    }
    void TearDown() override {
        // Pause belongs to the device, not to the world; left on, it would hold the voices of the
        // next test.
        qv::AudioDevice::SetPaused(false);
        qv::AudioClipLibrary::Clear();
        qv::Log::SetQuiet(false);
    }
    // Real time passes in frames of 0.05 s.
    void Wait(double seconds) {
        // Adding 0.5 rounds to the nearest frame count. 0.35 / 0.05 may come out just under 7 in
        // floating point, and plain truncation would then run 6 frames.
        for (int i = 0; i < int(seconds / 0.05 + 0.5); ++i)
            world.RunFrame(0.05);
    }

    qv::World world;
    qv::GameObject* object = nullptr;
    qv::AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, MainClipPlaysForItsLengthOrLoops) {
    source->SetClipName("Short");
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // The checks fall at 0.25 s and 0.35 s, one frame either side of the 0.3 s end, so small
    // errors in the summed frame times cannot decide the result.
    Wait(0.25);
    EXPECT_TRUE(source->IsPlaying());
    Wait(0.1);
    EXPECT_FALSE(source->IsPlaying()) << "a 0.3 s clip is over after 0.35 s";

    source->SetLoop(true);
    source->Play();
    // Long enough for 16 full passes of the 0.3 s clip.
    Wait(5);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndPlayRestarts) {
    source->SetClipName("Short");
    source->Play();
    Wait(0.2);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    // Ten times the clip's length passes here, yet none of it may count: 0.2 s were played before
    // the pause, so 0.1 s must remain after UnPause.
    Wait(3);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    Wait(0.05);
    EXPECT_TRUE(source->IsPlaying()) << "0.1 s of the clip were left at the pause";
    Wait(0.1);
    EXPECT_FALSE(source->IsPlaying());

    // Play while playing starts again from the top: a full 0.3 s from the restart.
    source->Play();
    // The first run has used 0.2 s when Play is called again. Without a restart the clip would end
    // 0.1 s later; with one, only 0.25 s of 0.3 s are used at the check. The voice count of 1
    // shows that the old voice was replaced, not overlapped.
    Wait(0.2);
    source->Play();
    Wait(0.25);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(qv::AudioDevice::Backend().ActiveVoiceCount(), 1);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopWithTheSource) {
    auto blip = qv::AudioClipLibrary::Find("Short");
    source->PlayOneShot(blip);
    Wait(0.1);
    source->PlayOneShot(blip);
    source->PlayOneShot("Short", 0.5f);
    EXPECT_EQ(source->OneShotsPlaying(), 3);
    EXPECT_FALSE(source->IsPlaying()) << "one-shots are not the main clip";
    // The first one-shot is now 0.35 s old and over; the two started 0.1 s later are at 0.25 s and
    // still sound.
    Wait(0.25);
    EXPECT_EQ(source->OneShotsPlaying(), 2) << "the first one-shot ended on its own";

    source->SetClipName("Long");
    source->Play();
    // Stop has three voices to end here: the main clip and the two remaining one-shots.
    source->Stop();
    EXPECT_EQ(source->OneShotsPlaying(), 0);
    EXPECT_EQ(qv::AudioDevice::Backend().ActiveVoiceCount(), 0);

    // Like a real mixer, the silent one has 32 voices: beyond them a sound is dropped, warned once.
    qv::LogCapture log;
    // Stop left no voice active, so the first 32 calls fill the limit and the last 8 are dropped,
    // all under a single warning.
    for (int i = 0; i < 40; ++i)
        source->PlayOneShot(blip);
    EXPECT_EQ(source->OneShotsPlaying(), 32);
    EXPECT_EQ(log.Count(qv::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("audio: all 32 voices busy; 'Short' dropped"));
    Wait(0.35);
    source->PlayOneShot(blip);
    EXPECT_EQ(source->OneShotsPlaying(), 1) << "voices free up as sounds end";
}

TEST_F(AudioSourceTest, DisablingDeactivatingOrDestroyingStopsEverything) {
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    // The lambdas capture this, not the pointers, so they act on the object and source that the
    // loop has just created.
    const Case cases[] = {
        {"disable", [this] { source->SetEnabled(false); }},
        {"deactivate", [this] { object->SetActive(false); }},
        {"destroy",
         [this] {
             qv::GameObject::Destroy(object);
             // Completes the destruction without running a frame. object and source must not be
             // used after this until they are assigned again.
             world.FlushDestroyed();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        object = world.CreateObject(c.what);
        source = object->AddComponent<qv::AudioSource>();
        source->SetClipName("Long");
        source->Play();
        source->PlayOneShot("Long");
        // One voice for the main clip and one for the one-shot. Both last 2 s and no frame runs
        // before the next count, so a fall to 0 can only come from the action.
        ASSERT_EQ(qv::AudioDevice::Backend().ActiveVoiceCount(), 2);
        c.act();
        EXPECT_EQ(qv::AudioDevice::Backend().ActiveVoiceCount(), 0);
    }
    // An inactive source refuses to start, with one warning however often it is asked.
    object = world.CreateObject("Asleep");
    source = object->AddComponent<qv::AudioSource>();
    source->SetClipName("Long");
    object->SetActive(false);
    qv::LogCapture log;
    source->Play();
    source->PlayOneShot("Long");
    EXPECT_EQ(qv::AudioDevice::Backend().ActiveVoiceCount(), 0);
    // Play and PlayOneShot share this one warning; they do not get one each.
    EXPECT_EQ(log.Count(qv::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("AudioSource 'Asleep': Play refused"));
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsEachTimeTheSourceWakes) {
    qv::GameObject* o = world.CreateObject("Jingle");
    // The object sleeps before the source is added, because on an active object AddComponent would
    // wake the source before its clip and flag are set.
    o->SetActive(false);
    auto* s = o->AddComponent<qv::AudioSource>();
    s->SetClipName("Long");
    s->SetPlayOnAwake(true);
    EXPECT_FALSE(s->IsPlaying());
    o->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    // Deactivating stops the voice, so a source that plays after the next line was started anew.
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioSourceTest, MissingClipsPlayNothingWithOneWarningEach) {
    qv::LogCapture log;
    source->Play();  // no clip set
    source->Play();
    source->SetClipName("Nope");
    source->Play();
    source->Play();
    source->PlayOneShot("Nope");
    source->PlayOneShot(std::shared_ptr<qv::AudioClip>());
    EXPECT_EQ(qv::AudioDevice::Backend().ActiveVoiceCount(), 0);
    // Warnings go by cause, not by source: the same source warns once for having no clip and again
    // for the unknown name. Repeated calls and the null one-shot add nothing.
    EXPECT_EQ(log.Count(qv::LogLevel::Warning), 3)
        << "no clip set; unknown name (source); unknown name (library)";
    EXPECT_TRUE(log.Contains("AudioSource 'Speaker': nothing to play (no clip set)"));
    EXPECT_TRUE(log.Contains("AudioSource 'Speaker': nothing to play (clip 'Nope' unknown)"));
    EXPECT_TRUE(log.Contains("audio: no clip named 'Nope'"));

    // A clip added later is found by the same name.
    qv::AudioClipLibrary::Add(ToneClip("Nope", 0.5));
    // The name is looked up again on this call; the earlier failures do not stick.
    source->Play();
    EXPECT_TRUE(source->IsPlaying());

    // Drops the three earlier warnings so that the count below covers only the missing file.
    log.Clear();
    const auto missing = std::filesystem::temp_directory_path() / "qv-no-such-clip.wav";
    EXPECT_EQ(qv::AudioClip::FromWavFile(missing), nullptr);
    EXPECT_EQ(log.Count(qv::LogLevel::Warning), 1);
}

TEST_F(AudioSourceTest, ClipFilesLoadUnderTheirStem) {
    const auto file = std::filesystem::temp_directory_path() / "qv-audio-test-Bleep.wav";
    {
        auto clip = ToneClip("x", 0.25);
        // The inner block ends the stream's life, which flushes and closes the file before it is
        // read back.
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(clip->WavBytes().data()),
                  std::streamsize(clip->WavBytes().size()));
    }
    auto clip = qv::AudioClip::FromWavFile(file);
    // Removed ahead of the ASSERT, which returns from the test on failure and would leave the file
    // behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "qv-audio-test-Bleep");
    EXPECT_NEAR(clip->LengthSeconds(), 0.25, 1e-4);
    EXPECT_EQ(clip->Channels(), 1);
}

TEST_F(AudioSourceTest, DevicePauseHoldsEveryVoice) {
    source->SetClipName("Short");
    source->Play();
    Wait(0.1);
    qv::AudioDevice::SetPaused(true);
    EXPECT_TRUE(qv::AudioDevice::IsPaused());
    Wait(2);
    // Held, not finished: a sound started in the background waits too.
    EXPECT_EQ(qv::AudioDevice::Backend().ActiveVoiceCount(), 1);
    source->PlayOneShot("Short");
    Wait(1);
    qv::AudioDevice::SetPaused(false);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->OneShotsPlaying(), 1);
    // Only time after the resume counts. The main clip had used 0.1 s and reaches 0.35 s, past its
    // end; the one-shot started during the pause is at 0.25 s and needs the last wait to finish.
    Wait(0.25);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->OneShotsPlaying(), 1);
    Wait(0.1);
    EXPECT_EQ(source->OneShotsPlaying(), 0);
}

TEST_F(AudioSourceTest, TemplatesCreateSourcesWithTheirFields) {
    ASSERT_TRUE(qv::AudioComponents::Register());
    const qv::ComponentTypeInfo* info = qv::ComponentRegistry::Find("AudioSource");
    ASSERT_NE(info, nullptr);
    auto made = qv::ComponentRegistry::Create("AudioSource");
    ASSERT_TRUE(made);
    // The setters take an untyped pointer, so nothing checks it: it has to come from the same type
    // info as the fields it is used with.
    void* fields = info->fieldObject(made.get());
    EXPECT_TRUE(info->fields->Find("clip")->SetFromText(fields, "Long"));
    EXPECT_TRUE(info->fields->Find("volume")->SetFromText(fields, "0.25"));
    EXPECT_TRUE(info->fields->Find("loop")->SetFromText(fields, "true"));
    EXPECT_TRUE(info->fields->Find("mute")->SetFromText(fields, "false"));
    EXPECT_TRUE(info->fields->Find("playOnAwake")->SetFromText(fields, "true"));
    // Taken before made is moved from; afterwards the object holds the component and s is the
    // test's way to reach it.
    auto* s = static_cast<qv::AudioSource*>(made.get());
    EXPECT_EQ(s->ClipName(), "Long");
    EXPECT_FLOAT_EQ(s->Volume(), 0.25f);
    EXPECT_TRUE(s->Loop());
    // The fields must be set before this call, since the source wakes inside it and reads
    // playOnAwake and the clip name then.
    object->AddComponent(std::move(made));
    EXPECT_TRUE(s->IsPlaying()) << "playOnAwake starts it as the component wakes";
}

}  // namespace
