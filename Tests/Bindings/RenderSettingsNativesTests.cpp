/*
 * Covers the natives for fog, ambient light, skybox, texture limit and colour space. They take no
 * receiver, so each test places the manager they act on in its slot for the length of its scope.
 * Fog results are read from the built-in parameters of a null graphics device that the fixture
 * installs, the others from the manager, global functions or getters. Tests that change
 * process-wide values save them first and restore them at the end.
 */
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/ColorSpaceConversion.h"
#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/NullGfxDevice.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Runtime/Rendering/Textures/Texture.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Tests/Bindings/NativeCallTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using kestrum::test::ManagerInSlot;
using kestrum::test::RegisteredNative;

// Indices into the device's built-in vector parameters, used with Vector() below. They must agree
// with the positions that the fog refresh writes to.
constexpr int kFogStart = 79;
constexpr int kFogEnd = 80;
constexpr int kFogDensity = 81;
constexpr int kFogParams = 83;

// Render settings in their slot and a device whose built-in values the fog refresh writes.
class RenderSettingsNativesTest : public kestrum::test::ObjectNativesTest
{
protected:
    void SetUp() override
    {
        ObjectNativesTest::SetUp();
        SetGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        // The device is a member of the fixture, so the global pointer is cleared before the
        // member is destroyed.
        SetGfxDevice(nullptr);
        ObjectNativesTest::TearDown();
    }

    Vector4f Vector(int index) { return m_Device.GetBuiltinParamValues().GetVectorParam(index); }

    NullGfxDevice m_Device;
};

TEST_F(RenderSettingsNativesTest, FogSettersStoreUncheckedValuesAndAlwaysRefresh)
{
    // Has to be in the slot before the first setter runs, and stays there until the test returns.
    ManagerInSlot<RenderSettings> settings(kRenderSettingsSlot);
    typedef void (*FloatSetter)(float);
    RegisteredNative<void (*)(bool)>("KestrumEngine.RenderSettings::set_fog")(true);
    RegisteredNative<void (*)(int32_t)>("KestrumEngine.RenderSettings::set_fogMode")(RenderSettings::kFogLinear);
    RegisteredNative<FloatSetter>("KestrumEngine.RenderSettings::set_fogStartDistance")(10.0f);
    RegisteredNative<FloatSetter>("KestrumEngine.RenderSettings::set_fogEndDistance")(30.0f);
    RegisteredNative<FloatSetter>("KestrumEngine.RenderSettings::set_fogDensity")(-2.0f);
    EXPECT_EQ(RegisteredNative<float (*)()>("KestrumEngine.RenderSettings::get_fogDensity")(), -2.0f)
        << "no setter validates";
    EXPECT_EQ(Vector(kFogStart).y, 10.0f);
    EXPECT_EQ(Vector(kFogEnd).w, 30.0f);
    // The density is written to the device although the mode is linear, and its negative value
    // passes through unchanged.
    EXPECT_EQ(Vector(kFogDensity).x, -2.0f);
    // The range is 30 - 10 = 20, giving z = -1/20 and w = 30/20 = 1.5. The factor distance * z + w
    // is then 1 at the start distance of 10 and 0 at the end distance of 30.
    EXPECT_FLOAT_EQ(Vector(kFogParams).z, -1.0f / 20.0f);
    EXPECT_FLOAT_EQ(Vector(kFogParams).w, 30.0f / 20.0f);

    // An end equal to the start leaves linear fog usable: no range, no division.
    RegisteredNative<FloatSetter>("KestrumEngine.RenderSettings::set_fogEndDistance")(10.0f);
    EXPECT_EQ(Vector(kFogParams).z, 0.0f);
    EXPECT_EQ(Vector(kFogParams).w, 0.0f);

    // Setting the value it already has still refreshes.
    m_Device.GetBuiltinParamValues().SetVectorParam(kFogStart, Vector4f(-1, -1, -1, -1));
    RegisteredNative<FloatSetter>("KestrumEngine.RenderSettings::set_fogStartDistance")(10.0f);
    // The -1 planted above is gone, so the setter wrote to the device even though 10 was already
    // the stored start.
    EXPECT_EQ(Vector(kFogStart).x, 10.0f);

    // Fog off pushes the far range whatever the stored distances.
    RegisteredNative<void (*)(bool)>("KestrumEngine.RenderSettings::set_fog")(false);
    // Both stored distances are 10 at this point, yet the device receives 10000 and 20000.
    EXPECT_EQ(Vector(kFogStart).x, 10000.0f);
    EXPECT_EQ(Vector(kFogEnd).x, 20000.0f);
    EXPECT_EQ(Vector(kFogParams).x, 0.0f);

    ColorRGBAf color(0.5f, 0.25f, 1.0f, 0.75f);
    RegisteredNative<void (*)(const ColorRGBAf*)>("KestrumEngine.RenderSettings::INTERNAL_set_fogColor")(&color);
    ColorRGBAf read;
    RegisteredNative<void (*)(ColorRGBAf*)>("KestrumEngine.RenderSettings::INTERNAL_get_fogColor")(&read);
    EXPECT_EQ(read.r, 0.5f);
    EXPECT_EQ(read.a, 0.75f);
}

TEST_F(RenderSettingsNativesTest, AmbientSettersRecomputeTheProbeInUse)
{
    ManagerInSlot<RenderSettings> settings(kRenderSettingsSlot);
    const ColorRGBAf sky(0.5f, 0.5f, 0.5f, 1.0f);
    RegisteredNative<void (*)(const ColorRGBAf*)>("KestrumEngine.RenderSettings::INTERNAL_set_ambientLight")(&sky);
    // The intensity is set after the colour, so this call too has to recompute the probe;
    // otherwise it would still reflect the earlier intensity.
    RegisteredNative<void (*)(float)>("KestrumEngine.RenderSettings::set_ambientIntensity")(2.0f);
    EXPECT_EQ(RegisteredNative<float (*)()>("KestrumEngine.RenderSettings::get_ambientIntensity")(), 2.0f);

    // No skybox drives the ambient light: the sky colour times the intensity, made linear, as a
    // constant term.
    SphericalHarmonicsL2 expected;
    expected.SetZero();
    // The intensity is applied before the conversion: 0.5 * 2 = 1, which is also 1 in linear
    // space. Converting first would give about 0.21 * 2 = 0.43, so the order matters.
    const float channel = GammaToLinearSpace(0.5f * 2.0f);
    expected.AddAmbient(ColorRGBAf(channel, channel, channel, 2.0f));
    // Nothing is called between the setters and this read to bring the probe up to date; the
    // setters must have done it themselves.
    const SphericalHarmonicsL2& inUse = settings->GetAmbientProbeInUse();
    for (int i = 0; i < SphericalHarmonicsL2::kCoefficientCount; ++i)
        EXPECT_FLOAT_EQ(inUse.sh[i], expected.sh[i]) << i;
}

TEST_F(RenderSettingsNativesTest, AnUnresolvableOrNullSkyboxReadsBackAsNull)
{
    ManagerInSlot<RenderSettings> settings(kRenderSettingsSlot);
    const auto getSkybox = RegisteredNative<ScriptingObjectPtr (*)()>("KestrumEngine.RenderSettings::get_skybox");
    // An id that belongs to no loaded object: the settings keep it, and the getter answers null
    // when it cannot be resolved.
    settings->SetSkyboxMaterial(123456);
    EXPECT_EQ(getSkybox(), nullptr);
    RegisteredNative<void (*)(ScriptingObjectPtr)>("KestrumEngine.RenderSettings::set_skybox")(nullptr);
    // A null material is stored as instance id 0, replacing the unresolvable id from before.
    EXPECT_EQ(settings->GetSkyboxMaterial().GetInstanceID(), 0);
    EXPECT_EQ(getSkybox(), nullptr);

    RegisteredNative<void (*)(float)>("KestrumEngine.RenderSettings::set_haloStrength")(-3.0f);
    EXPECT_EQ(RegisteredNative<float (*)()>("KestrumEngine.RenderSettings::get_haloStrength")(), -3.0f);
}

TEST_F(RenderSettingsNativesTest, TheMasterTextureLimitAppliesOnlyAChange)
{
    // Applying the quality level changes every loaded texture of the process: the filtering mode
    // (read back from the limits it sets) and the mip limit go back at the end.
    int32_t minimumAniso = 0;
    int32_t maximumAniso = 0;
    // Read before any quality settings are in place, since applying them would overwrite the
    // limits that have to be restored.
    GetGlobalAnisoLimits(minimumAniso, maximumAniso);
    // Turns the two limits back into a mode. A maximum of 1 means mode 0 and is tested first;
    // otherwise a minimum above 1 means mode 2, and the rest is mode 1. Limits of 1 and 16, for
    // instance, give 1.
    const int32_t anisoMode = maximumAniso == 1 ? 0 : (minimumAniso > 1 ? 2 : 1);
    const int32_t textureLimit = GetMasterTextureLimit();
    ManagerInSlot<QualitySettings> quality(kQualitySettingsSlot);
    const auto setLimit = RegisteredNative<void (*)(int32_t)>("KestrumEngine.QualitySettings::set_masterTextureLimit");
    setLimit(2);
    EXPECT_EQ(GetMasterTextureLimit(), 2);
    // The global limit moved behind the settings' back: an equal value does not apply it again.
    SetMasterTextureLimit(5, false);
    setLimit(2);
    // The setter compares with the 2 kept in the settings and not with the global 5, so it sees no
    // change and leaves the global limit alone.
    EXPECT_EQ(GetMasterTextureLimit(), 5);
    setLimit(1);
    // 1 differs from the stored 2, so this time the value is applied and replaces the 5.
    EXPECT_EQ(GetMasterTextureLimit(), 1);
    SetAnisotropicFilteringMode(anisoMode);
    SetMasterTextureLimit(textureLimit, true);
}

TEST_F(RenderSettingsNativesTest, TheActiveColorSpaceIsGammaWithoutSRGBSupport)
{
    const auto activeColorSpace =
        RegisteredNative<int32_t (*)()>("KestrumEngine.QualitySettings::get_activeColorSpace");
    ManagerInSlot<PlayerSettings> player(kPlayerSettingsSlot);
    player->m_ActiveColorSpace = 1;
    const bool supported = GetGraphicsCaps().supportsLinearRendering;
    GetGraphicsCaps().supportsLinearRendering = false;
    // The stored colour space is still 1; the missing capability alone turns the answer into 0.
    EXPECT_EQ(activeColorSpace(), 0);
    GetGraphicsCaps().supportsLinearRendering = true;
    // The same stored value now comes through, so the capability is looked at on each call and the
    // earlier answer did not alter the setting.
    EXPECT_EQ(activeColorSpace(), 1);
    // The capabilities are shared by the whole process, so the flag goes back to what it was.
    GetGraphicsCaps().supportsLinearRendering = supported;
}
}
