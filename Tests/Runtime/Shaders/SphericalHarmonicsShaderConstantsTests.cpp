/*
 * Checks how SetSHShaderConstants packs the spherical harmonics coefficients of three colour
 * channels into seven shader vectors and writes them to a property sheet and to the current
 * device. One test gives every coefficient a different number, so that a wrong index changes a
 * result; the other sets one or three at a time to isolate single terms. Both read the sheet by
 * name id, on the fresh registries the base fixture sets up.
 */
#include "Runtime/Shaders/SphericalHarmonicsShaderConstants.h"

#include "Runtime/CoreServices/Math/SphericalHarmonicsL2.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/Shaders/ShaderTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace kestrum::test;

namespace
{
class SHShaderConstantsTest : public ShaderRegistriesTest
{
protected:
    // The device is a local of the test body and is gone by now, so the global pointer must not
    // stay behind.
    void TearDown() override { SetGfxDevice(nullptr); }

    // The vector the sheet holds under "kestrum_SHAr" + k.
    static Vector4f SheetVector(const ShaderPropertySheet& sheet, int k)
    {
        for (int i = 0; i < sheet.GetPropertyCount(); ++i)
        {
            // Searches by id, so the position in the sheet does not matter. 63 + k is also the
            // index under which the device holds the same vector.
            if (sheet.GetNameAt(i).index == 0x40000000 + 63 + k)
                return sheet.GetVectorAt(i);
        }
        // This records a failure without leaving the function, so a value still has to be
        // returned.
        ADD_FAILURE() << "no vector " << k;
        return Vector4f(0, 0, 0, 0);
    }
};

void ExpectVector(const Vector4f& actual, const Vector4f& expected, const std::string& what)
{
    // Exact comparison works because the inputs are small whole numbers or powers of two, which
    // floats hold without rounding.
    EXPECT_TRUE(actual.x == expected.x && actual.y == expected.y && actual.z == expected.z && actual.w == expected.w)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ")";
}

TEST_F(SHShaderConstantsTest, SevenVectorsFromTheCoefficientsIntoTheSheetAndTheDevice)
{
    SphericalHarmonicsL2 sh;
    for (int i = 0; i < SphericalHarmonicsL2::kCoefficientCount; ++i)
        sh.sh[i] = float(i + 1);
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    ShaderPropertySheet sheet(MemoryLabel::Shader);
    // With R[i] = i + 1, SHAr is (R[3], R[1], R[2], R[0] - R[6]) = (4, 2, 3, -6) and SHBr is
    // (R[4], R[5], 3 * R[6], R[7]) = (5, 6, 21, 8). SHC takes coefficient 8 of each channel and a
    // constant 1.
    SetSHShaderConstants(sheet, sh);

    // R[i] = i + 1, G[i] = i + 10, B[i] = i + 19.
    const Vector4f expected[7] = {
        Vector4f(4, 2, 3, 1 - 7), Vector4f(13, 11, 12, 10 - 16), Vector4f(22, 20, 21, 19 - 25),
        Vector4f(5, 6, 3 * 7, 8), Vector4f(14, 15, 3 * 16, 17),  Vector4f(23, 24, 3 * 25, 26),
        Vector4f(9, 18, 27, 1),
    };
    const char* const names[7] = {"kestrum_SHAr", "kestrum_SHAg", "kestrum_SHAb", "kestrum_SHBr",
                                  "kestrum_SHBg", "kestrum_SHBb", "kestrum_SHC"};
    // Stops the test on a wrong count, before the loop indexes the sheet by position.
    ASSERT_EQ(sheet.GetPropertyCount(), 7);
    for (int k = 0; k < 7; ++k)
    {
        EXPECT_STREQ(sheet.GetNameAt(k).GetName(), names[k]);
        EXPECT_EQ(sheet.GetFlagsAt(k), 0);
        ExpectVector(SheetVector(sheet, k), expected[k], std::string("sheet ") + names[k]);
        ExpectVector(device.GetBuiltinParamValues().GetVectorParam(63 + k), expected[k],
                     std::string("device ") + names[k]);
    }

    SetSHShaderConstants(sheet, sh);
    EXPECT_EQ(sheet.GetPropertyCount(), 7) << "the second call finds the seven names";
}

TEST_F(SHShaderConstantsTest, SingleCoefficients)
{
    // A coefficient index of -1 marks an unused slot, and vector picks the one vector a row
    // checks.
    struct Row
    {
        const char* what;
        int coefficients[3];
        float values[3];
        int vector;
        Vector4f expected;
    };
    // R[6] enters twice: a value of 1 gives -1 in SHAr.w and 3 in SHBr.z.
    const Row rows[] = {
        {"R[0] in SHAr", {0, -1, -1}, {1, 0, 0}, 0, Vector4f(0, 0, 0, 1)},
        {"R[0] in SHBr", {0, -1, -1}, {1, 0, 0}, 3, Vector4f(0, 0, 0, 0)},
        {"R[0] in SHAg", {0, -1, -1}, {1, 0, 0}, 1, Vector4f(0, 0, 0, 0)},
        {"R[0] in SHC", {0, -1, -1}, {1, 0, 0}, 6, Vector4f(0, 0, 0, 1)},
        {"R[6] in SHAr", {6, -1, -1}, {1, 0, 0}, 0, Vector4f(0, 0, 0, -1)},
        {"R[6] in SHBr", {6, -1, -1}, {1, 0, 0}, 3, Vector4f(0, 0, 3, 0)},
        {"x[8] in SHC", {8, 17, 26}, {0.5f, 0.25f, 0.125f}, 6, Vector4f(0.5f, 0.25f, 0.125f, 1)},
    };
    for (const Row& row : rows)
    {
        SphericalHarmonicsL2 sh;
        sh.SetZero();
        for (int i = 0; i < 3; ++i)
        {
            if (row.coefficients[i] >= 0)
                sh.sh[row.coefficients[i]] = row.values[i];
        }
        ShaderPropertySheet sheet(MemoryLabel::Shader);
        SetSHShaderConstants(sheet, sh);
        ExpectVector(SheetVector(sheet, row.vector), row.expected, row.what);
    }
}
}
