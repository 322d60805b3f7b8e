// Render settings turned into rendering state: fog values and keywords, ambient colours, the
// default reflection handed to the probes, and the conversions of older stored versions.

#include "Runtime/Rendering/Lighting/RenderSettings.h"

#include "Runtime/CoreServices/Math/ColorSpaceConversion.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/Formats/HDRDecodeValues.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/NullGfxDevice.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Rendering/Lighting/ReflectionProbeManager.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

using namespace kestrum::test;

namespace
{
// Byte position of the reflection intensity in the streamed settings. It must follow any change to
// the fields stored before it, or the patch in the Apply test would overwrite something else.
constexpr size_t kApplyReflectionIntensityOffset = 152;

// Settings are applied to a null device that serves as the global one, and the results are read
// back from two places: shader vectors from the device's built-in values, fog keywords from the
// global shader state. Global objects that already exist are reused, and the flags record which
// ones the fixture created and so has to destroy.
class RenderSettingsApplyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureObjectModelStarted();
        InitBuiltinParamNames();
        InitShaderKeywords();
        m_Previous = GetGfxDevice();
        SetGfxDevice(&m_Device);
        if (GetGlobalShaderStatePointer() == nullptr)
        {
            CreateGlobalShaderState();
            m_CreatedState = true;
        }
        // The global state may have existed before this test, so keywords left in it are cleared.
        GetGlobalShaderState().keywords = ShaderKeywordMask();
        if (GetReflectionProbeManager() == nullptr)
        {
            CreateReflectionProbeManager();
            m_CreatedProbes = true;
        }
        m_Player = KS_NEW(PlayerSettings, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        SetManagerInSlot(kPlayerSettingsSlot, m_Player);
        m_Settings->Reset();
    }
    void TearDown() override
    {
        // Both slots are emptied before their objects go away. One test puts its settings into the
        // render settings slot, and clearing it here covers that test too.
        SetManagerInSlot(kRenderSettingsSlot, nullptr);
        SetManagerInSlot(kPlayerSettingsSlot, nullptr);
        KS_DELETE(m_Player, MemoryLabel::BaseObject);
        // The capabilities outlive the fixture, so a test that chose linear colour must not affect
        // the next one.
        GetGraphicsCaps().supportsLinearRendering = false;
        if (m_CreatedProbes)
            DestroyReflectionProbeManager();
        if (m_CreatedState)
            DestroyGlobalShaderState();
        // m_Device is a member and dies with the fixture, so the global pointer has to leave it.
        // This comes last, so the global objects above are destroyed while the device is still
        // set.
        SetGfxDevice(m_Previous);
    }
    // Sets the device capability and the player's colour space together, so the two cannot
    // contradict each other.
    void UseLinearColorSpace(bool linear)
    {
        GetGraphicsCaps().supportsLinearRendering = linear;
        m_Player->m_ActiveColorSpace = linear ? 1 : 0;
    }
    Vector4f Vector(const char* name) const
    {
        int index = -1;
        EXPECT_TRUE(FindBuiltinVectorParam(name, &index)) << name;
        // An unknown name fails the test through EXPECT, which does not stop it. Returning -9
        // avoids reading at index -1 and matches no expected vector.
        return index >= 0 ? m_Device.GetBuiltinParamValues().GetVectorParam(index) : Vector4f(-9, -9, -9, -9);
    }
    std::string Keywords() const { return GetShaderKeywordString(GetGlobalShaderState().keywords).c_str(); }

    NullGfxDevice m_Device;
    GfxDevice* m_Previous = nullptr;
    PlayerSettings* m_Player = nullptr;
    Produced<RenderSettings> m_Settings;
    bool m_CreatedState = false;
    bool m_CreatedProbes = false;
};

// The tolerance is absolute. Near 10000 and 20000 neighbouring floats lie further apart than 1e-5,
// so for the fog-off distances this is an exact comparison.
void ExpectApplyVector(const Vector4f& actual, const Vector4f& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
    EXPECT_NEAR(actual.w, expected.w, 1e-5f);
}

TEST_F(RenderSettingsApplyTest, FogValuesAndKeywordsOfEachMode)
{
    struct Case
    {
        const char* name;
        bool fog;
        int32_t mode;
        float start;
        float end;
        float density;
        Vector4f start4;
        Vector4f end4;
        Vector4f params;
        const char* keyword;
    };
    // In the linear row z is -1 / (20 - 10) = -0.1 and w is 20 / (20 - 10) = 2, so z * distance +
    // w falls from 1 at the start to 0 at the end. When start equals end the division is
    // impossible and both are 0. The exponential modes leave them at 0 as well but still send the
    // start and end distances. With fog off, the stored distances and density are replaced by
    // fixed values.
    const Case cases[] = {
        {"off", false, 1, 10, 20, 0.5f, Vector4f(10000, 10000, 10000, 10000), Vector4f(20000, 20000, 20000, 20000),
         Vector4f(0, 0, 0, 0), ""},
        {"linear", true, 1, 10, 20, 0.5f, Vector4f(10, 10, 10, 10), Vector4f(20, 20, 20, 20),
         Vector4f(0.5f * 1.2011224f, 0.5f * 1.442695f, -0.1f, 2.0f), "FOG_LINEAR"},
        {"linear, start equals end", true, 1, 10, 10, 0.5f, Vector4f(10, 10, 10, 10), Vector4f(10, 10, 10, 10),
         Vector4f(0.5f * 1.2011224f, 0.5f * 1.442695f, 0, 0), "FOG_LINEAR"},
        {"exponential", true, 2, 10, 20, 0.25f, Vector4f(10, 10, 10, 10), Vector4f(20, 20, 20, 20),
         Vector4f(0.25f * 1.2011224f, 0.25f * 1.442695f, 0, 0), "FOG_EXP"},
        {"exponential squared", true, 3, 10, 20, 0.25f, Vector4f(10, 10, 10, 10), Vector4f(20, 20, 20, 20),
         Vector4f(0.25f * 1.2011224f, 0.25f * 1.442695f, 0, 0), "FOG_EXP2"},
    };
    // One settings object runs through all the cases, so each case sets all the fog fields again.
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        m_Settings->SetFogMode(test.mode);
        m_Settings->SetLinearFogStart(test.start);
        m_Settings->SetLinearFogEnd(test.end);
        m_Settings->SetFogDensity(test.density);
        m_Settings->SetUseFog(test.fog);
        ExpectApplyVector(Vector("kestrum_FogStart"), test.start4);
        ExpectApplyVector(Vector("kestrum_FogEnd"), test.end4);
        ExpectApplyVector(Vector("kestrum_FogDensity"),
                          test.fog ? Vector4f(test.density, test.density, test.density, test.density)
                                   : Vector4f(0, 0, 0, 0));
        ExpectApplyVector(Vector("kestrum_FogParams"), test.params);
        // Compares the whole keyword string, so a fog keyword left over from the previous case
        // would fail.
        EXPECT_EQ(Keywords(), test.keyword);
        // The same squared exponential is expected in all three modes, linear included. At
        // distance 2 a density of 0.5 gives 1 - exp(-1), about 0.632, and 0.25 gives 1 -
        // exp(-0.25), about 0.221.
        const float amount = m_Settings->GetFogAmountAt(2.0f);
        EXPECT_NEAR(amount, test.fog ? 1.0f - std::exp(-(test.density * 2.0f) * (test.density * 2.0f)) : 0.0f, 1e-6f);
    }
}

TEST_F(RenderSettingsApplyTest, TheFogColourIsLinearInLinearColourSpace)
{
    UseLinearColorSpace(true);
    m_Settings->SetFogColor(ColorRGBAf(0.5f, 1.0f, 2.0f, 0.5f));
    // The channels cover three ranges: 0.5 goes through the sRGB curve, 1 stays 1, and 2 is above
    // 1 and uses the power 2.2. Alpha is passed on unconverted.
    ExpectApplyVector(Vector("kestrum_FogColor"), Vector4f(GammaToLinearSpace(0.5f), 1.0f, std::pow(2.0f, 2.2f), 0.5f));
}

TEST_F(RenderSettingsApplyTest, AmbientColoursOfTheForwardDraws)
{
    m_Settings->SetAmbientSkyColor(ColorRGBAf(0.4f, 0.2f, 0.8f, 1.0f));
    m_Settings->SetAmbientIntensity(0.5f);
    m_Settings->ApplyAmbientColors();
    // Sky times intensity gives red 0.4 * 0.5 = 0.2, which is the value of kestrum_AmbientSky. The
    // light model colour is half of that again, 0.1. Alpha is scaled in the same way, to 0.5 and
    // 0.25.
    ExpectApplyVector(Vector("glstate_lightmodel_ambient"), Vector4f(0.1f, 0.05f, 0.2f, 0.25f));
    ExpectApplyVector(Vector("kestrum_AmbientSky"), Vector4f(0.2f, 0.1f, 0.4f, 0.5f));
    const ColorRGBAf scaled = m_Settings->GetScaledAmbientSkyColor();
    EXPECT_FLOAT_EQ(scaled.b, 0.4f);
    EXPECT_FLOAT_EQ(scaled.a, 0.5f);

    UseLinearColorSpace(true);
    // The order matters because the curve is not linear: intensity is multiplied in before the
    // conversion, the extra half after it. Alpha is scaled but not converted.
    m_Settings->ApplyAmbientColors();
    ExpectApplyVector(Vector("kestrum_AmbientSky"),
                      Vector4f(GammaToLinearSpace(0.2f), GammaToLinearSpace(0.1f), GammaToLinearSpace(0.4f), 0.5f));
    ExpectApplyVector(Vector("glstate_lightmodel_ambient"),
                      Vector4f(0.5f * GammaToLinearSpace(0.2f), 0.5f * GammaToLinearSpace(0.1f),
                               0.5f * GammaToLinearSpace(0.4f), 0.25f));
}

TEST_F(RenderSettingsApplyTest, TheAmbientProbeOfEachMode)
{
    struct Case
    {
        const char* name;
        ColorRGBAf sky;
        float intensity;
        float expectedRed;
    };
    // Flat ambient: the constant term is the sky colour times intensity, made linear.
    const Case cases[] = {
        {"below 1: the sRGB curve", ColorRGBAf(0.5f, 0, 0, 1), 1.0f, GammaToLinearSpace(0.5f)},
        {"exactly 1 stays 1", ColorRGBAf(0.5f, 0, 0, 1), 2.0f, 1.0f},
        {"above 1: the power 2.2", ColorRGBAf(1.5f, 0, 0, 1), 1.0f, std::pow(1.5f, 2.2f)},
    };
    // Holds what a red of 1 contributes, so the expected coefficient is this one times the
    // expected red and the test needs no harmonic constants of its own.
    SphericalHarmonicsL2 unit;
    unit.SetZero();
    unit.AddAmbient(ColorRGBAf(1, 0, 0, 1));
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // The test does not switch to linear colour space, yet the probe is expected to hold
        // linear values. In the second case 0.5 * 2 lands exactly on 1, the border between the two
        // conversions.
        m_Settings->SetAmbientSkyColor(test.sky);
        m_Settings->SetAmbientIntensity(test.intensity);
        // Mode 0 without a skybox gives what mode 3 gives.
        EXPECT_NEAR(m_Settings->GetAmbientProbeInUse().sh[0], unit.sh[0] * test.expectedRed, 1e-5f);
        // Flat ambient light has no direction, so the coefficient after the constant one stays 0.
        EXPECT_EQ(m_Settings->GetAmbientProbeInUse().sh[1], 0.0f);
    }
}

TEST_F(RenderSettingsApplyTest, ApplyHandsTheDefaultReflectionAndItsIntensityToTheProbes)
{
    // The intensity is patched into the streamed bytes and read back, so it reaches the settings
    // the way stored data does.
    Bytes bytes = StreamedDataOf(*m_Settings);
    float intensity = 0.5f;
    std::memcpy(bytes.data() + kApplyReflectionIntensityOffset, &intensity, sizeof(intensity));
    ReadStreamed<StreamedReader>(*m_Settings, bytes);
    m_Settings->SetFogMode(2);
    m_Settings->SetUseFog(true);
    // The fog setters above have already changed the keywords. Clearing them makes sure that
    // FOG_EXP comes from Apply.
    GetGlobalShaderState().keywords = ShaderKeywordMask();
    m_Settings->Apply();
    EXPECT_EQ(Keywords(), "FOG_EXP");
    const ReflectionProbeBlock& block = GetReflectionProbeManager()->GetDefaultReflectionBlock();
    // The expected values are computed with the patched intensity of 0.5, which shows that it
    // reached the probes' default block.
    const HDRDecodeValues expected = GetHDRDecodeValuesWithIntensity(0, false, 0.5f);
    EXPECT_FLOAT_EQ(block.slots[0].hdrDecode.x, expected.x);
    EXPECT_EQ(block.blendWeight, 0.0f);
    EXPECT_TRUE(std::isinf(block.slots[1].boxExtents.y));

    // Dropping the skybox sends the default reflection again (now at intensity 1 after a reset).
    m_Settings->Reset();
    m_Settings->SetSkyboxMaterial(0);
    const HDRDecodeValues reset = GetHDRDecodeValuesWithIntensity(0, false, 1.0f);
    EXPECT_FLOAT_EQ(GetReflectionProbeManager()->GetDefaultReflectionBlock().slots[0].hdrDecode.x, reset.x);
}

TEST_F(RenderSettingsApplyTest, AwakeningAppliesOnlyTheActiveScenesSettingsInModeZero)
{
    m_Settings->SetFogMode(1);
    m_Settings->SetUseFog(true);
    // The setters have switched the fog keyword on. After this, a keyword can come only from
    // AwakeFromLoad.
    GetGlobalShaderState().keywords = ShaderKeywordMask();
    m_Settings->AwakeFromLoad(0);
    EXPECT_EQ(Keywords(), "") << "not in the slot";
    // From here on the settings are the active ones, so the next call is turned down for its mode
    // alone and the last one meets both conditions.
    SetManagerInSlot(kRenderSettingsSlot, m_Settings.object);
    m_Settings->AwakeFromLoad(3);
    EXPECT_EQ(Keywords(), "") << "the scene loader's mode";
    m_Settings->AwakeFromLoad(0);
    EXPECT_EQ(Keywords(), "FOG_LINEAR");
}

// The fields older versions stored, as the converting reader finds them.
struct StoredRenderSettings
{
    // The stored colours differ from one another, so a converted result shows which field it was
    // taken from.
    int32_t version = 6;
    bool storesAmbientLight = false;
    ColorRGBAf ambientLight = ColorRGBAf(0.2f, 0.3f, 0.4f, 1.0f);
    ColorRGBAf sky = ColorRGBAf(0.9f, 0.9f, 0.9f, 1.0f);
    ColorRGBAf equator = ColorRGBAf(0.1f, 0.2f, 0.3f, 1.0f);
    float ambientIntensity = 0.25f;
    int32_t ambientMode = 3;
    float reflectionIntensity = 0.25f;

    static const char* GetTypeString() { return "RenderSettings"; }
    // This runs once to build the type tree and once to write the bytes, so version and
    // storesAmbientLight must not change in between, or the tree would describe other data. No
    // ground colour is written.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        if (storesAmbientLight)
            transfer.Transfer(ambientLight, "m_AmbientLight");
        transfer.Transfer(sky, "m_AmbientSkyColor");
        transfer.Transfer(equator, "m_AmbientEquatorColor");
        transfer.Transfer(ambientIntensity, "m_AmbientIntensity");
        transfer.Transfer(ambientMode, "m_AmbientMode");
        transfer.Transfer(reflectionIntensity, "m_ReflectionIntensity");
    }
};

TEST_F(RenderSettingsApplyTest, OlderVersionsAreConverted)
{
    struct Case
    {
        const char* name;
        int32_t version;
        bool storesAmbientLight;
        int32_t mode;
        bool linear;
        ColorRGBAf sky;
        ColorRGBAf ground;
        int32_t expectedMode;
        float expectedIntensity;
        float expectedReflection;
    };
    // The gamma value of 0.25, about 0.537, far enough from 0.25 to show whether a conversion took
    // place.
    const float gammaQuarter = LinearToGammaSpace(0.25f);
    const ColorRGBAf old(0.2f, 0.3f, 0.4f, 1.0f);
    const ColorRGBAf equator(0.1f, 0.2f, 0.3f, 1.0f);
    const ColorRGBAf sky(0.9f, 0.9f, 0.9f, 1.0f);
    // Has to equal the colour that Reset gives, because the ground colour is not stored and keeps
    // that value in the cases after version 1.
    const ColorRGBAf resetGround(0.047f, 0.043f, 0.035f, 1.0f);
    // Reflection intensity goes to gamma for versions 1, 4 and 5, in either colour space. Ambient
    // intensity is converted in the version 5 row that is both linear and flat; the gradient row
    // keeps 0.25. Version 1 also turns mode 1 into 3 and spreads the old single colour to sky and
    // ground.
    const Case cases[] = {
        {"version 1: one flat colour", 1, true, 1, false, old, old, 3, 0.25f, gammaQuarter},
        {"version 4, flat: the sky takes the equator", 4, false, 3, false, equator, resetGround, 3, 0.25f,
         gammaQuarter},
        {"version 5, linear, flat: intensity to gamma", 5, false, 3, true, sky, resetGround, 3, gammaQuarter,
         gammaQuarter},
        {"version 5, linear, gradient: intensity kept", 5, false, 1, true, sky, resetGround, 1, 0.25f, gammaQuarter},
        {"version 6 is read as stored", 6, false, 3, true, sky, resetGround, 3, 0.25f, 0.25f},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Set before the read, because the conversion of the ambient intensity depends on the
        // colour space.
        UseLinearColorSpace(test.linear);
        StoredRenderSettings stored;
        stored.version = test.version;
        stored.storesAmbientLight = test.storesAmbientLight;
        stored.ambientMode = test.mode;
        const TypeTree tree = BuildTypeTree(stored, "RenderSettings");
        Produced<RenderSettings> settings;
        // Each case starts from a new, reset object, so fields that are not stored have known
        // values and nothing carries over from the case before.
        settings->Reset();
        ReadConvertingSlot(*settings, tree, WriteStreamed(stored));
        // Red and blue are enough to tell the sources apart: 0.2 and 0.4 for the old ambient
        // light, 0.1 and 0.3 for the equator, 0.9 twice for the stored sky.
        EXPECT_FLOAT_EQ(settings->GetAmbientSkyColor().r, test.sky.r);
        EXPECT_FLOAT_EQ(settings->GetAmbientSkyColor().b, test.sky.b);
        EXPECT_FLOAT_EQ(settings->GetAmbientGroundColor().g, test.ground.g);
        EXPECT_EQ(settings->GetAmbientMode(), test.expectedMode);
        EXPECT_NEAR(settings->GetAmbientIntensity(), test.expectedIntensity, 1e-6f);
        EXPECT_NEAR(settings->GetReflectionIntensity(), test.expectedReflection, 1e-6f);
    }
}
}
