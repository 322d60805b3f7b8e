#include "Runtime/GI/Enlighten/GILightUpdates.h"

#include "Platform/Enlighten/KitMemory.h"
#include "Platform/Enlighten/KitMultithreadUpdateManager.h"
#include "Runtime/CoreServices/Math/ColorSpaceConversion.h"
#include "Runtime/GI/Enlighten/GIChangeDetection.h"
#include "Runtime/GI/Enlighten/KitGuidConversion.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Tests/Platform/Enlighten/ScopedKitAllocator.h"
#include "Tests/Runtime/GI/Enlighten/GISceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kestrum::test;

namespace
{
// The kit's manager with no systems of its own: what lights reach it is all these tests read.
class LightRecordingKit : public gikit::MultithreadCpuUpdateManager
{
public:
    LightRecordingKit() : gikit::MultithreadCpuUpdateManager(gikit::UpdateManagerProperties()) {}

protected:
    gikit::System* CreateSystem(const gikit::RadiosityCore&, const gikit::InputWorkspace&, const gikit::VisibilityData*,
                                uint32_t) override
    {
        return nullptr;
    }
};

class GILightUpdatesTest : public GISceneTest
{
protected:
    void SetUp() override { GISceneTest::SetUp(); }
    void TearDown() override
    {
        m_Kit.Flush();
        GISceneTest::TearDown();
    }
    const gikit::SolverLight* KitLight(const Hash128& hash)
    {
        m_Kit.Flush();
        auto found = m_Kit.GetLights().find(ToKitGuid(hash));
        return found != m_Kit.GetLights().end() ? &found->second : nullptr;
    }

    gikit::Allocator m_Allocator;
    gikit::test::ScopedKitAllocator m_KitAllocator{&m_Allocator};
    LightRecordingKit m_Kit;
    GILightList m_Current;
    GILightFalloffTable m_Falloff;
};
}

TEST_F(GILightUpdatesTest, AColourChangeRemovesTheOldLightAndAddsTheNewOneInOneFrame)
{
    GILightSetup setup;
    setup.type = 2;
    setup.position = Vector3f(1.0f, 2.0f, 3.0f);
    Light& lamp = NewLight(setup);
    UpdateLights(&m_Kit, m_Current, m_Falloff);
    ASSERT_EQ(m_Current.Size(), 1u);
    const Hash128 first = m_Current.Elements()[0].key;
    const gikit::SolverLight* sent = KitLight(first);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->kind, gikit::kPointLightKind);
    EXPECT_FLOAT_EQ(sent->position.y, 2.0f);
    EXPECT_EQ(sent->falloffTable, m_Falloff.Get());

    UpdateLights(&m_Kit, m_Current, m_Falloff);
    EXPECT_EQ(m_Current.Elements()[0].key, first) << "nothing changed";

    lamp.SetColor(ColorRGBAf(0.5f, 0.0f, 0.0f, 1.0f));
    UpdateLights(&m_Kit, m_Current, m_Falloff);
    ASSERT_EQ(m_Current.Size(), 1u);
    const Hash128 second = m_Current.Elements()[0].key;
    EXPECT_NE(second, first);
    EXPECT_EQ(KitLight(first), nullptr);
    ASSERT_NE(KitLight(second), nullptr);
    EXPECT_NEAR(KitLight(second)->colour.x, 0.214f, 1e-3f);
    EXPECT_EQ(m_Kit.GetLightCount(), 1u);
}

TEST_F(GILightUpdatesTest, ALightWithoutBounceIsCurrentButUnsentUntilItsBounceRises)
{
    GILightSetup setup;
    setup.bounceIntensity = 0.0f;
    Light& sun = NewLight(setup);
    setup.type = 3;
    setup.bounceIntensity = 1.0f;
    NewLight(setup); // an area light: never collected while the mask is realtime only
    UpdateLights(&m_Kit, m_Current, m_Falloff);
    EXPECT_EQ(m_Current.Size(), 1u);
    m_Kit.Flush();
    EXPECT_EQ(m_Kit.GetLightCount(), 0u);

    sun.SetBounceIntensity(1.0f);
    UpdateLights(&m_Kit, m_Current, m_Falloff);
    m_Kit.Flush();
    EXPECT_EQ(m_Kit.GetLightCount(), 1u);
    EXPECT_FALSE(SendLight(m_Current.Elements()[0], &sun, nullptr, m_Falloff)) << "no manager";
}

TEST_F(GILightUpdatesTest, RecordsCarryTheConvertedColourDirectionAndSpotCone)
{
    GILightSetup setup;
    setup.type = 0;
    setup.spotAngle = 90.0f;
    setup.rotation = Quaternionf(0.70710677f, 0.0f, 0.0f, 0.70710677f);
    Light& spot = NewLight(setup);
    const gikit::Float4 direction = GetLightDirection(spot);
    EXPECT_NEAR(direction.x, 0.0f, 1e-6f);
    EXPECT_NEAR(direction.y, -1.0f, 1e-6f);
    EXPECT_NEAR(direction.z, 0.0f, 1e-6f);
    EXPECT_EQ(direction.w, 0.0f);
    EXPECT_FLOAT_EQ(SpotOuterAngle(90.0f), 1.5707964f);
    EXPECT_NEAR(SpotInnerAngle(90.0f), 2.0 * std::atan(0.71875), 1e-6);
    EXPECT_NEAR(SpotInnerAngle(90.0f), 1.2464f, 1e-4f);
    UpdateLights(&m_Kit, m_Current, m_Falloff);
    const gikit::SolverLight* sent = KitLight(m_Current.Elements()[0].key);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->kind, gikit::kSpotlightKind);
    EXPECT_FLOAT_EQ(sent->outerAngle, SpotOuterAngle(90.0f));

    const struct
    {
        float channel;
        float intensity;
        float bounce;
        float expected;
    } colours[] = {{0.5f, 1.0f, 1.0f, 0.21404114f},
                   {0.5f, 2.0f, 1.0f, 1.0f},
                   {1.0f, 2.0f, 1.0f, 4.5947938f},
                   {0.5f, 1.0f, 0.5f, GammaToLinearSpace(0.25f)}};
    for (const auto& test : colours)
    {
        spot.UnshareLightData();
        spot.GetLightData().m_Color = ColorRGBAf(test.channel, 0.0f, 0.0f, 0.5f);
        spot.GetLightData().m_Intensity = test.intensity;
        spot.SetBounceIntensity(test.bounce);
        const gikit::Float4 colour = GetLightLinearColour(spot);
        EXPECT_NEAR(colour.x, test.expected, 1e-5f) << test.channel << " x " << test.intensity;
        EXPECT_FLOAT_EQ(colour.w, 0.5f * test.intensity * test.bounce) << "alpha is not converted";
    }
}
