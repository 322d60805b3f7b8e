// The reversible clip player over a real legacy animation and the kit's tweens, on frames of a
// quarter of a second.

#include "Game/Base/GameAssembly.h"
#include "Game/Views/Screens/Small/ReversibleClipPlayer.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animation.h"
#include "ScriptAPI/Animation/AnimationClip.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/FakePlayerLoop.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/UI/KitLegacyClips.h"
#include "WidgetKit/Tweens/KitTweenPosition.h"
#include "WidgetKit/Tweens/KitTweenRotation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ClipPlayerProbe
{
// Notes the player's two notifications.
class ClipNotes : public corvane::Object
{
    CORVANE_CLASS(ClipNotes, corvane::Object)

public:
    // Static, so the delegates need no target object; the list they share outlives a test and is
    // cleared in SetUp.
    static void OnEnd() { s_Notes.push_back("end"); }
    static void OnEvent() { s_Notes.push_back("event"); }
    static inline std::vector<std::string> s_Notes;
};
}

CORVANE_DEFINE_CLASS(ClipPlayerProbe::ClipNotes, GameAssembly, "Tests", "ClipNotes", corvane::kClassPublic,
                     CORVANE_METHOD(OnEnd), CORVANE_METHOD(OnEvent))

namespace reversible_clip_player_tests
{
using ClipPlayerProbe::ClipNotes;
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;

corvane::String* ClipWord(const char* text)
{
    return corvane::String::New(text);
}

// The template argument picks the delegate type. Both notifications take no arguments, hence the
// lookup of a method with zero parameters, and the name must be one listed in the class definition
// above.
template<class Handler>
Handler* NoteHandler(const char* method)
{
    return static_cast<Handler*>(System::MulticastDelegate::New(corvane::ClassOf<Handler>(), nullptr,
                                                                *corvane::ClassOf<ClipNotes>().FindMethod(method, 0)));
}

// Compares with a tolerance, since angles that pass through a quaternion and tween values worked
// out step by step need not come back exactly.
void ExpectVector(Vector3 actual, Vector3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// Puts the animation and the player on one object and gives each of the two tweens a child object
// of its own, so turning and moving can be checked apart.
class ReversibleClipPlayerTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        ClipNotes::s_Notes.clear();
        GameObject* host = GameObject::New(ClipWord("Clip Player"));
        m_Animation = m_Clips.AddTo(host, {{"swing", 4.0f}, {"glow", 2.0f}});
        m_Player = host->AddComponent<ReversibleClipPlayer>();
        m_Player->rotationTween = Attached<KitTweenRotation>("Turned");
        m_Player->positionTween = Attached<KitTweenPosition>("Moved");
    }

    // Needs m_Player to be set, because the new object becomes its child. The parent is set
    // without keeping the world pose, and the tween is switched off, so a tween found enabled
    // later was started by the player.
    template<class T>
    T* Attached(const char* name)
    {
        GameObject* object = GameObject::New(ClipWord(name));
        object->get_transform()->SetParent(m_Player->get_transform(), false);
        T* tween = object->AddComponent<T>();
        tween->set_enabled(false);
        return tween;
    }

    // Kept out of SetUp because one test needs to ask for a move home before the clip is there.
    void SetUpClip()
    {
        m_Player->Setup(m_Animation->get_clip(), NoteHandler<ClipEndHandler>("OnEnd"),
                        NoteHandler<ClipEventHandler>("OnEvent"));
    }
    KestrumEngine::AnimationState* ClipState()
    {
        // The player adds the clip under a fixed name of its own, so the state is looked up by
        // that name and not by "swing".
        return m_Animation->GetState(ClipWord(ReversibleClipPlayer::kClipName));
    }

    kestrum::test::KitLegacyClips m_Clips;
    KestrumEngine::Animation* m_Animation = nullptr;
    ReversibleClipPlayer* m_Player = nullptr;
};

// Before Setup, MoveHome only leaves a request: no step is counted and no tween runs. Setup then
// carries it out as a move with one step.
TEST_F(ReversibleClipPlayerTest, SetupPlaysTheClipFastUnderItsNameAndRunsAMoveHomeAskedForBefore)
{
    m_Player->rotationTween->get_transform()->set_localRotation(
        KestrumEngine::Quaternion::Euler(Vector3(0.0f, 0.0f, 270.0f)));
    m_Player->positionTween->get_transform()->set_localPosition(Vector3(3.0f, -2.0f, 0.0f));
    // This pose is deliberately not zero, so the checks after Setup can show that it was not kept.
    m_Player->MoveHome(Vector3(5.0f, 5.0f, 0.0f), Vector3(0.0f, 0.0f, 45.0f));
    EXPECT_TRUE(m_Player->moveRequested);
    EXPECT_EQ(m_Player->pendingSteps, 0);
    EXPECT_FALSE(m_Player->rotationTween->get_enabled());

    SetUpClip();
    ASSERT_NE(ClipState(), nullptr);
    EXPECT_FLOAT_EQ(ClipState()->get_speed(), ReversibleClipPlayer::kForwardSpeed);
    EXPECT_TRUE(m_Animation->IsPlaying(ClipWord(ReversibleClipPlayer::kClipName)));
    EXPECT_FALSE(m_Player->moveRequested);
    EXPECT_EQ(m_Player->pendingSteps, 1);
    // The remembered move goes towards zero and returns to zero, not to the pose asked before.
    ExpectVector(m_Player->returnPosition, Vector3(0.0f, 0.0f, 0.0f));
    ExpectVector(m_Player->returnRotation, Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(m_Player->rotationTween->get_enabled());
    // The 270 degrees set above are read as -90, so the tween turns a quarter back to zero instead
    // of three quarters round.
    ExpectVector(m_Player->rotationTween->startValue, Vector3(0.0f, 0.0f, -90.0f));
    ExpectVector(m_Player->rotationTween->endValue, Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(m_Player->positionTween->get_enabled());
    ExpectVector(m_Player->positionTween->startValue, Vector3(3.0f, -2.0f, 0.0f));
    ExpectVector(m_Player->positionTween->endValue, Vector3(0.0f, 0.0f, 0.0f));
}

// The speed grows evenly to -20 over the given time, in frames of 0.25 seconds. One second gives
// steps of 20 * 0.25 = 5, and 0.75 seconds steps of 20 / 3. Zero seconds count as 0.1, where the
// first step would be 50 and is held at 20.
TEST_F(ReversibleClipPlayerTest, TheRewindSpeedRampsToItsLimitAndNeverPassesIt)
{
    const struct
    {
        const char* name;
        float seconds;
        std::vector<float> speeds;
    } cases[] = {
        {"zero seconds count as a tenth", 0.0f, {-20.0f, -20.0f}},
        {"a second", 1.0f, {-5.0f, -10.0f, -15.0f, -20.0f, -20.0f}},
        {"three quarters", 0.75f, {-20.0f / 3.0f, -40.0f / 3.0f, -20.0f, -20.0f}},
    };
    SetUpClip();
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        // The rows share one player. The previous row ended at -20, so the stop at 0 and the small
        // first step show that each rewind starts its ramp afresh.
        m_Player->StartRewind(row.seconds);
        EXPECT_FLOAT_EQ(ClipState()->get_speed(), 0.0f);
        for (size_t frame = 0; frame < row.speeds.size(); ++frame)
        {
            SCOPED_TRACE(frame);
            m_Loop->RunFrames(1);
            EXPECT_NEAR(m_Player->rewindSpeed, row.speeds[frame], 1e-4f);
            EXPECT_NEAR(ClipState()->get_speed(), row.speeds[frame], 1e-4f);
            EXPECT_GT(ClipState()->get_time(), 0.0f) << "the start wraps to the end";
        }
    }
}

// Each MoveHome adds one step, and only the step that brings the count to zero starts the return.
// Until then the tweens keep heading for zero and the clip runs on at its forward speed.
TEST_F(ReversibleClipPlayerTest, OnlyTheLastOfTwoMovesHomeStartsTheReturnToTheRememberedPose)
{
    SetUpClip();
    m_Player->MoveHome(Vector3(1.0f, 2.0f, 0.0f), Vector3(0.0f, 0.0f, 30.0f));
    m_Player->MoveHome(Vector3(1.0f, 2.0f, 0.0f), Vector3(0.0f, 0.0f, 30.0f));
    EXPECT_EQ(m_Player->pendingSteps, 2);

    // Called by hand in place of a finished tween; no frame runs in between, so the count changes
    // only through these calls.
    m_Player->OnReturnStep();
    EXPECT_EQ(m_Player->pendingSteps, 1);
    // Nothing happens yet.
    ExpectVector(m_Player->positionTween->endValue, Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(ClipState()->get_speed(), ReversibleClipPlayer::kForwardSpeed);

    m_Player->OnReturnStep();
    EXPECT_EQ(m_Player->pendingSteps, 0);
    // The clip is stopped as the return begins, and the tweens now aim at the remembered pose.
    EXPECT_FLOAT_EQ(ClipState()->get_speed(), 0.0f);
    ExpectVector(m_Player->positionTween->endValue, Vector3(1.0f, 2.0f, 0.0f));
    ExpectVector(m_Player->rotationTween->endValue, Vector3(0.0f, 0.0f, 30.0f));
    EXPECT_TRUE(ClipNotes::s_Notes.empty());

    // The return tween's end finds no step left: the pose is back and nothing more is reported
    // (the clip's own end cue reports the end).
    m_Loop->RunFrames(8);
    ExpectVector(m_Player->positionTween->get_transform()->get_localPosition(), Vector3(1.0f, 2.0f, 0.0f));
    // The count stays at zero when the return tween ends, rather than dropping below it.
    EXPECT_EQ(m_Player->pendingSteps, 0);
    EXPECT_TRUE(ClipNotes::s_Notes.empty());
}

// With a remembered pose of zero there is nothing to return to, so the last step reports the end
// itself instead of starting another tween.
TEST_F(ReversibleClipPlayerTest, AMoveHomeToZeroEndsAtItsLastStepAndRewindingIgnoresSteps)
{
    SetUpClip();
    m_Player->MoveHome(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f));
    m_Player->StartRewind(1.0f);
    m_Player->OnReturnStep();
    EXPECT_EQ(m_Player->pendingSteps, 1) << "rewinding";
    // Clears the flag directly, so that the step ignored during the rewind can now be taken and
    // the same move completed.
    m_Player->rewinding = false;
    m_Player->OnReturnStep();
    EXPECT_EQ(ClipNotes::s_Notes, std::vector<std::string>{"end"});
}

// Of the two event cues only the one before the rewind leaves a note, while the end cue is
// reported even though the player is rewinding.
TEST_F(ReversibleClipPlayerTest, TheEventCueIsSilentWhileRewindingAndTheEndCueAlwaysReports)
{
    SetUpClip();
    m_Player->OnClipEventCue(nullptr);
    m_Player->StartRewind(0.5f);
    m_Player->OnClipEventCue(nullptr);
    m_Player->OnClipEndCue(nullptr);
    EXPECT_EQ(ClipNotes::s_Notes, (std::vector<std::string>{"event", "end"}));
}

TEST_F(ReversibleClipPlayerTest, AnAdditiveClipIsAddedOnceUnderItsOwnNameAndBlendedIn)
{
    SetUpClip();
    // A clip of another object's animation, not yet in this one.
    kestrum::test::KitLegacyClips others;
    KestrumEngine::AnimationClip* glow =
        others.AddTo(GameObject::New(ClipWord("Other")), {{"shine", 2.0f}})->get_clip();
    ASSERT_NE(glow, nullptr);
    // Counted after SetUpClip, which adds a state of its own, so the difference below belongs to
    // the additive clip alone.
    const int32_t states = m_Animation->GetStateCount();
    m_Player->BlendAdditive(glow);
    EXPECT_EQ(m_Animation->GetStateCount(), states + 1);
    m_Player->BlendAdditive(glow);
    EXPECT_EQ(m_Animation->GetStateCount(), states + 1) << "added once, under its own name";
    // Unlike the main clip, the additive one keeps its own name, which is how a second request for
    // it can find the state already there.
    KestrumEngine::AnimationState* state = m_Animation->GetState(glow->get_name());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->get_blendMode(), 1);
    EXPECT_TRUE(state->get_enabled()) << "the fade in has started";
}
}
