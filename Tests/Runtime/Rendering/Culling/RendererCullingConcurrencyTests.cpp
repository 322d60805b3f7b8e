/*
 * Culls generated scenes with different worker counts and compares each result with a plain loop
 * that decides node by node. MakeParameters sets up the layer mask, planes, layer distances and
 * LOD masks, and ExpectedSurvivors repeats the same limits as bare numbers, so the two must be
 * changed together. The comparison includes order: the survivors must come out in ascending node
 * index however the work was split. Scene sizes run from no nodes to 10000, which covers both the
 * empty list and lists large enough to be shared among workers.
 */
#include "Runtime/Rendering/Culling/RendererCulling.h"

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/Rendering/RenderLoops/LODGroupManager.h"
#include "Tests/Support/CullingTestScene.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <vector>

using namespace kestrum::test;

namespace
{
// One mask per LOD group, indexed by the node's lodGroupIndex. Group 3 shows no level, so a node
// in it survives only if its own LOD mask is 0.
const uint8_t kCurrentLODMasks[4] = {1, 2, 3, 0};

// The parameters of the generated scenes: layers 0-2 seen, a box frustum, cull distances on
// layer 1, LOD masks per group.
CullingParameters MakeParameters(int layerCullMode, const LODCullingData& lod)
{
    CullingParameters parameters;
    parameters.cullingMask = 0x7u;
    const Plane planes[] = {
        {Vector3f(1, 0, 0), 2.0f},     // x >= -2
        {Vector3f(-1, 0, 0), 8000.0f}, // x <= 8000
        {Vector3f(0, 1, 0), 2.0f},     // y >= -2
        {Vector3f(0, 0, -1), -4.0f},   // z <= -4
        {Vector3f(0, 0, 1), 100.0f},   // z >= -100
    };
    // Five planes are passed, with no upper limit on y; ExpectedSurvivors has no such test either.
    SetCullingPlanes(parameters, planes, 5);
    parameters.layerCullMode = layerCullMode;
    parameters.layerCullDistances[1] = 300.0f;
    // With this normal, offset 0 and distance 300, a box on layer 1 is past the limit once its
    // lowest x exceeds 300.
    parameters.layerFarCullNormal = Vector3f(-1, 0, 0);
    parameters.layerFarCullOffset = 0.0f;
    parameters.lodData = &lod;
    parameters.lodDataCount = 1;
    return parameters;
}

// What survives, worked out node by node without the culling code.
std::vector<int32_t> ExpectedSurvivors(const CullingTestScene& scene, const CullingParameters& parameters)
{
    std::vector<int32_t> expected;
    for (size_t i = 0; i < scene.nodes.size(); ++i)
    {
        const SceneNode& node = scene.nodes[i];
        const AABB& box = scene.bounds[i];
        if (node.layer > 2)
            continue;
        // For example, mask 2 in group 0 gives 2 & 1 = 0 and is skipped, while mask 3 in group 2
        // gives 3 & 3 and stays. A LOD mask of 0 means the node has no LOD test.
        if (node.lodMask != 0 && (node.lodMask & kCurrentLODMasks[node.lodGroupIndex]) == 0)
            continue;
        const Vector3f lo = box.m_Center - box.m_Extent;
        const Vector3f hi = box.m_Center + box.m_Extent;
        // Rejects a box only if it lies wholly outside one plane; a box that straddles or touches
        // a plane stays.
        if (hi.x < -2 || lo.x > 8000 || hi.y < -2 || lo.z > -4 || hi.z < -100)
            continue;
        if (node.layer == 1)
        {
            // The spherical mode measures to the box's center and ignores its extent, unlike the
            // planar test below, which uses the nearest face.
            if (parameters.layerCullMode == kLayerCullSpherical && SqrMagnitude(box.m_Center) > 300.0f * 300.0f)
                continue;
            if (parameters.layerCullMode == kLayerCullPlanar && lo.x > 300.0f)
                continue;
        }
        expected.push_back(static_cast<int32_t>(i));
    }
    return expected;
}

TEST(RendererCullingConcurrency, GeneratedScenesGiveTheSameListForEveryWorkerCount)
{
    const LODCullingData lod{kCurrentLODMasks, nullptr, 4};
    for (int processors : {1, 2, 9})
    {
        // The count includes the calling thread, so 1 means no workers and 9 means eight.
        ScopedJobQueue queue(processors);
        for (int count : {0, 1, 600, 10000})
        {
            for (int mode : {kLayerCullNone, kLayerCullPlanar, kLayerCullSpherical})
            {
                SCOPED_TRACE(testing::Message() << processors - 1 << " workers, " << count << " nodes, mode " << mode);
                const CullingTestScene scene = MakeGeneratedScene(count);
                CullingParameters parameters = MakeParameters(mode, lod);
                // The list refers to the scene's nodes, so the scene has to outlive the cull.
                parameters.renderers[2] = scene.AsList();
                const std::vector<int32_t> survivors = CullRendererList(parameters, 2);
                EXPECT_EQ(survivors, ExpectedSurvivors(scene, parameters));
                if (count >= 600)
                {
                    // Without this, two empty lists would agree and the comparison would prove
                    // nothing.
                    EXPECT_GT(survivors.size(), 10u) << "the scene is not trivially empty";
                }
            }
        }
    }
}

}
