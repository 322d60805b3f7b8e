/*
 * Builds lights with known values, runs the functions that turn them into shader constants, and
 * reads the results back from a null graphics device that the fixture installs as the current one.
 * A light's derived values feed its vertex record, the records or light pointers feed the setup
 * functions, and these write vectors and matrices to the device and keywords to a shared state
 * object. Constants and keywords persist between calls, so several tests call twice to see what is
 * replaced and what is kept. Derived values have to be recomputed after a light's fields change,
 * before its record is read.
 */
#include "Runtime/Rendering/Lighting/ForwardLightConstants.h"

#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/NullGfxDevice.h"
#include "Runtime/Rendering/Lighting/ActiveLights.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Rendering/RenderLoops/ForwardLightRecord.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// These numbers are stored in m_Type and come back in the type field of the vertex record.
constexpr int32_t kConstantsSpot = 0;
constexpr int32_t kConstantsDirectional = 1;
constexpr int32_t kConstantsPoint = 2;
constexpr int32_t kConstantsArea = 3;

// A light at the position, looking along +z, range 10, spot angle 60.
std::unique_ptr<SharedLightData> MakeConstantsLight(int32_t type, const Vector3f& position)
{
    auto light = std::make_unique<SharedLightData>();
    light->m_Type = type;
    light->m_Range = 10.0f;
    light->m_SpotAngle = 60.0f;
    light->m_Color = ColorRGBAf(0.5f, 0.25f, 1.0f, 0.5f);
    light->m_Intensity = 2.0f;
    // The matrix is world to local. It is a plain translation by the negated position, which
    // leaves the light facing +z.
    light->SetTransform(position, Matrix4x4f().SetTranslate(-position));
    // Comes last because it works from the fields set above; the vertex record is read after it.
    light->ComputeDerivedValues();
    return light;
}

class ForwardLightConstantsTest : public ::testing::Test
{
protected:
    // Names and keywords are set up before any lookup by name. The previous device is remembered
    // before m_Device takes its place.
    void SetUp() override
    {
        InitBuiltinParamNames();
        InitShaderKeywords();
        m_Previous = GetGfxDevice();
        SetGfxDevice(&m_Device);
    }
    // m_Device is destroyed with the fixture, so the global pointer must stop referring to it
    // here.
    void TearDown() override { SetGfxDevice(m_Previous); }

    // An unknown name fails the test and answers a vector of -9, so the device is not read at
    // index -1. EXPECT is used because ASSERT needs a function that returns void.
    Vector4f Vector(const char* name) const
    {
        int index = -1;
        EXPECT_TRUE(FindBuiltinVectorParam(name, &index)) << name;
        return index >= 0 ? m_Device.GetBuiltinParamValues().GetVectorParam(index) : Vector4f(-9, -9, -9, -9);
    }
    void SetVectorByName(const char* name, const Vector4f& value)
    {
        int index = -1;
        ASSERT_TRUE(FindBuiltinVectorParam(name, &index));
        m_Device.GetBuiltinParamValues().SetVectorParam(index, value);
    }
    Matrix4x4f LightMatrix() const
    {
        int index = -1;
        EXPECT_TRUE(FindBuiltinMatrixParam("_LightMatrix0", &index));
        return m_Device.GetBuiltinParamValues().GetMatrixParam(index);
    }
    // Turns the enabled keywords into one string; the expected strings in these tests list them
    // alphabetically, separated by spaces.
    std::string Keywords() const { return GetShaderKeywordString(m_State.keywords).c_str(); }

    NullGfxDevice m_Device;
    GfxDevice* m_Previous = nullptr;
    GlobalShaderState m_State;
};

void ExpectConstantsVector(const Vector4f& actual, const Vector4f& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
    EXPECT_NEAR(actual.w, expected.w, 1e-5f);
}

TEST_F(ForwardLightConstantsTest, TheVertexRecordOfEachLightType)
{
    const Vector3f at(1, 2, 3);
    struct Case
    {
        int32_t type;
        Vector4f position;
        Vector4f spotDirection;
        float quadratic;
        float spotAngle;
    };
    // A w of 1 marks a position and a w of 0 a direction, so the directional light stores its +z
    // axis where the others store (1, 2, 3). Lights that are not spots get a spot angle of -1 and
    // a placeholder direction along x.
    const Case cases[] = {
        {kConstantsSpot, Vector4f(1, 2, 3, 1), Vector4f(0, 0, 1, 0), 0.25f, 60.0f},
        {kConstantsDirectional, Vector4f(0, 0, 1, 0), Vector4f(1, 0, 0, 0), 0.0f, -1.0f},
        {kConstantsPoint, Vector4f(1, 2, 3, 1), Vector4f(1, 0, 0, 0), 0.25f, -1.0f},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.type);
        const auto light = MakeConstantsLight(test.type, at);
        const VertexLightRecord& record = light->GetVertexLightRecord();
        ExpectConstantsVector(record.position, test.position);
        ExpectConstantsVector(record.spotDirection, test.spotDirection);
        // Gamma space: colour times intensity unconverted, alpha intensity times alpha.
        ExpectConstantsVector(record.color, Vector4f(1.0f, 0.5f, 2.0f, 1.0f));
        EXPECT_EQ(record.range, 10.0f);
        EXPECT_FLOAT_EQ(record.quadraticAttenuation, test.quadratic);
        EXPECT_EQ(record.spotAngle, test.spotAngle);
        EXPECT_EQ(record.type, test.type);
    }
}

TEST_F(ForwardLightConstantsTest, AreaAndUnknownLightsFillOnlyColourRangeAndType)
{
    auto light = MakeConstantsLight(kConstantsArea, Vector3f(1, 2, 3));
    VertexLightRecord record;
    // The sevens mark fields that have to be left alone. A caller that reuses a record for an area
    // light keeps the old position in it.
    record.position = Vector4f(7, 7, 7, 7);
    BuildVertexLightRecord(*light, record);
    ExpectConstantsVector(record.position, Vector4f(7, 7, 7, 7));
    EXPECT_EQ(record.type, kConstantsArea);
    ExpectConstantsVector(record.color, Vector4f(1.0f, 0.5f, 2.0f, 1.0f));

    LogEntryRecorder log;
    // Setting the type directly gives a value outside the known four. It is logged once, yet the
    // type is still copied into the record.
    light->m_Type = 7;
    BuildVertexLightRecord(*light, record);
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "Unsupported light type");
    EXPECT_EQ(record.type, 7);
    ExpectConstantsVector(record.position, Vector4f(7, 7, 7, 7));
}

TEST_F(ForwardLightConstantsTest, LightKeywordsFollowTypeAndCookie)
{
    struct Case
    {
        int32_t type;
        const char* expected;
    };
    const Case cases[] = {
        {kConstantsSpot, "FOG_EXP SPOT"},
        {kConstantsDirectional, "DIRECTIONAL FOG_EXP"},
        {kConstantsPoint, "FOG_EXP POINT"},
        {kConstantsArea, "FOG_EXP"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.type);
        m_State.keywords = ShaderKeywordMask();
        // Switches all five light keywords on, so a case passes only if the ones that do not
        // belong to its type are cleared.
        for (int k = 0; k < 5; ++k)
            m_State.keywords.Enable(k);
        m_State.keywords.Enable(GetShaderKeywordIndex("FOG_EXP"));
        const auto light = MakeConstantsLight(test.type, Vector3f(0, 0, 0));
        SetLightKeywords(*light, m_State);
        // The five light keywords are cleared first; others stay.
        EXPECT_EQ(Keywords(), test.expected);
    }
}

TEST_F(ForwardLightConstantsTest, TheLightMatrixOfEachType)
{
    // A point at the light's range along its axis maps to depth 1 for a point light.
    const auto point = MakeConstantsLight(kConstantsPoint, Vector3f(0, 0, 0));
    Matrix4x4f matrix;
    ASSERT_TRUE(ComputeLightMatrix(*point, matrix));
    // The range is 10, so depth is scaled by 1 / 10.
    EXPECT_NEAR(matrix.Get(2, 2), 0.1f, 1e-6f);

    // Spot: row 3 is (0, 0, 2 tan(30°), 0) after the range scale, so w = 2 tan(30°) z / range.
    const auto spot = MakeConstantsLight(kConstantsSpot, Vector3f(0, 0, 0));
    ASSERT_TRUE(ComputeLightMatrix(*spot, matrix));
    // With a range of 10 the entry is 2 * 0.57735 * 0.1, about 0.1155. The zero beside it makes w
    // depend on z alone, which gives the perspective divide.
    EXPECT_NEAR(matrix.Get(3, 2), 2.0f * std::tan(30.0f * 3.14159265f / 180.0f) * 0.1f, 1e-5f);
    EXPECT_EQ(matrix.Get(3, 3), 0.0f);

    // A directional light without a cookie writes nothing, and leaves the previous matrix.
    const auto directional = MakeConstantsLight(kConstantsDirectional, Vector3f(0, 0, 0));
    EXPECT_FALSE(ComputeLightMatrix(*directional, matrix));
    // Puts a known matrix on the device first, so that the directional call can be seen to leave
    // it in place. The comparison is byte for byte, with no tolerance.
    SetLightMatrix(*point);
    const Matrix4x4f previous = LightMatrix();
    SetLightMatrix(*directional);
    const Matrix4x4f after = LightMatrix();
    EXPECT_EQ(std::memcmp(&previous, &after, sizeof(Matrix4x4f)), 0);
    const auto area = MakeConstantsLight(kConstantsArea, Vector3f(0, 0, 0));
    EXPECT_FALSE(ComputeLightMatrix(*area, matrix));
}

TEST_F(ForwardLightConstantsTest, AnAddLightSetsPositionColourAndKeyword)
{
    const auto point = MakeConstantsLight(kConstantsPoint, Vector3f(1, 2, 3));
    // The last argument is the fade: colour times intensity is (1, 0.5, 2, 1), and half of that is
    // expected.
    SetupForwardAddLight(*point, m_State, 0.5f);
    ExpectConstantsVector(Vector("_WorldSpaceLightPos0"), Vector4f(1, 2, 3, 1));
    ExpectConstantsVector(Vector("_LightColor0"), Vector4f(0.5f, 0.25f, 1.0f, 0.5f));
    EXPECT_EQ(Keywords(), "POINT");

    const auto directional = MakeConstantsLight(kConstantsDirectional, Vector3f(1, 2, 3));
    SetupForwardAddLight(*directional, m_State, 1.0f);
    // Here the vector points towards the light, opposite to its +z axis, whereas the vertex record
    // keeps the axis itself.
    ExpectConstantsVector(Vector("_WorldSpaceLightPos0"), Vector4f(0, 0, -1, 0));
    // The same state object is used for both calls, so POINT from the first one has to be cleared.
    EXPECT_EQ(Keywords(), "DIRECTIONAL");
}

TEST_F(ForwardLightConstantsTest, EightVertexLightsWithoutLightsAreSwitchedOff)
{
    // Fills the eight slots with stale values, because slots without a light must be overwritten
    // and not skipped.
    for (int i = 0; i < 8; ++i)
    {
        const std::string name = "kestrum_LightPosition" + std::to_string(i);
        SetVectorByName(name.c_str(), Vector4f(5, 5, 5, 1));
        SetVectorByName(("kestrum_LightColor" + std::to_string(i)).c_str(), Vector4f(1, 1, 1, 1));
    }
    m_State.keywords.Enable(GetShaderKeywordIndex("POINT"));
    // With a count of zero the record pointer is not needed and may be null.
    SetupVertexLights(0, nullptr, m_State);
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        ExpectConstantsVector(Vector(("kestrum_LightPosition" + std::to_string(i)).c_str()), Vector4f(0, 0, 1, 0));
        ExpectConstantsVector(Vector(("kestrum_LightColor" + std::to_string(i)).c_str()), Vector4f(0, 0, 0, 0));
    }
    // The first component is the number of vertex lights, 0 here and 3 in the next test.
    ExpectConstantsVector(Vector("kestrum_VertexLightParams"), Vector4f(0, 0, 1, 0));
    EXPECT_EQ(Keywords(), "");
}

TEST_F(ForwardLightConstantsTest, VertexLightsAreInViewSpaceWithTheirAttenuation)
{
    Matrix4x4f view;
    view.SetTranslate(Vector3f(0, 0, -5));
    m_Device.SetViewMatrix(view);
    auto spot = MakeConstantsLight(kConstantsSpot, Vector3f(1, 0, 0));
    auto flatSpot = MakeConstantsLight(kConstantsSpot, Vector3f(0, 1, 0));
    flatSpot->m_SpotAngle = 0.0f;
    // The record is derived from the angle, so it has to be rebuilt after the angle changes and
    // before it is copied below.
    flatSpot->ComputeDerivedValues();
    const auto directional = MakeConstantsLight(kConstantsDirectional, Vector3f(0, 0, 0));
    const VertexLightRecord records[] = {spot->GetVertexLightRecord(), flatSpot->GetVertexLightRecord(),
                                         directional->GetVertexLightRecord()};
    SetupVertexLights(3, records, m_State);
    // The view moves the world by -5 along z, which takes the light from (1, 0, 0) to (1, 0, -5).
    ExpectConstantsVector(Vector("kestrum_LightPosition0"), Vector4f(1, 0, -5, 1));
    // The direction is stored negated, pointing back towards the light, as is the directional
    // light's position further down.
    ExpectConstantsVector(Vector("kestrum_SpotDirection0"), Vector4f(0, 0, -1, 0));
    const float cosHalf = std::cos(30.0f * 3.14159265f / 180.0f);
    const float cosQuarter = std::cos(15.0f * 3.14159265f / 180.0f);
    // The first two values are the cosine of half the angle and the inverse width of the falloff
    // up to a quarter of it: 0.8660 and 1 / (0.9659 - 0.8660), about 10.01. The last is the range
    // squared, 10 * 10.
    ExpectConstantsVector(Vector("kestrum_LightAtten0"), Vector4f(cosHalf, 1.0f / (cosQuarter - cosHalf), 0.25f, 100));
    // A spot of angle 0 is lit as a point.
    ExpectConstantsVector(Vector("kestrum_LightAtten1"), Vector4f(-1, 1, 0.25f, 100));
    ExpectConstantsVector(Vector("kestrum_SpotDirection1"), Vector4f(0, 0, 1, 0));
    ExpectConstantsVector(Vector("kestrum_LightPosition2"), Vector4f(0, 0, -1, 0));
    ExpectConstantsVector(Vector("kestrum_VertexLightParams"), Vector4f(3, 0, 1, 0));
    // One real spot among the lights is enough to choose SPOT for the whole set.
    EXPECT_EQ(Keywords(), "SPOT");

    // Only a point and a directional light: POINT.
    const VertexLightRecord pointAndDirectional[] = {records[1], records[2]};
    SetupVertexLights(2, pointAndDirectional, m_State);
    EXPECT_EQ(Keywords(), "POINT");
    SetupVertexLights(1, &records[2], m_State);
    // A directional light alone needs neither keyword, and POINT from the call before is removed.
    EXPECT_EQ(Keywords(), "");
}

TEST_F(ForwardLightConstantsTest, VertexLightsFromTheListTakeTheirFadeAndAlphaOne)
{
    const auto point = MakeConstantsLight(kConstantsPoint, Vector3f(0, 0, 0));
    ActiveLight light;
    light.lightData = point.get();
    light.fade = 0.5f;
    const ActiveLight* lights[] = {&light};
    SetupVertexLightsFromList(1, lights, m_State);
    // The fade halves the colour (1, 0.5, 2), but alpha is fixed at 1; scaled like the rest it
    // would be 0.5.
    ExpectConstantsVector(Vector("kestrum_LightColor0"), Vector4f(0.5f, 0.25f, 1.0f, 1.0f));
}

// A block followed by its light pointers, as the selection lays it out.
struct ConstantsBlockBuffer
{
    // The block has to come first with the pointer array right behind it, since the setup function
    // receives only the block and finds the pointers from there.
    ForwardLightsBlock block;
    const ActiveLight* lights[8];
};

TEST_F(ForwardLightConstantsTest, TheBasePassPacksFourVertexLightsAndTheMainLight)
{
    std::vector<std::unique_ptr<SharedLightData>> data;
    // Sized up front, so the addresses taken from it further down stay valid. The light data
    // itself is owned by the vector above, which has to outlive these raw pointers.
    std::vector<ActiveLight> lights(4);
    for (int i = 0; i < 4; ++i)
    {
        data.push_back(MakeConstantsLight(kConstantsPoint, Vector3f(static_cast<float>(i), 1, 2)));
        lights[static_cast<size_t>(i)].lightData = data.back().get();
    }
    const auto sun = MakeConstantsLight(kConstantsDirectional, Vector3f(0, 0, 0));
    ActiveLight main;
    main.lightData = sun.get();

    ConstantsBlockBuffer buffer;
    buffer.block.sh.SetZero();
    buffer.block.mainLight = &main;
    // The pointers list add lights first and vertex lights after them, so with one and three the
    // vertex lights are entries 1 to 3.
    buffer.block.addLightCount = 1;
    buffer.block.vertexLightCount = 3;
    buffer.block.lastAddLightFade = 0.25f;
    buffer.block.lastVertexLightFade = 0.5f;
    for (int i = 0; i < 4; ++i)
        buffer.lights[i] = &lights[static_cast<size_t>(i)];
    SetupForwardBaseLights(buffer.block, m_State);
    // Vertex lights are lights 1 to 3: the first is the fading add light's copy (1 - 0.25), the
    // last takes the last vertex fade, the fourth slot is empty.
    ExpectConstantsVector(Vector("kestrum_4LightPosX0"), Vector4f(1, 2, 3, 0));
    ExpectConstantsVector(Vector("kestrum_4LightPosY0"), Vector4f(1, 1, 1, 0));
    ExpectConstantsVector(Vector("kestrum_4LightAtten0"), Vector4f(0.25f, 0.25f, 0.25f, 1));
    // The colour before fading is (1, 0.5, 2, 1). The first vertex light takes 1 - 0.25 = 0.75 of
    // it, the second all of it and the third 0.5.
    ExpectConstantsVector(Vector("kestrum_LightColor0"), Vector4f(0.75f, 0.375f, 1.5f, 0.75f));
    ExpectConstantsVector(Vector("kestrum_LightColor1"), Vector4f(1.0f, 0.5f, 2.0f, 1.0f));
    ExpectConstantsVector(Vector("kestrum_LightColor2"), Vector4f(0.5f, 0.25f, 1.0f, 0.5f));
    ExpectConstantsVector(Vector("kestrum_LightColor3"), Vector4f(0, 0, 0, 0));
    ExpectConstantsVector(Vector("_WorldSpaceLightPos0"), Vector4f(0, 0, -1, 0));
    ExpectConstantsVector(Vector("_LightColor0"), Vector4f(1.0f, 0.5f, 2.0f, 1.0f));
    EXPECT_EQ(Keywords(), "DIRECTIONAL VERTEXLIGHT_ON");

    // Without a main light or vertex lights: _LightColor0 zero, the light keywords kept.
    buffer.block.mainLight = nullptr;
    buffer.block.addLightCount = 0;
    buffer.block.vertexLightCount = 0;
    SetupForwardBaseLights(buffer.block, m_State);
    ExpectConstantsVector(Vector("_LightColor0"), Vector4f(0, 0, 0, 0));
    // With no vertex lights the packed positions are not rewritten and keep the values of the
    // previous call. VERTEXLIGHT_ON is what tells a shader whether they apply, and it has been
    // cleared.
    ExpectConstantsVector(Vector("kestrum_4LightPosX0"), Vector4f(1, 2, 3, 0));
    EXPECT_EQ(Keywords(), "DIRECTIONAL");
}

TEST_F(ForwardLightConstantsTest, TheScissorIsTheLightRectangleInViewportPixels)
{
    const float rect[4] = {0.25f, 0.5f, 0.5f, 0.25f};
    const RectInt viewport{10, 20, 64, 32};
    // The rectangle is x, y, width and height as fractions of the viewport: 0.25 * 64 + 10 = 26,
    // 0.5 * 32 + 20 = 36, then 32 by 8 pixels. With the flag set, the viewport's origin is left
    // out, giving 16 and 16.
    EXPECT_EQ(ComputeLightScissorRect(rect, viewport, false), (RectInt{26, 36, 32, 8}));
    EXPECT_EQ(ComputeLightScissorRect(rect, viewport, true), (RectInt{16, 16, 32, 8}));
    SetLightScissorRect(rect, viewport, false, m_Device);
    EXPECT_TRUE(m_Device.IsScissorEnabled());
    // The first argument says whether a scissor was active before: false switches the test off and
    // the rectangle is unused, true puts the given rectangle back.
    RestoreScissorRect(false, RectInt{}, m_Device);
    EXPECT_FALSE(m_Device.IsScissorEnabled());
    RestoreScissorRect(true, RectInt{1, 2, 3, 4}, m_Device);
    EXPECT_EQ(m_Device.GetScissorRect(), (RectInt{1, 2, 3, 4}));
}
}
