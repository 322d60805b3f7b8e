/*
 * Checks how a render loop turns culling results into its opaque and transparent object lists.
 * Most tests add renderers to the fixture's results, call PrepareRenderLoop and then
 * BuildRenderObjectLists, and read the lists from the context. They cover the queue split, the
 * fields of an entry, the distance key, shader replacement and the reuse of list storage. The last
 * test drives RenderObjectList alone, without a render loop.
 */
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Shaders/ShaderTagRegistry.h"
#include "Tests/Runtime/Rendering/RenderLoops/RenderLoopFixtures.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
class RenderObjectListBuildingTest : public RenderLoopTest
{
protected:
    // Builds a one-pass shader whose queue comes from its tag, so a material without a custom
    // queue lands in Geometry, 2000, by default.
    Shader* Unlit(const char* name, const char* queue = "Geometry")
    {
        return ShaderWith(name, std::string("SubShader { Tags { \"Queue\"=\"") + queue + "\" } PASS(Always) }");
    }
};

TEST_F(RenderObjectListBuildingTest, CustomQueuesSplitAtTheOpaqueLimit)
{
    Shader* shader = Unlit("Queues");
    // 2500 is the last opaque queue and 2501 the first transparent one. A custom queue of -1 means
    // none is set, so the shader's own queue, 2000, applies.
    const struct
    {
        int32_t customQueue;
        bool transparent;
    } cases[] = {{2500, false}, {2501, true}, {2000, false}, {3000, true}, {-1, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.customQueue);
        // Drops the renderer of the previous case, so that the lists hold one entry per case.
        m_Results.reset();
        AddRenderer("r", {MaterialWith(shader, c.customQueue)}, Vector3f(0, 0, 5));
        PrepareRenderLoop(*m_Context, false, false);
        BuildRenderObjectLists(*m_Context, Results());
        const RenderObjectList& expected = c.transparent ? m_Context->transparent : m_Context->opaque;
        const RenderObjectList& other = c.transparent ? m_Context->opaque : m_Context->transparent;
        ASSERT_EQ(expected.size(), 1u);
        EXPECT_EQ(other.size(), 0u);
        EXPECT_EQ(expected[0].queue, c.customQueue >= 0 ? c.customQueue : 2000);
    }
}

TEST_F(RenderObjectListBuildingTest, EveryMaterialSlotGivesAnEntryWithAllItsFields)
{
    Shader* shader = Unlit("Fields");
    Material* first = MaterialWith(shader);
    Material* third = MaterialWith(shader);
    // The empty middle slot must still give an entry, drawn with the default material, so that the
    // material indices stay 0, 1 and 2.
    LoggingRenderer& renderer = AddRenderer("r", {first, nullptr, third}, Vector3f(1, 2, 5));
    renderer.SetLightmapIndex(3);
    renderer.SetRealtimeLightmapIndex(7);
    renderer.staticBatchKey = 42;
    renderer.secondarySortOrder = 9;
    renderer.sortingBias = 0.5f;
    renderer.SetSortingKey(0x80018002u);
    // The visible node exists once AddRenderer has run, and its transform type has to be set
    // before the build reads it.
    Results().visibleNodes[0].transformType = kOddNegativeScaleTransform;
    PrepareRenderLoop(*m_Context, false, false);
    BuildRenderObjectLists(*m_Context, Results());

    ASSERT_EQ(m_Context->opaque.size(), 3u);
    const Material* expectedMaterials[] = {first, GetDefaultMaterial(), third};
    for (uint16_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const RenderObjectData& entry = m_Context->opaque[i];
        EXPECT_EQ(entry.material, expectedMaterials[i]);
        EXPECT_EQ(entry.shader, expectedMaterials[i]->GetShader());
        EXPECT_EQ(entry.materialIndex, i);
        EXPECT_EQ(entry.subsetIndex, i);
        // No subshader is picked at this stage, so the field holds the not-chosen marker, with the
        // mirrored-transform flag combined into the same value.
        EXPECT_EQ(entry.subShaderIndex, RenderObjectData::kSubShaderNotChosen | RenderObjectData::kOddNegativeScaleBit);
        // The static index takes the low 16 bits and the realtime index the high 16: 3 and 7 give
        // 0x00070003.
        EXPECT_EQ(entry.lightmapIndices, 3u | (7u << 16));
        EXPECT_EQ(entry.staticBatchKey, 42);
        EXPECT_EQ(entry.secondarySortOrder, 9);
        EXPECT_EQ(entry.sortingKey, 0x80018002u);
        // Perspective: minus the squared distance, less the bias; the depth is the view depth.
        EXPECT_FLOAT_EQ(entry.sortDistance, -(1.0f + 4.0f + 25.0f) - 0.5f);
        EXPECT_FLOAT_EQ(entry.cameraDepth, 5.0f);
        EXPECT_EQ(entry.node, &Results().visibleNodes[0]);
    }
}

TEST_F(RenderObjectListBuildingTest, ShadowsOnlyRenderersAddNothing)
{
    LoggingRenderer& renderer = AddRenderer("r", {MaterialWith(Unlit("Shadows"))}, Vector3f(0, 0, 5));
    // Cast mode 3 makes the renderer a shadow caster only, which keeps it out of both lists.
    renderer.SetCastShadows(3);
    PrepareRenderLoop(*m_Context, false, false);
    BuildRenderObjectLists(*m_Context, Results());
    EXPECT_TRUE(m_Context->opaque.empty());
    EXPECT_TRUE(m_Context->transparent.empty());
}

TEST_F(RenderObjectListBuildingTest, TransparencySortModesChooseTheDistanceKey)
{
    AddRenderer("r", {MaterialWith(Unlit("Modes"))}, Vector3f(3, 0, 4));
    // At (3, 0, 4) the squared distance is 9 + 16 = 25 and the view depth is 4, so the key shows
    // which measure was used. Mode 2 uses the depth and mode 1 the squared distance, each paired
    // here with the opposite projection to show that the mode wins. Mode 0 follows the camera's
    // projection.
    const struct
    {
        int32_t mode;
        bool orthographic;
        float distance;
    } cases[] = {{2, false, -4.0f}, {1, true, -25.0f}, {0, true, -4.0f}, {0, false, -25.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        m_Camera->SetTransparencySortMode(c.mode);
        m_Camera->SetOrthographic(c.orthographic);
        PrepareRenderLoop(*m_Context, false, false);
        BuildRenderObjectLists(*m_Context, Results());
        // The size stays 1 although the lists are built once per case: a new build replaces the
        // earlier entries and does not append to them.
        ASSERT_EQ(m_Context->opaque.size(), 1u);
        EXPECT_FLOAT_EQ(m_Context->opaque[0].sortDistance, c.distance);
    }
}

TEST_F(RenderObjectListBuildingTest, AReplacementShaderPicksSubshadersByTag)
{
    Shader* opaqueShader = ShaderWith("TaggedOpaque", "SubShader { Tags { \"RenderType\"=\"Opaque\" } PASS(Always) }");
    Shader* untagged = Unlit("Untagged");
    // The matching subshader stands second on purpose. Index 1 can then only come from the tag
    // match, not from falling back to the first subshader.
    Shader* replacement = ShaderWith(
        "Replacement", "SubShader { Tags { \"RenderType\"=\"Transparent\" \"Queue\"=\"Transparent\" } "
                       "PASS(Always) } SubShader { Tags { \"RenderType\"=\"Opaque\" \"Queue\"=\"Geometry\" } "
                       "PASS(Always) }");
    AddRenderer("r", {MaterialWith(opaqueShader), MaterialWith(untagged)}, Vector3f(0, 0, 5));
    Results().replacementShader = replacement;

    // The tagged material uses the matching subshader, with that subshader's queue; the untagged
    // one has no match and is dropped.
    Results().replacementTagID = ShaderTagRegistry::GetTagID("RenderType");
    PrepareRenderLoop(*m_Context, false, true);
    BuildRenderObjectLists(*m_Context, Results());
    ASSERT_EQ(m_Context->opaque.size(), 1u);
    EXPECT_TRUE(m_Context->transparent.empty());
    EXPECT_EQ(m_Context->opaque[0].materialIndex, 0);
    EXPECT_EQ(m_Context->opaque[0].subShaderIndex, 1);
    EXPECT_EQ(m_Context->opaque[0].shader, replacement);

    // Without a tag every slot uses subshader 0, with that subshader's queue.
    Results().replacementTagID = -1;
    PrepareRenderLoop(*m_Context, false, true);
    BuildRenderObjectLists(*m_Context, Results());
    EXPECT_TRUE(m_Context->opaque.empty());
    // Both materials now use the Transparent subshader, so the untagged one is kept and both
    // entries move to the transparent list.
    ASSERT_EQ(m_Context->transparent.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(m_Context->transparent[i].subShaderIndex, 0);
        EXPECT_EQ(m_Context->transparent[i].queue, 3000);
    }
}

TEST_F(RenderObjectListBuildingTest, ListsKeepTheirStorageFromFrameToFrame)
{
    AddRenderer("r", {MaterialWith(Unlit("Storage"))}, Vector3f(0, 0, 5));
    Render();
    // The second frame must refill the same allocation. An unchanged pointer with a size of 1
    // shows that the list was emptied but its memory kept.
    const RenderObjectData* storage = m_Context->opaque.data();
    Render();
    EXPECT_EQ(m_Context->opaque.data(), storage);
    EXPECT_EQ(m_Context->opaque.size(), 1u);
    // The context must not keep a pointer to the culling results once the frame is done.
    EXPECT_EQ(m_Context->cullingResults, nullptr);
}

TEST(RenderObjectListTest, BorrowedStorageIsCopiedOutOnGrowthAndNeverFreed)
{
    // This test has no fixture to start the memory manager, and the list allocates when it grows.
    EnsureMemoryManagerStarted();
    RenderObjectData borrowed[2] = {};
    borrowed[0].materialIndex = 5;
    // The list starts with one used element out of a capacity of two, in an array on the stack
    // that it does not own.
    RenderObjectList list(borrowed, 1, 2, MemoryLabel::DynamicArray);
    EXPECT_FALSE(list.OwnsStorage());
    // The second element still fits, so it is written into the borrowed array itself.
    list.Push().materialIndex = 6;
    EXPECT_EQ(list.data(), borrowed);
    // The third element exceeds the capacity of 2. The list moves to storage of its own with room
    // for 4 and takes the existing elements along, so index 0 still reads 5.
    list.Push().materialIndex = 7;
    EXPECT_TRUE(list.OwnsStorage());
    EXPECT_NE(list.data(), borrowed);
    EXPECT_EQ(list.capacity(), 4u);
    EXPECT_EQ(list[0].materialIndex, 5);
    EXPECT_EQ(list[2].materialIndex, 7);
}
}
