// Cameras rendered on a real OpenGL ES device: culled by their masks, set up for their viewports
// and cleared, with the fixture render loop drawing what each sees.

#include "Tests/Runtime/Rendering/Camera/CameraGoldenFrame.h"

#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/GraphicsDevice/DefaultTextures.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/GraphicsCapsGLES.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Culling/SceneRendererList.h"
#include "Runtime/Rendering/ImageFilters/GraphicsBlit.h"
#include "Runtime/Rendering/ImageFilters/ImageFilters.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Textures/RenderSurfaceTextureMap.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Rendering/Textures/TextureIDObjectMap.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderModule.h"
#include "Runtime/Shaders/ShaderTagRegistry.h"
#include "Runtime/UICanvas/CanvasPassSupport.h"
#include "Runtime/UICanvas/UIDefaultShader.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Support/FixtureRenderLoop.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace kestrum::test
{
TEST_F(CameraGoldenFrameTest, TwoCamerasDrawTheirLayersIntoTheirViewports)
{
    ExpectTwoCameraFrame(kGfxLevelES3, "two-cameras-es3");
}

// Six quads of six colours around the origin, one filling each face of a cube render texture that a
// camera there renders into; each face is read back.
TEST_F(CameraGoldenFrameTest, ACameraRendersEachFaceOfACubeRenderTexture)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    CameraGoldenFrame frame(real);
    // The copy of each face into the cube: the vertex-colour shader samples its texture.
    ScriptMapper* mapper = static_cast<ScriptMapper*>(
        ClassRegistry::Produce(ScriptMapper::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    mapper->m_Shaders.m_ObjectToName[PPtr<Shader>(GetBuiltinUIDefaultShader()->GetInstanceID())] =
        CoreString("Hidden/BlitCopy");
    mapper->m_Shaders.RebuildNameToObject();
    SetManagerInSlot(kScriptMapperSlot, mapper);

    const ColorRGBAf colors[6] = {{1, 0, 0, 1}, {0, 1, 1, 1}, {0, 1, 0, 1}, {1, 0, 1, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    // Each face's quad: its two in-plane axes and its centre, five units out.
    const float axes[6][3][3] = {
        {{0, 0, 1}, {0, 1, 0}, {5, 0, 0}},  {{0, 0, 1}, {0, 1, 0}, {-5, 0, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 5, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, -5, 0}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 5}},  {{1, 0, 0}, {0, 1, 0}, {0, 0, -5}},
    };
    for (int face = 0; face < 6; ++face)
    {
        Matrix4x4f matrix;
        matrix.SetIdentity();
        for (int row = 0; row < 3; ++row)
        {
            matrix.Get(row, 0) = axes[face][0][row] * 10.0f;
            matrix.Get(row, 1) = axes[face][1][row] * 10.0f;
            matrix.Get(row, 3) = axes[face][2][row];
        }
        // The third axis is the quad's normal; its length does not matter for a flat quad.
        for (int row = 0; row < 3; ++row)
            matrix.Get(row, 2) = axes[face][2][row] / 5.0f;
        AddFixtureQuad(matrix, 0, colors[face]);
    }
    Camera& camera = NewOrthographicCamera("Probe", 0.0f, 0xFFFFFFFFu, ColorRGBAf(0, 0, 0, 1));
    camera.SetOrthographic(false);
    camera.SetNear(0.1f);
    camera.SetFar(50.0f);

    constexpr int32_t kFace = 16;
    auto* cube = KS_NEW(RenderTexture, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
    Object::RegisterWithNewInstanceID(cube);
    cube->SetWidth(kFace);
    cube->SetHeight(kFace);
    cube->SetDimension(4);
    cube->AwakeFromLoad(0);
    GfxDeviceGLES& device = real.Device();
    device.BeginFrame();
    EXPECT_TRUE(camera.RenderToCubemap(cube, 0x3F));

    // The faces side by side, face 0 on the left, rows top-down.
    RGBA8Image strip;
    strip.width = kFace * 6;
    strip.height = kFace;
    strip.pixels.resize(static_cast<size_t>(strip.width) * kFace * 4);
    for (int face = 0; face < 6; ++face)
    {
        ASSERT_TRUE(RenderTexture::SetActive(cube, 0, face));
        Image pixels(kFace, kFace, kTexFormatRGBA32);
        ImageReference reference = pixels;
        ASSERT_TRUE(device.ReadbackImage(reference, 0, 0, kFace, kFace, 0, 0));
        for (int y = 0; y < kFace; ++y)
            memcpy(&strip.pixels[(static_cast<size_t>(kFace - 1 - y) * strip.width + face * kFace) * 4],
                   pixels.GetRowPtr(y), kFace * 4);
        const uint8_t* centre = pixels.GetRowPtr(kFace / 2) + (kFace / 2) * 4;
        SCOPED_TRACE(face);
        EXPECT_EQ(centre[0], static_cast<uint8_t>(colors[face].r * 255));
        EXPECT_EQ(centre[1], static_cast<uint8_t>(colors[face].g * 255));
        EXPECT_EQ(centre[2], static_cast<uint8_t>(colors[face].b * 255));
    }
    device.EndFrame();
    real.RecordDriver("cubemap-faces-es3");
    // Each face is one flat colour.
    EXPECT_TRUE(
        MatchesGolden(strip, GoldenFolderGLES() + "cubemap-faces-es3.png", "cubemap-faces-es3", GoldenRule::kExact));
    DeleteObjectImmediately(cube);
    SetManagerInSlot(kScriptMapperSlot, nullptr);
    DeleteObjectImmediately(mapper);
    ForgetBlitCopyMaterial();
}

TEST_F(CameraGoldenFrameTest, AnImageFilterInvertsTheFullCamerasImage)
{
    ExpectTwoCameraFrame(kGfxLevelES3, "two-cameras-inverted-es3", true);
}

class CameraGoldenFrameES2Test : public CameraGoldenFrameTest
{
};

TEST_F(CameraGoldenFrameES2Test, TwoCamerasDrawTheirLayersIntoTheirViewports)
{
    const char* override = std::getenv("MESA_GLES_VERSION_OVERRIDE");
    if (override == nullptr || std::string(override) != "2.0")
        GTEST_SKIP() << "runs with MESA_GLES_VERSION_OVERRIDE=2.0 from the start of the process";
    ExpectTwoCameraFrame(kGfxLevelES2, "two-cameras-es2");
}
}
