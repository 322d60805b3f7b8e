// Kernels writing render textures through image units, and the barriers that order the writes
// before the draws that sample them and the uploads that replace them.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/ComputeResourceBindings.h"
#include "Runtime/GraphicsDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Tests/Runtime/GraphicsDevice/GLES/ComputeDeviceGLES.h"
#include "Tests/Runtime/Shaders/ShaderTestSupport.h"
#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace kestrum::test;

namespace
{
constexpr int32_t kImageSide = 64;
constexpr int32_t kFormatARGB32 = 0;
constexpr uint32_t kImageUnit = 3;

// Red and green ramps in steps of 4/255 and a blue checker of 8 x 8 cells: every value is exact in
// eight bits.
const char kFillImageKernel[] = "#version 310 es\n"
                                "layout(local_size_x = 8, local_size_y = 8) in;\n"
                                "layout(rgba8, binding = 3) writeonly uniform highp image2D target;\n"
                                "void main() {\n"
                                "  ivec2 p = ivec2(gl_GlobalInvocationID.xy);\n"
                                "  float checker = float((p.x / 8 + p.y / 8) % 2);\n"
                                "  imageStore(target, p, vec4(float(p.x * 4) / 255.0, float(p.y * 4) / 255.0,\n"
                                "                             checker, 1.0));\n"
                                "}\n";

// Two triangles over the viewport, each pixel fetching its own texel.
const char kTexelCopyProgram[] = "#version 310 es\n"
                                 "#ifdef VERTEX\n"
                                 "void main() {\n"
                                 "  vec2 corners[6] = vec2[6](vec2(-1.0, -1.0), vec2(-1.0, 1.0), vec2(1.0, 1.0),\n"
                                 "                            vec2(-1.0, -1.0), vec2(1.0, 1.0), vec2(1.0, -1.0));\n"
                                 "  gl_Position = vec4(corners[gl_VertexID], 0.0, 1.0);\n"
                                 "}\n"
                                 "#endif\n"
                                 "#ifdef FRAGMENT\n"
                                 "uniform lowp sampler2D image;\n"
                                 "out lowp vec4 result;\n"
                                 "void main() { result = texelFetch(image, ivec2(gl_FragCoord.xy), 0); }\n"
                                 "#endif\n";

// Every glMemoryBarrier the device sends, in order.
std::vector<uint32_t>& IssuedBarriers()
{
    static std::vector<uint32_t> issued;
    return issued;
}

PFNGLMEMORYBARRIERPROC& DriverMemoryBarrier()
{
    static PFNGLMEMORYBARRIERPROC driver = nullptr;
    return driver;
}

void GL_APIENTRY RecordMemoryBarrier(GLbitfield bits)
{
    IssuedBarriers().push_back(bits);
    DriverMemoryBarrier()(bits);
}

// Program creation registers the program's names: the registries run fresh.
class ComputeImageGLESTest : public OnComputeDevice<ShaderRegistriesTest>
{
protected:
    void SetUp() override
    {
        OnComputeDevice<ShaderRegistriesTest>::SetUp();
        if (testing::Test::IsSkipped())
            return;
        PFNGLMEMORYBARRIERPROC& entry = Device().GetCallLayer().gl.glMemoryBarrier;
        DriverMemoryBarrier() = entry;
        entry = RecordMemoryBarrier;
        IssuedBarriers().clear();
        m_Kernel = CreateKernel(Device(), kFillImageKernel);
        ASSERT_TRUE(m_Kernel.IsValid());
        m_Surface = Device().CreateRenderColorSurface(Device().CreateTextureID(), kImageSide, kImageSide, 1, 1, 2,
                                                      kFormatARGB32, 0);
        ASSERT_NE(m_Surface, nullptr);
    }
    void TearDown() override
    {
        if (m_Surface != nullptr)
            Device().DestroyRenderSurface(m_Surface);
        if (m_Kernel.IsValid())
            Device().DestroyComputeProgram(m_Kernel);
        OnComputeDevice<ShaderRegistriesTest>::TearDown();
    }

    void WriteImage(TextureID texture)
    {
        const ComputeResourceBindings::RandomWrite write{
            texture.value, ComputeResourceBindings::kTextureBindingBit | kImageUnit, {}};
        ComputeResourceBindings bindings;
        bindings.randomWrites = &write;
        bindings.randomWriteCount = 1;
        Device().UpdateComputeResources(bindings);
        Device().DispatchComputeProgram(m_Kernel, kImageSide / 8, kImageSide / 8, 1);
    }

    ComputeProgramHandle m_Kernel;
    RenderSurfaceBase* m_Surface = nullptr;
};

TEST_F(ComputeImageGLESTest, AKernelFillsAnImageThatAQuadSamplesAfterOneFetchBarrier)
{
    GfxDeviceGLES& device = Device();
    RenderSurfaceBase* surface = m_Surface;
    WriteImage(surface->textureID);
    EXPECT_TRUE(IssuedBarriers().empty()) << "nothing had written the image before";

    GpuProgramCreationOutput output;
    InitProgramCreationOutput(output);
    GetOrCreateProgramParameters(output);
    GpuProgram* program = CreateGlslGpuProgramGLES(GlslGpuProgramGLES::kImplementationKind, kTexelCopyProgram, output);
    ASSERT_TRUE(program->IsSupported());
    device.BeginFrame();
    device.SetViewport(RectInt{0, 0, kImageSide, kImageSide});
    device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    device.UseInternalProgram(static_cast<GlslGpuProgramGLES*>(program)->GetBuild().program);
    GfxTextureBinding binding;
    binding.texture = surface->textureID;
    for (int draw = 0; draw < 2; ++draw)
    {
        device.SetTextures(kShaderStageFragment, 1, &binding);
        device.DrawNullGeometry(0, 6, 1);
    }
    device.EndFrame();
    // One fetch barrier before the first draw; the second draw samples what it already covers.
    EXPECT_EQ(IssuedBarriers(), std::vector<uint32_t>{GL_TEXTURE_FETCH_BARRIER_BIT});

    const RGBA8Image frame = CropBottomLeft(Real().ReadFrame(), kImageSide);
    // Rows are top-down: the first row is the image's top row (y = 63).
    const uint8_t* topRight = &frame.pixels[static_cast<size_t>(kImageSide - 1) * 4];
    EXPECT_EQ(topRight[0], 252);
    EXPECT_EQ(topRight[1], 252);
    EXPECT_EQ(topRight[2], 0);
    Real().RecordDriver("compute-image-es31");
    EXPECT_TRUE(
        MatchesGolden(frame, GoldenFolderGLES() + "compute-image-es31.png", "compute-image-es31", GoldenRule::kExact));

    KS_DELETE(program, MemoryLabel::Shader);
    DestroyProgramCreationOutput(output);
}

// New pixels and copies wait for the kernel's write at once, not at the next draw; a second
// kernel writing the image waits for the first.
TEST_F(ComputeImageGLESTest, UploadsAndCopiesIntoAnImageWaitForTheKernelThatWroteIt)
{
    GfxDeviceGLES& device = Device();
    RenderSurfaceBase* surface = m_Surface;
    WriteImage(surface->textureID);
    const std::vector<uint8_t> pixels(4 * 4 * 4, 255);
    GfxTextureSubUpload upload;
    upload.data = pixels.data();
    upload.size = pixels.size();
    upload.width = 4;
    upload.height = 4;
    upload.format = 4;
    device.UploadTextureSubData2D(surface->textureID, upload);
    EXPECT_EQ(IssuedBarriers(), std::vector<uint32_t>{GL_TEXTURE_UPDATE_BARRIER_BIT});

    IssuedBarriers().clear();
    WriteImage(surface->textureID);
    EXPECT_EQ(IssuedBarriers(), std::vector<uint32_t>{GL_SHADER_IMAGE_ACCESS_BARRIER_BIT});
    IssuedBarriers().clear();
    device.BeginFrame();
    device.GrabIntoRenderTexture(surface, nullptr, 0, 0, 16, 16);
    device.EndFrame();
    EXPECT_EQ(IssuedBarriers(), std::vector<uint32_t>{GL_TEXTURE_UPDATE_BARRIER_BIT});
}

TEST_F(ComputeImageGLESTest, OnlyRenderTexturesOfImageFormatsAreBoundAsImages)
{
    GfxDeviceGLES& device = Device();
    // A texture made outside the engine has no render-texture format to check.
    const TextureID native = device.CreateTextureID();
    device.RegisterNativeTexture(native, reinterpret_cast<void*>(uintptr_t{1}), 2);
    LogEntryRecorder log;
    WriteImage(native);
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message,
              "Bad render texture format for random writes: Not supported as GL image unit format.");
    // No texture, or an id without a record, binds nothing and says nothing.
    WriteImage(TextureID{});
    WriteImage(device.CreateTextureID());
    EXPECT_EQ(log.Count(), 1);
    device.UnregisterNativeTexture(native);

    // A random-write target set for draws is bound to the image unit of its index.
    device.SetRandomWriteTargetTexture(static_cast<int32_t>(kImageUnit), m_Surface->textureID);
    device.BeforeDrawCall();
    GLint bound = 0;
    device.GetCallLayer().gl.glGetIntegeri_v(GL_IMAGE_BINDING_NAME, kImageUnit, &bound);
    EXPECT_EQ(static_cast<uint32_t>(bound), FindTextureRecordGLES(m_Surface->textureID)->name);
    device.ClearRandomWriteTargets();
}
}
