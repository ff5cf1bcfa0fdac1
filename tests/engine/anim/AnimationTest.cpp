// The legacy clip player: one clip at a time, per-clip speed and time, wrap modes, clip events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimTestFixture.h"

namespace {

using qv::Animation;
using qv::LogLevel;
using qv::WrapMode;

// BoxIdle stands first, which makes it the clip that plays when no default is named. OpenBox gives
// no wrap mode and so runs as a one-shot, with one event in the middle and one exactly at its end.
constexpr const char* kClips = R"({"clips": [
  {"name": "BoxIdle", "length": 2, "wrap": "loop"},
  {"name": "OpenBox", "length": 1,
   "events": [{"time": 0.5, "function": "OnMidPlay"}, {"time": 1.0, "function": "OnFinishPlay"}]},
  {"name": "Hold", "length": 1, "wrap": "clampForever"}
]})";

class AnimationTest : public qv::test::AnimTestFixture {
  protected:
    void SetUp() override {
        AnimTestFixture::SetUp();
        anim = MakeAnimation(kClips);
    }
    // Advances the player directly, without the world, in `frames` equal steps. Small steps let
    // events and clip ends fall between frames as they do in play.
    void Run(float seconds, int frames) {
        for (int i = 0; i < frames; ++i)
            anim->Advance(seconds / frames);
    }
    Animation* anim = nullptr;
};

// BoxIdle is 2 s long, so 0.5 s leaves it at 0.25, and it keeps that time when OpenBox takes over.
// OpenBox then runs 0.75 s, past its middle event, and another 0.5 s takes it beyond its end.
TEST_F(AnimationTest, PlaysOneClipAtATimeAndAOneShotStopsAtItsEnd) {
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_TRUE(anim->Play("BoxIdle"));
    Run(0.5f, 10);
    EXPECT_TRUE(anim->IsPlaying("BoxIdle"));

    EXPECT_TRUE(anim->Play("OpenBox"));
    EXPECT_FALSE(anim->IsPlaying("BoxIdle"));
    EXPECT_FLOAT_EQ(anim->GetNormalizedTime("BoxIdle"), 0.25f) << "a clip that is not playing keeps its time";
    Run(0.75f, 15);
    EXPECT_EQ(recorder->names, std::vector<std::string>{"OnMidPlay"});
    Run(0.5f, 10);
    EXPECT_EQ(recorder->names, (std::vector<std::string>{"OnMidPlay", "OnFinishPlay"}));
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(anim->CurrentClipName(), "OpenBox");
    EXPECT_FLOAT_EQ(anim->GetNormalizedTime("OpenBox"), 0.0f) << "a finished one-shot rewinds";

    anim->Play("Hold");
    // Three times the clip's length: a one-shot would have stopped after the first second.
    Run(3.0f, 30);
    EXPECT_TRUE(anim->IsPlaying("Hold")) << "clamp-forever keeps playing on its last pose";
}

// Starting exactly on the event at 1.0 does not count as crossing it. Going back 1.2 s passes the
// event at 0.5 and then reaches the start, where the clip stops.
TEST_F(AnimationTest, BackwardFromTheEndSkipsTheEndEventAndStopsAtTheStart) {
    anim->SetSpeed("OpenBox", -1.0f);
    // Play starts from the stored time, so the position is set before it.
    anim->SetNormalizedTime("OpenBox", 1.0f);
    anim->Play("OpenBox");
    Run(1.2f, 12);
    EXPECT_EQ(recorder->names, std::vector<std::string>{"OnMidPlay"});
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(AnimationTest, PlayingAPlayingClipOnlyChangesWhatWasSet) {
    anim->Play("OpenBox");
    Run(0.25f, 5);
    anim->SetSpeed("OpenBox", -1.0f);  // turn round on the spot, as "continue" playback does
    EXPECT_TRUE(anim->Play("OpenBox"));
    EXPECT_FLOAT_EQ(anim->GetNormalizedTime("OpenBox"), 0.25f);
    // From 0.25 back by 0.1 s gives 0.15. The event at 0.5 was never reached in either direction,
    // so nothing is recorded.
    Run(0.1f, 2);
    EXPECT_NEAR(anim->GetNormalizedTime("OpenBox"), 0.15f, 1e-5);
    EXPECT_TRUE(recorder->names.empty());
}

// A restart from inside the end event must survive the stop that belongs to the same clip end.
TEST_F(AnimationTest, AnEndHandlerMayStartTheClipAgain) {
    recorder->onEvent = [this](const qv::AnimationEvent& e) {
        // The recorder stores the name before it calls this handler, so the size is 2 at the first
        // finish and the clip restarts. The limit keeps later finishes from restarting it again.
        if (e.function == "OnFinishPlay" && recorder->names.size() < 3)
            anim->Play("OpenBox");
    };
    anim->Play("OpenBox");
    Run(1.05f, 21);
    EXPECT_TRUE(anim->IsPlaying("OpenBox"));
    // Takes the restarted run past its middle event but not to its end, hence exactly three names.
    Run(0.5f, 10);
    EXPECT_EQ(recorder->names, (std::vector<std::string>{"OnMidPlay", "OnFinishPlay", "OnMidPlay"}));
}

// The override beats the clip's own mode: 2.5 s of a 1 s clip would otherwise have ended it. An
// unknown name then leaves the running clip alone, and three uses of that name cost one warning.
TEST_F(AnimationTest, WrapModeOverrideAndUnknownClips) {
    anim->SetWrapMode("OpenBox", WrapMode::Loop);
    anim->Play("OpenBox");
    Run(2.5f, 50);
    EXPECT_TRUE(anim->IsPlaying("OpenBox"));
    EXPECT_EQ(anim->GetWrapMode("OpenBox"), WrapMode::Loop);

    EXPECT_FALSE(anim->Play("Nope"));
    EXPECT_FALSE(anim->Play("Nope"));
    EXPECT_FLOAT_EQ(anim->GetLength("Nope"), 0.0f);
    EXPECT_TRUE(anim->IsPlaying("OpenBox"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown clip 'Nope'"));
}

// Nothing calls Play here; the first frame starts the clip. The second frame moves its time off
// zero, so that the rewind by Stop can be seen.
TEST_F(AnimationTest, PlaysItsDefaultClipOnStartAndStopRewindsEverything) {
    auto* box = world->CreateObject("Box")->AddComponent<Animation>();
    box->SetClips(qv::AnimationClipSet::Parse(kClips, "test"));
    world->RunFrame(1.0 / 60);
    EXPECT_TRUE(box->IsPlaying("BoxIdle")) << "no default clip named: the first one";
    world->RunFrame(0.25);
    box->Stop();
    EXPECT_FALSE(box->IsPlaying());
    EXPECT_FLOAT_EQ(box->GetNormalizedTime("BoxIdle"), 0.0f);
}

}  // namespace
