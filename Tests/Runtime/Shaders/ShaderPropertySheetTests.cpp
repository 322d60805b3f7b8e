#include "Runtime/Shaders/ShaderPropertySheet.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Tests/Runtime/Shaders/ShaderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kestrum::test;

namespace
{
class ShaderPropertySheetTest : public ShaderRegistriesTest
{
protected:
    void SetUp() override
    {
        ShaderRegistriesTest::SetUp();
        m_Settings = KS_NEW(PlayerSettings, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        SetManagerInSlot(kPlayerSettingsSlot, m_Settings);
        m_Color.Init("_Color");
        m_Offset.Init("_Offset");
    }
    void TearDown() override
    {
        SetManagerInSlot(kPlayerSettingsSlot, nullptr);
        KS_DELETE(m_Settings, MemoryLabel::BaseObject);
        GetGraphicsCaps().supportsLinearRendering = false;
    }
    void RenderLinear()
    {
        GetGraphicsCaps().supportsLinearRendering = true;
        m_Settings->m_ActiveColorSpace = 1;
    }

    PlayerSettings* m_Settings = nullptr;
    FastPropertyName m_Color;
    FastPropertyName m_Offset;
};

TEST_F(ShaderPropertySheetTest, VectorsAreFoundOrAppendedAndKeepTheirOffsets)
{
    ShaderPropertySheet sheet(MemoryLabel::Shader);
    sheet.Reserve(4);
    sheet.SetVector(m_Color, Vector4f(1, 2, 3, 4), 0);
    sheet.SetVector(m_Offset, Vector4f(5, 6, 7, 8), 0);
    EXPECT_EQ(sheet.GetPropertyCount(), 2);
    EXPECT_EQ(sheet.FindVectorOffset(m_Color), 0);
    EXPECT_EQ(sheet.FindVectorOffset(m_Offset), 16);
    EXPECT_EQ(sheet.FindVectorOffset(FastPropertyName(12345)), -1);

    sheet.SetVector(m_Color, Vector4f(9, 9, 9, 9), 0);
    EXPECT_EQ(sheet.GetPropertyCount(), 2);
    EXPECT_EQ(sheet.FindVectorOffset(m_Color), 0);
    EXPECT_EQ(sheet.GetNameAt(0), m_Color);
    const Vector4f value = sheet.GetVectorAt(0);
    EXPECT_TRUE(value.x == 9 && value.w == 9);
}

TEST_F(ShaderPropertySheetTest, ColoursAreStoredLinearWhileTheProjectRendersLinear)
{
    RenderLinear();
    ShaderPropertySheet sheet(MemoryLabel::Shader);
    sheet.SetVector(m_Color, Vector4f(0.5f, 1.0f, 2.0f, 0.5f), ShaderPropertySheet::kColorFlag);
    const Vector4f read = sheet.GetVectorAt(0);
    EXPECT_NEAR(read.x, 0.5f, 1e-5f) << "read back in gamma space";
    EXPECT_EQ(read.y, 1.0f);
    EXPECT_NEAR(read.z, 2.0f, 1e-5f);
    EXPECT_EQ(read.w, 0.5f);

    // The stored value, seen with the conversion off.
    m_Settings->m_ActiveColorSpace = 0;
    const Vector4f stored = sheet.GetVectorAt(0);
    EXPECT_NEAR(stored.x, std::pow((0.5f + 0.055f) / 1.055f, 2.4f), 1e-6f);
    EXPECT_EQ(stored.y, 1.0f);
    EXPECT_NEAR(stored.z, std::pow(2.0f, 2.2f), 1e-5f);
    EXPECT_EQ(stored.w, 0.5f) << "alpha is never converted";

    // A flag given once stays: a later plain set still converts.
    RenderLinear();
    sheet.SetVector(m_Offset, Vector4f(0.5f, 0, 0, 0), 0);
    sheet.SetVector(m_Offset, Vector4f(0.5f, 0, 0, 0), ShaderPropertySheet::kColorFlag);
    sheet.SetVector(m_Offset, Vector4f(0.5f, 0, 0, 0), 0);
    EXPECT_EQ(sheet.GetFlagsAt(1), ShaderPropertySheet::kColorFlag);
    m_Settings->m_ActiveColorSpace = 0;
    EXPECT_NEAR(sheet.GetVectorAt(1).x, stored.x, 1e-6f);

    // In gamma space nothing is converted.
    sheet.SetVector(m_Color, Vector4f(0.5f, 0.5f, 0.5f, 0.5f), ShaderPropertySheet::kColorFlag);
    EXPECT_EQ(sheet.GetVectorAt(0).x, 0.5f);
}
}

TEST_F(ShaderPropertySheetTest, FloatAndVectorLookupsSearchOnlyTheirOwnKind)
{
    ShaderPropertySheet sheet(MemoryLabel::Shader);
    // A vector only: the float lookup must not find it.
    sheet.SetVector(m_Color, Vector4f(1, 2, 3, 4), 0);
    EXPECT_EQ(sheet.FindFloatOffset(m_Color), -1);

    // The same name in both kinds: each lookup gives its own kind's offset.
    sheet.SetFloat(m_Color, 7.5f);
    sheet.SetFloat(m_Offset, 0.25f);
    const int floatOffset = sheet.FindFloatOffset(m_Color);
    const int vectorOffset = sheet.FindVectorOffset(m_Color);
    ASSERT_GE(floatOffset, 0);
    ASSERT_GE(vectorOffset, 0);
    EXPECT_NE(floatOffset, vectorOffset);
    EXPECT_EQ(sheet.FindVectorOffset(m_Offset), -1);
    EXPECT_EQ(sheet.GetPropertyCount(), 3);

    EXPECT_EQ(sheet.GetVectorAt(sheet.GetPropertyCount() - 1), Vector4f(1, 2, 3, 4));
}
