/*
 * Checks the overlay that counts running waits and, from those counts, shows a spinner and
 * suspends UI events. Push and Pop are static and work on the registered instance, changing a
 * total and, for blocks and spinners, a count of their own. The instance and the camera's flag are
 * static too, so the fixture clears both around each test.
 */
#include "Game/Views/Screens/BusyOverlay.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/UI/KitSceneTest.h"
#include "WidgetKit/Input/UICamera.h"

#include <gtest/gtest.h>

#include <vector>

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
    // The component is added while the host is inactive, so the overlay wakes with its prefab
    // already set. On waking it registers itself as the instance and, given a prefab, makes its
    // spinner.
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

    // The bool form picks between two kinds: true is a spinner wait and false an input block. Both
    // make IsBlocking true, but the spinner leaves events running.
    BusyOverlay::Push(true);
    EXPECT_TRUE(overlay->spinnerInstance->get_activeSelf());
    EXPECT_TRUE(BusyOverlay::IsBlocking());
    EXPECT_FALSE(UICamera::eventsSuspended);
    BusyOverlay::Pop(BusyOverlay::kShowSpinner);
    EXPECT_FALSE(overlay->spinnerInstance->get_activeSelf());

    // This push and the next hold two blocks, one by bool and one by kind, so the flag may drop
    // only with the second pop.
    BusyOverlay::Push(false);
    BusyOverlay::Push(BusyOverlay::kBlockInput);
    EXPECT_TRUE(UICamera::eventsSuspended);
    BusyOverlay::Pop(BusyOverlay::kBlockInput);
    EXPECT_TRUE(UICamera::eventsSuspended) << "one block still held";
    BusyOverlay::Pop(false);
    EXPECT_FALSE(UICamera::eventsSuspended);
    EXPECT_FALSE(BusyOverlay::IsBlocking());

    // The block count is already 0 and the total stands at 1, left by Push(0). Five pops take the
    // total to 0 and then must change nothing.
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
    BusyOverlay* first = NewOverlay(nullptr);
    NewOverlay(nullptr);
    EXPECT_EQ(BusyOverlay::instance, first);
}

TEST_F(BusyOverlayTest, PushAndPopSequencesLeaveTheCountsTheFlagAndTheOverlayAsTheKindsSay)
{
    struct Step
    {
        bool push;
        int32_t kind;
    };
    // A pop lowers the total and its own kind separately. A block followed by a spinner pop thus
    // gives total 1 - 1 = 0 but keeps one block: not busy, yet blocking, with one warning for the
    // spinner count that was already 0.
    const struct
    {
        const char* name;
        std::vector<Step> steps;
        int32_t total, blocks, spinners;
        bool busy, blocking, flag, shown;
        int warnings;
    } cases[] = {
        {"plain", {{true, BusyKind::Plain}}, 1, 0, 0, true, false, false, false, 0},
        {"other kind", {{true, 5}}, 1, 0, 0, true, false, false, false, 0},
        {"block then spinner pop",
         {{true, BusyKind::BlockInput}, {false, BusyKind::Spinner}},
         0,
         1,
         0,
         false,
         true,
         true,
         false,
         1},
        {"two spinners one pop",
         {{true, BusyKind::Spinner}, {true, BusyKind::Spinner}, {false, BusyKind::Spinner}},
         1,
         0,
         1,
         true,
         true,
         false,
         true,
         0},
        {"two spinners two pops",
         {{true, BusyKind::Spinner}, {true, BusyKind::Spinner}, {false, BusyKind::Spinner}, {false, BusyKind::Spinner}},
         0,
         0,
         0,
         false,
         false,
         false,
         false,
         0},
        {"spinner pop on nothing", {{false, BusyKind::Spinner}}, 0, 0, 0, false, false, false, false, 1},
        {"block pop on nothing", {{false, BusyKind::BlockInput}}, 0, 0, 0, false, false, false, false, 1},
    };
    GameObject* prefab = NewHost("Spinner prefab");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this the new overlay would give way to one still registered.
        BusyOverlay::instance = nullptr;
        BusyOverlay* overlay = NewOverlay(prefab);
        // The log spans the cases, so a case is judged by the increase.
        const int warningsBefore = EntriesContaining(BusyOverlay::kUnderflowWarning);
        // A shown overlay that a pop on nothing must still hide.
        overlay->spinnerInstance->SetActive(!c.steps[0].push && c.steps[0].kind == BusyKind::Spinner);
        for (const Step& step : c.steps)
            step.push ? BusyOverlay::Push(step.kind) : BusyOverlay::Pop(step.kind);
        EXPECT_EQ(BusyOverlay::get_Count(), c.total);
        EXPECT_EQ(overlay->inputBlockCount, c.blocks);
        EXPECT_EQ(overlay->spinnerCount, c.spinners);
        EXPECT_EQ(BusyOverlay::IsBusy(), c.busy);
        EXPECT_EQ(BusyOverlay::IsBlocking(), c.blocking);
        EXPECT_EQ(UICamera::get_NotificationsBlocked(), c.flag);
        EXPECT_EQ(overlay->spinnerInstance->get_activeSelf(), c.shown);
        EXPECT_EQ(EntriesContaining(BusyOverlay::kUnderflowWarning) - warningsBefore, c.warnings);
        // The spinner is a separate object, reached through the overlay, so it is destroyed first.
        KestrumEngine::Object::DestroyImmediate(overlay->spinnerInstance);
        KestrumEngine::Object::DestroyImmediate(overlay->get_gameObject());
        // The block left by the mismatched pop keeps the flag set, which the next case would
        // inherit.
        UICamera::set_NotificationsBlocked(false);
    }
}

TEST_F(BusyOverlayTest, BeforeAnyOverlayWakesNothingCountsAndADestroyedOneIsAbsent)
{
    BusyOverlay::Push(BusyKind::Plain);
    BusyOverlay::Push(BusyKind::Spinner);
    EXPECT_FALSE(BusyOverlay::IsBusy());
    EXPECT_EQ(BusyOverlay::get_Count(), 0);
    EXPECT_EQ(BusyOverlay::get_Instance(), nullptr);
    // The waits pushed so far are not carried over: the count below is 1 from PushBlock alone.
    BusyOverlay* overlay = NewOverlay(nullptr);
    BusyOverlay::PushBlock(true);
    EXPECT_EQ(overlay->spinnerCount, 1) << "without a prefab spinner waits are counted, nothing is shown";
    EXPECT_EQ(overlay->spinnerInstance, nullptr);
    KestrumEngine::Object::DestroyImmediate(overlay->get_gameObject());
    // The test does not clear the instance; a destroyed overlay must count as absent by itself.
    EXPECT_FALSE(BusyOverlay::IsBusy());
    EXPECT_EQ(BusyOverlay::get_Instance(), nullptr);
}
}
