#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animation.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"
#include "Tests/Support/UI/KitLegacyClips.h"
#include "Tests/Support/UI/KitSceneTest.h"
#include "WidgetKit/Core/EventDelegate.h"
#include "WidgetKit/Input/PointerState.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Tweens/KitTweenScale.h"
#include "WidgetKit/Widgets/KitActiveAnimation.h"
#include "WidgetKit/Widgets/KitPlayAnimation.h"
#include "WidgetKit/Widgets/KitPlayTween.h"
#include "WidgetKit/Widgets/KitToggle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit_play_trigger_tests
{
using KestrumEngine::GameObject;

// Notes the finished reports of the triggers, with the tweens still running at that moment.
class TriggerDoneProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TriggerDoneProbe, KestrumEngine::CorvaneBehaviour)

    void Done()
    {
        int running = 0;
        for (KitTweenScale* tween : watched)
            running += tween->get_enabled() ? 1 : 0;
        reports.push_back(running);
    }

    static inline std::vector<int> reports;
    static inline std::vector<KitTweenScale*> watched;
};

// Triggers on a host, tweens on a separate target; frames of a quarter second.
class KitPlayTriggerTest : public kestrum::test::KitSceneTest
{
protected:
    void SetUp() override
    {
        KitSceneTest::SetUp();
        TriggerDoneProbe::reports.clear();
        TriggerDoneProbe::watched.clear();
        KitPlayTween::current = nullptr;
        KitActiveAnimation::current = nullptr;
        UICamera::activePointerId = -1;
        m_Target = NewHost("Target");
    }
    void TearDown() override
    {
        UICamera::activePointerId = -100;
        KitSceneTest::TearDown();
    }
    KitTweenScale* NewTween(int32_t group, float length)
    {
        auto* tween = m_Target->AddComponent<KitTweenScale>();
        tween->groupId = group;
        tween->length = length;
        tween->set_enabled(false);
        return tween;
    }
    KitPlayTween* NewPlayTween(KitPlayWhen when)
    {
        GameObject* host = NewHost("Trigger");
        auto* trigger = host->AddComponent<KitPlayTween>();
        trigger->targetObject = m_Target;
        trigger->when = when;
        auto* probe = host->AddComponent<TriggerDoneProbe>();
        EventDelegate::Add(trigger->whenDone, EventDelegate::New(probe, corvane::String::New("Done")));
        return trigger;
    }

    GameObject* m_Target = nullptr;
};

TEST_F(KitPlayTriggerTest, AGroupOfTweensReportsOnceAfterTheLastFinishes)
{
    KitTweenScale* shorter = NewTween(0, 0.5f);
    KitTweenScale* longer = NewTween(0, 1.0f);
    KitTweenScale* other = NewTween(1, 0.5f);
    TriggerDoneProbe::watched = {shorter, longer};
    KitPlayTween* trigger = NewPlayTween(KitPlayWhen::Click);
    m_Loop->RunFrame();
    trigger->OnPointerClick();
    EXPECT_EQ(trigger->runningCount, 2);
    EXPECT_TRUE(shorter->get_enabled());
    EXPECT_TRUE(longer->get_enabled());
    EXPECT_FALSE(other->get_enabled()) << "another group is left alone";
    m_Loop->RunFrames(8);
    ASSERT_EQ(TriggerDoneProbe::reports.size(), 1u);
    EXPECT_EQ(TriggerDoneProbe::reports[0], 0) << "reported after the longer tween finished";
    EXPECT_EQ(trigger->runningCount, 0);
}

TEST_F(KitPlayTriggerTest, TriggersFollowTheirObjectsToggleWhileEnabledAndStartPressedUnderAPressingPointer)
{
    NewTween(0, 0.5f);
    GameObject* host = NewHost("Switch");
    auto* toggle = host->AddComponent<KitToggle>();
    auto* tweens = host->AddComponent<KitPlayTween>();
    tweens->targetObject = m_Target;
    tweens->when = KitPlayWhen::Toggled;
    auto* animation = host->AddComponent<KitPlayAnimation>();
    animation->when = KitPlayWhen::Press;
    EXPECT_EQ(toggle->onStateChanged->get_Count(), 2) << "each trigger follows the toggle once";
    tweens->set_enabled(false);
    animation->set_enabled(false);
    EXPECT_EQ(toggle->onStateChanged->get_Count(), 0) << "and lets go of it when disabled";

    PointerState* pointer = PointerState::New(-1, 0.0f);
    pointer->pressTarget = host;
    UICamera::activePointer = pointer;
    animation->set_enabled(true);
    tweens->set_enabled(true);
    UICamera::activePointer = nullptr;
    EXPECT_TRUE(animation->isActivated) << "enabled under a pointer that presses its object";
    EXPECT_FALSE(tweens->isActivated) << "a toggled trigger is not started by the pointer";
}

TEST_F(KitPlayTriggerTest, PressesPlayTweensWhateverThePointerButAnimationsOnlyForTheFirstButton)
{
    NewTween(0, 1.0f);
    KitPlayTween* tweens = NewPlayTween(KitPlayWhen::Press);
    GameObject* animated = NewHost("Animated");
    auto* animation = NewHost("Trigger")->AddComponent<KitPlayAnimation>();
    animation->animatorTarget = animated->AddComponent<KestrumEngine::Animator>();
    animation->when = KitPlayWhen::Press;
    m_Loop->RunFrame();

    UICamera::activePointerId = -2;
    tweens->OnPointerPress(true);
    animation->OnPointerPress(true);
    EXPECT_EQ(tweens->runningCount, 1) << "the right button presses a tween trigger";
    EXPECT_FALSE(animation->isActivated) << "but not an animation trigger";
    EXPECT_EQ(animated->GetComponent<KitActiveAnimation>(), nullptr);

    UICamera::activePointerId = -1;
    animation->OnPointerPress(true);
    EXPECT_TRUE(animation->isActivated);
    auto* controller = animated->GetComponent<KitActiveAnimation>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->lastDirection, 1);
}

TEST_F(KitPlayTriggerTest, HoverPlaysForwardOnceAndBackwardOnLeaving)
{
    GameObject* animated = NewHost("Animated");
    auto* trigger = NewHost("Trigger")->AddComponent<KitPlayAnimation>();
    trigger->animatorTarget = animated->AddComponent<KestrumEngine::Animator>();
    trigger->when = KitPlayWhen::Hover;
    m_Loop->RunFrame();
    trigger->OnPointerHover(true);
    auto* controller = animated->GetComponent<KitActiveAnimation>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->lastDirection, 1);
    controller->lastDirection = 7;
    trigger->OnPointerHover(true);
    EXPECT_EQ(controller->lastDirection, 7) << "a repeated hover plays nothing";
    trigger->OnPointerHover(false);
    EXPECT_EQ(controller->lastDirection, -1);
}

TEST_F(KitPlayTriggerTest, ATargetWithoutTweensIsHiddenAtOnceUnlessItStays)
{
    for (const KitFinishPolicy policy : {KitFinishPolicy::StayActive, KitFinishPolicy::HideAfterOnward})
    {
        SCOPED_TRACE(static_cast<int>(policy));
        m_Target->SetActive(true);
        KitPlayTween* trigger = NewPlayTween(KitPlayWhen::Click);
        trigger->afterFinish = policy;
        m_Loop->RunFrame();
        trigger->OnPointerClick();
        EXPECT_EQ(m_Target->get_activeSelf(), policy == KitFinishPolicy::StayActive);
    }
}

TEST_F(KitPlayTriggerTest, TheTargetHidesAfterTweensFinishInTheNamedDirectionOnly)
{
    KitTweenScale* tween = NewTween(0, 0.5f);
    KitPlayTween* trigger = NewPlayTween(KitPlayWhen::Click);
    trigger->afterFinish = KitFinishPolicy::HideAfterOnward;
    trigger->runDirection = KitPlayDirection::Backward;
    m_Loop->RunFrame();
    trigger->OnPointerClick();
    m_Loop->RunFrames(4);
    EXPECT_TRUE(m_Target->get_activeSelf()) << "finished backward: it stays";
    EXPECT_EQ(trigger->foundTweens, nullptr);

    trigger->runDirection = KitPlayDirection::Onward;
    trigger->OnPointerClick();
    EXPECT_TRUE(tween->get_enabled());
    m_Loop->RunFrames(4);
    EXPECT_FALSE(m_Target->get_activeSelf()) << "finished forward: hidden";
}

TEST_F(KitPlayTriggerTest, AnInactiveTargetPlaysOnlyWhenThePolicyActivatesIt)
{
    NewTween(0, 1.0f);
    KitPlayTween* trigger = NewPlayTween(KitPlayWhen::Click);
    m_Loop->RunFrame();
    m_Target->SetActive(false);
    trigger->OnPointerClick();
    EXPECT_EQ(trigger->runningCount, 0);
    EXPECT_FALSE(m_Target->get_activeSelf());
    trigger->whenDisabled = KitDisabledPolicy::ActivateAndPlay;
    trigger->OnPointerClick();
    EXPECT_TRUE(m_Target->get_activeSelf());
    EXPECT_EQ(trigger->runningCount, 1);
}

TEST_F(KitPlayTriggerTest, FlipAlternatesTheDirectionOfTheActiveAnimation)
{
    GameObject* animated = NewHost("Animated");
    auto* animator = animated->AddComponent<KestrumEngine::Animator>();
    KitActiveAnimation* controller =
        KitActiveAnimation::RunAnimator(animator, corvane::String::New("Open"), KitPlayDirection::Flip,
                                        KitDisabledPolicy::Skip, KitFinishPolicy::StayActive);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->lastDirection, 1) << "at first use forwards";
    controller->RunClip(corvane::String::New("Open"), KitPlayDirection::Flip);
    EXPECT_EQ(controller->lastDirection, -1);
    controller->RunClip(corvane::String::New("Open"), KitPlayDirection::Flip);
    EXPECT_EQ(controller->lastDirection, 1);
}

TEST_F(KitPlayTriggerTest, AnActiveAnimationWithoutATargetSwitchesOffAtItsNextUpdate)
{
    auto* controller = NewHost("Bare")->AddComponent<KitActiveAnimation>();
    EXPECT_TRUE(controller->get_enabled());
    m_Loop->RunFrame();
    EXPECT_FALSE(controller->get_enabled());
}

TEST_F(KitPlayTriggerTest, AnInactiveObjectIsRefusedUnlessThePolicyAllows)
{
    GameObject* animated = NewHost("Animated");
    auto* animator = animated->AddComponent<KestrumEngine::Animator>();
    animated->SetActive(false);
    EXPECT_EQ(KitActiveAnimation::RunAnimator(animator, nullptr, KitPlayDirection::Onward, KitDisabledPolicy::Skip,
                                              KitFinishPolicy::StayActive),
              nullptr);
    EXPECT_NE(KitActiveAnimation::RunAnimator(animator, nullptr, KitPlayDirection::Onward,
                                              KitDisabledPolicy::PlayAnyway, KitFinishPolicy::StayActive),
              nullptr)
        << "an animator may play anyway";
    EXPECT_FALSE(animated->get_activeSelf());
    EXPECT_NE(KitActiveAnimation::RunAnimator(animator, nullptr, KitPlayDirection::Onward,
                                              KitDisabledPolicy::ActivateAndPlay, KitFinishPolicy::StayActive),
              nullptr);
    EXPECT_TRUE(animated->get_activeSelf());
}
}

CORVANE_DEFINE_CLASS(kit_play_trigger_tests::TriggerDoneProbe, GameAssembly, "Tests.Kit", "TriggerDoneProbe",
                     corvane::kClassPublic, CORVANE_METHOD(Done))

namespace kit_play_trigger_tests
{
// Notes the active animation's finished callbacks; one starts another animation's run and
// finishes it at once, so its callbacks would nest in the first one's.
class LegacyRunProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(LegacyRunProbe, KestrumEngine::CorvaneBehaviour)

    void Outer()
    {
        calls.push_back("outer");
        if (inner != nullptr)
        {
            inner->notifyPending = true;
            inner->Update();
        }
    }
    void Inner() { calls.push_back("inner"); }

    KitActiveAnimation* inner = nullptr;
    static inline std::vector<std::string> calls;
};

class KitLegacyActiveAnimationTest : public KitPlayTriggerTest
{
protected:
    void SetUp() override
    {
        KitPlayTriggerTest::SetUp();
        LegacyRunProbe::calls.clear();
    }
    KestrumEngine::AnimationState* State(KestrumEngine::Animation* animation)
    {
        return animation->GetState(corvane::String::New("Open"));
    }

    kestrum::test::KitLegacyClips m_Clips;
};

TEST_F(KitLegacyActiveAnimationTest, ABackwardRunFromTheStartBeginsAtTheEndAndAForwardOneFromTheEndAtTheStart)
{
    GameObject* host = NewHost("Door");
    KestrumEngine::Animation* animation = m_Clips.AddTo(host, {{"Open", 1.0f}});
    KitActiveAnimation* controller =
        KitActiveAnimation::RunLegacy(animation, corvane::String::New("Open"), KitPlayDirection::Backward);
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(animation->get_enabled()) << "the controller advances it by hand";
    EXPECT_FLOAT_EQ(State(animation)->get_time(), 1.0f);
    EXPECT_LT(State(animation)->get_speed(), 0.0f);
    m_Loop->RunFrames(8);
    EXPECT_FLOAT_EQ(State(animation)->get_time(), 0.0f);
    EXPECT_FALSE(controller->get_enabled()) << "finished";

    State(animation)->set_time(1.0f);
    controller->RunClip(corvane::String::New("Open"), KitPlayDirection::Onward);
    EXPECT_FLOAT_EQ(State(animation)->get_time(), 0.0f);
    EXPECT_GT(State(animation)->get_speed(), 0.0f);
}

TEST_F(KitLegacyActiveAnimationTest, RunsWhileTheGameIsPausedAndHidesOnlyAfterTheNamedDirection)
{
    GameObject* host = NewHost("Panel");
    KestrumEngine::Animation* animation = m_Clips.AddTo(host, {{"Open", 0.5f}});
    KestrumEngine::Time::set_timeScale(0.0f);
    KitActiveAnimation* controller =
        KitActiveAnimation::RunLegacy(animation, corvane::String::New("Open"), KitPlayDirection::Onward,
                                      KitDisabledPolicy::Skip, KitFinishPolicy::HideAfterBackward);
    m_Loop->RunFrames(4);
    KestrumEngine::Time::set_timeScale(1.0f);
    EXPECT_FLOAT_EQ(State(animation)->get_time(), 0.5f) << "advanced on the unscaled clock";
    EXPECT_TRUE(host->get_activeSelf()) << "a forward run keeps it";
    controller->RunClip(corvane::String::New("Open"), KitPlayDirection::Backward);
    m_Loop->RunFrames(4);
    EXPECT_FALSE(host->get_activeSelf()) << "a backward run hides it";
}

TEST_F(KitLegacyActiveAnimationTest, InnerFinishedCallbacksAreSkippedWhileOuterOnesRun)
{
    GameObject* outerHost = NewHost("Outer");
    GameObject* innerHost = NewHost("Inner");
    KestrumEngine::Animation* outerAnimation = m_Clips.AddTo(outerHost, {{"Open", 0.25f}});
    KestrumEngine::Animation* innerAnimation = m_Clips.AddTo(innerHost, {{"Open", 0.25f}});
    KitActiveAnimation* inner =
        KitActiveAnimation::RunLegacy(innerAnimation, corvane::String::New("Open"), KitPlayDirection::Onward);
    KitActiveAnimation* outer =
        KitActiveAnimation::RunLegacy(outerAnimation, corvane::String::New("Open"), KitPlayDirection::Onward);
    auto* probe = outerHost->AddComponent<LegacyRunProbe>();
    probe->inner = inner;
    EventDelegate::Add(outer->whenDone, EventDelegate::New(probe, corvane::String::New("Outer")));
    EventDelegate::Add(inner->whenDone, EventDelegate::New(probe, corvane::String::New("Inner")));
    inner->set_enabled(false);
    innerAnimation->GetState(corvane::String::New("Open"))->set_time(0.25f);
    m_Loop->RunFrames(3);
    EXPECT_EQ(LegacyRunProbe::calls, (std::vector<std::string>{"outer"}));
    EXPECT_FALSE(inner->notifyPending) << "the inner report was used up, not queued";
    EXPECT_EQ(KitActiveAnimation::current, nullptr);
}
}

CORVANE_DEFINE_CLASS(kit_play_trigger_tests::LegacyRunProbe, GameAssembly, "Tests.Kit", "LegacyRunProbe",
                     corvane::kClassPublic, CORVANE_METHOD(Outer), CORVANE_METHOD(Inner))
