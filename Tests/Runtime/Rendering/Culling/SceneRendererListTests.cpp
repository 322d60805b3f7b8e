/*
 * Checks the table that holds the scene's renderers: a handle is the index of a renderer's node,
 * and removal fills the gap with the last node, whose renderer is then given its new handle.
 * Static renderers take a region at the front whose slots keep their places until the remap is
 * cleared, and the dynamic ones follow. While the table is locked or sending notifications,
 * removals are queued and applied later by a flush. Visibility flags collect what the culls of a
 * frame saw, and UpdateVisibility moves them on by one frame. Most tests name renderers by letters
 * and compare the whole layout as a string, while the last two drive the global table through its
 * callbacks and player loop hooks.
 */
#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/Rendering/BaseRenderer.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Culling/SceneRendererList.h"
#include "Runtime/Rendering/IntermediateRenderer.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A scene renderer that stores its handle as scene renderers do and counts its notifications.
class SceneTestRenderer : public BaseRenderer
{
public:
    SceneTestRenderer(std::string name, float x)
        : BaseRenderer(0),
          name(std::move(name)),
          box(Vector3f(x, 0, 0), Vector3f(1, 1, 1))
    {
    }

    void Render(int) override {}
    int32_t GetLayer() const override { return 3; }
    int32_t GetMaterialCount() const override { return 0; }
    int32_t GetMaterial(int32_t) const override { return 0; }
    // Copies the box into the world bounds, so a test moves a renderer by changing box and marking
    // its bounds dirty.
    void UpdateTransformInfo() override { m_WorldAABB = box; }
    void BecameVisible() override
    {
        ++becameVisible;
        // Asks for its own removal in the middle of the notification, while the table is still
        // going through its visible nodes.
        if (removeFromOnVisible != nullptr)
            removeFromOnVisible->RemoveRenderer(GetSceneHandle());
    }
    void BecameInvisible() override { ++becameInvisible; }

    std::string name;
    AABB box;
    int becameVisible = 0;
    int becameInvisible = 0;
    SceneRendererList* removeFromOnVisible = nullptr;
};

class OneFrameTestRenderer : public IntermediateRenderer
{
public:
    void Render(int) override {}
};

class SceneRendererListTest : public ::testing::Test
{
protected:
    // Adds renderers named by the letters, each with its stored handle.
    void AddAll(const char* names)
    {
        for (const char* c = names; *c != 0; ++c)
        {
            // The letter sets the position: a lies at x = 0, b at 1 and so on, so a bounds entry
            // left at the wrong node shows up in Layout.
            renderers.push_back(std::make_unique<SceneTestRenderer>(std::string(1, *c), static_cast<float>(*c - 'a')));
            // AddRenderer returns the handle and the caller stores it; later moves within the
            // table must update it.
            renderers.back()->SetSceneHandle(scene.AddRenderer(renderers.back().get()));
        }
    }
    // Works only if the letters were added from a without gaps. It finds the renderer by creation
    // order, so it also works after the table has moved or removed it.
    SceneTestRenderer& Named(char name) { return *renderers[static_cast<size_t>(name - 'a')]; }

    // The renderer names in node order ('-' for an empty slot), each checked against its stored handle.
    std::string Layout() const
    {
        std::string names;
        for (int32_t i = 0; i < scene.GetNodeCount(); ++i)
        {
            const auto* renderer = static_cast<const SceneTestRenderer*>(scene.GetNodes()[i].renderer);
            if (renderer == nullptr)
            {
                names += '-';
                continue;
            }
            // Also checks that the handle and the bounds moved along with the node, so each layout
            // comparison covers all three.
            names += renderer->name;
            EXPECT_EQ(renderer->GetSceneHandle(), i) << renderer->name;
            EXPECT_FLOAT_EQ(scene.GetNodeBounds()[i].m_Center.x, renderer->box.m_Center.x) << renderer->name;
        }
        return names;
    }
    std::string Visibility() const
    {
        std::string bytes;
        // One digit per node. In these tests 1 marks a node seen in the current frame, 2 one seen
        // in the frame before, and 4 one told in this frame that it became visible.
        for (int32_t i = 0; i < scene.GetNodeCount(); ++i)
            bytes += static_cast<char>('0' + scene.GetVisibilityFlags()[i]);
        return bytes;
    }
    void CullDynamic(std::vector<int32_t> visible)
    {
        // Passes an empty static list, so the indices are node indices as long as there is no
        // static region.
        scene.OnRenderersCulled(nullptr, 0, visible.data(), static_cast<int32_t>(visible.size()));
    }

    SceneRendererList scene;
    std::vector<std::unique_ptr<SceneTestRenderer>> renderers;
};

TEST_F(SceneRendererListTest, AddingAppendsNodesWithTheRenderersLayerAndBounds)
{
    AddAll("abc");
    EXPECT_EQ(Layout(), "abc");
    EXPECT_EQ(scene.GetNodes()[1].layer, 3);
    EXPECT_EQ(scene.GetNodes()[1].occlusionHandle, -1);
    EXPECT_EQ(Visibility(), "000");
    EXPECT_EQ(scene.GetStaticNodeCount(), 0);
    EXPECT_EQ(scene.GetDynamicNodeCount(), 3);
}

TEST_F(SceneRendererListTest, RemovingMovesTheLastNodeInAndUpdatesItsHandle)
{
    AddAll("abcd");
    CullDynamic({3});
    // d, the last node, moves into slot 1, and its renderer's handle changes from 3 to 1.
    EXPECT_EQ(scene.RemoveRenderer(1), &Named('b'));
    EXPECT_EQ(Layout(), "adc");
    // The moved node keeps only its current-culling bit.
    EXPECT_EQ(Visibility(), "010");

    // c is now the last node, so nothing has to move.
    EXPECT_EQ(scene.RemoveRenderer(2), &Named('c'));
    EXPECT_EQ(Layout(), "ad");
}

TEST_F(SceneRendererListTest, OutOfRangeHandlesAreReportedAndChangeNothing)
{
    AddAll("ab");
    // Valid handles are 0 and 1; 2 is the first one past the end.
    for (SceneHandle handle : {-1, 2, 1000})
    {
        SCOPED_TRACE(handle);
        kestrum::test::LogEntryRecorder log;
        EXPECT_EQ(scene.RemoveRenderer(handle), nullptr);
        ASSERT_EQ(log.Count(), 1);
        EXPECT_EQ(log.Entries()[0].message, "Invalid SceneHandle");
        EXPECT_EQ(Layout(), "ab");
    }
}

TEST_F(SceneRendererListTest, WhileLockedAdditionsAreRefusedAndRemovalsWaitForTheFlushHighestFirst)
{
    AddAll("abcd");
    scene.SetSceneLocked(true);
    SceneTestRenderer late("e", 9);
    // A refused renderer gets the handle -1 and leaves the table as it was.
    EXPECT_EQ(scene.AddRenderer(&late), -1);

    EXPECT_EQ(scene.RemoveRenderer(0), &Named('a'));
    EXPECT_EQ(scene.RemoveRenderer(3), &Named('d'));
    // The second request for the same handle still returns the renderer but must not queue it
    // again.
    EXPECT_EQ(scene.RemoveRenderer(0), &Named('a'));
    EXPECT_EQ(Layout(), "abcd");
    EXPECT_EQ(scene.GetNodes()[0].removedWhileLocked, 1);

    scene.SetSceneLocked(false);
    // Slot 3 goes first and leaves abc; then slot 0 goes and c moves into it, which gives cb.
    scene.ApplyPendingRemovals();
    // Lowest first would have moved d into slot 0 and then found slot 3 gone; a twice-queued
    // handle would have removed c as well.
    EXPECT_EQ(Layout(), "cb");
    EXPECT_EQ(scene.GetNodes()[0].removedWhileLocked, 0);
}

TEST_F(SceneRendererListTest, BecameVisibleIsSentOncePerFrameAndBecameInvisibleAfterAFrameUnseen)
{
    AddAll("abc");
    CullDynamic({0, 2});
    // Each node seen for the first time is told at once, which gives 1 + 4 = 5.
    EXPECT_EQ(Visibility(), "505");
    CullDynamic({0, 1});
    // c keeps its 5 although this cull did not see it, since the flags add up over all culls of a
    // frame. a is seen twice but told once.
    EXPECT_EQ(Visibility(), "555");
    EXPECT_EQ(Named('a').becameVisible, 1);
    EXPECT_EQ(Named('b').becameVisible, 1);
    EXPECT_EQ(Named('c').becameVisible, 1);

    scene.UpdateVisibility();
    // All three were seen, so each 5 becomes 2 and nobody is told anything yet.
    EXPECT_EQ(Visibility(), "222");
    CullDynamic({1});
    // b goes from 2 to 3 without the 4, because it was visible in the last frame and is not told
    // again.
    EXPECT_EQ(Visibility(), "232");
    EXPECT_EQ(Named('b').becameVisible, 1);

    scene.UpdateVisibility();
    // b was seen again and goes from 3 to 2. a and c still had only the 2, so they drop to 0 and
    // are told that they became invisible.
    EXPECT_EQ(Visibility(), "020");
    EXPECT_EQ(Named('a').becameInvisible, 1);
    EXPECT_EQ(Named('b').becameInvisible, 0);
    EXPECT_EQ(Named('c').becameInvisible, 1);
}

TEST_F(SceneRendererListTest, ARendererRemovingItselfWhenItBecomesVisibleIsRemovedAtTheFlush)
{
    AddAll("abc");
    Named('a').removeFromOnVisible = &scene;
    // If a were removed at once, c would move into slot 0 while the list is being walked, and
    // index 2 would point past the end.
    CullDynamic({0, 1, 2});
    EXPECT_EQ(Layout(), "abc");
    EXPECT_EQ(Named('b').becameVisible, 1);
    EXPECT_EQ(Named('c').becameVisible, 1);
    scene.ApplyPendingRemovals();
    EXPECT_EQ(Layout(), "cb");
}

TEST_F(SceneRendererListTest, AMovedBoundsDirtyNodeIsRecomputedAtItsNewHandle)
{
    AddAll("abcd");
    Named('d').box = AABB(Vector3f(40, 0, 0), Vector3f(2, 2, 2));
    // The renderer and its node are both marked, and then the node moves from slot 3 to slot 1
    // before the update runs. The pending update has to follow it there.
    Named('d').SetBoundsDirty();
    scene.SetBoundsDirty(3);
    scene.RemoveRenderer(1);
    // Still the old center of d, as the move carries the bounds over and does not recompute them.
    EXPECT_FLOAT_EQ(scene.GetNodeBounds()[1].m_Center.x, 3.0f);
    scene.ApplyPendingBoundsUpdates();
    EXPECT_EQ(Layout(), "adc");
    EXPECT_EQ(scene.GetNodes()[1].boundsDirty, 0);
}

TEST_F(SceneRendererListTest, RemapPutsStaticObjectIAtNodeIAndEmptyNodesForMissingRenderers)
{
    struct Case
    {
        const char* name;
        std::vector<SceneHandle> staticHandles;
        const char* layout;
    };
    // Entry i names the handle that goes to node i. In the second case c goes to 0, -1 leaves slot
    // 1 empty and a goes to 2, with the others behind them. In the last case b is taken by slot 0,
    // so slot 1 stays empty.
    const Case cases[] = {
        {"no static objects", {}, "abcd"},
        {"reordered with a missing renderer", {2, -1, 0}, "c-adb"},
        {"a handle past the table", {3, 7}, "d-cab"},
        {"one renderer named twice", {1, 1}, "b-cda"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SceneRendererList& table = scene;
        // Has to come before the loop: removal from the static region empties a slot without
        // lowering the node count, so the loop would never end.
        table.ClearStaticRemap();
        while (table.GetNodeCount() > 0)
            table.RemoveRenderer(table.GetNodeCount() - 1);
        // Cleared only once the table holds none of them, and cleared so that Named counts from a
        // again.
        renderers.clear();
        AddAll("abcd");

        const int32_t count = static_cast<int32_t>(c.staticHandles.size());
        table.RemapStaticRenderers(count > 0 ? c.staticHandles.data() : nullptr, count);
        EXPECT_EQ(Layout(), c.layout);
        EXPECT_EQ(table.GetStaticNodeCount(), count);
        for (int32_t i = 0; i < count; ++i)
            EXPECT_EQ(table.GetNodes()[i].occlusionHandle, i);
        EXPECT_EQ(table.GetDynamicNodes(), table.GetNodes() + count);
    }
}

TEST_F(SceneRendererListTest, StaticSlotsStayWhenRemovedAndGoWithTheRemap)
{
    AddAll("abc");
    const SceneHandle staticHandles[] = {1, 0};
    scene.RemapStaticRenderers(staticHandles, 2);
    // b and a form the static region in the order given, and c is the only dynamic node.
    ASSERT_EQ(Layout(), "bac");

    // The slot stays and turns empty, so the static object at index 1 keeps its node.
    EXPECT_EQ(scene.RemoveRenderer(0), &Named('b'));
    EXPECT_EQ(Layout(), "-ac");
    EXPECT_EQ(scene.GetStaticNodeCount(), 2);

    // Without a static region the gap is closed like any other: c, the last node, moves into slot
    // 0.
    scene.ClearStaticRemap();
    EXPECT_EQ(Layout(), "ca");
    EXPECT_EQ(scene.GetStaticNodeCount(), 0);
    EXPECT_EQ(scene.GetNodes()[1].occlusionHandle, -1);
}

TEST_F(SceneRendererListTest, StaticVisibleIndicesAreHandlesAndDynamicOnesFollowTheStaticRegion)
{
    AddAll("abcd");
    const SceneHandle staticHandles[] = {3, 2};
    scene.RemapStaticRenderers(staticHandles, 2);
    ASSERT_EQ(Layout(), "dcba");
    const int32_t visibleStatic[] = {1};
    // Dynamic index 1 is node 2 + 1 = 3, which is a. Index 5 would be node 7 in a table of four
    // and is ignored.
    const int32_t visibleDynamic[] = {1, 5};
    scene.OnRenderersCulled(visibleStatic, 1, visibleDynamic, 2);
    EXPECT_EQ(Visibility(), "0505");
    EXPECT_EQ(Named('c').becameVisible, 1);
    EXPECT_EQ(Named('a').becameVisible, 1);
}

TEST(SceneRendererListGlobalTest, TheGlobalTableSeesEveryCullsVisibleLists)
{
    InitSceneRendererList();
    ASSERT_NE(GetRendererScene(), nullptr);
    SceneTestRenderer renderer("a", 0);
    renderer.SetSceneHandle(GetRendererScene()->AddRenderer(&renderer));

    CullingOutput output;
    int32_t visible[] = {0};
    // The output borrows a local array here in place of allocated lists.
    output.visibleLists[kDynamicRendererList].indices = visible;
    output.visibleLists[kDynamicRendererList].count = 1;
    GetCullingCallbacks().afterCulling.Invoke(output);
    // Takes the borrowed array out again, because the array is destroyed before the output.
    output.visibleLists[kDynamicRendererList] = RendererCullList();
    EXPECT_EQ(renderer.becameVisible, 1);

    ShutdownSceneRendererList();
    EXPECT_EQ(GetRendererScene(), nullptr);
    // After the shutdown the table must no longer be registered, or this call would reach a
    // destroyed table.
    GetCullingCallbacks().afterCulling.Invoke(output);
}

TEST(SceneRendererListGlobalTest, EachRenderingFrameTellsTheRenderersNoLongerSeenThatTheyAreNot)
{
    InitSceneRendererList();
    SceneRendererList* scene = GetRendererScene();
    ASSERT_NE(scene, nullptr);
    // The step is fetched after the init that installs it, and is a plain function without
    // arguments that finds the global table itself.
    PlayerLoopHooks::Step updateVisibility = GetPlayerLoopHooks().rendererSceneUpdateVisibility;
    ASSERT_NE(updateVisibility, nullptr) << "the player loop runs the visibility step of a rendering frame";

    SceneTestRenderer renderer("a", 0.0f);
    const SceneHandle handle = scene->AddRenderer(&renderer);
    ASSERT_GE(handle, 0);
    renderer.SetSceneHandle(handle);
    // Dynamic lists count from the end of the static region, so the handle has to be shifted by
    // its size.
    const int32_t dynamicIndex = handle - scene->GetStaticNodeCount();
    scene->OnRenderersCulled(nullptr, 0, &dynamicIndex, 1);
    updateVisibility();
    EXPECT_EQ(renderer.becameInvisible, 0) << "seen in the last frame";
    updateVisibility();
    EXPECT_EQ(renderer.becameInvisible, 1) << "a frame unseen";
    updateVisibility();
    EXPECT_EQ(renderer.becameInvisible, 1) << "told once";
    // The renderer is a local object, so the table has to let go of it before the test ends.
    scene->RemoveRenderer(handle);

    // The frame's end drops the one-frame renderers drawn without a camera.
    PlayerLoopHooks::Step endFrame = GetPlayerLoopHooks().rendererSceneEndFrame;
    ASSERT_NE(endFrame, nullptr);
    scene->GetIntermediateRenderers().Add(new OneFrameTestRenderer());
    endFrame();
    EXPECT_EQ(scene->GetIntermediateRenderers().GetCount(), 0u);

    ShutdownSceneRendererList();
    // The hooks have to be taken out with the table, since the steps work on it.
    EXPECT_EQ(GetPlayerLoopHooks().rendererSceneUpdateVisibility, nullptr);
    EXPECT_EQ(GetPlayerLoopHooks().rendererSceneEndFrame, nullptr);
}
}
