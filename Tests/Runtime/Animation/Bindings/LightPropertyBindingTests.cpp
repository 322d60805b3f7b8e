/*
 * Takes light settings through the binding's whole path: a property name becomes a hash in a
 * GenericBinding, BindValue turns that into a value-type tag and prepares a BoundCurve, and float
 * reads and writes then go through the curve to the light's shared data. The fixture gives each of
 * its tests a reset light as the curve's target. The last test works without the fixture and
 * checks registration with and without an animation module installed.
 */
#include "Runtime/Animation/Bindings/LightPropertyBinding.h"

#include "Runtime/CoreServices/Hashing/Crc32.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/RecordingAnimation.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace kestrum::test;

namespace
{
// Starts the object model before the fixture's members are made: the light below is one of them.
struct ObjectModelFirst
{
    ObjectModelFirst() { EnsureObjectModelStarted(); }
};

// Base classes are constructed before members, so the starter has to be a base: a call in SetUp
// would come after light was already produced.
class LightPropertyBindingTest : public ::testing::Test, private ObjectModelFirst
{
protected:
    void SetUp() override
    {
        light->Reset();
        bound.targetObject = light.object;
    }
    // Binds the attribute by name and returns the value-type tag.
    int32_t Bind(const char* name)
    {
        GenericBinding generic;
        // ASSERT macros need a function returning void, so this is an EXPECT; after a refused name
        // the bind below still runs and its tag is returned.
        EXPECT_TRUE(binding.GenerateBinding(name, false, generic)) << name;
        return binding.BindValue(*light.object, generic, bound);
    }

    LightPropertyBinding binding;
    Produced<Light> light;
    BoundCurve bound;
};

TEST_F(LightPropertyBindingTest, EveryAttributeReadsAndWritesItsSetting)
{
    struct Case
    {
        const char* name;
        float written;
        // Differs from written where the setting limits its input: an intensity of 9 is kept as 8,
        // a spot angle of 200 as 179, a range of -3 as 0, and 0.5 on m_DrawHalo becomes 1.
        float read;
        float (*stored)(const SharedLightData&);
    };
    const Case cases[] = {
        {"m_Color.r", 0.25f, 0.25f, [](const SharedLightData& d) { return d.m_Color.r; }},
        {"m_Color.g", 0.5f, 0.5f, [](const SharedLightData& d) { return d.m_Color.g; }},
        {"m_Color.b", 0.75f, 0.75f, [](const SharedLightData& d) { return d.m_Color.b; }},
        {"m_Color.a", 0.1f, 0.1f, [](const SharedLightData& d) { return d.m_Color.a; }},
        {"m_CookieSize", -2.0f, 0.0f, [](const SharedLightData& d) { return d.m_CookieSize; }},
        {"m_DrawHalo", 0.5f, 1.0f, [](const SharedLightData& d) { return static_cast<float>(d.m_DrawHalo); }},
        {"m_Intensity", 9.0f, 8.0f, [](const SharedLightData& d) { return d.m_Intensity; }},
        {"m_Range", -3.0f, 0.0f, [](const SharedLightData& d) { return d.m_Range; }},
        {"m_Shadows.m_Strength", 0.3f, 0.3f, [](const SharedLightData& d) { return d.m_Shadows.m_Strength; }},
        {"m_Shadows.m_Bias", -1.0f, -1.0f, [](const SharedLightData& d) { return d.m_Shadows.m_Bias; }},
        {"m_Shadows.m_NormalBias", 5.0f, 5.0f, [](const SharedLightData& d) { return d.m_Shadows.m_NormalBias; }},
        {"m_SpotAngle", 200.0f, 179.0f, [](const SharedLightData& d) { return d.m_SpotAngle; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int32_t tag = Bind(c.name);
        EXPECT_EQ(tag, std::string(c.name) == "m_DrawHalo" ? kBindFloatToBool : kBindFloat);
        binding.SetFloatValue(bound, c.written);
        EXPECT_FLOAT_EQ(c.stored(light->GetLightData()), c.read);
        EXPECT_FLOAT_EQ(binding.GetFloatValue(bound), c.read);
    }
    // The colour path refreshes the derived values.
    EXPECT_NEAR(light->GetLightData().GetFinalColor().a, 0.1f * 8.0f, 1e-5f);
}

TEST_F(LightPropertyBindingTest, AnUnknownNameKeepsItsHashButBindsNothing)
{
    GenericBinding generic;
    EXPECT_FALSE(binding.GenerateBinding("m_Unknown", false, generic));
    const char unknown[] = "m_Unknown";
    EXPECT_EQ(generic.attribute, Crc32Finish(Crc32Update(Crc32Init(), unknown, sizeof(unknown) - 1)));
    EXPECT_EQ(binding.BindValue(*light.object, generic, bound), -1);
    // The bind was refused, so the hash is put in by hand to show that a read gives 0 and a write
    // leaves the range at its reset value of 10.
    bound.attribute = generic.attribute;
    EXPECT_EQ(binding.GetFloatValue(bound), 0.0f);
    binding.SetFloatValue(bound, 3.0f);
    EXPECT_EQ(light->GetLightData().m_Range, 10.0f);

    GenericBinding reference;
    ASSERT_TRUE(binding.GenerateBinding("m_Range", true, reference));
    // GenerateBinding accepts the name even for a reference curve, so the refusal is expected from
    // BindValue, through this flag.
    reference.isPPtrCurve = 1;
    EXPECT_EQ(binding.BindValue(*light.object, reference, bound), -1);
}

TEST(LightPropertyBindingRegistrationTest, RegisteredForLightsOnlyWithAnAnimationModule)
{
    // The engine's own module, when one was started, gets its binding back at the end.
    IAnimation* installed = GetZerezerAnimation();
    SetZerezerAnimation(nullptr);
    // With no module installed, both calls must simply return.
    RegisterLightPropertyBinding();
    CleanupLightPropertyBinding();

    RecordingAnimation animation;
    SetZerezerAnimation(&animation);
    RegisterLightPropertyBinding();
    SetZerezerAnimation(nullptr);
    EXPECT_EQ(animation.registeredClassID, 108);
    EXPECT_EQ(animation.registeredType, 25);
    ASSERT_NE(animation.registered, nullptr);
    GenericBinding generic;
    EXPECT_TRUE(animation.registered->GenerateBinding("m_Intensity", false, generic));
    CleanupLightPropertyBinding();
    SetZerezerAnimation(installed);
    RegisterLightPropertyBinding();
}
}
