/*
 * Runs whole scene culls over 1200 nodes and checks what they leave in the output: visible nodes,
 * callback lists and per-node light lists. The fixture places node i at x = i and lets its layer,
 * type and callback flag follow from i, so the expected counts can be worked out by hand. Light
 * culling is replaced by a function that reports one fixed light, and callbacks note their calls
 * in a global list. Since these hooks are global, TearDown removes them all before it releases the
 * light data. A caller allocates the output lists, culls, and waits for the jobs before it reads
 * the light lists.
 */
#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/LightManager.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Tests/Support/CullingTestScene.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/ScopedLightManager.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
SharedLightData* s_CulledLight = nullptr;
std::vector<std::string> s_CallbackEvents;

void RecordAfterCulling(const CullingOutput& output)
{
    s_CallbackEvents.push_back("culled " + std::to_string(output.visibleLists[0].count));
}

// Receives the collected renderers of type 2 in one call, so one event with the full count is
// expected, not one per renderer.
void RecordTypeTwo(BaseRenderer* const*, size_t count, Camera*)
{
    s_CallbackEvents.push_back("type 2: " + std::to_string(count));
}

// Stands where light culling will be: one point light at the origin in the off-screen group.
void CullOnePointLight(const CullingParameters&, CullingOutput& output)
{
    ActiveLights& lights = output.activeLights;
    ActiveLight light;
    // The function is a plain pointer without user data, so the light reaches it through a global.
    light.lightData = s_CulledLight;
    light.sphereRadius = 1000.0f;
    light.worldBounds = AABB(Vector3f(0, 0, 0), Vector3f(1000, 1000, 1000));
    lights.lights.push_back(light);
    lights.groupCounts[kLightGroupPointOffScreen] = 1;
}

class SceneCullingTest : public SceneGraphTest
{
protected:
    SceneCullingTest() : m_Queue(4) {}
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        s_CulledLight = KS_NEW(SharedLightData, MemoryLabel::Default)();
        for (int i = 0; i < 1200; ++i)
        {
            // Even nodes are on layer 0 and odd ones on layer 1. Types cycle through 0, 1 and 2,
            // and every hundredth node, always an even one, asks for the will-render callback.
            const uint8_t type = static_cast<uint8_t>(i % 3);
            m_Scene.Add(i % 2, AABB(Vector3f(static_cast<float>(i), 0, 0), Vector3f(0.5f, 0.5f, 0.5f)), 0, 0, type);
            m_Scene.nodes.back().needsWillRenderCallback = (i % 100 == 0) ? 1 : 0;
        }
        // Only layer 0 is seen, which leaves the 600 even nodes.
        m_Parameters.cullingMask = 0x1u;
        m_Parameters.renderers[0] = m_Scene.AsList();
    }
    void TearDown() override
    {
        // Unhooked first, because the function hands out s_CulledLight, which is released below.
        // Tests that registered no callbacks pass through here too.
        SetLightCullingFunction(nullptr);
        GetCullingCallbacks().afterCulling.Unregister(&RecordAfterCulling);
        GetCullingCallbacks().visibleRenderersOfType[2].Unregister(&RecordTypeTwo);
        s_CulledLight->Release(MemoryLabel::Default);
        SceneGraphTest::TearDown();
    }

    // Declared first and so destroyed last of these members, after the scene and the light list.
    ScopedJobQueue m_Queue;
    kestrum::test::ScopedLightManager m_LightList;
    CullingTestScene m_Scene;
    CullingParameters m_Parameters;
};

// Light culling is switched on and a function is installed, so only the empty light list can be
// what keeps the light part from running.
TEST_F(SceneCullingTest, ACullWithoutLightsSchedulesNoForwardLightJob)
{
    SetLightCullingFunction(&CullOnePointLight);
    m_Parameters.cullLights = true;
    CullingOutput output;
    AllocateCullOutputLists(output, m_Parameters);
    // A stale flag, set after allocation and before the cull, which the cull has to clear even
    // though it finds no lights.
    output.activeLights.hasMainDirectionalLight = true;
    CullScene(m_Parameters, nullptr, output);
    EXPECT_TRUE(output.culled);
    EXPECT_TRUE(output.forwardLightFence.IsClear());
    EXPECT_FALSE(output.activeLights.hasMainDirectionalLight);
    EXPECT_TRUE(output.activeLights.lights.empty());
    EXPECT_EQ(output.visibleNodes.size(), 600u);
}

TEST_F(SceneCullingTest, VisibleNodesCallbackListsAndLightLists)
{
    Kestrum::GameObject* lightObject = NewGameObject("Light");
    m_Roots.push_back(lightObject);
    // The component puts an entry into the light list, without which the light part of the cull
    // would be skipped. The light that reaches the nodes still comes from CullOnePointLight.
    AddNewComponent<Light>(*lightObject);
    ASSERT_FALSE(GetLightManager()->GetAllLights().empty());
    SetLightCullingFunction(&CullOnePointLight);
    GetCullingCallbacks().afterCulling.Register(&RecordAfterCulling);
    GetCullingCallbacks().visibleRenderersOfType[2].Register(&RecordTypeTwo);
    // The event list is global and may hold entries of an earlier test.
    s_CallbackEvents.clear();
    m_Parameters.cullLights = true;

    CullingOutput output;
    AllocateCullOutputLists(output, m_Parameters);
    CullScene(m_Parameters, nullptr, output);
    // The forward light lists are complete only after this wait.
    WaitForCullingJobs(output);

    ASSERT_EQ(output.visibleNodes.size(), 600u);
    for (size_t k = 0; k < output.visibleNodes.size(); ++k)
    {
        const VisibleNode& node = output.visibleNodes[k];
        // Visible node k is scene node 2k, as the odd ones are on the hidden layer.
        ASSERT_EQ(node.renderer, m_Scene.renderers[2 * k].get());
        EXPECT_EQ(node.worldAABB.m_Center.x, static_cast<float>(2 * k));
        // Element 12 is the x translation of the matrix.
        EXPECT_EQ(node.worldMatrix[12], static_cast<float>(2 * k));
    }
    EXPECT_EQ(m_Scene.renderers[0]->updateCount, 1) << "dirty transform info is refreshed once";
    // Nodes 0, 100, up to 1100 make 12, and the second of them is node 100.
    ASSERT_EQ(output.willRenderObjectRenderers.size(), 12u);
    EXPECT_EQ(output.willRenderObjectRenderers[1], m_Scene.renderers[100].get());
    // Type 2 renderers among the even nodes: i % 3 == 2 with i even.
    ASSERT_EQ(output.typeRenderers[2].size(), 200u);
    EXPECT_EQ(output.typeRenderers[2][0], m_Scene.renderers[2].get());
    EXPECT_TRUE(output.typeRenderers[1].empty()) << "types without callbacks are not collected";
    // The general callback runs before the one for a single type.
    EXPECT_EQ(s_CallbackEvents, (std::vector<std::string>{"culled 600", "type 2: 200"}));

    ASSERT_EQ(output.forwardLights.offsets.size(), 601u);
    // The light's sphere (radius 1000) reaches the nodes up to x = 1000.
    EXPECT_EQ(output.forwardLights.offsets[600], 501);
    // The total is already reached at index 501, so the nodes from there on have empty light
    // lists.
    EXPECT_EQ(output.forwardLights.offsets[501], 501);
    EXPECT_EQ(output.visibleNodes[5].offScreenLightReached, 1);
}

TEST_F(SceneCullingTest, AnAbandonedCullWaitsForItsJobs)
{
    Kestrum::GameObject* lightObject = NewGameObject("Light");
    m_Roots.push_back(lightObject);
    AddNewComponent<Light>(*lightObject);
    SetLightCullingFunction(&CullOnePointLight);
    m_Parameters.cullLights = true;
    for (int round = 0; round < 20; ++round)
    {
        // On the heap and freed at the end of each round, so that a late write by a job hits freed
        // memory and not a reused stack slot.
        auto output = std::make_unique<CullingOutput>();
        AllocateCullOutputLists(*output, m_Parameters);
        CullScene(m_Parameters, nullptr, *output);
        // Destroyed while the forward light jobs may still run: the sanitizer reports any write
        // into the freed output.
    }
}
}
