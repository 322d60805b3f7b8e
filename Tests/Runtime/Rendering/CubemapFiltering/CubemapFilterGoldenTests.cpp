// Cubemap filtering on the real device: a cube of six flat faces blurred into its mip chain and read
// back face by face, the blend's quad count, and the missing-shader answers.

#include "Runtime/GraphicsDevice/DefaultTextures.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Rendering/CubemapFiltering/CubemapFilter.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Shaders/EngineShaders.h"
#include "Tests/Runtime/Rendering/RealDeviceSceneTest.h"

#include <gtest/gtest.h>

namespace kestrum::test
{
namespace
{
// Level 2 of a 64-pixel cube is 16 pixels wide, so the image read back is 48 x 32.
constexpr int32_t kCubeSize = 64;
// The level read back: blurred twice from level 0.
constexpr int32_t kBlurredLevel = 2;
// Indexed by face, in the order that ClearFaces and ReadLevel count faces.
const ColorRGBAf kFaceColors[6] = {{0.9f, 0.1f, 0.1f, 1.0f}, {0.1f, 0.8f, 0.2f, 1.0f}, {0.1f, 0.2f, 0.9f, 1.0f},
                                   {0.9f, 0.9f, 0.1f, 1.0f}, {0.1f, 0.9f, 0.9f, 1.0f}, {0.9f, 0.2f, 0.9f, 1.0f}};

class CubemapFilterGoldenTest : public RealDeviceSceneTest
{
protected:
    // Runs even when a test stops at a failed assertion, so withheld shaders can't carry over into
    // the next test.
    void TearDown() override
    {
        SetEngineShadersWithheld(false);
        RealDeviceSceneTest::TearDown();
    }
    // Size, dimension, mip and depth settings all come before Create(), which builds the texture
    // from them.
    RenderTexture& NewCube(int32_t size)
    {
        auto* cube = KS_NEW(RenderTexture, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(cube);
        m_Objects.push_back(cube);
        cube->SetWidth(size);
        cube->SetHeight(size);
        cube->SetDimension(kTexDimCube);
        cube->SetMipMap(true);
        // The levels are allocated but not generated automatically, because the filter is what has
        // to fill them.
        cube->SetGenerateMips(false);
        cube->SetDepthFormat(0);
        EXPECT_TRUE(cube->Create());
        return *cube;
    }
    // Every face of level 0 a flat colour.
    void ClearFaces(RenderTexture& cube)
    {
        for (int32_t face = 0; face < 6; ++face)
        {
            // Clear works on the active target, so each face is made active first. Face 5 is still
            // active when the loop ends.
            RenderTexture::SetActive(&cube, 0, face);
            m_Real->Device().Clear(kGfxClearColor, kFaceColors[face], 1.0f, 0);
        }
    }
    // The six faces of a level in a 3 x 2 grid (faces 0-2 on top), rows top-down.
    RGBA8Image ReadLevel(RenderTexture& cube, int32_t mip)
    {
        // The side comes from kCubeSize and not from the cube, so only cubes of that size can be
        // read here.
        const int32_t side = kCubeSize >> mip;
        RGBA8Image image;
        image.width = side * 3;
        image.height = side * 2;
        image.pixels.resize(size_t(image.width) * size_t(image.height) * 4);
        std::vector<uint8_t> face(size_t(side) * size_t(side) * 4);
        for (int32_t f = 0; f < 6; ++f)
        {
            RenderTexture::SetActive(&cube, mip, f);
            EXPECT_TRUE(m_Real->Device().CaptureScreenshot(0, 0, side, side, face.data()));
            // With side 16, face 4 lands at left 16, top 16: second column, second row.
            const int32_t left = (f % 3) * side, top = (f / 3) * side;
            // With side 16, output row 0 takes read row 15, which starts at byte 960 of the face.
            for (int32_t row = 0; row < side; ++row)
            {
                // Read rows come bottom-up.
                const uint8_t* from = &face[size_t(side - 1 - row) * size_t(side) * 4];
                std::copy(from, from + side * 4,
                          &image.pixels[(size_t(top + row) * size_t(image.width) + size_t(left)) * 4]);
            }
        }
        // Keeps the cube's last face from staying the active target after the read.
        RenderTexture::SetActive(nullptr);
        return image;
    }
};

TEST_F(CubemapFilterGoldenTest, AFilteredChainBlursFacesIntoTheirNeighbours)
{
    RenderTexture& a = NewCube(kCubeSize);
    RenderTexture& b = NewCube(kCubeSize);
    GfxDeviceGLES& device = m_Real->Device();
    device.BeginFrame();
    ClearFaces(a);
    // 0x3f selects all six faces. Last level 8 lies past the end of this cube's chain, which stops
    // at level 6 with one pixel, and the call still reports a complete chain.
    EXPECT_EQ(CubemapFilter::FilterMips(&a, &b, 0, 0x3f, 1, 8, true), CubemapFilterResult::kComplete);
    // B holds the gathered blur chain, A the levels resampled along the roughness curve.
    const RGBA8Image level = ReadLevel(b, kBlurredLevel);
    device.EndFrame();
    // The centre of each face keeps its colour; its edges take some of the neighbours'.
    const int32_t side = kCubeSize >> kBlurredLevel;
    for (int32_t f = 0; f < 6; ++f)
    {
        SCOPED_TRACE(f);
        // For face 4 this is x = 16 + 8 = 24 and y = 16 + 8 = 24.
        const int32_t x = (f % 3) * side + side / 2, y = (f / 3) * side + side / 2;
        const uint8_t* centre = &level.pixels[(size_t(y) * size_t(level.width) + size_t(x)) * 4];
        // Red of face 0 is 0.9 * 255 = 229.5, so 226 to 233 pass.
        EXPECT_NEAR(centre[0], kFaceColors[f].r * 255, 4);
        EXPECT_NEAR(centre[1], kFaceColors[f].g * 255, 4);
        EXPECT_NEAR(centre[2], kFaceColors[f].b * 255, 4);
        // The leftmost pixel of the same row, which borders on another face of the cube.
        const uint8_t* edge = &level.pixels[(size_t(y) * size_t(level.width) + size_t((f % 3) * side)) * 4];
        const int difference =
            std::abs(edge[0] - centre[0]) + std::abs(edge[1] - centre[1]) + std::abs(edge[2] - centre[2]);
        // The difference is summed over three channels, so no single channel has to change by 20.
        EXPECT_GT(difference, 20) << "the edge is blurred into the next face";
    }
    m_Real->RecordDriver("cubemap-blur-level2-es3");
    EXPECT_TRUE(MatchesGolden(level, GoldenFolderGLES() + "cubemap-blur-level2-es3.png", "cubemap-blur-level2-es3",
                              GoldenRule::kSoft));
}

TEST_F(CubemapFilterGoldenTest, ABlendOfA128PixelTargetDrawsFortyEightQuads)
{
    RenderTexture& a = NewCube(kCubeSize);
    RenderTexture& b = NewCube(kCubeSize);
    RenderTexture& target = NewCube(128);
    GfxDeviceGLES& device = m_Real->Device();
    device.BeginFrame();
    ClearFaces(a);
    // Taken after ClearFaces, so that only the blend's own draws are counted.
    const int32_t before = device.GetFrameStats().counters.drawCalls;
    EXPECT_TRUE(CubemapFilter::Blend(&a, &b, target, 2.0f));
    // A 128-pixel target has 8 levels, from 128 down to 1, and each has 6 faces: 8 * 6 = 48.
    EXPECT_EQ(device.GetFrameStats().counters.drawCalls - before, 48);
    device.EndFrame();
}

TEST_F(CubemapFilterGoldenTest, WithoutTheShadersNothingIsDrawn)
{
    RenderTexture& a = NewCube(8);
    SetEngineShadersWithheld(true);
    GfxDeviceGLES& device = m_Real->Device();
    device.BeginFrame();
    const int32_t before = device.GetFrameStats().counters.drawCalls;
    EXPECT_FALSE(CubemapFilter::Blend(&a, &a, a, 0.5f));
    EXPECT_EQ(CubemapFilter::FilterMips(&a, &a, 0, 0x3f, 1, 8, true), CubemapFilterResult::kFailed);
    // Both calls must give up before their first draw, not part of the way through a chain.
    EXPECT_EQ(device.GetFrameStats().counters.drawCalls - before, 0);
    device.EndFrame();
    // With the shaders back, the next call can fail only because of its null texture.
    SetEngineShadersWithheld(false);
    EXPECT_EQ(CubemapFilter::FilterMips(nullptr, &a, 0, 0x3f, 1, 8, true), CubemapFilterResult::kFailed);
}
}
}
