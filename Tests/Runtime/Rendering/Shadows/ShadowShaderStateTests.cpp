// The switches that decide whether shadows exist, the keywords receivers read and the cascade and
// fade constants written for them.

#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Rendering/Shadows/ShadowShaderState.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Settings/QualitySetting.h"
#include "Runtime/Shaders/ShaderKeywords.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{
// Checks the decisions and constants that link shadow settings to shaders, using the values a
// receiver would see. Capabilities and a quality setting are bundled into an environment, which
// the support checks and the keyword selection read. Keywords are collected in a mask and compared
// as text, and cascade constants are written to a parameter block and read back by shader name.
// The functions work on these plain structures, so no shader is compiled or run.
constexpr int32_t kShadowStateSpot = 0;
constexpr int32_t kShadowStateDirectional = 1;
constexpr int32_t kShadowStatePoint = 2;

// The starting point for the switch tests, a device on which shadows are supported; a test then
// removes one ability to see the answer change.
GraphicsCapabilities ShadowCapableCaps()
{
    GraphicsCapabilities caps;
    caps.hasRenderToTexture = true;
    caps.hasRenderToCubemap = true;
    caps.hasNativeShadowMap = true;
    caps.supportsRenderTextureFormat[kRTFormatDepth] = true;
    caps.npotRenderTargets = 2;
    return caps;
}

// Owns the capabilities and the quality setting that an environment points to. Tests edit them
// directly and ask for a new environment per check.
struct ShadowStateFixture
{
    GraphicsCapabilities caps = ShadowCapableCaps();
    QualitySetting quality;
    // The result holds pointers into this fixture, not copies, so it must not outlive it, and
    // later edits to caps or quality show through it.
    ShadowEnvironment Environment(bool screenSpace = false)
    {
        ShadowEnvironment environment;
        environment.caps = &caps;
        environment.quality = &quality;
        environment.useScreenSpaceShadows = screenSpace;
        return environment;
    }
    ShadowStateFixture()
    {
        // Level 2 permits soft shadows, 1 hard ones only and 0 none, as the tests below show.
        quality.shadows = 2;
        quality.shadowDistance = 50.0f;
    }
};

// The shadow keywords of the mask, as a short text in index order.
std::string ShadowKeywordText(const ShaderKeywordMask& mask)
{
    // Indexed by the distance from kShadowKeywordOff, so the names must match the keyword range in
    // both order and number. A keyword added to the range needs a name here, or the loop reads
    // past the array.
    static const char* const kNames[] = {"OFF", "DEPTH", "SCREEN", "CUBE", "SOFT", "SPLIT", "NATIVE", "SINGLE"};
    std::string text;
    for (int k = kShadowKeywordOff; k <= kShadowKeywordSingleCascade; ++k)
        if (mask.IsEnabled(k))
            text += std::string(text.empty() ? "" : " ") + kNames[k - kShadowKeywordOff];
    return text;
}
}

// The distance is only looked at when the second argument asks for it, so a distance of 0 blocks
// shadows in one call and not in the next.
TEST(ShadowSupportTest, CapsQualityAndDistanceDecide)
{
    ShadowStateFixture f;
    EXPECT_TRUE(ShadowsSupported(f.Environment(), true));
    f.quality.shadowDistance = 0.0f;
    EXPECT_FALSE(ShadowsSupported(f.Environment(), true)) << "a shadow distance of 0 with distance checking";
    EXPECT_TRUE(ShadowsSupported(f.Environment(), false));
    f.quality.shadows = 0;
    EXPECT_FALSE(ShadowsSupported(f.Environment(), false));
    f.quality.shadows = 1;
    // The quality level is back at 1 and the distance isn't checked, which leaves the cube map
    // ability as the one reason to refuse.
    f.caps.hasRenderToCubemap = false;
    EXPECT_FALSE(ShadowsSupported(f.Environment(), false)) << "no cube render targets";
    ShadowEnvironment none;
    EXPECT_FALSE(ShadowsSupported(none, false)) << "no quality level";
}

// After a refusal the changed setting is restored before the next one is tried, so each failed
// check has a single cause.
TEST(ShadowSupportTest, SoftShadowsNeedAllShadowsADistanceAndTheDevice)
{
    ShadowStateFixture f;
    EXPECT_TRUE(SoftShadowsAllowed(f.Environment()));
    f.quality.shadows = 1;
    EXPECT_FALSE(SoftShadowsAllowed(f.Environment())) << "hard shadows only";
    f.quality.shadows = 2;
    f.quality.shadowDistance = 0.0f;
    EXPECT_FALSE(SoftShadowsAllowed(f.Environment()));
    f.quality.shadowDistance = 10.0f;
    f.caps.disableSoftShadows = true;
    EXPECT_FALSE(SoftShadowsAllowed(f.Environment()));
}

// The path is DEPTH, SCREEN or CUBE; SOFT, SPLIT and NATIVE are added to it. Comparing the full
// text also catches a leftover keyword, such as the OFF that the reset puts in.
TEST(ShadowKeywordsTest, EachLightGetsExactlyOnePath)
{
    struct Case
    {
        const char* name;
        int32_t lightType;
        int32_t shadowType;
        bool screenSpace;
        bool soft;
        int32_t projection;
        bool native;
        bool useScreenSpace;
        const char* expected;
    };
    // SPLIT needs a shadowed directional light with projection 1: the spot rows use that
    // projection too and don't get it, nor does the directional row of shadow type 0. The last two
    // rows differ from each other in the environment's screen-space switch as well, and NATIVE
    // appears where that is off.
    const Case cases[] = {
        {"hard spot", kShadowStateSpot, 1, false, true, 1, true, false, "DEPTH NATIVE"},
        {"spot without native maps", kShadowStateSpot, 1, false, true, 1, false, false, "DEPTH"},
        {"soft spot allowed", kShadowStateSpot, 2, false, true, 1, true, false, "DEPTH SOFT NATIVE"},
        {"soft spot not allowed", kShadowStateSpot, 2, false, false, 1, true, false, "DEPTH NATIVE"},
        {"point never native", kShadowStatePoint, 2, false, true, 1, true, false, "CUBE SOFT"},
        {"stable directional", kShadowStateDirectional, 1, false, false, 1, true, false, "DEPTH SPLIT NATIVE"},
        {"close-fit directional", kShadowStateDirectional, 1, false, false, 0, true, false, "DEPTH NATIVE"},
        {"directional without shadows", kShadowStateDirectional, 0, false, false, 1, false, false, "DEPTH"},
        {"screen space collected", kShadowStateDirectional, 1, true, false, 1, true, true, "SCREEN SPLIT"},
        {"screen space, native receivers", kShadowStateDirectional, 1, true, false, 0, true, false, "SCREEN NATIVE"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        ShadowStateFixture f;
        f.quality.shadowProjection = test.projection;
        f.caps.hasNativeShadowMap = test.native;
        ShaderKeywordMask mask;
        ResetShadowKeywords(mask);
        mask.Enable(kShadowKeywordSingleCascade);
        SetShadowKeywords(mask, test.lightType, test.shadowType, test.screenSpace, test.soft,
                          f.Environment(test.useScreenSpace));
        // Cascade constants own this keyword, not the light path, so it is taken out before the
        // comparison and the expected texts needn't mention it.
        mask.Disable(kShadowKeywordSingleCascade);
        EXPECT_EQ(ShadowKeywordText(mask), test.expected);
    }
}

// Keywords 0 and 40 lie on either side of the shadow range, so a reset that cleared the whole
// mask, or ran past an end of the range, would be noticed.
TEST(ShadowKeywordsTest, ResetLeavesOnlyOffAndOtherKeywordsAlone)
{
    ShaderKeywordMask mask;
    for (int k = kShadowKeywordOff; k <= kShadowKeywordSingleCascade; ++k)
        mask.Enable(k);
    mask.Enable(0);
    mask.Enable(40);
    ResetShadowKeywords(mask);
    EXPECT_EQ(ShadowKeywordText(mask), "OFF");
    EXPECT_TRUE(mask.IsEnabled(0));
    EXPECT_TRUE(mask.IsEnabled(40));
}

// The inputs are chosen so that a mixed-up index shows: each matrix carries its own number as its
// x translation, and the sphere components run from 1 to 16.
TEST(ShadowCascadeConstantsTest, MatricesSplitsSpheresAndScalesReachTheBlock)
{
    BuiltinShaderParamValues values;
    Matrix4x4f matrices[4];
    for (int k = 0; k < 4; ++k)
    {
        // Cascade k covers k + 1 times the width of cascade 0, so its x scale shrinks to 1 / (k +
        // 1).
        matrices[k].SetScale(Vector3f(1.0f / (k + 1), 1.0f, 1.0f));
        matrices[k].Get(0, 3) = static_cast<float>(k);
    }
    const float splits[5] = {0.3f, 5.0f, 10.0f, 20.0f, 40.0f};
    const Vector4f spheres[4] = {Vector4f(1, 2, 3, 4), Vector4f(5, 6, 7, 8), Vector4f(9, 10, 11, 12),
                                 Vector4f(13, 14, 15, 16)};
    ShaderKeywordMask mask;
    SetCascadeShaderConstants(values, matrices, 4, splits, spheres, mask);
    EXPECT_FALSE(mask.IsEnabled(kShadowKeywordSingleCascade)) << "four cascades clear it";
    auto vector = [&](const char* name) { return values.GetVectorParam(GetShadowBuiltinVectorIndex(name)); };
    EXPECT_FLOAT_EQ(values.GetMatrixParam(GetShadowBuiltinMatrixIndex("_World2Shadow2")).Get(0, 3), 2.0f);
    // Five boundaries make four intervals: the near values are splits 0 to 3 and the far values
    // splits 1 to 4, so neighbouring cascades share a boundary.
    EXPECT_FLOAT_EQ(vector("_LightSplitsNear").x, 0.3f);
    EXPECT_FLOAT_EQ(vector("_LightSplitsNear").w, 20.0f);
    EXPECT_FLOAT_EQ(vector("_LightSplitsFar").x, 5.0f);
    EXPECT_FLOAT_EQ(vector("_LightSplitsFar").w, 40.0f);
    EXPECT_FLOAT_EQ(vector("kestrum_ShadowSplitSpheres2").y, 10.0f);
    const Vector4f radii = vector("kestrum_ShadowSplitSqRadii");
    // The radii are the spheres' w components passed on as they are. They must be squared already
    // when they are handed in; nothing squares them here.
    EXPECT_FLOAT_EQ(radii.x, 4.0f);
    EXPECT_FLOAT_EQ(radii.w, 16.0f);
    const Vector4f scales = vector("kestrum_ShadowCascadeScales");
    EXPECT_FLOAT_EQ(scales.x, 1.0f);
    // The scale is cascade 0's size factor relative to this one: 1 / (1/2) = 2, and 1 / (1/4) = 4
    // for the last.
    EXPECT_NEAR(scales.y, 2.0f, 1e-4f);
    EXPECT_NEAR(scales.w, 4.0f, 1e-4f);

    // The same mask goes in again, so the keyword has to follow the count on every call.
    SetCascadeShaderConstants(values, matrices, 1, splits, spheres, mask);
    EXPECT_TRUE(mask.IsEnabled(kShadowKeywordSingleCascade)) << "one cascade sets it";
}

// The shadow strength is stored inverted in x, so 0.75 becomes 0.25. The fade itself is a line,
// distance * z + w.
TEST(ShadowFadeTest, FadeRunsOverTheLastFifthOfTheDistance)
{
    const Vector4f noFade = ComputeLightShadowData(1000.0f, 0.75f, 50.0f, 0.0f);
    EXPECT_FLOAT_EQ(noFade.x, 0.25f);
    // With a fade distance of 0 the division has no finite result. A slope of 0 and an offset of 1
    // then give the same value at every distance.
    EXPECT_EQ(noFade.y, std::numeric_limits<float>::infinity());
    EXPECT_EQ(noFade.z, 0.0f);
    EXPECT_EQ(noFade.w, 1.0f);

    const Vector4f fade = ComputeLightShadowData(1000.0f, 1.0f, 50.0f, 50.0f);
    EXPECT_FLOAT_EQ(fade.x, 0.0f);
    EXPECT_FLOAT_EQ(fade.y, 20.0f);
    // The slope is 1 / (0.2 * 50) = 0.1, which makes the offset w equal to 1 - 50 * 0.1 = -4.
    EXPECT_FLOAT_EQ(fade.z, 0.1f);
    // Distance 40 (c - 0.2 d) gives 0, distance 50 gives 1.
    EXPECT_NEAR(40.0f * fade.z + fade.w, 0.0f, 1e-5f);
    EXPECT_NEAR(50.0f * fade.z + fade.w, 1.0f, 1e-5f);
}
