/*
 * Checks the overlay that covers the screen during a transition and calls back once the cover time
 * has passed. Show makes one overlay from a prefab, reuses it later and restarts its timing; its
 * first argument picks the animation state and its second whether the overlay is held when
 * covered, until Finish. Prefab, instance and the listener's record are static, so the fixture
 * resets them around each test. The tests step the clock in quarter seconds and read the record to
 * see when, and how often, the covered point was reached.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Views/SceneFlow/TransitionOverlay.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Animation/Animator.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace TransitionEventsProbe
{
// Receives the covered callback. Its method is static and has no object to write to, so the calls
// are kept in a static list, in the order they arrive.
class TransitionListener : public corvane::Object
{
    CORVANE_CLASS(TransitionListener, corvane::Object)
    static void OnCovered(TransitionOverlay* overlay) { s_Covered.push_back(overlay); }
    static inline std::vector<TransitionOverlay*> s_Covered;
};
}

// The class is registered with its method so that Callback can find OnCovered by name and
// parameter count.
CORVANE_DEFINE_CLASS(TransitionEventsProbe::TransitionListener, GameAssembly, "Tests", "TransitionListener",
                     corvane::kClassPublic, CORVANE_METHOD(OnCovered))

namespace
{
using KestrumEngine::GameObject;
using TransitionEventsProbe::TransitionListener;

TransitionCovered* Callback()
{
    // The target is null because OnCovered is static; the overlay arrives as the one argument.
    return static_cast<TransitionCovered*>(
        System::MulticastDelegate::New(corvane::ClassOf<TransitionCovered>(), nullptr,
                                       *corvane::ClassOf<TransitionListener>().FindMethod("OnCovered", 1)));
}

class TransitionOverlayTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Calls and an instance left by an earlier test would upset the exact lists and the check
        // that Show makes a new overlay.
        TransitionListener::s_Covered.clear();
        TransitionOverlay::s_Instance = nullptr;
        TransitionOverlay* prefab = GameObject::New(corvane::String::New("Overlay"))->AddComponent<TransitionOverlay>();
        ASSERT_NE(prefab, nullptr);
        prefab->coverSeconds = 0.5f; // two frames of the fixture's clock
        TransitionOverlay::set_Prefab(prefab);
    }
    void TearDown() override
    {
        TransitionOverlay::set_Prefab(nullptr);
        TransitionOverlay::s_Instance = nullptr;
        GameFixture::TearDown();
    }
};

TEST_F(TransitionOverlayTest, WithoutAPrefabNothingIsShown)
{
    TransitionOverlay::set_Prefab(nullptr);
    // SetUp has installed a prefab, so it is taken away first; Show then answers null and makes no
    // overlay.
    EXPECT_EQ(TransitionOverlay::Show(true, false, Callback()), nullptr);
}

TEST_F(TransitionOverlayTest, TheOverlayIsMadeOnceAndCallsBackOnceWhenCovered)
{
    TransitionOverlay* overlay = TransitionOverlay::Show(true, true, Callback());
    ASSERT_NE(overlay, nullptr);
    EXPECT_NE(overlay, TransitionOverlay::s_Prefab) << "a copy of the prefab";
    EXPECT_EQ(overlay->get_PlayedState()->ToUtf8(), TransitionOverlay::kFirstStateName);
    GameObject* blocker = GameObject::New(corvane::String::New("Blocker"));
    // The blocker starts inactive so that its switching on at the covered point, and back off in
    // Finish, can both be seen.
    blocker->SetActive(false);
    overlay->blockingObject = blocker;
    // 0.25 s is short of the 0.5 s cover time. The three frames after it reach 1 s, well past it,
    // and a single entry shows that the callback is not repeated each frame.
    m_Loop->RunFrame();
    EXPECT_THAT(TransitionListener::s_Covered, ::testing::IsEmpty());
    m_Loop->RunFrames(3);
    EXPECT_THAT(TransitionListener::s_Covered, ::testing::ElementsAre(overlay));
    EXPECT_TRUE(blocker->get_activeSelf());
    EXPECT_TRUE(overlay->get_IsHeld());
    overlay->Finish();
    EXPECT_FALSE(blocker->get_activeSelf());
    EXPECT_FALSE(overlay->get_IsHeld());

    // Other arguments on the same overlay: the second state is played and the callback comes
    // again, but the overlay is not held and needs no Finish.
    EXPECT_EQ(TransitionOverlay::Show(false, false, Callback()), overlay);
    EXPECT_EQ(overlay->get_PlayedState()->ToUtf8(), TransitionOverlay::kSecondStateName);
    m_Loop->RunFrames(4);
    EXPECT_THAT(TransitionListener::s_Covered, ::testing::ElementsAre(overlay, overlay));
    EXPECT_FALSE(overlay->get_IsHeld());
}

TEST_F(TransitionOverlayTest, TheOverlayIsACopyOfThePrefabsSettings)
{
    GameObject* blocker = GameObject::New(corvane::String::New("Blocker"));
    // Both settings differ from what SetUp gave the prefab, and are set before Show because the
    // copy is made there. The blocker is carried over as the same object, not duplicated.
    TransitionOverlay::s_Prefab->coverSeconds = 0.75f;
    TransitionOverlay::s_Prefab->blockingObject = blocker;
    TransitionOverlay* overlay = TransitionOverlay::Show(true, false, Callback());
    ASSERT_NE(overlay, nullptr);
    EXPECT_FLOAT_EQ(overlay->coverSeconds, 0.75f);
    EXPECT_EQ(overlay->blockingObject, blocker);
}

TEST_F(TransitionOverlayTest, ABlockingObjectActiveBeforehandStaysActiveAfterFinish)
{
    TransitionOverlay* overlay = TransitionOverlay::Show(true, false, Callback());
    GameObject* blocker = GameObject::New(corvane::String::New("Blocker"));
    // The blocker is active from the start, so Finish must put back the state it found and not
    // simply switch it off.
    overlay->blockingObject = blocker;
    m_Loop->RunFrames(4);
    overlay->Finish();
    EXPECT_TRUE(blocker->get_activeSelf());
}

TEST_F(TransitionOverlayTest, OnlyTheLatestShowReachesItsCoveredPoint)
{
    TransitionOverlay* overlay = TransitionOverlay::Show(true, false, Callback());
    m_Loop->RunFrame();
    // The second Show restarts the cover time. After the next frame 0.5 s have passed since the
    // first call but 0.25 s since the second, so nothing may be reported yet; the later frames
    // bring one call, not two.
    TransitionOverlay::Show(true, false, Callback());
    m_Loop->RunFrame();
    EXPECT_THAT(TransitionListener::s_Covered, ::testing::IsEmpty());
    m_Loop->RunFrames(3);
    EXPECT_THAT(TransitionListener::s_Covered, ::testing::ElementsAre(overlay));
}

TEST_F(TransitionOverlayTest, TheOverlayPlaysItsEntryStateAndHoldsItsAnimatorWhileCovered)
{
    // The animator goes on the prefab before Show, so that the overlay made from it has one too.
    TransitionOverlay::s_Prefab->get_gameObject()->AddComponent<KestrumEngine::Animator>();
    TransitionOverlay* overlay = TransitionOverlay::Show(false, true, Callback());
    ASSERT_NE(overlay, nullptr);
    auto* animator = overlay->GetComponent<KestrumEngine::Animator>();
    ASSERT_TRUE(KestrumEngine::Object::op_Implicit(animator));
    // The speed is read from the native animator behind the script object, since that is where
    // holding shows: 0 while held, 1 while running.
    const auto* native = static_cast<const ::Animator*>(animator->GetNativePointer());
    const int32_t alternate =
        KestrumEngine::Animator::StringToHash(corvane::String::New(TransitionOverlay::kSecondStateName));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).fullPathHash, alternate);
    EXPECT_EQ(native->GetSpeed(), 1.0f);

    m_Loop->RunFrames(4);
    ASSERT_THAT(TransitionListener::s_Covered, ::testing::ElementsAre(overlay)) << "still reached on the cover time";
    EXPECT_EQ(native->GetSpeed(), 0.0f) << "held at the covered point";
    overlay->Finish();
    EXPECT_EQ(native->GetSpeed(), 1.0f);

    // Without holding, the cover time passes in the same way but the speed has to stay at 1.
    TransitionOverlay::Show(true, false, Callback());
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).fullPathHash,
              KestrumEngine::Animator::StringToHash(corvane::String::New(TransitionOverlay::kFirstStateName)));
    m_Loop->RunFrames(4);
    EXPECT_EQ(native->GetSpeed(), 1.0f) << "a cover that does not hold lets the animator run";
}
}
