// Shadow casters of several lights culled at once by eight workers: every light's lists, cut into
// slices, agree with the single-threaded rule, and an output destroyed while its jobs may still
// run waits for them before it frees the lists.

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Rendering/Shadows/ShadowCasterCulling.h"
#include "Tests/Support/CullingTestScene.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kestrum::test;

namespace
{
constexpr int kConcurrentCasterCount = 12000;

// A camera at (0, 2, -10) looking along +z, shadows to 50.
void FillConcurrentCamera(CullingOutput& output)
{
    output.hasShadowCullData = true;
    ShadowCullData& camera = output.shadowCullData;
    camera.nearClip = 0.3f;
    camera.farClip = 100.0f;
    camera.shadowDistance = 50.0f;
    camera.position = Vector3f(0, 2, -10);
    camera.viewDirection = Vector3f(0, 0, 1);
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.6f, 0.3f, 100.0f);
    Matrix4x4f view;
    view.SetScale(Vector3f(1, 1, -1));
    view.Get(1, 3) = -2.0f;
    view.Get(2, 3) = -10.0f;
    MultiplyMatrices4x4(projection, view, camera.worldToClip);
    camera.shadowViewProjection = camera.worldToClip;
    Matrix4x4f::Invert_Full(camera.worldToClip, camera.shadowClipToWorld);
    ExtractProjectionPlanes(camera.worldToClip, camera.shadowCullPlanes);
}

// A point light at (x, 10, 0) of range 12, with hard shadows.
SharedLightData* NewConcurrentPointLight(float x)
{
    SharedLightData* light = KS_NEW(SharedLightData, MemoryLabel::Default)();
    light->m_MemoryLabel = MemoryLabel::Default;
    Matrix4x4f worldToLocal;
    worldToLocal.SetTranslate(Vector3f(-x, -10, 0));
    light->SetTransform(Vector3f(x, 10, 0), worldToLocal);
    light->m_Type = 2;
    light->m_Range = 12.0f;
    light->m_Shadows.m_Type = 1;
    light->ComputeDerivedValues();
    return light;
}
}

TEST(ShadowCasterCullingConcurrency, LightsCulledTogetherAgreeAndADestroyedOutputWaits)
{
    ScopedJobQueue queue(8);
    // Boxes on a line through the view; each light reaches those within its range.
    CullingTestScene scene;
    for (int i = 0; i < kConcurrentCasterCount; ++i)
        scene.Add(0, AABB(Vector3f(-20.0f + 40.0f * static_cast<float>(i) / kConcurrentCasterCount, 1, 5),
                          Vector3f(0.05f, 0.05f, 0.05f)));
    const float lightX[] = {-8.0f, 0.0f, 8.0f};
    std::vector<SharedLightData*> lights;
    for (const float x : lightX)
        lights.push_back(NewConcurrentPointLight(x));

    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE(round);
        auto output = std::make_unique<CullingOutput>();
        FillConcurrentCamera(*output);
        output->parameters.renderers[1] = scene.AsList();
        for (SharedLightData* light : lights)
        {
            ActiveLight active;
            active.lightData = light;
            active.hasShadows = true;
            active.castsShadowsInView = true;
            output->activeLights.lights.push_back(active);
        }
        ASSERT_EQ(AddShadowedLights(*output, 0, 3), 3);
        CullShadowCasters(0, 3, *output);
        if (round % 2 == 1)
        {
            // Destroyed with the jobs in flight: it waits for them.
            output.reset();
            continue;
        }
        for (int l = 0; l < 3; ++l)
        {
            ShadowedLight* record = GetCulledShadowedLight(*output, l);
            ASSERT_NE(record, nullptr);
            std::vector<int32_t> expected;
            for (int i = 0; i < kConcurrentCasterCount; ++i)
                if (IntersectAABBSphere(scene.bounds[static_cast<size_t>(i)],
                                        lights[static_cast<size_t>(l)]->m_WorldPosition, 12.0f) &&
                    IntersectAABBPlanes(scene.bounds[static_cast<size_t>(i)], record->planes, record->planeCount))
                    expected.push_back(i);
            const RendererCullList& found = record->casters[1];
            EXPECT_EQ(std::vector<int32_t>(found.indices, found.indices + found.count), expected);
            EXPECT_GT(found.count, 0);
        }
    }
    for (SharedLightData* light : lights)
        light->Release(MemoryLabel::Default);
}
