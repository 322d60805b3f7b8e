/*
 * Checks how forward lights are handed to visible nodes: how the work is sliced, which lights
 * reach a node and in what order they are listed. The fixture collects lights and nodes, then
 * Assign schedules the jobs, waits for them and leaves the result in m_Output. There the lights of
 * node n run from offsets[n] up to offsets[n + 1], so a scheduled run has one more offset than it
 * has nodes. Light indices are positions in m_Lights, which is kept in group order.
 */
#include "Runtime/Rendering/Culling/ForwardLights.h"

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Jobs/JobRanges.h"
#include "Runtime/Rendering/Lighting/ActiveLights.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Tests/Support/CullingTestScene.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kestrum::test;

namespace
{
constexpr int kSpot = 0;
constexpr int kDirectional = 1;
constexpr int kPoint = 2;

TEST(ForwardLightSlices, AThousandNodesAndThreeLightsMakeSevenSlices)
{
    ScopedJobQueue queue(4);
    JobRange slices[kMaxJobSlices];
    ASSERT_EQ(SplitForwardLightSlices(slices, 1000, 3), 7);
    // 1000 = 7 * 142 + 6, so the first six slices take one node more, and the last starts at 6 *
    // 143 = 858.
    for (int s = 0; s < 6; ++s)
        EXPECT_EQ(slices[s].count, 143);
    EXPECT_EQ(slices[6].count, 142);
    EXPECT_EQ(slices[6].start, 858);
    EXPECT_EQ(SplitForwardLightSlices(slices, 10, 1), 1) << "fewer tests than one slice's worth";
}

// Active lights and visible nodes of a forward-light case.
class ForwardLightsTest : public ::testing::Test
{
protected:
    ForwardLightsTest() : m_Queue(3) {}
    ~ForwardLightsTest() override
    {
        // Gives back the reference that AddLight got from creating each light's data.
        for (SharedLightData* data : m_LightData)
            data->Release(MemoryLabel::Default);
    }

    // A light whose range reaches every node of these tests unless it is a spot pointing away.
    ActiveLight& AddLight(int group, int type, float importanceBase = 1.0f, int renderMode = 0)
    {
        SharedLightData* data = KS_NEW(SharedLightData, MemoryLabel::Default)();
        data->m_Type = type;
        data->m_Range = 100.0f;
        m_LightData.push_back(data);
        ActiveLight light;
        light.lightData = data;
        light.importanceBase = importanceBase;
        light.renderMode = renderMode;
        light.worldBounds = AABB(Vector3f(0, 0, 0), Vector3f(100, 100, 100));
        light.sphereRadius = 100.0f;
        // Lights are kept in group order: insert after the last light of the group.
        size_t position = 0;
        // Sums the counts up to and including this group. With one directional light in the first
        // group, a second one goes to position 1 and later groups move up by one, which also
        // changes their light indices.
        for (int g = 0; g <= group; ++g)
            position += static_cast<size_t>(m_Lights.groupCounts[g]);
        // The new slot holds no valid light until the next line assigns it.
        m_Lights.lights.insert_uninitialized(position, 1);
        m_Lights.lights[position] = light;
        ++m_Lights.groupCounts[group];
        // The reference points into the array, and the next AddLight may move the elements, so
        // finish changing a light before adding another.
        return m_Lights.lights[position];
    }
    void AddNode(const Vector3f& centre, int32_t layer = 0)
    {
        m_Scene.Add(layer, AABB(centre, Vector3f(0.5f, 0.5f, 0.5f)));
        VisibleNode node;
        // The scene keeps ownership of the renderer, and the node only points to it.
        node.renderer = m_Scene.renderers.back().get();
        node.worldMatrix = m_Scene.renderers.back()->GetWorldMatrix();
        node.worldAABB = AABB(centre, Vector3f(0.5f, 0.5f, 0.5f));
        node.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
        m_Nodes.push_back(node);
    }
    void Assign(int32_t path, NodeNeedsLightsFunction* needsLights = nullptr)
    {
        JobFence fence;
        ScheduleForwardLightAssignment(fence, path, m_Nodes, m_Lights, ForwardLightmapFlags(), needsLights, m_Output);
        // Read before the wait: a fence that is set shows that jobs were scheduled.
        m_Scheduled = !fence.IsClear();
        SyncFence(fence);
    }
    // Keeps the stored order, so comparing the result checks the sorting as well as the selection.
    std::vector<int32_t> LightsOf(size_t node) const
    {
        std::vector<int32_t> result;
        for (int32_t i = m_Output.offsets[node]; i < m_Output.offsets[node + 1]; ++i)
            result.push_back(m_Output.lights[static_cast<size_t>(i)].lightIndex);
        return result;
    }
    float ImportanceOf(size_t node, int32_t light) const
    {
        for (int32_t i = m_Output.offsets[node]; i < m_Output.offsets[node + 1]; ++i)
        {
            if (m_Output.lights[static_cast<size_t>(i)].lightIndex == light)
                return m_Output.lights[static_cast<size_t>(i)].importance;
        }
        // Far below the lowest importance used here, -960, so a missing light can't pass for a
        // weak one.
        return -1.0e9f;
    }

    // Declared first and so destroyed last, after the arrays that the jobs read and write.
    ScopedJobQueue m_Queue;
    std::vector<SharedLightData*> m_LightData;
    ActiveLights m_Lights;
    CullingTestScene m_Scene;
    dynamic_array<VisibleNode> m_Nodes{MemoryLabel::TempJobAlloc};
    ForwardLightLists m_Output;
    bool m_Scheduled = false;
};

TEST_F(ForwardLightsTest, NothingIsScheduledWithoutNodesOrLights)
{
    Assign(1);
    EXPECT_FALSE(m_Scheduled);
    AddNode(Vector3f(0, 0, 0));
    Assign(1);
    EXPECT_FALSE(m_Scheduled);
    // With nothing scheduled there isn't even a first offset, so LightsOf must not be called after
    // such a run.
    EXPECT_TRUE(m_Output.offsets.empty());
}

TEST_F(ForwardLightsTest, ImportanceRules)
{
    AddLight(kLightGroupDirectional, kDirectional, 2.0f);
    SharedLightData* shadowed = nullptr;
    {
        ActiveLight& light = AddLight(kLightGroupDirectional, kDirectional, 2.0f);
        // The light holds a const pointer, but AddLight created the data as non-const, so writing
        // through the cast is allowed. The block ends before the next AddLight, which could leave
        // the light reference dangling.
        shadowed = const_cast<SharedLightData*>(light.lightData);
        shadowed->m_Shadows.m_Type = 1;
    }
    AddLight(kLightGroupPointOffScreen, kPoint, 1.0f, 1);  // important
    AddLight(kLightGroupPointOffScreen, kPoint, 50.0f, 0); // auto, strong
    AddLight(kLightGroupPointOffScreen, kPoint, 50.0f, 2); // not important
    AddNode(Vector3f(10, 0, 0));
    Assign(1);
    ASSERT_TRUE(m_Scheduled);
    ASSERT_EQ(m_Output.offsets.size(), 2u);
    // Points sit at the origin, 10 away with range 100: attenuation 1 / (25 * 0.01 + 1) = 0.8.
    EXPECT_FLOAT_EQ(ImportanceOf(0, 0), 2.0f);
    EXPECT_FLOAT_EQ(ImportanceOf(0, 1), 32.0f) << "a shadowed directional light counts 16 times";
    EXPECT_FLOAT_EQ(ImportanceOf(0, 2), 1000.8f) << "the important bias comes after the attenuation";
    // 50 * 0.8 = 40, enough to pass the shadowed directional light's 32.
    EXPECT_FLOAT_EQ(ImportanceOf(0, 3), 40.0f);
    // 50 * 0.8 - 1000 = -960: a light marked not important stays in the list but drops to its end.
    EXPECT_FLOAT_EQ(ImportanceOf(0, 4), -960.0f);
    // Strongest first: 1000.8, 40, 32, 2, -960.
    EXPECT_EQ(LightsOf(0), (std::vector<int32_t>{2, 3, 1, 0, 4}));
    EXPECT_EQ(m_Nodes[0].offScreenLightReached, 1);
}

TEST_F(ForwardLightsTest, MasksBoundsAndSpotFrustaDecideWhoIsLit)
{
    // Only layer 3 passes this mask, so the node in layer 0 loses the directional light too.
    AddLight(kLightGroupDirectional, kDirectional).cullingMask = 1 << 3;
    {
        // A spot at the origin looking down +z (its own space looks down +z too) with a narrow cone.
        ActiveLight& spot = AddLight(kLightGroupSpotOnScreen, kSpot);
        SharedLightData* data = const_cast<SharedLightData*>(spot.lightData);
        data->m_SpotAngle = 30.0f;
        Matrix4x4f identity;
        identity.SetIdentity();
        data->SetTransform(Vector3f(0, 0, 0), identity);
    }
    {
        ActiveLight& point = AddLight(kLightGroupPointOnScreen, kPoint);
        point.sphereCenter = Vector3f(0, 0, 20);
        // The second node is about 27.6 away from this centre and the third 40, both well outside
        // radius 3.
        point.sphereRadius = 3.0f;
    }
    AddNode(Vector3f(0, 0, 20), 3);  // in the cone, inside the point's sphere, layer 3
    AddNode(Vector3f(20, 0, 1), 0);  // beside the spot, far from the point
    AddNode(Vector3f(0, 0, -20), 3); // behind the spot
    Assign(1);
    EXPECT_EQ(LightsOf(0).size(), 3u);
    EXPECT_EQ(LightsOf(1), (std::vector<int32_t>{}));
    // Being in layer 3, it keeps the directional light, which has index 0.
    EXPECT_EQ(LightsOf(2), (std::vector<int32_t>{0}));
    EXPECT_EQ(m_Nodes[0].offScreenLightReached, 0) << "only on-screen lights reached it";
}

// Answers false for whichever node it is asked about, meaning that the node needs no forward
// lights.
bool OpaqueWithDeferredPass(const VisibleNode&, int32_t)
{
    return false;
}

TEST_F(ForwardLightsTest, DeferredPathNodesWithADeferredPassGetNoLights)
{
    AddLight(kLightGroupDirectional, kDirectional);
    AddLight(kLightGroupPointOffScreen, kPoint);
    AddNode(Vector3f(1, 0, 0));
    AddNode(Vector3f(2, 0, 0));
    // Set beforehand to show that a run resets the flag even on nodes that get no lights.
    m_Nodes[1].offScreenLightReached = 1;
    Assign(3, &OpaqueWithDeferredPass);
    ASSERT_EQ(m_Output.offsets.size(), 3u);
    // Equal offsets are empty lists: skipped nodes still have their entries, so indexing by node
    // keeps working.
    EXPECT_EQ(m_Output.offsets[0], m_Output.offsets[1]);
    EXPECT_EQ(m_Output.offsets[1], m_Output.offsets[2]);
    EXPECT_EQ(m_Nodes[1].offScreenLightReached, 0);
    Assign(1, &OpaqueWithDeferredPass);
    EXPECT_EQ(LightsOf(1).size(), 2u) << "forward paths light every node";
}

TEST_F(ForwardLightsTest, ManySlicesJoinInNodeOrder)
{
    // The bases are 1, 2 and 3. All three lights share a centre and range, so attenuation is equal
    // for a given node and the order is 2, 1, 0.
    for (int l = 0; l < 3; ++l)
        AddLight(kLightGroupPointOffScreen, kPoint, static_cast<float>(l + 1));
    for (int i = 0; i < 1000; ++i)
        AddNode(Vector3f(static_cast<float>(i % 50), 0, 0), i % 2);
    // Light 1 now reaches layer 0 only, which means the even nodes. Lists of different lengths
    // make a wrongly joined offset show: node 143, for example, must start at 72 * 3 + 71 * 2 =
    // 358.
    m_Lights.lights[1].cullingMask = 1;
    Assign(1);
    ASSERT_EQ(m_Output.offsets.size(), 1001u);
    for (size_t i = 0; i < 1000; ++i)
    {
        SCOPED_TRACE(i);
        const std::vector<int32_t> expected = (i % 2 == 0) ? std::vector<int32_t>{2, 1, 0} : std::vector<int32_t>{2, 0};
        ASSERT_EQ(LightsOf(i), expected);
    }
    // 500 even nodes with 3 lights and 500 odd ones with 2 give 1500 + 1000.
    EXPECT_EQ(m_Output.offsets[1000], 2500);
}
}
