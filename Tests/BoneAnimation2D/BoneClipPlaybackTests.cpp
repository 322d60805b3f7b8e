// The player over a real legacy animation component: clip states, playback by name and index,
// queued copies, frame-key events reached by the clips' animation events, key owners by layer
// and the dominant clip of the colour step.

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "BoneAnimation2D/BoneAnimationPlayer.h"
#include "BoneAnimation2D/BoneClipState.h"
#include "BoneAnimation2D/BoneFrameKey.h"
#include "BoneAnimation2D/BoneNode.h"
#include "BoneAnimation2D/BoneTrack.h"
#include "BoneAnimation2D/ClipData.h"
#include "BoneAnimation2D/CurveKeyList.h"
#include "BoneAnimation2D/FrameKeyEvent.h"
#include "BoneAnimation2D/PlayerClip.h"
#include "BoneAnimation2D/UserTriggerEvent.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "ScriptAPI/Animation/Animation.h"
#include "ScriptAPI/Animation/AnimationClip.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "Tests/Support/BoneRigTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace bone_clip_playback_tests
{
using ScriptAnimation = KestrumEngine::Animation;
using PlayMode = KestrumEngine::PlayMode;
using QueueMode = KestrumEngine::QueueMode;

corvane::String* Text(const char* utf8)
{
    return corvane::String::New(utf8);
}

// Notes every user trigger: clip, bone, frame, time, normalized time and tag.
class PlaybackTriggerNotes : public corvane::Object
{
    // The listener the fixture registers is the static OnTrigger, so what it hears has to live in
    // a static list too. A test reads that list after driving the player.
    CORVANE_CLASS(PlaybackTriggerNotes, corvane::Object)

public:
    // Keeps an event newly made from the one received rather than the received pointer, so what a
    // test reads later does not depend on the player leaving its own event object alone.
    static void OnTrigger(UserTriggerEvent* trigger) { s_Heard.push_back(UserTriggerEvent::New(trigger)); }
    // Shared by the whole test program, hence the clearing in both SetUp and TearDown: a trigger
    // left from one test would otherwise count in the next.
    static inline std::vector<UserTriggerEvent*> s_Heard;
};

// One clip of a test: its name, frame rate, layer, length in frames and keyed frames (each an
// animation event calling the player with the index of a frame-key event).
struct TestClip
{
    const char* name;
    // Frames per second. Engine clips here run in frames, so a state advancing at this speed plays
    // in real time: 60 frames at 15 last 4 seconds.
    float frameRate;
    int32_t layer;
    float lengthInFrames;
    // Last and defaulted, so that just the test of wrapped frames has to name a mode.
    int32_t wrapMode = AnimationState::kLoop;
};

// Tests call MakePlayer, then AddKeyedFrame as needed, then SetUpPlayer. The order matters: the
// engine states and the player's set-up are both built from the clips, records and events present
// at that moment.
class BoneClipPlaybackTest : public kestrum::test::BoneRigTest
{
protected:
    void SetUp() override
    {
        BoneRigTest::SetUp();
        PlaybackTriggerNotes::s_Heard.clear();
    }
    void TearDown() override
    {
        PlaybackTriggerNotes::s_Heard.clear();
        // The mesh is reached through the player, so it goes before the root. Both pointers may be
        // null here, either because a test made no rig or because it destroyed its rig itself.
        if (m_Player != nullptr)
            KestrumEngine::Object::DestroyImmediate(m_Player->mesh);
        if (m_Root != nullptr)
            KestrumEngine::Object::DestroyImmediate(m_Root);
        m_Root = nullptr;
        // The fixture made these clips itself and the component lists them just by instance ID, so
        // destroying the root is not relied on to free them. They are deleted after the component
        // that refers to them.
        for (AnimationClip* clip : m_EngineClips)
            DeleteObjectImmediately(clip);
        BoneRigTest::TearDown();
    }

    // A three-bone rig whose animation component has an engine clip per test clip (bone b0
    // sliding along x over the clip's frames) and the records of the clips, plus one record
    // without an engine clip when asked; events are added before set-up.
    BoneAnimationPlayer* MakePlayer(const std::vector<TestClip>& testClips, bool recordWithoutClip = false)
    {
        // Each pair is a material index and a depth. Bones 0 and 1 share material A at depths 0
        // and 1, and bone 2 is on B at depth 2, which is why the untouched rig draws as "B 2", "A
        // 1 0".
        m_Player = MakeRig({{0, 0}, {0, 1}, {1, 2}});
        auto* scriptAnimation = m_Root->AddComponent<ScriptAnimation>();
        // The engine object behind the script component. Tests use it to advance time and to set
        // states directly, past the player.
        m_Animation = static_cast<::Animation*>(scriptAnimation->GetNativePointer());
        m_Player->animation = scriptAnimation;
        // The extra record goes last, so the index of a playable clip is the same in the records,
        // the test clips and the engine clips.
        const int32_t recordCount = static_cast<int32_t>(testClips.size()) + (recordWithoutClip ? 1 : 0);
        m_Player->clips = corvane::Array<PlayerClip*>::New(recordCount);
        for (size_t k = 0; k < testClips.size(); ++k)
        {
            const TestClip& made = testClips[k];
            auto* clip = static_cast<AnimationClip*>(
                ClassRegistry::Produce(AnimationClip::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
            clip->SetName(made.name);
            // The component under test is the legacy one, so the clip is marked as a legacy clip.
            clip->SetLegacy(true);
            clip->SetWrapMode(made.wrapMode);
            AnimationClip::Vector3Curve slide;
            slide.path.SetText("b0", MemoryLabel::Animation);
            slide.curve.GetKeys().push_back(KeyframeTpl<Vector3f>(0.0f, Vector3f(0, 0, 0)));
            // The key time is a frame number, not seconds. A 60-frame clip has its last key at 60,
            // and the state's speed, set from the frame rate, turns that into seconds.
            slide.curve.GetKeys().push_back(KeyframeTpl<Vector3f>(made.lengthInFrames, Vector3f(1, 0, 0)));
            clip->GetPositionCurves().push_back(slide);
            m_EngineClips.push_back(clip);
            m_Animation->GetClipList().push_back(PPtr<AnimationClip>(clip->GetInstanceID()));
            (*m_Player->clips)[k] = Record(made.name, made.frameRate, made.layer);
        }
        if (recordWithoutClip)
            (*m_Player->clips)[recordCount - 1] = Record("unplayable", 10.0f, 0);
        // Gives the component a default clip. With no test clips there is no first element to
        // take, hence the check.
        if (!m_EngineClips.empty())
            m_Animation->SetClip(m_EngineClips.front()->GetInstanceID());
        // An empty array rather than null, because AddKeyedFrame reads its length to number the
        // next event.
        m_Player->frameKeyEvents = corvane::Array<FrameKeyEvent*>::New(0);
        return m_Player;
    }
    static PlayerClip* Record(const char* name, float frameRate, int32_t layer)
    {
        PlayerClip* record = PlayerClip::New(ClipData::New(Text(name)));
        record->frameRate = frameRate;
        record->layer = layer;
        // Set to a value other than 0 or 1, so the set-up test can tell that the record's weight
        // reached the state.
        record->weight = 0.5f;
        record->blendMode = 0;
        return record;
    }
    // A frame-key event of the clip at the frame, and its animation event in the engine clip.
    FrameKeyEvent* AddKeyedFrame(int32_t clipIndex, int32_t frame)
    {
        // Needs MakePlayer first and SetUpPlayer afterwards. The caller may go on adding keys to
        // the returned event, since the player's array holds the same object.
        FrameKeyEvent* keyed = FrameKeyEvent::New(clipIndex, frame);
        // The new event's index is the old length and has nothing to do with the clip index: if
        // the first event added belongs to clip 1, it is still event 0.
        const int32_t index = m_Player->frameKeyEvents->get_Length();
        // The array has a fixed length, so growing means copying into one that is a slot longer
        // and swapping it in.
        auto* grown = corvane::Array<FrameKeyEvent*>::New(index + 1);
        for (int32_t i = 0; i < index; ++i)
            (*grown)[i] = (*m_Player->frameKeyEvents)[i];
        (*grown)[index] = keyed;
        m_Player->frameKeyEvents = grown;
        AnimationEvent event;
        // In frames, like the curve keys: frame 12 is reached at time 12, which a 24 fps clip
        // passes after half a second.
        event.time = static_cast<float>(frame);
        // Must match the name of the player's method, because the engine event finds its receiver
        // by this text. The integer set next arrives as the method's argument and selects the
        // frame-key event.
        event.functionName = "OnFrameKeyEvent";
        event.intParameter = index;
        // Indexes the engine clips by the record's index, which holds as long as MakePlayer ran
        // once in the test and the clip is not the record without an engine clip.
        m_EngineClips[clipIndex]->GetEvents().push_back(event);
        return keyed;
    }
    // Builds the engine states from the clips, then sets the player up.
    void SetUpPlayer()
    {
        // Curves and events were pushed straight into the clips' containers, so the clips are told
        // of the change before the component builds states from them.
        for (AnimationClip* clip : m_EngineClips)
            clip->NotifyClipModified();
        m_Animation->AwakeFromLoad(4);
        // Awaking plays the default clip: each test plays what it means to.
        m_Animation->Stop();
        // Comes after the component has awoken, because the player's set-up looks for an existing
        // animation state per record and logs an error for a record that has none.
        m_Player->SetUp();
        // A null target makes this a delegate to a static method. It is added to the player made
        // for this test, so a test that makes two players gets one listener on each.
        m_Player->AddUserTriggerListener(static_cast<UserTriggerHandler*>(
            System::MulticastDelegate::New(corvane::ClassOf<UserTriggerHandler>(), nullptr,
                                           *corvane::ClassOf<PlaybackTriggerNotes>().FindMethod("OnTrigger", 1))));
    }
    // The engine's update that many seconds after the engine time the clips started playing at.
    void UpdateAt(double seconds) { m_Animation->UpdateAnimation(GetAnimationTime() + seconds); }

    BoneAnimationPlayer* m_Player = nullptr;
    ::Animation* m_Animation = nullptr;
    // Owned by the fixture. It grows with every MakePlayer call and is not emptied in between, so
    // TearDown also deletes the clips of a rig that a test has already destroyed.
    std::vector<AnimationClip*> m_EngineClips;
};

TEST_F(BoneClipPlaybackTest, SetUpConfiguresOneStatePerClipAndLogsTheClipWithoutOne)
{
    // The flag adds a third record, "unplayable", at index 2, with no engine clip behind it.
    MakePlayer({{"idle", 15.0f, 0, 60.0f}, {"overlay", 24.0f, 1, 24.0f}}, true);
    SetUpPlayer();
    EXPECT_EQ(ErrorsContaining("clip \"unplayable\" has no animation state"), 1);
    // The list keeps one slot per record, with null where no state was found, so clip indices stay
    // valid as indices into the states.
    ASSERT_EQ(m_Player->clipStates->get_Length(), 3);
    EXPECT_EQ((*m_Player->clipStates)[2], nullptr);
    EXPECT_EQ(m_Player->GetClipState(2), nullptr) << "the clip without a state has none";
    const struct
    {
        const char* clip;
        // The raw speed is in frames per second and equals the clip's frame rate after set-up. The
        // plain speed is relative to that rate: 15 / 15 = 1.
        float rawSpeed;
        int32_t layer;
    } rows[] = {{"idle", 15.0f, 0}, {"overlay", 24.0f, 1}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.clip);
        BoneClipState* state = m_Player->GetClipState(Text(row.clip));
        ASSERT_NE(state, nullptr);
        EXPECT_FLOAT_EQ(state->get_rawSpeed(), row.rawSpeed);
        EXPECT_FLOAT_EQ(state->get_speed(), 1.0f);
        EXPECT_EQ(state->get_layer(), row.layer);
        EXPECT_FLOAT_EQ(state->get_weight(), 0.5f);
        EXPECT_EQ(state->get_wrapMode(), AnimationState::kLoop) << "the engine clip's wrap mode stays";
    }
    // Counts just the entries that are not null, so the result is 2 whether the empty third slot
    // is passed over or handed out as null.
    int32_t walked = 0;
    BoneClipStateEnumerator* states = m_Player->GetEnumerator();
    while (states->MoveNext())
        walked += states->get_Current() != nullptr ? 1 : 0;
    EXPECT_EQ(walked, 2);
    EXPECT_THROW(states->get_Current(), corvane::ScriptThrow) << "past the end";
}

TEST_F(BoneClipPlaybackTest, AClipStateReadsTheEngineStateInSecondsAndFrames)
{
    MakePlayer({{"idle", 15.0f, 0, 60.0f}});
    SetUpPlayer();
    BoneClipState* state = m_Player->GetClipState(0);
    ASSERT_NE(state, nullptr);
    // Frame times are divided by the frame rate to give seconds: 30 / 15 = 2. The other way round,
    // 1 second is 1 * 15 = 15 frames.
    state->set_frameTime(30.0f);
    EXPECT_FLOAT_EQ(state->get_time(), 2.0f);
    EXPECT_EQ(state->get_frame(), 30);
    state->set_time(1.0f);
    EXPECT_FLOAT_EQ(state->get_frameTime(), 15.0f);
    // A relative speed of 2 at 15 fps is a raw speed of 30. The length checked next is still 60 /
    // 15 = 4 seconds, so it follows from the frame rate and not from the current speed.
    state->set_speed(2.0f);
    EXPECT_FLOAT_EQ(state->get_rawSpeed(), 30.0f);
    EXPECT_FLOAT_EQ(state->get_length(), 4.0f);
    EXPECT_EQ(state->get_frameCount(), 60);
}

TEST_F(BoneClipPlaybackTest, LookupsAndIndexFormsRefuseIndicesOutsideTheClips)
{
    // The third clip repeats the name of the first with another frame rate and length, so a name
    // lookup has two candidates.
    MakePlayer({{"idle", 15.0f, 0, 60.0f}, {"walk", 15.0f, 0, 30.0f}, {"idle", 30.0f, 0, 10.0f}});
    SetUpPlayer();
    EXPECT_EQ(m_Player->GetClipIndex(Text("idle")), 0) << "duplicate names use the first";
    EXPECT_EQ(m_Player->GetClipName(-1)->ToUtf8(), "");
    EXPECT_EQ(m_Player->GetClipName(3)->ToUtf8(), "");
    const int before = ErrorsContaining("");
    EXPECT_FALSE(m_Player->HasClip(Text("jump")));
    EXPECT_EQ(ErrorsContaining(""), before) << "HasClip logs nothing";
    // Unlike HasClip, asking for a state by an unknown name is reported.
    EXPECT_EQ(m_Player->GetClipState(Text("jump")), nullptr);
    EXPECT_EQ(ErrorsContaining("no clip is named \"jump\""), 1);
    // With three clips the valid indices are 0 to 2, so 3 is the first value past the end.
    EXPECT_FALSE(m_Player->Play(3));
    EXPECT_EQ(ErrorsContaining("clip index 3 is not below the clip count 3"), 1);
    EXPECT_FALSE(m_Animation->IsPlaying()) << "an invalid index plays nothing";
    EXPECT_EQ(m_Player->CrossFadeQueued(3), nullptr);
    EXPECT_EQ(m_Player->PlayQueued(-1, QueueMode::PlayNow, PlayMode::StopAll), nullptr);
    // A running total: one line from Play(3) above, and one each from the two queued calls with 3
    // and -1. A negative index is reported with the same wording.
    EXPECT_EQ(ErrorsContaining("is not below the clip count"), 3);
    const int quiet = ErrorsContaining("is not below the clip count");
    m_Player->PlayQueued(7);
    m_Player->PlayQueued(7, QueueMode::PlayNow);
    EXPECT_EQ(ErrorsContaining("is not below the clip count"), quiet) << "the two short forms pass the empty name";

    // Played by index and asked for by name as well as by index, so both forms must lead to the
    // same clip.
    EXPECT_TRUE(m_Player->Play(1));
    EXPECT_TRUE(m_Player->IsPlaying(Text("walk")));
    EXPECT_TRUE(m_Player->IsPlaying(1));
    m_Player->Stop(1);
    EXPECT_FALSE(m_Player->IsPlaying(Text("walk")));
}

TEST_F(BoneClipPlaybackTest, StartPlaysTheFirstClipOnlyWhenTheComponentPlaysByItself)
{
    // Both settings run in one test, each on a rig of its own.
    for (bool automatic : {true, false})
    {
        SCOPED_TRACE(automatic);
        // "walk" is listed first here, so the clip expected to start is the one at index 0 and not
        // one picked by a familiar name.
        MakePlayer({{"walk", 15.0f, 0, 30.0f}, {"idle", 15.0f, 0, 60.0f}});
        SetUpPlayer();
        // Set after the player's set-up and before StartPlayback, the call whose behaviour depends
        // on it.
        m_Player->set_playAutomatically(automatic);
        m_Player->StartPlayback();
        EXPECT_EQ(m_Player->IsPlaying(Text("walk")), automatic);
        EXPECT_FALSE(m_Player->IsPlaying(Text("idle")));
        // The rig is taken down by hand so that the next round can make a new one. Clearing both
        // pointers afterwards keeps TearDown from destroying the same objects again.
        KestrumEngine::Object::DestroyImmediate(m_Player->mesh);
        KestrumEngine::Object::DestroyImmediate(m_Root);
        m_Root = nullptr;
        m_Player = nullptr;
    }
}

TEST_F(BoneClipPlaybackTest, AQueuedCopyPlaysAtTheSpeedOfTheClipsOwnState)
{
    MakePlayer({{"idle", 15.0f, 0, 60.0f}, {"walk", 12.0f, 0, 24.0f}});
    SetUpPlayer();
    // Something must be playing, or a copy queued to wait for the others would have nothing to
    // wait for.
    m_Player->Play(0);
    // Doubles the state's raw speed from 12 to 24. The queued copy is then expected at 24, which
    // shows that its speed comes from the clip's current state and not from the record's frame
    // rate.
    m_Player->GetClipState(1)->set_speed(2.0f);
    KestrumEngine::AnimationState* queued = m_Player->CrossFadeQueued(Text("walk"), 0.1f, QueueMode::CompleteOthers);
    ASSERT_NE(queued, nullptr);
    EXPECT_FLOAT_EQ(queued->get_speed(), 24.0f);
    const std::string copyName = queued->get_name()->ToUtf8();
    // The suffix is declared once for script code and once in the engine. This comparison catches
    // one being changed without the other.
    EXPECT_EQ(std::string(ScriptAnimation::kQueuedCloneSuffix), std::string(::Animation::kQueuedCloneSuffix));
    EXPECT_EQ(copyName, std::string("walk") + ::Animation::kQueuedCloneSuffix);
    // The copy's name leads back to its clip: a playing copy makes its clip dominant.
    queued->set_enabled(true);
    (*m_Player->clipStates)[0] = BoneClipState::New(queued, 12.0f);
    // Slot 0, where idle's state was, now wraps the copy of walk. The expected answer of 1
    // therefore comes from the name of the playing state, as the slot it sits in would give 0.
    m_Player->FindDominantClip();
    EXPECT_EQ(m_Player->dominantClip, 1);
    EXPECT_EQ(ErrorsContaining("which no clip is"), 0);
    KestrumEngine::AnimationState* played = m_Player->PlayQueued(0, QueueMode::PlayNow);
    ASSERT_NE(played, nullptr);
    // The 15 is idle's own frame rate at normal speed, although slot 0 of the states still holds
    // walk's copy at 24.
    EXPECT_FLOAT_EQ(played->get_speed(), 15.0f);
}

TEST_F(BoneClipPlaybackTest, AUserTriggerReachesTheListenerOnceWithTheFrameInSeconds)
{
    MakePlayer({{"idle", 24.0f, 0, 48.0f}});
    AddKeyedFrame(0, 12)->AddUserTrigger(1, Text("step"));
    SetUpPlayer();
    m_Player->Play(0);
    // Each step is an offset from the start and not an increment. A step of 0.125 s moves 3 frames
    // at 24 fps, so the event at frame 12 falls on step 4, and the remaining steps check that it
    // does not fire again.
    for (int step = 1; step <= 8; ++step)
        UpdateAt(step * 0.125);
    ASSERT_EQ(PlaybackTriggerNotes::s_Heard.size(), 1u) << "one pass over frame 12 in a second of a 2 s clip";
    UserTriggerEvent* heard = PlaybackTriggerNotes::s_Heard[0];
    EXPECT_EQ(heard->player, m_Player);
    EXPECT_EQ(heard->clipName->ToUtf8(), "idle");
    EXPECT_EQ(heard->clipIndex, 0);
    EXPECT_EQ(heard->boneName->ToUtf8(), "b1");
    EXPECT_EQ(heard->boneIndex, 1);
    EXPECT_EQ(heard->frame, 12);
    // The event carries seconds although the key was placed in frames: 12 / 24 = 0.5. The
    // normalized time is 12 of 48 frames, 0.25.
    EXPECT_FLOAT_EQ(heard->time, 0.5f);
    EXPECT_FLOAT_EQ(heard->normalizedTime, 0.25f);
    EXPECT_EQ(heard->tag->ToUtf8(), "step");
    // The event hands out the transform of the bone's sprite, so a listener need not look the bone
    // up.
    EXPECT_EQ(heard->spriteTransform, (*m_Player->bones)[1]->spriteTransform);
    EXPECT_NEAR(m_Animation->GetState("idle")->GetTime(), 24.0f, 1e-3f) << "one second is 24 frames";
}

TEST_F(BoneClipPlaybackTest, AHigherLayerThatStillPlaysOwnsTheBonesItKeyed)
{
    // Two layers, so that both clips can play at once. Starting the overlay must not stop idle,
    // which is asserted before any frame is applied.
    MakePlayer({{"idle", 10.0f, 0, 100.0f}, {"overlay", 10.0f, 1, 100.0f}});
    FrameKeyEvent* overlayHides = AddKeyedFrame(1, 5);
    overlayHides->AddHide(1);
    FrameKeyEvent* idleShows = AddKeyedFrame(0, 6);
    idleShows->AddUserTrigger(1, Text("idle"));
    // Idle's key on bone 1 also asks for depth 7. The rig starts that bone at depth 1, so a
    // skipped key can be told from an applied one.
    idleShows->AddDepth(1, 7);
    SetUpPlayer();
    m_Player->Play(Text("idle"));
    m_Player->Play(Text("overlay"));
    ASSERT_TRUE(m_Player->IsPlaying(Text("idle")));
    // Frames are applied directly, without advancing time. This makes the overlay, on layer 1, the
    // owner of bone 1.
    m_Player->ApplyFrame(1, 5);
    EXPECT_FALSE((*m_Player->bones)[1]->keyVisible);
    // Idle is on layer 0, below an owner that is still playing, so its key is dropped as a whole:
    // visibility, depth and trigger.
    m_Player->ApplyFrame(Text("idle"), 6);
    EXPECT_FALSE((*m_Player->bones)[1]->keyVisible) << "the overlay still owns bone 1";
    EXPECT_EQ((*m_Player->bones)[1]->depth, 1);
    EXPECT_TRUE(PlaybackTriggerNotes::s_Heard.empty()) << "a skipped key triggers nothing";
    // Ownership counts just while the owning clip plays. Once the overlay has stopped, the same
    // frame of idle goes through and takes the bone over.
    m_Player->Stop(Text("overlay"));
    m_Player->ApplyFrame(0, 6);
    // Idle's key has no hide in it, and applying it is enough to make the bone visible again.
    EXPECT_TRUE((*m_Player->bones)[1]->keyVisible);
    EXPECT_EQ((*m_Player->bones)[1]->depth, 7);
    EXPECT_EQ(PlaybackTriggerNotes::s_Heard.size(), 1u);
    EXPECT_EQ((*m_Player->keyOwners)[1]->clipName->ToUtf8(), "idle");
    EXPECT_EQ((*m_Player->keyOwners)[1]->layer, 0);
}

TEST_F(BoneClipPlaybackTest, BrokenEventsAreOneErrorLineEachAndApplyNothing)
{
    // The extra record becomes clip 1, the clip without a state that one of the rows needs.
    MakePlayer({{"idle", 10.0f, 0, 100.0f}}, true);
    FrameKeyEvent* badBone = AddKeyedFrame(0, 2);
    badBone->AddHide(0);
    // The key is created for bone 0 and then redirected to 9, past the three bones of the rig. Had
    // it hidden bone 0 after all, the check at the end of each row would show it.
    badBone->GetOrAddKey(0)->boneIndex = 9;
    // Never put into the player's array but handed over directly, so the player still has one
    // frame-key event, as in "4 of 1".
    FrameKeyEvent* stateless = FrameKeyEvent::New(1, 3);
    stateless->AddHide(0);
    SetUpPlayer();
    const struct
    {
        const char* what;
        std::function<void()> act;
        const char* error;
    } rows[] = {
        {"event index past the events", [&] { m_Player->OnFrameKeyEvent(4); }, "names frame key event 4 of 1"},
        {"negative event index", [&] { m_Player->OnFrameKeyEvent(-1); }, "names frame key event -1 of 1"},
        {"key of a bone the rig lacks", [&] { m_Player->OnFrameKeyEvent(0); }, "a frame key names bone 9 of 3"},
        {"clip without a state", [&] { m_Player->ApplyFrameKeyEvent(stateless); }, "has no animation state; skipped"},
        {"frame of an unknown clip", [&] { m_Player->ApplyFrame(Text("jump"), 1); }, "no clip is named \"jump\""},
        {"frame of an invalid index", [&] { m_Player->ApplyFrame(5, 1); }, "no frame of clip 5 applied"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Compared with the count before the action, because set-up has already logged a line
        // about the clip without a state and that must not count for a row.
        const int before = ErrorsContaining(row.error);
        row.act();
        EXPECT_EQ(ErrorsContaining(row.error), before + 1);
        EXPECT_TRUE((*m_Player->bones)[0]->keyVisible) << "nothing applied";
    }
}

// A texture key writing new corners and a quarter of the atlas into bone 1's quad.
void KeyQuarterTexture(FrameKeyEvent* keyed, int32_t bone)
{
    BoneFrameKey* key = keyed->GetOrAddKey(bone);
    // Marks the key as holding a texture change. The corners and the rectangle are written
    // straight into its fields, so nothing else here sets that kind.
    key->AddKind(BoneFrameKey::kTexture);
    // Corner order is top left, bottom left, bottom right, top right. The first corner has y = 2,
    // which is what the playback test looks for in the bone's first vertex.
    key->corners = corvane::Array<KestrumEngine::Vector3>::New(BoneFrameKey::kCornerCount);
    (*key->corners)[0] = {0.0f, 2.0f, 0.0f};
    (*key->corners)[1] = {0.0f, 0.0f, 0.0f};
    (*key->corners)[2] = {2.0f, 0.0f, 0.0f};
    (*key->corners)[3] = {2.0f, 2.0f, 0.0f};
    // Position and size are both half the atlas, so the u of the quad's first corner becomes 0.5
    // where it was 0.
    key->uvRect = KestrumEngine::Rect{0.5f, 0.5f, 0.5f, 0.5f};
}

TEST_F(BoneClipPlaybackTest, PlaybackAppliesEachKeyedFrameToTheArraysAndSubmeshesWhenItIsPassed)
{
    MakePlayer({{"idle", 10.0f, 0, 40.0f}});
    // The events sit at frames 3, 5 and 8. At 10 fps they are passed at 0.3, 0.5 and 0.8 s, and
    // the rows sample at 0.2, 0.4, 0.6 and 0.9 s, one look between each pair of changes.
    KeyQuarterTexture(AddKeyedFrame(0, 3), 1);
    AddKeyedFrame(0, 5)->AddHide(0);
    AddKeyedFrame(0, 8)->AddMaterial(1, 1);
    SetUpPlayer();
    m_Player->Play(0);
    const struct
    {
        double seconds;
        float bone1TopLeftY;
        float bone1FirstU;
        // One text per submesh: the material's name, then its bones in drawing order. "B 2 1" is
        // material B drawing bone 2 and then bone 1.
        std::vector<std::string> submeshes;
    } rows[] = {
        {0.2, 1.0f, 0.0f, {"B 2", "A 1 0"}}, // frame 2: as authored, deepest first
        {0.4, 2.0f, 0.5f, {"B 2", "A 1 0"}}, // frame 4: bone 1's texture
        {0.6, 2.0f, 0.5f, {"B 2", "A 1"}},   // frame 6: bone 0 hidden
        {0.9, 2.0f, 0.5f, {"B 2 1"}},        // frame 9: bone 1 on material B
    };
    // The rows share one player and build on each other, so their order matters: the texture
    // applied by frame 4 is still expected at frame 9.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.seconds);
        UpdateAt(row.seconds);
        // A bone has four vertices in a row, so bone 1 starts at index 1 * 4 = 4.
        EXPECT_FLOAT_EQ((*m_Player->vertices)[4].y, row.bone1TopLeftY);
        EXPECT_FLOAT_EQ((*m_Player->uvs)[4].x, row.bone1FirstU);
        EXPECT_EQ(SubmeshesOf(m_Player), row.submeshes);
    }
    // Just the last key is remembered for a bone. The material key has replaced the texture key
    // here, while the corners and coordinates that the earlier key wrote remain.
    EXPECT_EQ((*m_Player->appliedKeys)[1]->materialIndex, 1) << "the material key is bone 1's last applied";
}

TEST_F(BoneClipPlaybackTest, ThePlayingClipKeysItsColourUntilItStops)
{
    MakePlayer({{"idle", 10.0f, 0, 40.0f}});
    ClipData* coloured = ClipData::New(Text("idle"));
    coloured->AddTrack(0);
    // One value for each of the track's five colour curves. Each curve gets a single point at time
    // 0, so the colour holds for the whole clip. The first four are the red, green, blue and alpha
    // expected below.
    const float red[] = {1.0f, 0.0f, 0.0f, 1.0f, 1.0f};
    for (int i = 0; i < 5; ++i)
        (*coloured->tracks->get_Item(0)->GetColorCurves())[i]->AddPoint(0.0f, red[i], 0.0f, 0.0f);
    // Replaces the record made by MakePlayer, which has no tracks. This has to happen before
    // SetUpPlayer, and the name must stay "idle" for the engine state to be found.
    PlayerClip* record = PlayerClip::New(coloured);
    record->frameRate = 10.0f;
    (*m_Player->clips)[0] = record;
    SetUpPlayer();
    m_Player->Play(0);
    UpdateAt(0.1);
    // Colours are a step of their own after the animation update. It finds the dominant clip
    // first, which is why that is filled in without a separate call.
    m_Player->UpdateColors();
    EXPECT_EQ(m_Player->dominantClip, 0);
    // Colours are stored per vertex: index 0 is the first corner of bone 0 and index 4 that of
    // bone 1.
    EXPECT_EQ((*m_Player->colors)[0], (KestrumEngine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ((*m_Player->colors)[4], (KestrumEngine::Color{1.0f, 1.0f, 1.0f, 1.0f})) << "bone 1 has no track";
    m_Player->Stop();
    m_Player->UpdateColors();
    EXPECT_EQ((*m_Player->colors)[0], (KestrumEngine::Color{1.0f, 1.0f, 1.0f, 1.0f})) << "no clip plays: the base";
}

TEST_F(BoneClipPlaybackTest, TheDominantClipIsTheHighestPlayingLayerAtItsWrappedFrame)
{
    // Every clip is 10 frames long, so the wrapped frames can be worked out by hand. A full
    // ping-pong cycle is 20 frames: 35 is 15 into a cycle, and 20 - 15 = 5. Clamping holds 35 at
    // 10, and looping leaves 5.
    MakePlayer({{"idle", 10.0f, 0, 10.0f, AnimationState::kPingPong},
                {"overlay", 10.0f, 1, 10.0f, AnimationState::kClampForever},
                {"walk", 10.0f, 1, 10.0f}});
    SetUpPlayer();
    m_Player->FindDominantClip();
    // With nothing playing, -1 stands for both the clip and the frame.
    EXPECT_EQ(m_Player->dominantClip, -1) << "nothing plays";
    EXPECT_FLOAT_EQ(m_Player->dominantFrame, -1.0f);
    const struct
    {
        std::vector<const char*> playing;
        float time;
        int32_t clip;
        float frame;
    } rows[] = {
        {{"idle"}, 35.0f, 0, 5.0f}, // ping-pong: the fourth pass runs backwards
        {{"idle"}, 23.0f, 0, 3.0f}, // ping-pong, the third pass forwards
        {{"idle"}, 13.0f, 0, 7.0f}, // ping-pong, the second pass backwards
        {{"idle", "overlay"}, 35.0f, 1, 10.0f},
        {{"idle", "walk"}, 35.0f, 2, 5.0f},
        {{"idle", "overlay", "walk"}, 35.0f, 1, 10.0f}, // a tie keeps the earlier clip
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.playing.size());
        // Switches off the states enabled by the row before, which would otherwise still compete
        // for dominance.
        m_Player->Stop();
        for (const char* name : row.playing)
        {
            // Enabled directly in the engine, because overlay and walk share layer 1 and playing
            // one through the player would by default stop the other, leaving no tie to test.
            m_Animation->GetState(name)->SetEnabled(true);
            m_Animation->GetState(name)->SetTime(row.time);
        }
        m_Player->FindDominantClip();
        EXPECT_EQ(m_Player->dominantClip, row.clip);
        EXPECT_FLOAT_EQ(m_Player->dominantFrame, row.frame);
    }
}
}

using bone_clip_playback_tests::PlaybackTriggerNotes;
// Lists OnTrigger in the class table, where SetUpPlayer looks it up by name to build the
// listener's delegate.
CORVANE_DEFINE_CLASS(PlaybackTriggerNotes, BoneAnimation2DAssembly, "BoneClipPlaybackTests", "PlaybackTriggerNotes",
                     corvane::kClassPublic, CORVANE_METHOD(OnTrigger))

namespace bone_clip_playback_tests
{
// Script code calls the player and its clip states through their class tables: every playback
// form, by name and by index, is there under its signature and reaches the member.
TEST_F(BoneClipPlaybackTest, ScriptCodeFindsEveryPlaybackFormByItsSignatureAndReachesIt)
{
    MakePlayer({{"idle", 15.0f, 0, 60.0f}, {"walk", 12.0f, 0, 24.0f}});
    SetUpPlayer();
    // The parameter classes that tell overloads apart. Play by name and Play by index both take
    // one argument and differ just in its class.
    const corvane::Class* text = &corvane::ClassOf<corvane::String>();
    const corvane::Class* number = &corvane::ClassOf<int32_t>();
    const corvane::Class* single = &corvane::ClassOf<float>();
    const corvane::Class* flag = &corvane::ClassOf<bool>();
    const corvane::Class* play = &corvane::ClassOf<PlayMode>();
    const corvane::Class* queue = &corvane::ClassOf<QueueMode>();
    const corvane::Class* clip = &corvane::ClassOf<KestrumEngine::AnimationClip>();
    const corvane::Class* bounds = &corvane::ClassOf<KestrumEngine::Bounds>();
    // Each row is one overload that script code must be able to find. A form taken out of the
    // player's class table, or registered with another parameter type, fails its own row.
    const struct
    {
        const char* name;
        std::vector<const corvane::Class*> parameters;
    } rows[] = {
        {"Play", {}},
        {"Play", {play}},
        {"Play", {text}},
        {"Play", {text, play}},
        {"Play", {number}},
        {"Play", {number, play}},
        {"Stop", {}},
        {"Stop", {text}},
        {"Stop", {number}},
        {"Rewind", {}},
        {"Rewind", {text}},
        {"Rewind", {number}},
        {"Sample", {}},
        {"IsPlaying", {text}},
        {"IsPlaying", {number}},
        {"CrossFade", {text}},
        {"CrossFade", {text, single}},
        {"CrossFade", {text, single, play}},
        {"CrossFade", {number}},
        {"CrossFade", {number, single}},
        {"CrossFade", {number, single, play}},
        {"Blend", {text}},
        {"Blend", {text, single}},
        {"Blend", {text, single, single}},
        {"Blend", {number}},
        {"Blend", {number, single}},
        {"Blend", {number, single, single}},
        {"CrossFadeQueued", {text}},
        {"CrossFadeQueued", {text, single}},
        {"CrossFadeQueued", {text, single, queue}},
        {"CrossFadeQueued", {text, single, queue, play}},
        {"CrossFadeQueued", {number}},
        {"CrossFadeQueued", {number, single}},
        {"CrossFadeQueued", {number, single, queue}},
        {"CrossFadeQueued", {number, single, queue, play}},
        {"PlayQueued", {text}},
        {"PlayQueued", {text, queue}},
        {"PlayQueued", {text, queue, play}},
        {"PlayQueued", {number}},
        {"PlayQueued", {number, queue}},
        {"PlayQueued", {number, queue, play}},
        {"SyncLayer", {number}},
        {"AddClip", {clip, text}},
        {"AddClip", {clip, text, number, number, flag}},
        {"RemoveClip", {clip}},
        {"GetClipState", {text}},
        {"GetClipState", {number}},
        {"IsClipIndexValid", {number}},
        {"IsClipIndexValid", {number, flag}},
        {"ApplyFrame", {text, number}},
        {"ApplyFrame", {number, number}},
        {"set_clip", {clip}},
        {"set_wrapMode", {number}},
        {"set_animatePhysics", {flag}},
        {"set_cullingType", {number}},
        {"set_localBounds", {bounds}},
    };
    const corvane::Class& playerClass = corvane::ClassOf<BoneAnimationPlayer>();
    for (const auto& row : rows)
    {
        // Several rows share a name, so the trace adds the number of parameters to show which
        // group failed.
        SCOPED_TRACE(row.name + std::string("/") + std::to_string(row.parameters.size()));
        EXPECT_NE(playerClass.FindMethod(row.name, row.parameters.data(), static_cast<int>(row.parameters.size())),
                  nullptr);
    }
    for (const char* getter :
         {"get_clip", "get_wrapMode", "get_isPlaying", "get_animatePhysics", "get_cullingType", "get_localBounds",
          "GetEnumerator", "IsSetUp", "get_userTriggerEvent", "get_boneTriggerEvent", "get_boneCollisionEvent"})
        EXPECT_NE(playerClass.FindMethod(getter, 0), nullptr) << getter;

    // Playing "walk" by its index, then reading its clip state in seconds, all through the table.
    int32_t walkIndex = 1;
    // Arguments travel as an array of pointers. For a number the entry points to the value, while
    // for an object such as the string below the entry is the object itself.
    void* byIndex[] = {&walkIndex};
    bool played = false;
    corvane::InvokeMethod(*playerClass.FindMethod("Play", &number, 1), m_Player, byIndex, &played);
    EXPECT_TRUE(played);
    EXPECT_TRUE(m_Player->IsPlaying(Text("walk")));
    void* byName[] = {Text("walk")};
    // A returned object comes back as a pointer written through the last argument, so the address
    // of this variable is passed.
    BoneClipState* state = nullptr;
    corvane::InvokeMethod(*playerClass.FindMethod("GetClipState", &text, 1), m_Player, byName, &state);
    // The very object in the player's list is expected, not an equal one, so changes made through
    // it reach the clip's state.
    ASSERT_EQ(state, (*m_Player->clipStates)[1]);
    const corvane::Class& stateClass = corvane::ClassOf<BoneClipState>();
    // Set in frames and read back in seconds: 24 / 12 = 2.
    float frameTime = 24.0f;
    void* frames[] = {&frameTime};
    corvane::InvokeMethod(*stateClass.FindMethod("set_frameTime", 1), state, frames, nullptr);
    float seconds = 0.0f;
    corvane::InvokeMethod(*stateClass.FindMethod("get_time", 0), state, nullptr, &seconds);
    EXPECT_FLOAT_EQ(seconds, 2.0f) << "frame 24 of a 12 fps clip";
    // These members take different numbers of parameters, so -1 is passed in place of a count and
    // the lookup goes by name.
    for (const char* member : {"get_enabled", "set_weight", "get_rawSpeed", "get_clip", "RemoveMixingTransform"})
        EXPECT_NE(stateClass.FindMethod(member, -1), nullptr) << member;

    // Starts with values other than zero and is also the variable read back into, so the zeros
    // expected below must have been written by the getter.
    KestrumEngine::Bounds seen{{1.0f, 1.0f, 1.0f}, {2.0f, 2.0f, 2.0f}};
    void* setBounds[] = {&seen};
    corvane::InvokeMethod(*playerClass.FindMethod("set_localBounds", 1), m_Player, setBounds, nullptr);
    corvane::InvokeMethod(*playerClass.FindMethod("get_localBounds", 0), m_Player, nullptr, &seen);
    const KestrumEngine::Vector3 centre = seen.get_center(), extents = seen.get_extents();
    EXPECT_EQ((std::vector<float>{centre.x, centre.y, centre.z, extents.x, extents.y, extents.z}),
              std::vector<float>(6, 0.0f))
        << "the animation component keeps no bounds of its own";
    EXPECT_EQ(ErrorsContaining(""), 0);
}
}
