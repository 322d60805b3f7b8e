/*
 * Runs the canvas rebuild registry with scripted elements and clippers that write each call into a
 * shared log, then compares that log with the expected order. A pass takes the layout queue
 * through stages 0 to 2, clips, and then takes the graphic queue through stages 3 and 4. The
 * registry is a single instance that outlives a test, so the fixture drains it on both sides.
 * Elements can act during a chosen stage, which is how the tests reach into a running pass.
 */
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/UISystem/EventSystem/UITestLog.h"
#include "Tests/UISystem/Rebuild/RebuildTestElements.h"
#include "UISystem/Masking/ClipMaskRegistry.h"
#include "UISystem/Rebuild/CanvasRebuildRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using rebuild_test::Log;
using rebuild_test::NotingClipper;
using rebuild_test::ScriptedElement;
using Lines = std::vector<std::string>;

class CanvasRebuildRegistryTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        ui_test::UITestLog::Install();
        // Works off anything still queued before the log is cleared, so no foreign lines reach the
        // test.
        Registry()->RunRebuildPass();
        Log().clear();
    }
    void TearDown() override
    {
        // The queues are drained while the test's objects still exist, ahead of the base fixture's
        // teardown. The clippers have to be unregistered by hand, or later passes would go on
        // calling them.
        Registry()->RunRebuildPass();
        for (NotingClipper* clipper : m_Clippers)
            ClipMaskRegistry::Unregister(clipper);
        Log().clear();
        ui_test::UITestLog::Uninstall();
        GameFixture::TearDown();
    }

    static CanvasRebuildRegistry* Registry() { return CanvasRebuildRegistry::get_instance(); }

    // An element on a new object, its depth the number of parents given.
    static ScriptedElement* NewElement(const char* name, KestrumEngine::GameObject* parent = nullptr)
    {
        auto* host = KestrumEngine::GameObject::New(corvane::String::New(name));
        if (parent != nullptr)
            host->get_transform()->SetParent(parent->get_transform());
        auto* element = host->AddComponent<ScriptedElement>();
        // The name becomes the prefix of the element's log lines, as in "root:stage0".
        element->m_Name = name;
        return element;
    }
    NotingClipper* NewClipper(const char* name)
    {
        m_Clippers.push_back(NotingClipper::New(name));
        return m_Clippers.back();
    }
    // The log with the finishing notes left out.
    static Lines Stages()
    {
        Lines stages;
        for (const std::string& line : Log())
            if (line.find("-done") == std::string::npos)
                stages.push_back(line);
        return stages;
    }

    // The clippers made by NewClipper, kept so that TearDown can unregister them.
    std::vector<NotingClipper*> m_Clippers;
};

// The two queues are separate, so the element is accepted once by each and refused on the second
// try. The log shows the finishing note of each half directly after its last stage.
TEST_F(CanvasRebuildRegistryTest, AnElementQueuedTwiceIsRebuiltOncePerStageAndTheSecondQueueingIsRefused)
{
    ScriptedElement* element = NewElement("a");
    EXPECT_TRUE(CanvasRebuildRegistry::TryRegisterForLayout(element));
    EXPECT_FALSE(CanvasRebuildRegistry::TryRegisterForLayout(element));
    EXPECT_TRUE(CanvasRebuildRegistry::TryQueueGraphicRebuild(element));
    EXPECT_FALSE(CanvasRebuildRegistry::TryQueueGraphicRebuild(element));
    Registry()->RunRebuildPass();
    EXPECT_EQ((Lines{"a:stage0", "a:stage1", "a:stage2", "a:layout-done", "a:stage3", "a:stage4", "a:graphic-done"}),
              Log());
}

TEST_F(CanvasRebuildRegistryTest, TheLayoutQueueRunsRootFirstAndAnElementAddedDuringAStageJoinsItAtTheEnd)
{
    ScriptedElement* root = NewElement("root");
    // Three levels, so the depths are 0 for root and 2 for deep. The element on mid is never
    // queued and therefore logs nothing.
    ScriptedElement* deep = NewElement("deep", NewElement("mid", root->get_gameObject())->get_gameObject());
    ScriptedElement* late = NewElement("late");
    deep->m_ActStage = 1;
    deep->m_AppendDuringStage = late;
    // The deeper one is queued first to show that the order comes from depth and not from
    // queueing.
    CanvasRebuildRegistry::QueueLayoutRebuild(deep);
    CanvasRebuildRegistry::QueueLayoutRebuild(root);
    Registry()->RunRebuildPass();
    // The late element joins during stage 1, so it has missed stage 0. It has no parent, yet it
    // stays behind deep in stage 2: the queue is not sorted again during the pass.
    EXPECT_EQ((Lines{"root:stage0", "deep:stage0", "root:stage1", "deep:stage1", "late:stage1", "root:stage2",
                     "deep:stage2", "late:stage2"}),
              Stages());
}

TEST_F(CanvasRebuildRegistryTest, ADestroyedElementIsPurgedToldItIsDoneAndNeverRebuilt)
{
    ScriptedElement* gone = NewElement("gone");
    ScriptedElement* kept = NewElement("kept");
    CanvasRebuildRegistry::QueueGraphicRebuild(gone);
    CanvasRebuildRegistry::QueueGraphicRebuild(kept);
    // Destroyed while still queued. It is told that it is done before the first stage runs, and no
    // stage reaches it.
    KestrumEngine::Object::DestroyImmediate(gone->get_gameObject());
    Registry()->RunRebuildPass();
    EXPECT_EQ((Lines{"gone:graphic-done", "kept:stage3", "kept:stage4", "kept:graphic-done"}), Log());
}

TEST_F(CanvasRebuildRegistryTest, AThrowingRebuildIsLoggedWithItsTransformAndTheOthersStillRun)
{
    ScriptedElement* failing = NewElement("failing");
    ScriptedElement* other = NewElement("other");
    failing->m_ActStage = 3;
    failing->m_Throws = true;
    CanvasRebuildRegistry::QueueGraphicRebuild(failing);
    CanvasRebuildRegistry::QueueGraphicRebuild(other);
    Registry()->RunRebuildPass();
    // The exception ends neither the stage nor the element's part in the pass: the other element
    // still gets stage 3, and the failing one still gets stage 4.
    EXPECT_EQ((Lines{"failing:stage3", "other:stage3", "failing:stage4", "other:stage4"}), Stages());
    // The log entry carries the transform's instance ID as its context, which ties the message to
    // the failing object.
    EXPECT_EQ(std::vector<int32_t>{failing->get_transform()->GetInstanceID()}, ui_test::UITestLog::TakeContexts());
    EXPECT_EQ(Lines{"Exception: InvalidOperationException: rebuild failed"}, ui_test::UITestLog::Take());
}

TEST_F(CanvasRebuildRegistryTest, AskingForGraphicWorkDuringTheRenderStagesLogsOnceAndIsRefused)
{
    ScriptedElement* element = NewElement("eager");
    // Stage 3 is the first graphic stage, so the request arrives while the graphic queue is being
    // worked through.
    element->m_ActStage = 3;
    element->m_QueuesGraphicWork = true;
    CanvasRebuildRegistry::QueueGraphicRebuild(element);
    Registry()->RunRebuildPass();
    EXPECT_FALSE(element->m_QueueResult);
    const Lines logged = ui_test::UITestLog::Take();
    ASSERT_EQ(1u, logged.size());
    EXPECT_NE(std::string::npos, logged[0].find("graphic rebuild while we are already inside a graphic rebuild loop"));
    Log().clear();
    Registry()->RunRebuildPass();
    EXPECT_TRUE(Log().empty()) << "refused work is not carried into the next pass";
}

TEST_F(CanvasRebuildRegistryTest, RemovalDuringItsOwnStagesIsRefusedWithAnErrorAndTheOtherRemovalRuns)
{
    ScriptedElement* element = NewElement("busy");
    CanvasRebuildRegistry::QueueLayoutRebuild(element);
    // Set by hand to put the registry in the state of a running layout pass. It is reset before
    // the checks, because a failing ASSERT leaves the test early and would keep the flag set for
    // later passes.
    Registry()->m_LayoutPassRunning = true;
    CanvasRebuildRegistry::Dequeue(element);
    Registry()->m_LayoutPassRunning = false;
    const Lines logged = ui_test::UITestLog::Take();
    ASSERT_EQ(1u, logged.size());
    EXPECT_NE(std::string::npos, logged[0].find("from rebuild list while we are already inside a rebuild loop"));
    // Dequeue treats the two queues separately. The layout removal is refused and the element
    // stays queued, while the graphic one goes ahead and sends its finishing note although the
    // element was never queued there.
    EXPECT_EQ((Lines{"busy:graphic-done"}), Log());
    EXPECT_TRUE(Registry()->m_LayoutQueue->Contains(element));
}

TEST_F(CanvasRebuildRegistryTest, WithBothQueuesEmptyThePassStillClipsEachProviderOnceAndLateOnesTheSamePass)
{
    NotingClipper* first = NewClipper("first");
    NotingClipper* late = NewClipper("late");
    // Registers the late clipper while the first one is being clipped, to show that it still gets
    // its turn in the same pass.
    first->m_RegistersDuringPass = late;
    ClipMaskRegistry::Register(first);
    // A repeated or null registration adds no further call.
    ClipMaskRegistry::Register(first);
    ClipMaskRegistry::Register(nullptr);
    Registry()->RunRebuildPass();
    EXPECT_EQ((Lines{"first:clip", "late:clip"}), Log());
}

TEST_F(CanvasRebuildRegistryTest, TheInstalledClippingPassRunsOnceBetweenTheLayoutAndTheRenderStages)
{
    ScriptedElement* element = NewElement("a");
    CanvasRebuildRegistry::QueueLayoutRebuild(element);
    CanvasRebuildRegistry::QueueGraphicRebuild(element);
    ClipMaskRegistry::Register(NewClipper("clipper"));
    Registry()->RunRebuildPass();
    // Clipping comes after the layout stages, when sizes are settled, and before the graphic
    // stages.
    EXPECT_EQ((Lines{"a:stage0", "a:stage1", "a:stage2", "a:layout-done", "clipper:clip", "a:stage3", "a:stage4",
                     "a:graphic-done"}),
              Log());
}

TEST_F(CanvasRebuildRegistryTest, MarkingLayoutDirtyLaysOutFromTheTopmostGroupAboveAndAPlainRectMarksNothing)
{
    auto newRect = [](const char* name, KestrumEngine::RectTransform* parent) {
        auto* host = KestrumEngine::GameObject::New(corvane::String::New(name));
        auto* rect = host->AddComponent<KestrumEngine::RectTransform>();
        if (parent != nullptr)
            rect->SetParent(parent);
        return rect;
    };
    KestrumEngine::RectTransform* outer = newRect("outer", nullptr);
    outer->get_gameObject()->AddComponent<rebuild_test::NotingLayoutGroup>();
    KestrumEngine::RectTransform* inner = newRect("inner", outer);
    inner->get_gameObject()->AddComponent<rebuild_test::NotingLayoutGroup>();
    KestrumEngine::RectTransform* leaf = newRect("leaf", inner);

    // With no layout group on it or above it, the rect has nothing to lay out and the pass logs
    // nothing.
    CanvasRebuildRegistry::MarkLayoutDirty(newRect("plain", nullptr));
    Registry()->RunRebuildPass();
    EXPECT_TRUE(Log().empty());

    // Both calls climb to the outer group, so it is queued once and each group runs once per axis.
    // The horizontal step goes through both groups, parent first, before the vertical step starts.
    CanvasRebuildRegistry::MarkLayoutDirty(leaf);
    CanvasRebuildRegistry::MarkLayoutDirty(inner);
    Registry()->RunRebuildPass();
    EXPECT_EQ((Lines{"outer:horizontal", "inner:horizontal", "outer:vertical", "inner:vertical"}), Log());
}
}
