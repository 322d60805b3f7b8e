// Which renderers may cast a light's shadow: casting mode, lightmapped renderers of a lightmapped
// light, layer masks and the camera's per-layer cull distances, spherical and planar.

#include "Runtime/Rendering/Culling/CasterLightFilter.h"
#include "Runtime/Rendering/Culling/CullingParameters.h"
#include "Runtime/Rendering/Shadows/ShadowCullData.h"
#include "Tests/Support/CullingTestScene.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

TEST(CasterLightFilterTest, CastingLightmapsLayersAndCullDistancesDecide)
{
    ShadowCullData camera;
    camera.position = Vector3f(0, 0, 0);
    // The camera looks down +z: its far-plane normal points back at it.
    camera.farPlaneOffset = 0.0f;
    camera.layerCullDistances[3] = 10.0f;
    CullingParameters parameters;
    parameters.layerFarCullNormal = Vector3f(0, 0, -1);
    parameters.cullingMask = ~(1u << 5);
    const CasterLightFilter filter = MakeCasterLightFilter(camera, parameters, 0xFFFFFFFFu, 1, false, 4);
    EXPECT_EQ(filter.excludeLightmapped, 0);

    struct Case
    {
        const char* name;
        int32_t layer;
        Vector3f center;
        uint8_t castShadows;
        uint16_t lightmapIndex;
        bool accepted;
    };
    const Case cases[] = {
        {"a caster of a layer without a distance", 0, Vector3f(0, 0, 500), 1, 0xFFFF, true},
        {"shadows off", 0, Vector3f(0, 0, 5), 0, 0xFFFF, false},
        {"layer outside the camera's mask", 5, Vector3f(0, 0, 5), 1, 0xFFFF, false},
        {"within the layer's planar distance", 3, Vector3f(0, 0, 9), 1, 0xFFFF, true},
        {"beyond the layer's planar distance", 3, Vector3f(0, 0, 12), 1, 0xFFFF, false},
        {"beside the camera, planar: still within", 3, Vector3f(40, 0, 2), 1, 0xFFFF, true},
        {"lightmapped but the light is not", 0, Vector3f(0, 0, 5), 1, 2, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        FixedBoxRenderer renderer(test.layer, AABB(test.center, Vector3f(0.5f, 0.5f, 0.5f)));
        renderer.SetCastShadows(test.castShadows);
        renderer.SetLightmapIndex(test.lightmapIndex);
        EXPECT_EQ(filter.Accepts(renderer, test.layer, AABB(test.center, Vector3f(0.5f, 0.5f, 0.5f))), test.accepted);
    }

    // Spherical layer culling measures from the camera position.
    camera.layerCullSpherical = 1;
    FixedBoxRenderer beside(3, AABB(Vector3f(40, 0, 2), Vector3f(0.5f, 0.5f, 0.5f)));
    EXPECT_FALSE(filter.Accepts(beside, 3, AABB(Vector3f(40, 0, 2), Vector3f(0.5f, 0.5f, 0.5f))));

    // A lightmapped light of lightmapping mode 1 on the forward path leaves lightmapped renderers out.
    const CasterLightFilter baked = MakeCasterLightFilter(camera, parameters, 0xFFFFFFFFu, 1, true, 1);
    EXPECT_EQ(baked.excludeLightmapped, 1);
    FixedBoxRenderer lightmapped(0, AABB(Vector3f(0, 0, 5), Vector3f(0.5f, 0.5f, 0.5f)));
    lightmapped.SetLightmapIndex(2);
    EXPECT_FALSE(baked.Accepts(lightmapped, 0, AABB(Vector3f(0, 0, 5), Vector3f(0.5f, 0.5f, 0.5f))));
    EXPECT_EQ(MakeCasterLightFilter(camera, parameters, 0xFFFFFFFFu, 3, true, 1).excludeLightmapped, 0)
        << "area lights never exclude";
    const CasterLightFilter masked = MakeCasterLightFilter(camera, parameters, 1u << 3, 1, false, 4);
    EXPECT_FALSE(masked.Accepts(lightmapped, 0, AABB(Vector3f(0, 0, 5), Vector3f(0.5f, 0.5f, 0.5f))))
        << "the light's own mask";
}
