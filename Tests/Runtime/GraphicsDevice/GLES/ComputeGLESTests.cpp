#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/ComputeUniformParam.h"
#include "Runtime/GraphicsDevice/GLES/GLEntryPoints.h"
#include "Runtime/GraphicsDevice/GLES/GraphicsCapsGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

using namespace kestrum::test;

namespace
{
// Reads a matrix and a vector, so both stay active uniforms.
const char kKernel[] = "#version 310 es\n"
                       "layout(local_size_x = 1) in;\n"
                       "uniform mat4 transform;\n"
                       "uniform vec4 offset;\n"
                       "layout(std430, binding = 0) buffer Result { vec4 value; };\n"
                       "void main() { value = transform[0] + offset; }\n";

ComputeProgramHandle CreateKernel(GfxDeviceGLES& device, const char* source)
{
    return device.CreateComputeProgram(reinterpret_cast<const uint8_t*>(source), strlen(source));
}

uint32_t ProgramName(ComputeProgramHandle program)
{
    return *reinterpret_cast<const uint32_t*>(program.object);
}

TEST(ComputeGLESTest, RandomWriteIndicesBeyondTheLastAreRefusedAndTheHighestIsKept)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    GfxDeviceGLES& device = real.Device();
    LogEntryRecorder log;
    device.SetRandomWriteTargetTexture(8, TextureID{5});
    device.SetRandomWriteTargetBuffer(-1, 3);
    ASSERT_EQ(log.Count(), 2);
    EXPECT_EQ(log.Entries()[0].message, "Random write target index out of bounds");
    EXPECT_EQ(log.Entries()[0].mode & kLogModeWarning, kLogModeWarning);
    EXPECT_FALSE(device.HasRandomWriteTargets());

    device.SetRandomWriteTargetTexture(7, TextureID{5});
    device.SetRandomWriteTargetTexture(2, TextureID{6});
    EXPECT_EQ(device.GetStateCache().highestRandomWriteTarget, 7);
    // A buffer at an index replaces the texture there.
    device.SetRandomWriteTargetBuffer(7, 3);
    EXPECT_EQ(device.GetStateCache().randomWriteTargets[7].texture.value, 0u);
    EXPECT_EQ(device.GetStateCache().randomWriteTargets[7].buffer, 3u);
    EXPECT_TRUE(device.HasRandomWriteTargets());
    device.ClearRandomWriteTargets();
    EXPECT_FALSE(device.HasRandomWriteTargets());
    EXPECT_EQ(device.GetStateCache().randomWriteTargets[2].texture.value, 0u);
}

TEST(ComputeGLESTest, KernelUniformsTakeTheirShapeAndNeverReadPastTheData)
{
    RealDevice real(kGfxLevelES31);
    if (!real.IsValid() || !GetGraphicsCaps().hasComputeShaders)
        GTEST_SKIP() << "no OpenGL ES 3.1 context with compute shaders on this machine";
    GfxDeviceGLES& device = real.Device();
    ComputeProgramHandle kernel = CreateKernel(device, kKernel);
    ASSERT_TRUE(kernel.IsValid());
    const GLEntryPoints& gl = device.GetCallLayer().gl;
    const uint32_t program = ProgramName(kernel);

    ComputeUniformParam matrix;
    matrix.location = gl.glGetUniformLocation(program, "transform");
    matrix.rows = 4;
    matrix.columns = 4;
    ComputeUniformParam vector;
    vector.location = gl.glGetUniformLocation(program, "offset");
    vector.rows = 4;
    float values[20];
    for (int i = 0; i < 20; ++i)
        values[i] = static_cast<float>(i + 1);
    // The device never reads uniforms back; the test asks the driver itself.
    const auto getUniform = reinterpret_cast<PFNGLGETUNIFORMFVPROC>(GetGLProcAddress("glGetUniformfv"));
    ASSERT_NE(getUniform, nullptr);
    const auto read = [&](int32_t location, int count) {
        float result[16] = {};
        getUniform(program, location, result);
        return std::vector<float>(result, result + count);
    };

    LogEntryRecorder log;
    device.SetComputeUniform(kernel, matrix, 64, values);
    EXPECT_EQ(log.Count(), 0);
    EXPECT_EQ(read(matrix.location, 16), std::vector<float>(values, values + 16));

    // Five more floats than the matrix holds: a warning, and the matrix from the first sixteen.
    device.SetComputeUniform(kernel, matrix, 80, values + 4);
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "ComputeShader: Trying to set uniform with 20 elements whereas only 16 were "
                                        "expected. The excess data is being discarded.");
    EXPECT_EQ(read(matrix.location, 16), std::vector<float>(values + 4, values + 20));

    // Too little data sets nothing.
    device.SetComputeUniform(kernel, vector, 8, values);
    ASSERT_EQ(log.Count(), 2);
    EXPECT_EQ(log.Entries()[1].message,
              "ComputeShader: Trying to set uniform with 2 elements whereas 4 were expected. Could not set uniform.");
    EXPECT_EQ(log.Entries()[1].mode & kLogModeError, kLogModeError);
    EXPECT_EQ(read(vector.location, 4), std::vector<float>(4, 0.0f));
    device.SetComputeUniform(kernel, vector, 16, values);
    EXPECT_EQ(read(vector.location, 4), std::vector<float>(values, values + 4));

    device.DestroyComputeProgram(kernel);
    EXPECT_FALSE(kernel.IsValid());
    device.DestroyComputeProgram(kernel);
}

TEST(ComputeGLESTest, AKernelThatDoesNotCompileGivesNoProgram)
{
    RealDevice real(kGfxLevelES31);
    if (!real.IsValid() || !GetGraphicsCaps().hasComputeShaders)
        GTEST_SKIP() << "no OpenGL ES 3.1 context with compute shaders on this machine";
    EXPECT_FALSE(CreateKernel(real.Device(), "#version 310 es\nvoid main() { undefined(); }\n").IsValid());
}
}
