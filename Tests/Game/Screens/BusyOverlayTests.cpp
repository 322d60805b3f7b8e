/*
 * Pushes and pops kinds of busy state through the overlay's static calls and checks the counts,
 * the spinner and the camera's event flag. Input blocks suspend the camera's events and spinner
 * pushes show the spinner object; either one makes the overlay blocking until its pops match its
 * pushes. The overlay instance and the camera flag are static, so the fixture resets both around
 * each test.
 */
#include "Game/Screens/BusyOverlay.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/UI/KitSceneTest.h"
#include "WidgetKit/Input/UICamera.h"

#include <gtest/gtest.h>

namespace busy_overlay_tests
{
using KestrumEngine::GameObject;

class BusyOverlayTest : public kestrum::test::KitSceneTest
{
protected:
    void SetUp() override
    {
        KitSceneTest::SetUp();
        BusyOverlay::instance = nullptr;
        UICamera::eventsSuspended = false;
    }
    void TearDown() override
    {
        BusyOverlay::instance = nullptr;
        UICamera::eventsSuspended = false;
        KitSceneTest::TearDown();
    }
    // The host is inactive while the component is added, which holds back the overlay's start-up
    // until the prefab is set. On an active host it would start with no prefab to make the spinner
    // from.
    BusyOverlay* NewOverlay(GameObject* spinnerPrefab)
    {
        GameObject* host = NewHost("Busy");
        host->SetActive(false);
        auto* overlay = host->AddComponent<BusyOverlay>();
        overlay->spinnerPrefab = spinnerPrefab;
        host->SetActive(true);
        return overlay;
    }
};

TEST_F(BusyOverlayTest, WithoutAnInstanceNothingHappens)
{
    // With no overlay the push is dropped: nothing is remembered for one created later, and the
    // camera keeps its events.
    BusyOverlay::Push(BusyOverlay::kBlockInput);
    EXPECT_FALSE(UICamera::eventsSuspended);
    EXPECT_FALSE(BusyOverlay::IsBlocking());
}

TEST_F(BusyOverlayTest, EachKindCountsAndOnlyBlocksAndSpinnersBlock)
{
    GameObject* prefab = NewHost("Spinner prefab");
    BusyOverlay* overlay = NewOverlay(prefab);
    ASSERT_EQ(BusyOverlay::instance, overlay);
    ASSERT_TRUE(KestrumEngine::Object::op_Implicit(overlay->spinnerInstance));
    EXPECT_FALSE(overlay->spinnerInstance->get_activeSelf());

    BusyOverlay::Push(0);
    EXPECT_EQ(overlay->totalCount, 1);
    EXPECT_FALSE(BusyOverlay::IsBlocking()) << "the other kinds only count";

    // A bool takes a different overload from an int. Push(true) adds a spinner and Push(false) an
    // input block, whereas the int 0 above is a kind that only counts.
    BusyOverlay::Push(true);
    EXPECT_TRUE(overlay->spinnerInstance->get_activeSelf());
    EXPECT_TRUE(BusyOverlay::IsBlocking());
    EXPECT_FALSE(UICamera::eventsSuspended);
    BusyOverlay::Pop(BusyOverlay::kShowSpinner);
    EXPECT_FALSE(overlay->spinnerInstance->get_activeSelf());

    // The bool and the named kind raise the same count, so two blocks are held now. Either form of
    // Pop takes one of them away.
    BusyOverlay::Push(false);
    BusyOverlay::Push(BusyOverlay::kBlockInput);
    EXPECT_TRUE(UICamera::eventsSuspended);
    BusyOverlay::Pop(BusyOverlay::kBlockInput);
    EXPECT_TRUE(UICamera::eventsSuspended) << "one block still held";
    BusyOverlay::Pop(false);
    EXPECT_FALSE(UICamera::eventsSuspended);
    EXPECT_FALSE(BusyOverlay::IsBlocking());

    // Only the push of kind 0 is still counted, so the total is 1 and the two other counts are 0.
    // These six pops have to stop at 0: a negative block count would swallow the next push.
    for (int i = 0; i < 5; ++i)
        BusyOverlay::Pop(BusyOverlay::kBlockInput);
    BusyOverlay::Pop(BusyOverlay::kShowSpinner);
    EXPECT_EQ(overlay->totalCount, 0) << "never below 0";
    EXPECT_EQ(overlay->inputBlockCount, 0);
    EXPECT_EQ(overlay->spinnerCount, 0);
    BusyOverlay::Push(BusyOverlay::kBlockInput);
    EXPECT_TRUE(BusyOverlay::IsBlocking()) << "one push after the surplus pops blocks again";
    KestrumEngine::Object::DestroyImmediate(overlay->spinnerInstance);
}

TEST_F(BusyOverlayTest, ASecondOverlayGivesWayToTheFirst)
{
    // The second overlay starts up while the first already holds the instance, and must leave it
    // in place.
    BusyOverlay* first = NewOverlay(nullptr);
    NewOverlay(nullptr);
    EXPECT_EQ(BusyOverlay::instance, first);
}
}
