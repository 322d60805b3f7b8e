/*
 * Checks the rules that decide which lights are drawn and which one counts as brightest, along
 * with the falloff of light over distance. The lights are plain records built on the spot, so no
 * scene or manager is needed.
 */
#include "Runtime/Rendering/Lighting/LightSelection.h"

#include "Runtime/Rendering/Lighting/SharedLightData.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
SharedLightData MakeLight(float intensity, int32_t renderMode = 0, int32_t shadowType = 0)
{
    SharedLightData light;
    light.m_Intensity = intensity;
    light.m_RenderMode = renderMode;
    light.m_Shadows.m_Type = shadowType;
    return light;
}

// Returns the index in the given list, or -1 if no light qualifies. The pointers refer to the
// caller's records, which outlive the call.
int32_t Brightest(const std::vector<SharedLightData>& lights)
{
    std::vector<const SharedLightData*> pointers;
    for (const SharedLightData& light : lights)
        pointers.push_back(&light);
    return FindBrightestLight(pointers.data(), static_cast<int32_t>(pointers.size()));
}

TEST(LightSelectionTest, TheBrightestLightIsTheFirstOfEqualsAndNeverANotImportantOne)
{
    EXPECT_EQ(Brightest({MakeLight(1.0f), MakeLight(1.0f)}), 0);
    EXPECT_EQ(Brightest({MakeLight(1.0f), MakeLight(2.0f)}), 1);
    EXPECT_EQ(Brightest({MakeLight(8.0f, 2), MakeLight(8.0f, 2)}), -1);
    EXPECT_EQ(Brightest({MakeLight(8.0f, 2), MakeLight(0.0f)}), 1) << "a black light is chosen over none";
    // 0.5 * 16 = 8 beats the plain intensity of 4.
    EXPECT_EQ(Brightest({MakeLight(4.0f), MakeLight(0.5f, 1, 1)}), 1) << "shadows count 16 times";
    EXPECT_EQ(Brightest({}), -1);
}

TEST(LightSelectionTest, RenderableLightsHaveAnExtentLayersIntensityAndAreNotBaked)
{
    struct Case
    {
        const char* name;
        void (*set)(SharedLightData&);
        bool renderable;
    };
    // Each case changes a default record, and 1u below is the mask of layer 0 alone. The paired
    // cases show where a rule stops: a missing range rules out a point light but not a directional
    // one, and the baked flag excludes a light unless its lightmapping value is 1.
    const Case cases[] = {
        {"a new point light", [](SharedLightData&) {}, true},
        {"an area light", [](SharedLightData& l) { l.m_Type = 3; }, false},
        {"baked", [](SharedLightData& l) { l.m_ActuallyLightmapped = 1; }, false},
        {"baked for realtime only",
         [](SharedLightData& l) {
             l.m_ActuallyLightmapped = 1;
             l.m_Lightmapping = 1;
         },
         true},
        {"another layer", [](SharedLightData& l) { l.m_CullingMask.m_Bits = 2; }, false},
        {"too dim", [](SharedLightData& l) { l.m_Intensity = 0.0009f; }, false},
        {"a point light without range", [](SharedLightData& l) { l.m_Range = 0.0f; }, false},
        {"a spot light without angle",
         [](SharedLightData& l) {
             l.m_Type = 0;
             l.m_SpotAngle = 0.0f;
         },
         false},
        {"a directional light without range",
         [](SharedLightData& l) {
             l.m_Type = 1;
             l.m_Range = 0.0f;
         },
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SharedLightData light;
        c.set(light);
        EXPECT_EQ(IsLightRenderable(light, 1u), c.renderable);
    }
}

TEST(LightSelectionTest, AttenuationFadesOutOverTheLastFifthOfTheRange)
{
    struct Case
    {
        float x;
        float expected;
    };
    // x is the squared distance over the squared range, and the falloff is 1 / (1 + 25x). The fade
    // starts at 0.8 of the range, so at x = 0.64. At 0.82 half of it is left: (1 - 0.82) / 0.36 =
    // 0.5, and 0.5 / 21.5 = 0.023256.
    for (const Case& c :
         {Case{0.0f, 1.0f}, Case{0.5f, 1.0f / 13.5f}, Case{0.82f, 0.023256f}, Case{1.0f, 0.0f}, Case{1.5f, 0.0f}})
    {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(LightAttenuation(c.x), c.expected, 1e-6f);
    }
    // A squared distance of 4 at range 2 gives x = 1, which is 1 / 26 without the fade and 0 with
    // it.
    EXPECT_FLOAT_EQ(LightAttenuationNoFade(4.0f, 2.0f), 1.0f / 26.0f);
    EXPECT_EQ(RenderModeScoreBias(0), 0.0f);
    EXPECT_EQ(RenderModeScoreBias(1), 1000.0f);
    EXPECT_EQ(RenderModeScoreBias(2), -1000.0f);
}
}
