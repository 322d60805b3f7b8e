/*
 * Tests how enabled lights turn into the lists that culling and rendering use. The fixture
 * registers real lights with a scoped light manager; sorting reads that list and fills parallel
 * arrays of local lights, bounding spheres and shadow flags, while directional lights go into a
 * list of their own. Visible entries point at the reference-counted data of a light, so an entry
 * can outlive a change to the light. The last test needs no fixture and checks the distance and
 * fade rules for spheres against planes.
 */
#include "Runtime/Rendering/Lighting/VisibleLights.h"

#include "Runtime/Rendering/Culling/CullingGeometry.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/LightManager.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/ScopedLightManager.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace kestrum::test;

namespace
{
class VisibleLightsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureObjectModelStarted();
        // The manager is built here and not as a plain member, because the object model has to be
        // started first.
        m_LightList.emplace();
    }
    void TearDown() override
    {
        // The lights joined the list of the manager and must go before it. Default member
        // destruction would do the opposite, since m_LightList is declared after lights.
        lights.clear();
        m_LightList.reset();
    }
    // A light of the type in the light list.
    Light& AddLight(int32_t type, float intensity = 1.0f)
    {
        // Each light sits behind its own pointer, so the references that tests hold stay valid
        // when the vector grows.
        lights.push_back(std::make_unique<Produced<Light>>());
        Light& light = *lights.back()->object;
        light.Reset();
        light.GetLightData().m_Type = type;
        light.SetIntensity(intensity);
        // Enabling comes last, so the light enters the list with its type and intensity already
        // set.
        light.ApplyEnabledState(true);
        return light;
    }

    std::vector<std::unique_ptr<Produced<Light>>> lights;
    std::optional<kestrum::test::ScopedLightManager> m_LightList;
    dynamic_array<Light*> directional{MemoryLabel::TempAlloc};
    dynamic_array<Light*> local{MemoryLabel::TempAlloc};
    dynamic_array<Vector4f> spheres{MemoryLabel::TempAlloc};
    dynamic_array<int32_t> shadowFlags{MemoryLabel::TempAlloc};
};

TEST_F(VisibleLightsTest, SortingSplitsDirectionalFromLocalLightsWithTheirSpheres)
{
    Light& sun = AddLight(1);
    Light& point = AddLight(2);
    point.GetLightData().m_WorldPosition = Vector3f(1, 2, 3);
    point.GetLightData().m_Shadows.m_Type = 1;
    Light& spot = AddLight(0);
    // The last three kinds of light must not show up: this one has zero intensity, the next has
    // mask 4, which shares no bit with the culling mask 1, and type 3 belongs to neither output
    // list.
    AddLight(2, 0.0f);
    Light& otherLayer = AddLight(2);
    otherLayer.GetLightData().m_CullingMask.m_Bits = 4;
    AddLight(3);

    SortLightsForCulling(directional, local, spheres, shadowFlags, 1u);
    ASSERT_EQ(directional.size(), 1u);
    EXPECT_EQ(directional[0], &sun);
    ASSERT_EQ(local.size(), 2u);
    EXPECT_EQ(local[0], &point);
    EXPECT_EQ(local[1], &spot);
    // Entry i of the spheres and shadow flags belongs to local[i]. A sphere has its centre in xyz
    // and its radius in w; for the point light that radius is its range of 10.
    EXPECT_EQ(spheres[0].x, 1.0f);
    EXPECT_EQ(spheres[0].w, 10.0f);
    // 10.352762 is 10 / cos(15°), the distance from the tip of a cone of length 10 and half-angle
    // 15° to the rim of its base. A radius of 10 would leave the rim outside.
    EXPECT_NEAR(spheres[1].w, 10.352762f, 1e-4f) << "the sphere holds the whole cone";
    EXPECT_EQ(shadowFlags[0], 1);
    EXPECT_EQ(shadowFlags[1], 0);
    // Room is made for all six lights in the list, not just for the two that pass.
    EXPECT_GE(local.capacity(), 6u);
}

TEST_F(VisibleLightsTest, AnUnsupportedTypeIsLoggedOncePerCullingAndSkipped)
{
    AddLight(2);
    // The type is changed after the light was enabled as type 2, so it joins the list normally and
    // only the sorting meets the unknown type.
    for (int i = 0; i < 2; ++i)
        AddLight(2).GetLightData().m_Type = 5;
    // Recording starts after the lights are set up, so the count covers the sorting alone: two bad
    // lights, one message.
    LogEntryRecorder log;
    SortLightsForCulling(directional, local, spheres, shadowFlags, ~0u);
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "Unsupported light type");
    EXPECT_EQ(local.size(), 1u);
}

TEST_F(VisibleLightsTest, TheBrightestImportantDirectionalLightComesFirst)
{
    struct Case
    {
        const char* name;
        std::vector<float> intensities;
        std::vector<int32_t> renderModes;
        int32_t mainIndex;
    };
    const Case cases[] = {
        {"two equal lights: the first is the main one", {1.0f, 1.0f}, {0, 0}, 0},
        {"the brighter one moves to the front", {1.0f, 2.0f}, {0, 0}, 1},
        {"a lone not-important light is no main light", {1.0f}, {2}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        lights.clear();
        std::vector<Light*> added;
        for (size_t i = 0; i < c.intensities.size(); ++i)
        {
            Light& light = AddLight(1, c.intensities[i]);
            light.GetLightData().m_RenderMode = c.renderModes[i];
            added.push_back(&light);
        }
        // The list lives inside the loop body, so it returns its references before the next case
        // clears the lights.
        VisibleLightList list;
        AddDirectionalVisibleLights(added.data(), static_cast<int32_t>(added.size()), list);
        EXPECT_EQ(list.hasMainLight, c.mainIndex >= 0 ? 1 : 0);
        EXPECT_EQ(list.directionalCount, static_cast<int64_t>(added.size()));
        ASSERT_EQ(list.lights.size(), added.size());
        // Without a main light the order stays as given, so the first light added is expected in
        // front.
        const Light* expectedFirst = added[c.mainIndex >= 0 ? static_cast<size_t>(c.mainIndex) : 0];
        EXPECT_EQ(list.lights[0].lightData, &expectedFirst->GetLightData());
        EXPECT_EQ(list.lights[0].screenRect[2], 1.0f);
        EXPECT_EQ(list.lights[0].fade, 1.0f);
    }
}

TEST_F(VisibleLightsTest, EveryEntryHoldsAReferenceThatTheListGivesBack)
{
    Light& shadowed = AddLight(1);
    shadowed.GetLightData().m_Shadows.m_Type = 2;
    Light* added[] = {&shadowed};
    {
        VisibleLightList list;
        AddDirectionalVisibleLights(added, 1, list);
        EXPECT_EQ(list.directionalShadows, 1);
        // One reference belongs to the light and one to the list entry.
        EXPECT_EQ(shadowed.GetLightData().GetRefCount(), 2);

        // The light changes: it gets its own record, the entry keeps the old one alive.
        SharedLightData* held = list.lights[0].lightData;
        // The record is shared at this point, so the setter must not write into it. The light
        // moves to a new record and drops its reference to the old one, whose count falls from 2
        // to 1.
        shadowed.SetColor(ColorRGBAf(1, 0, 0, 1));
        EXPECT_NE(&shadowed.GetLightData(), held);
        EXPECT_EQ(held->GetRefCount(), 1);
        EXPECT_EQ(held->m_Color, ColorRGBAf(1, 1, 1, 1));
    }
    // This is the new record, which the list never referenced.
    EXPECT_EQ(shadowed.GetLightData().GetRefCount(), 1);
    // Leak checking covers the old record, released by the list.
}

TEST(LightSphereTest, DistanceOutsideThePlanesDecidesVisibleFadingOrDropped)
{
    // The centre lies 3 outside the first plane and 8 outside the second.
    const Plane planes[] = {{Vector3f(1, 0, 0), -3.0f}, {Vector3f(0, 1, 0), -8.0f}, {Vector3f(0, 0, 1), 5.0f}};
    // The signed distances of the origin are -3, -8 and 5, so it is outside by 3 and by 8; the
    // expected result is 3, not the larger value.
    EXPECT_EQ(DistanceOutsidePlanes(Vector3f(0, 0, 0), planes, 3), 3.0f);
    struct Case
    {
        float radius;
        LightSphereVisibility visibility;
        float fade;
    };
    // At distance 3, radius 4 reaches the plane and stays fully visible. Radius 2 misses it by 1,
    // half its radius, and fades to 0.5. Radius 1 misses it by 2, twice its radius, and is
    // dropped.
    for (const Case& c :
         {Case{4.0f, LightSphereVisibility::kVisible, 1.0f}, Case{2.0f, LightSphereVisibility::kFading, 0.5f},
          Case{1.0f, LightSphereVisibility::kDropped, 0.0f}})
    {
        SCOPED_TRACE(c.radius);
        // Starting from -1 shows that fade is written in each case, the dropped one included.
        float fade = -1.0f;
        EXPECT_EQ(ClassifyLightSphere(Vector4f(0, 0, 0, c.radius), planes, 3, fade), c.visibility);
        EXPECT_EQ(fade, c.fade);
    }
    // The signed distances are 2, 1 and 5, so the point is inside all three planes.
    EXPECT_EQ(DistanceOutsidePlanes(Vector3f(5, 9, 0), planes, 3), 0.0f);
}
}
