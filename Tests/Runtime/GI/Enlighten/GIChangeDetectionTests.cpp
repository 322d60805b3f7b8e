/*
 * Takes hashes of the ambient environment and of lights before and after an edit and compares
 * them, to pin down which edits count as a change. Ambient settings are edited in a local struct
 * and handed over with SetAmbient, so each edit of that struct is followed by another call before
 * the next hash. The remaining tests cover the quantising of floats, the collection of lights by
 * mask, the falloff table and the conversion of ambient colours to linear.
 */
#include "Runtime/GI/Enlighten/GIChangeDetection.h"

#include "Platform/Enlighten/KitSolver.h"
#include "Runtime/CoreServices/Hashing/SpookyHash.h"
#include "Runtime/CoreServices/Math/ColorSpaceConversion.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/LightSelection.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Rendering/Material.h"
#include "Tests/Runtime/GI/Enlighten/GISceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kestrum::test;

namespace
{
class GIChangeDetectionTest : public GISceneTest
{
};

// The second call continues from the hash the first one left in expected, so the order matters:
// intensity first, then the tag.
Hash128 IntensityOnlyEnvironmentHash(float intensity)
{
    Hash128 expected;
    ComputeHash128(&intensity, sizeof(intensity), expected);
    const int32_t tag = 0x0C02C18A;
    ComputeHash128(&tag, sizeof(tag), expected);
    return expected;
}
}

TEST_F(GIChangeDetectionTest, FloatsAreQuantisedToThousandthsTruncatedAfterAddingAHalf)
{
    const struct
    {
        float value;
        int32_t expected;
    } cases[] = {{1.0f, 1000}, {0.0014f, 1}, {0.0004f, 0}, {-0.0014f, 0}, {-0.002f, -1}, {2.5f, 2500}};
    // The negative cases show the rounding: -0.0014 becomes -1.4 + 0.5 = -0.9 and truncates to 0,
    // -0.002 becomes -2 + 0.5 = -1.5 and truncates to -1. Rounding down would give -1 and -2.
    for (const auto& test : cases)
        EXPECT_EQ(QuantiseForHash(test.value), test.expected) << test.value;
}

TEST_F(GIChangeDetectionTest, TheEnvironmentHashFollowsWhatTheAmbientModeLightsWith)
{
    GIAmbientSettings ambient;
    ambient.intensity = 0.0f;
    SetAmbient(ambient);
    // Zero intensity gives an invalid hash, while a black sky with some intensity gives a valid
    // one, so the two states stay distinct.
    EXPECT_FALSE(ComputeEnvironmentHash(*m_RenderSettings).IsValid()) << "no intensity, whatever the colours";

    ambient.intensity = 0.75f;
    ambient.sky = ColorRGBAf(0, 0, 0, 1);
    SetAmbient(ambient);
    EXPECT_EQ(ComputeEnvironmentHash(*m_RenderSettings), IntensityOnlyEnvironmentHash(0.75f))
        << "a black flat sky hashes only the intensity and the tag";

    ambient.sky = ColorRGBAf(0.5f, 0.5f, 0.5f, 1);
    SetAmbient(ambient);
    const Hash128 flat = ComputeEnvironmentHash(*m_RenderSettings);
    ambient.ground = ColorRGBAf(0.9f, 0.1f, 0.1f, 1);
    SetAmbient(ambient);
    EXPECT_EQ(ComputeEnvironmentHash(*m_RenderSettings), flat) << "a flat sky ignores the ground";

    ambient.mode = kAmbientModeTrilight;
    SetAmbient(ambient);
    const Hash128 trilight = ComputeEnvironmentHash(*m_RenderSettings);
    // Sky, ground and intensity are those of the last flat case, so the mode alone makes the
    // difference.
    EXPECT_NE(trilight, flat);
    ambient.ground = ColorRGBAf(0.1f, 0.9f, 0.1f, 1);
    SetAmbient(ambient);
    EXPECT_NE(ComputeEnvironmentHash(*m_RenderSettings), trilight) << "the gradient takes the ground";

    ambient.mode = kAmbientModeSkybox;
    SetAmbient(ambient);
    // The ground is still the gradient's green and the mode is a third one, yet the hash equals
    // the flat one: it follows the lighting in effect, not the stored mode.
    EXPECT_EQ(ComputeEnvironmentHash(*m_RenderSettings), flat) << "a skybox mode without a material lights flat";
}

TEST_F(GIChangeDetectionTest, ASkyboxTextureSwapKeepsTheHashButItsScaleOrTheSunChangesIt)
{
    Material* skybox = Material::CreateNew(0, 0);
    const FastPropertyName texture(FastPropertyName::LookupOrRegister("_FrontTex"));
    skybox->m_SavedProperties.m_TexEnvs[texture].m_Texture.SetInstanceID(1234);
    Kestrum::GameObject* sunObject = nullptr;
    GIAmbientSettings ambient;
    ambient.mode = kAmbientModeSkybox;
    ambient.skybox.SetInstanceID(skybox->GetInstanceID());
    SetAmbient(ambient);
    const Hash128 first = ComputeEnvironmentHash(*m_RenderSettings);
    EXPECT_TRUE(first.IsValid());

    // The material is edited in place, and the settings refer to it by ID, so no new SetAmbient is
    // needed. The texture's ID does not enter the hash; its scale, changed next, does.
    skybox->m_SavedProperties.m_TexEnvs[texture].m_Texture.SetInstanceID(5678);
    EXPECT_EQ(ComputeEnvironmentHash(*m_RenderSettings), first);

    skybox->m_SavedProperties.m_TexEnvs[texture].m_Scale = Vector2f(2.0f, 1.0f);
    const Hash128 scaled = ComputeEnvironmentHash(*m_RenderSettings);
    EXPECT_NE(scaled, first);

    GILightSetup setup;
    setup.rotation = Quaternionf(0.70710677f, 0.0f, 0.0f, 0.70710677f);
    Light& sun = NewLight(setup);
    sunObject = sun.GetGameObjectPtr();
    ambient.sun.SetInstanceID(sun.GetInstanceID());
    SetAmbient(ambient);
    // Compared with scaled and not with first, because the changed scale is still set and the sun
    // is the only difference left.
    EXPECT_NE(ComputeEnvironmentHash(*m_RenderSettings), scaled) << "the sun turned the sky";
    EXPECT_NE(sunObject, nullptr);
    DeleteObjectImmediately(skybox);
}

TEST_F(GIChangeDetectionTest, ALightsHashIgnoresWhereADirectionalLightStandsButNotWhatElseChanged)
{
    GILightSetup setup;
    Light& sun = NewLight(setup);
    const Hash128 first = ComputeLightHash(sun);
    Transform& transform = *sun.GetGameObjectPtr()->GetTransform();
    transform.SetPosition(Vector3f(5.0f, -3.0f, 2.0f));
    EXPECT_EQ(ComputeLightHash(sun), first) << "moved";
    // A quarter turn: the sine and cosine of half of 90 degrees are both about 0.7071.
    transform.SetRotation(Quaternionf(0.70710677f, 0.0f, 0.0f, 0.70710677f));
    const Hash128 turned = ComputeLightHash(sun);
    EXPECT_NE(turned, first);

    setup.type = 2;
    Light& lamp = NewLight(setup);
    const Hash128 standing = ComputeLightHash(lamp);
    lamp.GetGameObjectPtr()->GetTransform()->SetPosition(Vector3f(0.0f, 1.0f, 0.0f));
    EXPECT_NE(ComputeLightHash(lamp), standing) << "a point light's place counts";

    // Taken after the move, so the bounce intensity alone is behind the next difference.
    const Hash128 before = ComputeLightHash(lamp);
    lamp.SetBounceIntensity(0.0f);
    EXPECT_NE(ComputeLightHash(lamp), before);
    lamp.SetColor(ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_NE(ComputeLightHash(lamp), before);
}

TEST_F(GIChangeDetectionTest, CollectingTakesEnabledLightsWhoseBakeTypeFitsTheMask)
{
    GILightSetup setup;
    Light& realtime = NewLight(setup);
    setup.lightmapping = 2;
    Light& baked = NewLight(setup);
    setup.lightmapping = 1;
    Light& mixed = NewLight(setup);
    setup.lightmapping = 0;
    Light& none = NewLight(setup);
    setup.type = 3;
    // The area light carries 4 and is still left out under mask 4; only the run that takes every
    // enabled light includes it.
    setup.lightmapping = 4;
    Light& area = NewLight(setup);
    setup.type = 1;
    Light& disabled = NewLight(setup);
    // Its lightmapping is still 4 and its type no longer the area one, which leaves the enabled
    // flag as the reason it is missing.
    disabled.SetEnabled(false);

    std::vector<Light*> lights;
    EXPECT_EQ(CollectLights(lights, 4, false), 2);
    // A light with lightmapping 0 comes along under either mask, while 1 and 2 fit neither 4 nor
    // 0. The comparison also fixes the order, which is that of creation.
    EXPECT_EQ(lights, (std::vector<Light*>{&realtime, &none}));
    lights.clear();
    EXPECT_EQ(CollectLights(lights, 0, false), 1);
    EXPECT_EQ(lights, std::vector<Light*>{&none});
    lights.clear();
    EXPECT_EQ(CollectLights(lights, 0, true), 5) << "every enabled light";
    EXPECT_NE(std::find(lights.begin(), lights.end(), &area), lights.end());
    EXPECT_EQ(std::find(lights.begin(), lights.end(), &disabled), lights.end());
    EXPECT_NE(&baked, &mixed);
}

TEST_F(GIChangeDetectionTest, TheFalloffTableHoldsTheEngineAttenuationAtItsDistances)
{
    GILightFalloffTable table;
    const float* entries = table.Get();
    EXPECT_EQ(entries[0], 0.0f);
    EXPECT_EQ(entries[1], 0.0f);
    const float t[13] = {0.681385159f, 0.534522474f, 0.443202645f, 0.377964467f, 0.327326834f, 0.285714298f, 0.25f,
                         0.218217894f, 0.188982233f, 0.161164597f, 0.133630618f, 0.104828484f, 0.0714285746f};
    // The 16 entries are two zeros, these 13 attenuations and a last one equal to the kit's.
    // LightAttenuation takes the squared distance, so entry 8 uses t[6] = 0.25 as 0.0625.
    for (int i = 0; i < 13; ++i)
        EXPECT_FLOAT_EQ(entries[2 + i], LightAttenuation(t[i] * t[i])) << i;
    float kit[16];
    gikit::InitialiseFalloffTable(kit);
    EXPECT_EQ(entries[15], kit[15]);
    // A second call has to return the same array, not a new one.
    EXPECT_EQ(table.Get(), entries);
}

TEST_F(GIChangeDetectionTest, LinearAmbientColoursScaleByTheIntensityBeforeConverting)
{
    GIAmbientSettings ambient;
    ambient.sky = ColorRGBAf(0.25f, 0.5f, 1.0f, 0.5f);
    ambient.intensity = 2.0f;
    SetAmbient(ambient);
    const ColorRGBAf linear = GetLinearAmbientSky(*m_RenderSettings);
    // Scaling comes first: 0.25 * 2 = 0.5, then converted, about 0.21. Converting first would give
    // twice the linear value of 0.25, about 0.10.
    EXPECT_FLOAT_EQ(linear.r, GammaToLinearSpace(0.5f));
    EXPECT_FLOAT_EQ(linear.g, 1.0f);
    // 1 * 2 = 2 is not clamped; the conversion continues above 1 as a power of 2.2, giving about
    // 4.59.
    EXPECT_FLOAT_EQ(linear.b, std::pow(2.0f, 2.2f));
    EXPECT_FLOAT_EQ(linear.a, 1.0f) << "alpha scaled, not converted";
    EXPECT_FLOAT_EQ(GetAmbientSky(*m_RenderSettings).b, 2.0f);
}
