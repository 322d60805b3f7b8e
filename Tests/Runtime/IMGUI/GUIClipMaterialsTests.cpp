// The clip materials: made once, hidden, carrying the clip mask, and the device's clip matrix
// following every clip rect the GUI sets.

#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/IMGUI/GUIClipMask.h"
#include "Runtime/IMGUI/GUIClipMaterials.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Rendering/Textures/TextureTestFixture.h"

#include <gtest/gtest.h>

class GUIClipMaterialsTest : public kestrum::test::TextureTestFixture<RecordingGfxDevice>
{
protected:
    void TearDown() override
    {
        // The clip rect outlives a single test, so it is put back to an empty one. This happens
        // before the base TearDown because setting the rect also writes to the device.
        SetGUIClipRect(Rectf(0.0f, 0.0f, 0.0f, 0.0f));
        kestrum::test::TextureTestFixture<RecordingGfxDevice>::TearDown();
    }
};

TEST_F(GUIClipMaterialsTest, BothMaterialsAreMadeOnceHiddenWithTheMask)
{
    Material* texture = GetGUIClipMaterial();
    Material* text = GetGUIClipTextMaterial();
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(text, nullptr);
    // Guards the repeat checks below, which would also pass if both getters returned one shared
    // material.
    EXPECT_NE(texture, text);
    EXPECT_EQ(GetGUIClipMaterial(), texture);
    EXPECT_EQ(GetGUIClipTextMaterial(), text);
    Texture2D* mask = GetGUIClipMaskTexture();
    m_Textures.push_back(mask);
    const FastPropertyName clipTexture(FastPropertyName::LookupOrRegister("_GUIClipTexture"));
    for (Material* material : {texture, text})
    {
        EXPECT_EQ(material->GetHideFlags(), 61);
        EXPECT_EQ(material->GetTexture(clipTexture), mask);
    }
    EXPECT_STREQ(texture->GetShader()->GetName(), "Hidden/Internal-GUITextureClip");
    EXPECT_STREQ(text->GetShader()->GetName(), "Hidden/Internal-GUITextureClipText");
}

TEST_F(GUIClipMaterialsTest, TheDeviceClipMatrixFollowsTheClipRect)
{
    // The names are set up before one of them is looked up. The lookup is asserted because the
    // index it fills in selects the matrix below.
    InitBuiltinParamNames();
    int index = -1;
    ASSERT_TRUE(FindBuiltinMatrixParam("_GUIClipTextureMatrix", &index));
    SetGUIClipRect(Rectf(10.0f, 20.0f, 100.0f, 50.0f));
    // No draw is issued in between: setting the rect alone has to bring the matrix to the device.
    const Matrix4x4f& uploaded = GetGfxDevice()->GetBuiltinParamValues().GetMatrixParam(index);
    // The rect's corners land on texels 1 and 15 of the 16-texel mask.
    auto mapped = [&](float x, float y, int row) {
        // One row of the matrix applied to the point (x, y, 0, 1); column 2 is left out because z
        // is 0.
        return uploaded.Get(row, 0) * x + uploaded.Get(row, 1) * y + uploaded.Get(row, 3);
    };
    // Texel 1 of 16 is 0.0625 and texel 15 is 0.9375, so the rect covers exactly the opaque 14
    // texels of the mask.
    EXPECT_FLOAT_EQ(mapped(10.0f, 20.0f, 0), 0.0625f);
    EXPECT_FLOAT_EQ(mapped(10.0f, 20.0f, 1), 0.0625f);
    // The far corner is the origin plus the size: 10 + 100 and 20 + 50.
    EXPECT_FLOAT_EQ(mapped(110.0f, 70.0f, 0), 0.9375f);
    EXPECT_FLOAT_EQ(mapped(110.0f, 70.0f, 1), 0.9375f);
}
