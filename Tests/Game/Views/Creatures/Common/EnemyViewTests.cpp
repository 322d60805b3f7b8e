/*
 * Checks how an enemy's body picks and plays its animations: wound levels, hit reactions, the idle
 * variation and the return to idle. NewView builds a body with bone clips and a look; the tests
 * then call the view directly or run frames of the fixture's loop, and ask the bone player which
 * clip is running. Bodies that lack bones, an animator or a look are built inside their own tests.
 * Reactions are counted by a static handler hooked to the view's static hit event, so SetUp has to
 * reset the count and TearDown has to unhook the handler.
 */
#include "BoneAnimation2D/BoneAnimationPlayer.h"
#include "BoneAnimation2D/UserTriggerEvent.h"
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/EnemyVisual.h"
#include "Game/Views/Creatures/Common/EnemyView.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Animation/AnimatorInfo.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace enemy_view_tests
{
// Counts the hit reactions.
class ReactionCounter : public corvane::Object
{
    CORVANE_CLASS(ReactionCounter, corvane::Object)
    static void OnReacted(EnemyView*) { ++s_Reactions; }
    // Static because the handler runs without a target object. The count therefore outlives a test
    // and has to be set back to 0 before the next one.
    static inline int s_Reactions = 0;
};
}

// Listing OnReacted here is what lets SetUp find the method by name when it builds the delegate.
CORVANE_DEFINE_CLASS(enemy_view_tests::ReactionCounter, GameAssembly, "Tests", "ReactionCounter", corvane::kClassPublic,
                     CORVANE_METHOD(OnReacted))

namespace enemy_view_tests
{
using KestrumEngine::GameObject;

corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

// A body with a bone animation that has the idle and hit clips of every wound level (and, when
// asked, the idle variation's), set up with a look of the wound levels and variation mode given.
class EnemyViewTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        ReactionCounter::s_Reactions = 0;
        // The target is null because OnReacted is static, and the 1 given to FindMethod is its
        // number of parameters.
        EnemyView::HitReacted = static_cast<EnemyViewEvent*>(
            System::MulticastDelegate::New(corvane::ClassOf<EnemyViewEvent>(), nullptr,
                                           *corvane::ClassOf<ReactionCounter>().FindMethod("OnReacted", 1)));
    }
    void TearDown() override
    {
        // The event belongs to the class, not to one view, so a handler left in it would go on
        // counting in later tests.
        EnemyView::HitReacted = nullptr;
        // Tests that destroy their bodies in a loop set m_Body to null, which keeps the last body
        // from being destroyed twice.
        if (m_Body != nullptr)
            KestrumEngine::Object::DestroyImmediate(m_Body);
        GameFixture::TearDown();
    }
    EnemyView* NewView(int32_t woundLevels, bool withVariationClip, int32_t variationMode = 0)
    {
        m_Body = GameObject::New(Text("Body"));
        m_Bones = m_Body->AddComponent<BoneAnimationPlayer>();
        for (const char* clip : {EnemyView::kIdleClip, EnemyView::kHitClip})
            AddClipOfEveryLevel(clip, woundLevels);
        if (withVariationClip)
            AddClipOfEveryLevel(EnemyView::kVariationClip, woundLevels);
        m_Visual = KestrumEngine::ScriptableObject::CreateInstance<EnemyVisual>();
        m_Visual->woundLevels = woundLevels;
        m_Visual->variationMode = variationMode;
        // The view is added and set up last, when the bone animation has its clips and the look
        // its values, so nothing that Setup may read is still missing.
        EnemyView* view = m_Body->AddComponent<EnemyView>();
        view->Setup(m_Visual, nullptr);
        return view;
    }
    // Adds the plain name and then one name for each level: "hit" with 2 levels gives "hit",
    // "hit_wound1" and "hit_wound2". The plain name is needed too, because a look with a single
    // wound level uses clips without a suffix.
    void AddClipOfEveryLevel(const char* clip, int32_t levels)
    {
        m_Bones->AddClipName(Text(clip));
        for (int32_t level = 1; level <= levels; ++level)
            m_Bones->AddClipName(
                Text((clip + std::string(EnemyView::kWoundSeparator) + std::to_string(level)).c_str()));
    }
    bool Playing(const std::string& clip) { return m_Bones->IsPlaying(Text(clip.c_str())); }
    // Reads the clip name from the view's state table, so it tells what a state would play without
    // anything having to play. Playing, in contrast, asks the bone player what is running now.
    static std::string ClipOf(EnemyView* view, int32_t state)
    {
        return view->states->get_Item(state)->clipName->ToUtf8();
    }

    GameObject* m_Body = nullptr;
    BoneAnimationPlayer* m_Bones = nullptr;
    EnemyVisual* m_Visual = nullptr;
};

TEST_F(EnemyViewTest, WoundLevelsRiseAsHealthFallsAndNeverGoBack)
{
    EnemyView* view = NewView(3, false);
    EXPECT_EQ(ClipOf(view, EnemyView::kIdle), "idle_wound1") << "with wound levels the clips carry level 1 at once";
    // The steps share one view, so their order matters: 0.9 follows 0.2 to show that regained
    // health keeps level 3, and 0.0 shows that the level stops at the look's number of levels.
    const struct
    {
        float fraction;
        int32_t level;
    } steps[] = {{1.0f, 1}, {0.5f, 2}, {0.2f, 3}, {0.9f, 3}, {0.0f, 3}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.fraction);
        view->UpdateWoundLevel(step.fraction);
        EXPECT_EQ(view->woundLevel, step.level);
        EXPECT_EQ(ClipOf(view, EnemyView::kHitReaction), "hit_wound" + std::to_string(step.level));
    }

    EnemyView* single = NewView(1, false);
    single->UpdateWoundLevel(0.1f);
    EXPECT_EQ(single->woundLevel, 1);
    EXPECT_EQ(ClipOf(single, EnemyView::kIdle), "idle") << "one wound level gives no suffix";
}

TEST_F(EnemyViewTest, AHitReactsAtMostEveryOtherFrameAndAHitBelowOneChangesNothing)
{
    EnemyView* view = NewView(2, false);
    // The arguments are the damage, the health left and the full health. Health of 10 out of 100
    // would be enough for wound level 2, so the level staying at 1 is due to the damage of 0.5
    // alone.
    view->OnDamaged(0.5, 10.0, 100.0);
    EXPECT_EQ(ReactionCounter::s_Reactions, 0);
    EXPECT_EQ(view->woundLevel, 1) << "not even the wound level, at a tenth of the health";

    // 40 of 100 raises the level to 2. The clip is hit_wound2 and not hit_wound1, so the level has
    // to be updated before the reaction picks its clip.
    view->OnDamaged(10.0, 40.0, 100.0);
    EXPECT_EQ(ReactionCounter::s_Reactions, 1);
    EXPECT_TRUE(Playing("hit_wound2"));
    view->OnDamaged(10.0, 30.0, 100.0);
    EXPECT_EQ(ReactionCounter::s_Reactions, 1) << "a second hit in the same frame does not restart the reaction";
    // If the first reaction falls in frame N, hits in N and N + 1 are not counted and a hit in N +
    // 2 reacts again.
    m_Loop->RunFrame();
    view->OnDamaged(10.0, 20.0, 100.0);
    EXPECT_EQ(ReactionCounter::s_Reactions, 1) << "one frame later the reaction still runs";
    m_Loop->RunFrame();
    view->OnDamaged(10.0, 10.0, 100.0);
    EXPECT_EQ(ReactionCounter::s_Reactions, 2);
}

TEST_F(EnemyViewTest, TheIdleVariationPlaysItsOwnClipOnlyWhenTheBodyHasItAndTheLookAllowsIt)
{
    // The look's mode outranks the clips: with mode 1 idle plays although the body has a variation
    // clip. With mode 0 the body decides, and one without the clip falls back to idle.
    const struct
    {
        const char* what;
        bool hasClip;
        int32_t mode;
        const char* clip;
    } cases[] = {
        {"own clip", true, 0, "idle_variation"},
        {"no such clip", false, 0, "idle"},
        {"the look plays idle", true, 1, "idle"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EnemyView* view = NewView(1, c.hasClip, c.mode);
        view->PlayState(EnemyView::kIdleVariation, false);
        EXPECT_TRUE(Playing(c.clip));
        KestrumEngine::Object::DestroyImmediate(m_Body);
        m_Body = nullptr;
    }
}

TEST_F(EnemyViewTest, AnIdleBodyPlaysItsVariationWhenTheTimerRunsOutUnlessIdlingIsSuspended)
{
    for (bool suspended : {false, true})
    {
        SCOPED_TRACE(suspended);
        EnemyView* view = NewView(1, true);
        view->idleSuspended = suspended;
        // Setup has already given the timer a value in its range. The 82 frames below last 20.5 s,
        // so they outlast the longest timer just as long as idleMax is at most 20 s.
        ASSERT_GE(view->idleTimer, EnemyView::idleMin);
        ASSERT_LE(view->idleTimer, EnemyView::idleMax);
        // Starts idle explicitly, so that the suspended case has a clip that must still be running
        // after all the frames.
        view->PlayState(EnemyView::kIdle, false);
        // 20 s of quarter-second frames run the longest timer out; the variation starts the frame after.
        m_Loop->RunFrames(82);
        EXPECT_EQ(Playing("idle_variation"), !suspended);
        EXPECT_EQ(Playing("idle"), suspended);
        KestrumEngine::Object::DestroyImmediate(m_Body);
        m_Body = nullptr;
    }
}

TEST_F(EnemyViewTest, TheBodysEndTriggersReturnItToIdleAndItsListenerIsKeptOnce)
{
    EnemyView* view = NewView(1, false);
    view->Setup(m_Visual, nullptr);
    EXPECT_EQ(m_Bones->userTriggerListeners->get_Count(), 1) << "a second set-up adds no second listener";
    EXPECT_FALSE(m_Bones->get_playAutomatically());

    const struct
    {
        const char* tag;
        bool idles;
    } cases[] = {{nullptr, false}, {"footstep", false}, {EnemyView::kEndTagA, true}, {EnemyView::kEndTagB, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tag != nullptr ? c.tag : "no tag");
        // Forced, so that the hit clip runs at the start of the case whatever the one before left
        // behind; after kEndTagA, for example, the body is back in idle.
        view->PlayState(EnemyView::kHitReaction, true);
        // A trigger without a tag has to be tolerated and, like the unknown "footstep", leaves the
        // hit clip running.
        m_Bones->RaiseUserTrigger(c.tag != nullptr ? Text(c.tag) : nullptr);
        EXPECT_EQ(Playing("idle"), c.idles);
    }

    // Takes back what Setup did to the bone animation: the listener is removed and the view
    // forgets the player.
    view->DropBoneTrigger();
    EXPECT_EQ(m_Bones->userTriggerListeners->get_Count(), 0);
    EXPECT_EQ(view->boneAnimation, nullptr);
}

TEST_F(EnemyViewTest, AStateOtherThanTheThreeRaisesKeyNotFound)
{
    EnemyView* view = NewView(1, false);
    // 5 has no entry among the view's states, and the failed lookup reaches the caller as an
    // exception instead of falling back to idle.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([view] { view->PlayState(5, false); }), "KeyNotFoundException");
    EXPECT_FALSE(view->IsInState(EnemyView::kIdle));
}

// A body without a bone animation plays its animator's states on the first layer.
TEST_F(EnemyViewTest, ABodyWithoutBonesPlaysItsAnimatorStatesAndAnUnforcedStateItIsInStaysAsItIs)
{
    m_Body = GameObject::New(Text("Animated Body"));
    auto* animator = m_Body->AddComponent<KestrumEngine::Animator>();
    m_Visual = KestrumEngine::ScriptableObject::CreateInstance<EnemyVisual>();
    // Three levels make the later UpdateWoundLevel(0.1f) a real change of level, so the check
    // after it shows that the animator's state name carries no wound suffix.
    m_Visual->woundLevels = 3;
    EnemyView* view = m_Body->AddComponent<EnemyView>();
    view->Setup(m_Visual, nullptr);
    ASSERT_EQ(view->animator, animator);
    auto playing = [animator](const char* state) {
        return animator->GetCurrentAnimatorStateInfo(0).MatchesName(Text(state));
    };
    auto time = [animator] { return animator->GetCurrentAnimatorStateInfo(0).get_normalizedTime(); };

    view->PlayState(EnemyView::kIdle, false);
    EXPECT_TRUE(playing(EnemyView::kIdleClip));
    EXPECT_TRUE(view->IsInState(EnemyView::kIdle));
    EXPECT_TRUE(view->IsInState(EnemyView::kIdleVariation)) << "the variation's animator state is idle's";
    view->UpdateWoundLevel(0.1f);
    EXPECT_TRUE(view->IsInState(EnemyView::kIdle)) << "wound levels rename clips, not animator states";

    // The last argument puts the state at a quarter of its length as a marker. No frame runs
    // before the checks, so the time can be compared exactly: 0.25 means left alone, 0 means
    // restarted.
    animator->Play(Text(EnemyView::kIdleClip), 0, 0.25f);
    view->PlayState(EnemyView::kIdle, false);
    EXPECT_EQ(time(), 0.25f) << "not forced: the state it is in goes on";
    view->PlayState(EnemyView::kIdle, true);
    EXPECT_EQ(time(), 0.0f) << "forced: it starts again";

    view->HitReaction(0.5f);
    EXPECT_TRUE(view->IsInState(EnemyView::kHitReaction));
    EXPECT_FALSE(view->IsInState(EnemyView::kIdle));

    // "Roar" is none of the view's own states: PlayAnimatorState takes a state by name and, like
    // an unforced PlayState, leaves it running if the animator is already in it.
    animator->Play(Text("Roar"), 0, 0.5f);
    view->PlayAnimatorState(Text("Roar"));
    EXPECT_EQ(time(), 0.5f) << "a named state it is in goes on";
    view->PlayAnimatorState(Text(EnemyView::kIdleClip));
    EXPECT_TRUE(playing(EnemyView::kIdleClip));
}

TEST_F(EnemyViewTest, ABodyWithNeitherBonesNorAnAnimatorPlaysNothing)
{
    m_Body = GameObject::New(Text("Bare Body"));
    m_Visual = KestrumEngine::ScriptableObject::CreateInstance<EnemyVisual>();
    EnemyView* view = m_Body->AddComponent<EnemyView>();
    view->Setup(m_Visual, nullptr);
    // Even a forced state and a state asked for by name pass quietly when there is nothing to play
    // them on.
    view->PlayState(EnemyView::kHitReaction, true);
    view->PlayAnimatorState(Text(EnemyView::kHitClip));
    EXPECT_FALSE(view->IsInState(EnemyView::kHitReaction));
    EXPECT_EQ(view->animator, nullptr);
}
}

namespace enemy_view_tests
{
TEST_F(EnemyViewTest, ABodyWithoutALookRaisesANullReferenceInItsUpdateAndTheFrameGoesOn)
{
    m_Body = GameObject::New(Text("Body"));
    m_Body->AddComponent<EnemyView>();
    // Setup was never called, so the view has no look. The check asks for at least one logged
    // error in two frames and does not fix the frame it comes in; RunFrame returning normally
    // shows that the exception does not leave the loop.
    m_Loop->RunFrame();
    m_Loop->RunFrame();
    EXPECT_GE(ErrorsContaining("NullReferenceException"), 1);
}
}
