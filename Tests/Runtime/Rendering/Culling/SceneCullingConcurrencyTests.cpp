#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Lighting/LightManager.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Tests/Support/CullingTestScene.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kestrum::test;

namespace
{
SharedLightData* s_ConcurrentLight = nullptr;

// Two point lights around the scene, standing where light culling will be.
void CullTwoPointLights(const CullingParameters&, CullingOutput& output)
{
    ActiveLights& lights = output.activeLights;
    for (int i = 0; i < 2; ++i)
    {
        ActiveLight light;
        light.lightData = s_ConcurrentLight;
        // The spheres cover x from -1500 to 1500 and from 500 to 3500, so nodes in the overlap can
        // be reached by both lights.
        light.sphereCenter = Vector3f(static_cast<float>(i) * 2000.0f, 0, 0);
        light.sphereRadius = 1500.0f;
        light.worldBounds = AABB(light.sphereCenter, Vector3f(1500, 1500, 1500));
        light.importanceBase = static_cast<float>(i + 1);
        lights.lights.push_back(light);
    }
    // Has to match the number of lights pushed above, since the groups are read from the list by
    // their counts.
    lights.groupCounts[kLightGroupPointOffScreen] = 2;
}

TEST(SceneCullingConcurrency, RepeatedCullsAgreeAndAbandonedOnesWaitForTheirJobs)
{
    EnsureMemoryManagerStarted();
    ScopedJobQueue queue(9);
    // Read before CreateLightManager, so that the end of the test destroys the manager only if
    // none existed before.
    const bool ownsLightManager = GetLightManager() == nullptr;
    CreateLightManager();
    ListNode<Light> lightNode;
    GetLightManager()->AddLight(lightNode);
    s_ConcurrentLight = KS_NEW(SharedLightData, MemoryLabel::Default)();
    s_ConcurrentLight->m_Range = 1500.0f;
    SetLightCullingFunction(&CullTwoPointLights);

    const CullingTestScene scene = MakeGeneratedScene(4000);
    CullingParameters parameters;
    // Layers 0 and 2 are seen.
    parameters.cullingMask = 0x5u;
    parameters.renderers[0] = scene.AsList();
    parameters.cullLights = true;

    std::vector<int32_t> firstOffsets;
    for (int round = 0; round < 12; ++round)
    {
        SCOPED_TRACE(round);
        CullingOutput output;
        AllocateCullOutputLists(output, parameters);
        CullScene(parameters, nullptr, output);
        if (round % 3 == 2)
            continue; // abandoned while the light jobs may still run
        WaitForCullingJobs(output);
        // Copied, because the output is gone at the end of the round while the first offsets are
        // kept for comparison.
        std::vector<int32_t> offsets(output.forwardLights.offsets.begin(), output.forwardLights.offsets.end());
        // One offset per visible node plus a final one, so that node k's lights lie between
        // offsets k and k + 1.
        ASSERT_EQ(offsets.size(), output.visibleNodes.size() + 1);
        if (firstOffsets.empty())
            firstOffsets = offsets;
        EXPECT_EQ(offsets, firstOffsets);
    }
    // The last offset is the total number of node and light pairs; a large total shows that the
    // jobs had real work.
    EXPECT_GT(firstOffsets.back(), 1000);

    SetLightCullingFunction(nullptr);
    s_ConcurrentLight->Release(MemoryLabel::Default);
    lightNode.RemoveFromList();
    if (ownsLightManager)
        DestroyLightManager();
}
}
