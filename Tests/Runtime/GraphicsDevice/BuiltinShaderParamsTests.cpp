/*
 * Checks that built-in shader parameter names, their table positions and the value block of a
 * device agree with each other. The name tables are shared state that the fixture builds before
 * each test, and the tests go through them in both directions, from name to index and from index
 * to name. The same indexes then address the vector, matrix and texture values of a fresh
 * recording device.
 */
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class BuiltinShaderParamsTest : public ::testing::Test
{
protected:
    // Runs before each test, also when an earlier test in the process has already built the names,
    // so a repeated call has to be harmless.
    void SetUp() override { InitBuiltinParamNames(); }
};

TEST_F(BuiltinShaderParamsTest, NamesAndAliasesAreFoundInTheirTable)
{
    struct Row
    {
        const char* name;
        bool (*find)(const char*, int*);
        int index;
    };
    // Several names may lead to one position: _World2Shadow and kestrum_World2Shadow0 both give 5,
    // and suffix 3 gives 5 + 3 = 8.
    const Row rows[] = {
        {"kestrum_LightColor0", &FindBuiltinVectorParam, 0},
        {"glstate_light2_position", &FindBuiltinVectorParam, 10},
        {"glstate_light3_attenuation", &FindBuiltinVectorParam, 27},
        {"kestrum_SHAr", &FindBuiltinVectorParam, 63},
        {"kestrum_SHC", &FindBuiltinVectorParam, 69},
        {"kestrum_BillboardCameraParams", &FindBuiltinVectorParam, 117},
        {"kestrum_MatrixV", &FindBuiltinMatrixParam, 0},
        {"_World2Shadow", &FindBuiltinMatrixParam, 5},
        {"kestrum_World2Shadow0", &FindBuiltinMatrixParam, 5},
        {"kestrum_World2Shadow3", &FindBuiltinMatrixParam, 8},
        {"kestrum_CameraInvProjection", &FindBuiltinMatrixParam, 16},
        {"white", &FindBuiltinTexEnvParam, 0},
        {"grey", &FindBuiltinTexEnvParam, 4},
        {"_PlanarReflectionTex2", &FindBuiltinTexEnvParam, 23},
        {"glstate_matrix_mvp", &FindPerDrawMatrixParam, 0},
        {"glstate_matrix_invtrans_modelview0", &FindPerDrawMatrixParam, 5},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        int index = -1;
        EXPECT_TRUE(row.find(row.name, &index));
        EXPECT_EQ(index, row.index);
        // The index pointer is optional, so a caller can ask only whether the name exists.
        EXPECT_TRUE(row.find(row.name, nullptr));
    }
    // A failed lookup must leave the caller's index as it was, hence one variable passes through
    // all the misses and is compared at the end.
    int untouched = 42;
    EXPECT_FALSE(FindBuiltinVectorParam("_time", &untouched)) << "names are case-sensitive";
    EXPECT_FALSE(FindBuiltinVectorParam("kestrum_SHA", &untouched));
    EXPECT_FALSE(FindBuiltinMatrixParam("glstate_matrix_mvp", &untouched)) << "per-draw matrices are apart";
    EXPECT_EQ(untouched, 42);
}

TEST_F(BuiltinShaderParamsTest, EveryTableNameIsFoundAtItsPositionAndInNoOtherTable)
{
    struct Table
    {
        int count;
        const char* (*name)(int);
        bool (*find)(const char*, int*);
    };
    const Table tables[] = {
        {kBuiltinVectorParamCount, &GetBuiltinVectorParamName, &FindBuiltinVectorParam},
        {kBuiltinMatrixParamCount, &GetBuiltinMatrixParamName, &FindBuiltinMatrixParam},
        {kBuiltinTexEnvParamCount, &GetBuiltinTexEnvParamName, &FindBuiltinTexEnvParam},
        {kPerDrawMatrixParamCount, &GetPerDrawMatrixParamName, &FindPerDrawMatrixParam},
    };
    for (const Table& table : tables)
    {
        for (int i = 0; i < table.count; ++i)
        {
            const char* name = table.name(i);
            SCOPED_TRACE(name);
            int index = -1;
            EXPECT_TRUE(table.find(name, &index));
            EXPECT_EQ(index, i);
            int inOthers = 0;
            // Both loops refer to elements of the same array, so comparing addresses skips the
            // table under test. A name found in a second table would have no single meaning.
            for (const Table& other : tables)
                inOthers += (&other != &table && other.find(name, nullptr)) ? 1 : 0;
            EXPECT_EQ(inOthers, 0);
        }
    }
}

TEST_F(BuiltinShaderParamsTest, NamesAreBuiltOnceAndFreedByTheCleanup)
{
    // The fixture has already built the names. One cleanup must undo both calls, which shows that
    // the calls are not counted.
    InitBuiltinParamNames();
    EXPECT_TRUE(AreBuiltinParamNamesInitialized());
    CleanupBuiltinParamNames();
    EXPECT_FALSE(AreBuiltinParamNamesInitialized());
    InitBuiltinParamNames();
    EXPECT_TRUE(FindBuiltinTexEnvParam("bump", nullptr));
}

TEST_F(BuiltinShaderParamsTest, BlockStartsWithLightsAtInfinityAndUnboundTextures)
{
    RecordingGfxDevice device;
    const BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    for (int i = 0; i < kBuiltinVectorParamCount; ++i)
    {
        const Vector4f& v = values.GetVectorParam(i);
        // Positions 8 to 15 start as (1, 0, 0, 0) and the other vectors as zero;
        // glstate_light2_position, at 10, is one of the eight.
        const float x = (i >= 8 && i <= 15) ? 1.0f : 0.0f;
        EXPECT_TRUE(v.x == x && v.y == 0 && v.z == 0 && v.w == 0) << GetBuiltinVectorParamName(i);
    }
    for (int i = 0; i < kBuiltinMatrixParamCount; ++i)
    {
        for (float element : values.GetMatrixParam(i).m_Data)
            EXPECT_EQ(element, 0.0f) << GetBuiltinMatrixParamName(i);
    }
    for (int i = 0; i < kBuiltinTexEnvParamCount; ++i)
    {
        const BuiltinTexEnvValue& t = values.GetTexEnvParam(i);
        EXPECT_TRUE(t.textureID == 0 && t.dimension == 0 && t.declaredDimension == 5 && t.defaultTextureName == -1)
            << GetBuiltinTexEnvParamName(i);
    }

    // Constructing a device does not install it as the current one.
    EXPECT_FALSE(IsGfxDeviceCreated());
    SetGfxDevice(&device);
    EXPECT_EQ(GetGfxDevice(), &device);
    // The device lives on this test's stack, so the global pointer is cleared before the device is
    // destroyed.
    SetGfxDevice(nullptr);
}
}
