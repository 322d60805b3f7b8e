#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/GI/Enlighten/GITextures.h"
#include "Runtime/GI/Enlighten/KestrumGPUTextureAllocator.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Textures/Cubemap.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Tests/Runtime/Rendering/Textures/TextureTestFixture.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using GITexturesTest = kestrum::test::TextureTestFixture<RecordingGfxDevice>;
}

// Each output kind carries its lightmap format and colour space; both start black and hidden.
TEST_F(GITexturesTest, OutputTexturesCarryTheirKindsFormatAndColourSpaceAndStartZeroed)
{
    struct Case
    {
        GITextureType type;
        const char* name;
        int32_t lightmapFormat;
        int32_t colorSpace;
    };
    std::vector<Case> cases = {
        {kGITextureIrradiance, "Kestrum GI SystemTex RGBM", 2, 0},
        {kGITextureDirectionality, "Kestrum GI SystemTex Directionality", 0, 1},
    };
    for (Case& c : cases)
    {
        Texture2D* texture = CreateGITexture(8, 4, c.type, c.name);
        ASSERT_NE(texture, nullptr) << c.name;
        m_Textures.push_back(texture);
        EXPECT_EQ(std::string(texture->GetName()), c.name);
        EXPECT_EQ(texture->GetLightmapFormat(), c.lightmapFormat) << c.name;
        EXPECT_EQ(texture->GetStoredColorSpace(), c.colorSpace) << c.name;
        EXPECT_EQ(texture->GetHideFlags(), 61) << c.name;
        EXPECT_EQ(texture->GetDataWidth(), 8) << c.name;
        EXPECT_EQ(texture->GetDataHeight(), 4) << c.name;
        EXPECT_FALSE(texture->HasMipMap()) << c.name;
        std::vector<ColorRGBA32> pixels(32, ColorRGBA32(1, 2, 3, 4));
        ASSERT_TRUE(texture->GetPixels32Rect(0, 0, 8, 4, 0, pixels.data(), 0)) << c.name;
        for (const ColorRGBA32& pixel : pixels)
            EXPECT_TRUE(pixel.r == 0 && pixel.g == 0 && pixel.b == 0 && pixel.a == 0) << c.name;
    }
}

// The kit is given no cube-map texture, so the engine cube map made for it is kept by the
// allocator and destroyed when the allocator lets its cube maps go.
TEST_F(GITexturesTest, ACubeMapRequestGivesTheKitNothingAndKeepsTheCubeMapItMade)
{
    KestrumGPUTextureAllocator allocator;
    kestrum::test::LogEntryRecorder log;
    EXPECT_EQ(allocator.CreateCubeMapTexture(16), nullptr);
    ASSERT_EQ(allocator.GetCubemapInstanceIDs().size(), 1u);
    int32_t instanceID = allocator.GetCubemapInstanceIDs()[0];
    auto* cube = dynamic_cast<Cubemap*>(InstanceIDToObject(instanceID));
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(std::string(cube->GetName()), "Kestrum GI cubemap");
    EXPECT_EQ(cube->GetDataWidth(), 16);
    EXPECT_TRUE(cube->HasMipMap());
    EXPECT_EQ(cube->GetSettings().m_FilterMode, 2);
    EXPECT_EQ(cube->GetLightmapFormat(), 2);
    EXPECT_EQ(log.Count(), 0);
    allocator.ReleaseCubemaps();
    EXPECT_EQ(InstanceIDToObject(instanceID), nullptr);
    EXPECT_TRUE(allocator.GetCubemapInstanceIDs().empty());
}

TEST_F(GITexturesTest, ACubeMapThatCannotBeMadeIsLogged)
{
    KestrumGPUTextureAllocator allocator;
    kestrum::test::LogEntryRecorder log;
    EXPECT_EQ(allocator.CreateCubeMapTexture(0), nullptr);
    EXPECT_TRUE(allocator.GetCubemapInstanceIDs().empty());
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "Error allocating texture for dynamic cubemap.");
}
