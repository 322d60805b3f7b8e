/*
 * Checks renderer culling from its single node tests up to whole sets of lists. IsNodeCullable,
 * PassesLayerCullDistance and CullNodesByPlanes are called directly with small hand-made inputs,
 * while CullRendererLists and CullRendererList run the full path through slices, jobs and the
 * custom cull callback. The callbacks may run on worker threads and report through atomic globals,
 * which each test resets before it culls. The full runs also pin down that survivors keep node
 * order and that no cull starts before its dependency is done.
 */
#include "Runtime/Rendering/Culling/RendererCulling.h"

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/Rendering/RenderLoops/LODGroupManager.h"
#include "Tests/Support/CullingTestScene.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

using namespace kestrum::test;

namespace
{
TEST(RendererCulling, AnEmptyListSchedulesNoJob)
{
    ScopedJobQueue queue(4);
    CullingParameters parameters;
    RendererCullList outputs[kRendererListCount];
    // A leftover count that the cull has to overwrite even though there is nothing to cull.
    outputs[0].count = 7;
    JobFence fence;
    CullRendererLists(fence, JobFence(), parameters, outputs);
    // A clear fence means that no job was scheduled, so the outputs are final as soon as the call
    // returns.
    EXPECT_TRUE(fence.IsClear());
    EXPECT_EQ(outputs[0].count, 0);
}

// Atomic because slices may be culled on several threads at once.
std::atomic<int> s_SliceCalls{0};

// Receives the surviving indices of one slice and edits them in place; lowering count is how a
// custom cull rejects nodes.
void CountSlices(void*, const SceneNode*, const AABB*, int32_t* indices, int32_t& count)
{
    s_SliceCalls.fetch_add(1);
    // Drops the first survivor of each slice: the combined list must close the gaps.
    if (count > 0)
    {
        for (int32_t k = 1; k < count; ++k)
            indices[k - 1] = indices[k];
        --count;
    }
}

TEST(RendererCulling, SixHundredNodesMakeThreeSlicesKeptInNodeOrder)
{
    ScopedJobQueue queue(9);
    CullingTestScene scene;
    // There are no planes and every node is on layer 0, so the callback alone removes nodes.
    for (int i = 0; i < 600; ++i)
        scene.Add(0, AABB(Vector3f(static_cast<float>(i), 0, 0), Vector3f(1, 1, 1)));
    CullingParameters parameters;
    parameters.renderers[2] = scene.AsList();
    parameters.customCull = &CountSlices;
    s_SliceCalls = 0;
    const std::vector<int32_t> survivors = CullRendererList(parameters, 2);
    // 600 nodes split into three slices of 200. Each loses its first node, that is 0, 200 and 400,
    // which leaves 597.
    EXPECT_EQ(s_SliceCalls.load(), 3);
    ASSERT_EQ(survivors.size(), 597u);
    std::vector<int32_t> expected;
    for (int i = 0; i < 600; ++i)
    {
        if (i != 0 && i != 200 && i != 400)
            expected.push_back(i);
    }
    EXPECT_EQ(survivors, expected);
}

// Each case changes one thing about a node and asks IsNodeCullable, which returns true for a node
// that goes on to the bounds tests.
TEST(RendererCulling, NodeTests)
{
    // Group 0 shows only the level with bit 0x2; group 1 shows none.
    const uint8_t masks[2] = {0x2, 0x0};
    const LODCullingData lod{masks, nullptr, 2};
    CullingParameters parameters;
    // Bits 0 and 31 are set, so the layers at both ends of the mask are seen and those between are
    // not.
    parameters.cullingMask = 0x80000001u;
    parameters.lodData = &lod;
    parameters.lodDataCount = 1;
    FixedBoxRenderer renderer(0, AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)));
    struct Case
    {
        const char* name;
        int32_t layer;
        uint32_t lodMask;
        uint16_t set;
        uint16_t group;
        bool present;
        uint8_t disabled;
        bool expected;
    };
    // In group 0, LOD mask 0x6 gives 0x6 & 0x2 = 0x2 and passes, while 0x1 & 0x2 = 0 fails. There
    // is one LOD set with two groups, so set 1 and group 2 are the first values out of range. They
    // must be rejected without reading past the tables, except when the LOD mask is 0 and no table
    // is needed.
    const Case cases[] = {
        {"plain node", 0, 0, 0, 0, true, 0, true},
        {"layer 31 in the mask", 31, 0, 0, 0, true, 0, true},
        {"layer not in the mask", 3, 0, 0, 0, true, 0, false},
        {"LOD mask 0 passes whatever the LOD data", 0, 0, 9, 9, true, 0, true},
        {"LOD level shown", 0, 0x6, 0, 0, true, 0, true},
        {"LOD level hidden", 0, 0x1, 0, 0, true, 0, false},
        {"group with nothing shown", 0, 0xFF, 0, 1, true, 0, false},
        {"no renderer", 0, 0, 0, 0, false, 0, false},
        {"disabled", 0, 0, 0, 0, true, 1, false},
        {"layer 40 is out of the layer table", 40, 0, 0, 0, true, 0, false},
        {"negative layer", -1, 0, 0, 0, true, 0, false},
        {"LOD set out of range", 0, 0x2, 1, 0, true, 0, false},
        {"LOD group out of range", 0, 0x2, 0, 2, true, 0, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        SceneNode node;
        node.renderer = test.present ? &renderer : nullptr;
        node.layer = test.layer;
        node.lodMask = test.lodMask;
        node.lodGroupSetIndex = test.set;
        node.lodGroupIndex = test.group;
        node.disabled = test.disabled;
        EXPECT_EQ(IsNodeCullable(node, parameters), test.expected);
    }
}

TEST(RendererCulling, LayerCullDistances)
{
    CullingParameters parameters;
    parameters.position = Vector3f(0, 0, 0);
    // Only layer 3 has a limit; the other layers keep the distance 0, which means none.
    parameters.layerCullDistances[3] = 10.0f;
    // The normal points against the view, so distance grows towards -z: farBox begins at 49, past
    // the limit of 10, and nearBox ends at 6, within it.
    parameters.layerFarCullNormal = Vector3f(0, 0, 1);
    parameters.layerFarCullOffset = 0.0f;
    SceneNode near;
    near.layer = 3;
    SceneNode free;
    free.layer = 4;
    const AABB farBox(Vector3f(0, 0, -50), Vector3f(1, 1, 1));
    const AABB nearBox(Vector3f(0, 0, -5), Vector3f(1, 1, 1));
    parameters.layerCullMode = kLayerCullSpherical;
    EXPECT_TRUE(PassesLayerCullDistance(near, nearBox, parameters));
    EXPECT_FALSE(PassesLayerCullDistance(near, farBox, parameters));
    EXPECT_TRUE(PassesLayerCullDistance(free, farBox, parameters)) << "distance 0 never culls";
    parameters.layerCullMode = kLayerCullPlanar;
    EXPECT_TRUE(PassesLayerCullDistance(near, nearBox, parameters));
    EXPECT_FALSE(PassesLayerCullDistance(near, farBox, parameters));
    EXPECT_TRUE(PassesLayerCullDistance(free, farBox, parameters));
    // With the mode off, the distance of layer 3 is still set but has no effect.
    parameters.layerCullMode = kLayerCullNone;
    EXPECT_TRUE(PassesLayerCullDistance(near, farBox, parameters));
}

// Plane counts of 0 and 1 leave plane slots unused, and those must behave as if every box were
// inside them.
TEST(RendererCulling, PlaneCountsThatDoNotFillAGroupRejectNothingExtra)
{
    CullingParameters parameters;
    const AABB boxes[] = {AABB(Vector3f(-5, 0, 0), Vector3f(1, 1, 1)), AABB(Vector3f(5, 0, 0), Vector3f(1, 1, 1))};
    int32_t indices[] = {0, 1};
    EXPECT_EQ(CullNodesByPlanes(parameters, boxes, indices, 2), 2) << "no planes keep everything";
    // Keeps x >= 0. The first box spans -6 to -4 and is dropped; the second spans 4 to 6 and
    // stays.
    const Plane onlyPositiveX{Vector3f(1, 0, 0), 0.0f};
    SetCullingPlanes(parameters, &onlyPositiveX, 1);
    EXPECT_EQ(CullNodesByPlanes(parameters, boxes, indices, 2), 1);
    // The survivors are packed to the front of the same array, so index 1 now stands in slot 0.
    EXPECT_EQ(indices[0], 1);
}

std::atomic<bool> s_DependencyDone{false};
std::atomic<int> s_CullsBeforeTheDependency{0};

// Sleeps first, so that a cull which ignored its dependency would very likely run before the flag
// is set and be counted.
void MarkDependencyDone(void*)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    s_DependencyDone = true;
}

// Leaves indices and count alone; it only notes whether the dependency had finished when the slice
// was culled.
void NoteCullOrder(void*, const SceneNode*, const AABB*, int32_t*, int32_t&)
{
    if (!s_DependencyDone)
        s_CullsBeforeTheDependency.fetch_add(1);
}

// Small scenes are culled on the calling thread, yet after their dependency and into the same lists
// as the workers' culls.
TEST(RendererCulling, ListsOfFewerThanASlicesNodesTogetherAreCulledHereAfterTheirDependency)
{
    ScopedJobQueue queue(4);
    // The two lists count together, and the limit is 256: 200 + 55 = 255 nodes are culled on the
    // calling thread, while 200 + 56 = 256 go to jobs although neither list reaches 256 alone.
    const struct
    {
        int first;
        int second;
        bool here;
    } cases[] = {{1, 0, true}, {0, 255, true}, {200, 55, true}, {200, 56, false}, {256, 0, false}, {600, 600, false}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.first << " and " << test.second << " nodes");
        // Odd nodes lie behind the plane x >= -2.
        CullingTestScene scenes[2];
        const int counts[2] = {test.first, test.second};
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < counts[s]; ++i)
                scenes[s].Add(0, AABB(Vector3f(i % 2 == 0 ? float(i) : -100.0f, 0, 0), Vector3f(1, 1, 1)));
        // The two lists sit at indices 0 and 3 with empty ones between, so each result must land
        // in the output of its own list.
        CullingParameters parameters;
        const Plane keep{Vector3f(1, 0, 0), 2.0f};
        SetCullingPlanes(parameters, &keep, 1);
        parameters.customCull = &NoteCullOrder;
        parameters.renderers[0] = scenes[0].AsList();
        parameters.renderers[3] = scenes[1].AsList();
        // One slot more than there are nodes, so that an empty list also has a buffer behind its
        // pointer.
        std::vector<int32_t> storage[2] = {std::vector<int32_t>(size_t(test.first) + 1),
                                           std::vector<int32_t>(size_t(test.second) + 1)};
        RendererCullList outputs[kRendererListCount];
        const int lists[2] = {0, 3};
        for (int s = 0; s < 2; ++s)
        {
            outputs[lists[s]].indices = storage[s].data();
            outputs[lists[s]].capacity = static_cast<int32_t>(storage[s].size());
        }
        // Both flags are reset before the dependency is scheduled; afterwards the job could
        // already have set the first one.
        s_DependencyDone = false;
        s_CullsBeforeTheDependency = 0;
        JobFence dependency;
        ScheduleJob(dependency, &MarkDependencyDone, nullptr);
        JobFence fence;
        CullRendererLists(fence, dependency, parameters, outputs);
        // A clear fence shows that the lists were culled before the call returned.
        EXPECT_EQ(fence.IsClear(), test.here);
        // The indices may be read only after this wait. The dependency is waited for as well, so
        // that its job cannot set the flag during the next case.
        SyncFence(fence);
        SyncFence(dependency);
        EXPECT_EQ(s_CullsBeforeTheDependency.load(), 0);
        for (int s = 0; s < 2; ++s)
        {
            std::vector<int32_t> expected;
            for (int i = 0; i < counts[s]; i += 2)
                expected.push_back(i);
            const RendererCullList& output = outputs[lists[s]];
            EXPECT_EQ(std::vector<int32_t>(output.indices, output.indices + output.count), expected);
        }
    }
}
}
