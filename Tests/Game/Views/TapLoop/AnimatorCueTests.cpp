/*
 * Checks that an AnimatorCue plays its state on its own object's animator, throws a script
 * exception where there is none, and is reachable as the current instance until destroyed. NewCue
 * assembles each cue on an inactive object, because the cue looks for its animator when it wakes.
 */
#include "Game/Views/TapLoop/AnimatorCue.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/ScreenTestSupport.h"

#include <gtest/gtest.h>

namespace animator_cue_tests
{
using KestrumEngine::GameObject;

class AnimatorCueTest : public kestrum::test::ScreenFixture
{
protected:
    AnimatorCue* NewCue(const char* name, bool withAnimator)
    {
        GameObject* host = DestroyedAtTearDown(GameObject::New(corvane::String::New(name)));
        host->SetActive(false);
        if (withAnimator)
            host->AddComponent<KestrumEngine::Animator>();
        auto* cue = host->AddComponent<AnimatorCue>();
        host->SetActive(true);
        return cue;
    }
};

TEST_F(AnimatorCueTest, TheCuePlaysItsStateOnTheObjectsOwnAnimator)
{
    AnimatorCue* cue = NewCue("Cue", true);
    ASSERT_NE(cue->animator, nullptr) << "found on the object when it wakes";
    cue->PlayState();
    EXPECT_TRUE(
        cue->animator->GetCurrentAnimatorStateInfo(0).MatchesName(corvane::String::New(AnimatorCue::kStateName)));
    // No expectation follows: with an animator present, the call passes by not throwing.
    cue->Trigger();
}

TEST_F(AnimatorCueTest, BothCuesRaiseANullReferenceErrorWithoutAnAnimator)
{
    AnimatorCue* cue = NewCue("Bare", false);
    EXPECT_THROW(cue->PlayState(), corvane::ScriptThrow);
    EXPECT_THROW(cue->Trigger(), corvane::ScriptThrow);
}

TEST_F(AnimatorCueTest, TheMostRecentlyWokenCueIsReachableUntilItIsDestroyed)
{
    AnimatorCue* first = NewCue("First", true);
    EXPECT_EQ(AnimatorCue::get_Instance(), first);
    AnimatorCue* second = NewCue("Second", true);
    EXPECT_EQ(AnimatorCue::get_Instance(), second);
    // The first cue goes while the second is current, so its destruction has to compare before it
    // clears, or the living cue would be lost.
    KestrumEngine::Object::DestroyImmediate(first);
    EXPECT_EQ(AnimatorCue::get_Instance(), second) << "only the current cue clears it";
    KestrumEngine::Object::DestroyImmediate(second);
    EXPECT_EQ(AnimatorCue::get_Instance(), nullptr);
}
}
