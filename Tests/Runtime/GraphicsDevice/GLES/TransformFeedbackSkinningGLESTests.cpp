/*
 * Checks skinning by transform feedback, from the packing of bones up to a drawn frame. Bones go
 * into a pose buffer, which carries them as uniforms, a uniform buffer or a texture; SkinOnGPU
 * combines it with a vertex buffer and a buffer of weights and indices and writes positions and
 * normals to a destination buffer. The tests read that buffer back, or draw it, and compare it
 * with SkinOnCPU. The graphics caps steer the choice of method, so a test sets them before it
 * makes the pose buffer. Tests on a real device skip themselves when there is no context.
 */
#include "Runtime/GraphicsDevice/GLES/DataBufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/DrawBufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/GraphicsCapsGLES.h"
#include "Runtime/GraphicsDevice/GLES/TransformFeedbackSkinningGLES.h"
#include "Runtime/GraphicsDevice/GPUSkinning.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/GraphicsDevice/VertexDeclarationCache.h"
#include "Tests/Runtime/GraphicsDevice/GLES/BoundProgramGLES.h"
#include "Tests/Runtime/GraphicsDevice/GLES/GLTestSupport.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Runtime/Shaders/ShaderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace kestrum::test;

namespace
{
// A column-major bone matrix: a turn about z by the angle, then a move.
Matrix4x4f Bone(float angle, float moveX, float moveY)
{
    Matrix4x4f bone;
    bone.SetIdentity();
    // Elements 0 and 1 are the first column and 4 and 5 the second, so the x axis turns to (cos,
    // sin, 0). Elements 12 and 13 are the move, in the fourth column.
    bone.m_Data[0] = std::cos(angle);
    bone.m_Data[1] = std::sin(angle);
    bone.m_Data[4] = -std::sin(angle);
    bone.m_Data[5] = std::cos(angle);
    bone.m_Data[12] = moveX;
    bone.m_Data[13] = moveY;
    return bone;
}

TEST(TransformFeedbackSkinningTest, APoseOfOneBoneReservesEightAndWritesTheFirstBonesRows)
{
    // Needs no device: the caps start from their defaults, and 1024 uniform components are plenty
    // for the 96 floats below.
    ResetGraphicsCaps();
    GetGraphicsCaps().gles.maxVertexUniformComponents = 1024;
    TransformFeedbackSkinPoseBuffer poses;
    const Matrix4x4f bone = Bone(0.5f, 2.0f, 3.0f);
    poses.Update(bone.m_Data, 1);
    // One bone is rounded up to eight. At three rows of four floats a bone, that gives the 8 * 12
    // = 96 floats checked below.
    EXPECT_EQ(poses.GetBoneCount(), 8u);
    ASSERT_NE(poses.GetMethod(), nullptr);
    ASSERT_EQ(poses.GetMethod()->GetKind(), TFMethod::kUniforms);
    // The cast is valid only for the uniform method, which is why the kind is asserted first.
    const dynamic_array<float>& data = static_cast<UniformTFMethod*>(poses.GetMethod())->GetData();
    ASSERT_EQ(data.size(), 96u);
    // Rows of the column-major matrix: row r holds elements r, r + 4, r + 8, r + 12.
    for (int row = 0; row < 3; ++row)
    {
        // The pose holds rows where the matrix holds columns, and the fourth row is dropped. The
        // move along x, element 12 of the matrix, lands in data[3].
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(data[row * 4 + column], bone.m_Data[column * 4 + row]) << row << " " << column;
    }
    // The seven bones that were reserved but not given must be zero, not left over memory.
    for (size_t i = 12; i < data.size(); ++i)
        EXPECT_EQ(data[i], 0.0f) << i;
    ResetGraphicsCaps();
}

TEST(TransformFeedbackSkinningTest, JobsOfOneProgramRunTogetherInArrivalOrder)
{
    std::vector<TFSkinJob> queue;
    // The vertex count serves as a label for the arrival order, so the final queue can be read as
    // a list of numbers.
    const auto job = [](uint32_t program, uint32_t vertices) {
        TFSkinJob made;
        made.program.program = program;
        made.vertexCount = vertices;
        return made;
    };
    // A job goes behind the last one with the same program, or to the end if there is none. Job 3
    // joins job 1 under program 7, job 4 joins job 2 under program 3, and job 5 opens program 9,
    // which gives 1, 3, 2, 4, 5. Jobs are grouped without being sorted by program number.
    for (const TFSkinJob& arriving : {job(7, 1), job(3, 2), job(7, 3), job(3, 4), job(9, 5)})
        InsertTFSkinJob(queue, arriving);
    std::vector<uint32_t> order;
    for (const TFSkinJob& queued : queue)
        order.push_back(queued.vertexCount);
    EXPECT_EQ(order, (std::vector<uint32_t>{1, 3, 2, 4, 5}));
}

class TransformFeedbackSkinningDeviceTest : public testing::Test
{
protected:
    // The program cache is not owned by the RealDevice, which ends with the test body. Emptying it
    // keeps a later test from being given a program of a context that is gone, and lets a test
    // count programs from zero.
    void TearDown() override { DeleteAllTFSkinPrograms(GetCurrentGLCallLayer()); }
};

TEST_F(TransformFeedbackSkinningDeviceTest, TheBoneCountPicksTheMethod)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    GfxDeviceGLES& device = real.Device();
    ASSERT_TRUE(GetGraphicsCaps().hasTransformFeedback);
    GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    // A bone takes 12 components, so 80 bones need 960 and fit, while 88 need 1056 and do not.
    // Past that point the uniform buffer is taken if it is allowed, and the texture otherwise.
    gles.maxVertexUniformComponents = 1024;
    // Enough for the largest case; the first case passes only 80 of them.
    const std::vector<Matrix4x4f> bones(88, Bone(0.0f, 0.0f, 0.0f));
    const struct
    {
        int32_t bones;
        bool uniformBuffers;
        uint32_t kind;
    } cases[] = {
        {80, true, TFMethod::kUniforms},
        {88, true, TFMethod::kUniformBuffer},
        {88, false, TFMethod::kTexture},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bones);
        // Has to be set before the pose buffer is made and filled, since the method is chosen from
        // the caps.
        gles.useUniformBuffers = c.uniformBuffers;
        GPUSkinPoseBuffer* poses = device.CreateGPUSkinPoseBuffer();
        ASSERT_NE(poses, nullptr);
        device.UpdateSkinPoseBuffer(poses, bones.data(), c.bones);
        const TFMethod* method = static_cast<TransformFeedbackSkinPoseBuffer*>(poses)->GetMethod();
        ASSERT_NE(method, nullptr);
        EXPECT_EQ(method->GetKind(), c.kind);
        device.DeleteGPUSkinPoseBuffer(poses);
    }
    // Without transform feedback the device gives a null pose buffer, and callers must be ready
    // for that.
    GetGraphicsCaps().hasTransformFeedback = false;
    EXPECT_EQ(device.CreateGPUSkinPoseBuffer(), nullptr);
}

TEST_F(TransformFeedbackSkinningDeviceTest, EqualSkinningShapesShareOneProgram)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    GLCallLayer& layer = real.Device().GetCallLayer();
    const uint32_t mask = GPUSkinningSource::kPosition | GPUSkinningSource::kNormal;
    const TFSkinProgram* first = FindOrCreateTFSkinProgram(layer, kGfxLevelES3, 8, TFMethod::kUniforms, 2, mask);
    ASSERT_NE(first, nullptr);
    // The GL name is copied at once, so the comparisons below do not depend on the first pointer
    // staying valid while the cache grows.
    const uint32_t firstProgram = first->program;
    const TFSkinProgram* again = FindOrCreateTFSkinProgram(layer, kGfxLevelES3, 8, TFMethod::kUniforms, 2, mask);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->program, firstProgram);
    // 136 is 8 + 128, so a key that kept only the low seven bits of the bone count would take the
    // two for the same program.
    const TFSkinProgram* more = FindOrCreateTFSkinProgram(layer, kGfxLevelES3, 136, TFMethod::kUniforms, 2, mask);
    ASSERT_NE(more, nullptr);
    EXPECT_NE(more->program, firstProgram);
    // Three requests, two programs. The count is exact because the fixture empties the cache after
    // each test.
    EXPECT_EQ(GetTFSkinProgramCount(), 2u);
    EXPECT_NE(TFSkinProgramKey(8, 0, 2, mask), TFSkinProgramKey(136, 0, 2, mask));
}

// Goes to the GPU as raw bytes: six floats without padding, 24 bytes in all. Its size is used as
// the vertex stride, and its fields match the position and normal bits of the channel mask.
struct SkinVertex
{
    float position[3];
    float normal[3];
};

// Also uploaded as it stands: four float weights, then four 32-bit bone indices, 32 bytes a
// vertex. The order and types of the fields are part of what the skinning reads.
struct SkinInfluence
{
    float weights[4];
    int32_t indices[4];
};

// The strip's vertices skinned the way the CPU does it: the weighted sum of the bone matrices
// applied to the position, and to the normal (normalised).
std::vector<float> SkinOnCPU(const std::vector<SkinVertex>& vertices, const std::vector<SkinInfluence>& influences,
                             const std::vector<Matrix4x4f>& bones)
{
    std::vector<float> out;
    for (size_t v = 0; v < vertices.size(); ++v)
    {
        // The four matrices are blended first and the result is applied once. The indices are used
        // unchecked, so each must be smaller than the number of bones.
        float matrix[16] = {};
        for (int i = 0; i < 4; ++i)
        {
            for (int e = 0; e < 16; ++e)
                matrix[e] += bones[influences[v].indices[i]].m_Data[e] * influences[v].weights[i];
        }
        const float* p = vertices[v].position;
        const float* n = vertices[v].normal;
        float normal[3];
        for (int r = 0; r < 3; ++r)
        {
            // In a column-major matrix, row r is made of elements r, 4 + r, 8 + r and 12 + r. The
            // position takes the move in 12 + r; the normal is a direction and leaves it out.
            out.push_back(matrix[r] * p[0] + matrix[4 + r] * p[1] + matrix[8 + r] * p[2] + matrix[12 + r]);
            normal[r] = matrix[r] * n[0] + matrix[4 + r] * n[1] + matrix[8 + r] * n[2];
        }
        // A blend of turns shortens a vector: half of no turn plus half of a quarter turn takes
        // (1, 0) to (0.5, 0.5), whose length is about 0.71. The normal follows its position in the
        // output, so a vertex gives six floats in the layout the GPU writes.
        const float length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
        for (float component : normal)
            out.push_back(component / length);
    }
    return out;
}

// Ten vertices of a strip, each under four bones.
struct SkinnedStrip
{
    SkinnedStrip()
    {
        for (int i = 0; i < 10; ++i)
        {
            // The integer division gives two neighbours the same x: vertices 0 and 1 are at -0.9,
            // vertices 8 and 9 at -0.1. The alternating y makes the pair the two sides of the
            // strip.
            const float x = -0.9f + 0.2f * static_cast<float>(i / 2);
            // The normal has length 1 and leans away from z on purpose of the check: the bones
            // turn about z, and a normal along z would come out unchanged whatever the bones did.
            vertices.push_back(SkinVertex{{x, i % 2 == 0 ? -0.2f : 0.2f, 0.0f}, {0.0f, 0.6f, 0.8f}});
            // Slides from 0 to 1 along the strip and moves weight from bone 0 to bone 1. The
            // weights still add up to 1: vertex 0 has 0.5, 0, 0.3, 0.2 and vertex 9 has 0, 0.5,
            // 0.3, 0.2.
            const float w = static_cast<float>(i) / 9.0f;
            influences.push_back(SkinInfluence{{0.5f * (1.0f - w), 0.5f * w, 0.3f, 0.2f}, {0, 1, 2, 3}});
        }
    }

    std::vector<SkinVertex> vertices;
    std::vector<SkinInfluence> influences;
    std::vector<Matrix4x4f> bones = {Bone(0.0f, 0.0f, 0.0f), Bone(0.6f, 0.1f, 0.2f), Bone(-0.3f, -0.2f, 0.1f),
                                     Bone(1.2f, 0.0f, -0.3f)};
};

// A strip of 4-bone vertices skinned by transform feedback through each way the bones can take,
// read back and held against the CPU's result.
TEST_F(TransformFeedbackSkinningDeviceTest, AFourBoneStripSkinnedOnTheGPUMatchesTheCPUForEveryMethod)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    GfxDeviceGLES& device = real.Device();
    const SkinnedStrip strip;
    const std::vector<SkinVertex>& vertices = strip.vertices;
    const std::vector<SkinInfluence>& influences = strip.influences;
    const std::vector<Matrix4x4f>& bones = strip.bones;
    const std::vector<float> expected = SkinOnCPU(vertices, influences, bones);

    GfxBuffer* source = device.CreateVertexBuffer();
    device.UpdateBuffer(source, 0, 0, vertices.size() * sizeof(SkinVertex), vertices.data(), 0);
    GfxBuffer* skin = device.CreateVertexBuffer();
    device.UpdateBuffer(skin, 0, 0, influences.size() * sizeof(SkinInfluence), influences.data(), 0);
    GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    // The device's own limit, kept because the first case runs with it and the other two lower it.
    // It is put back after the loop.
    const int32_t uniformComponents = gles.maxVertexUniformComponents;
    // Four bones need at least 48 components, so a limit of 40 rules out uniforms. The uniform
    // buffer flag then decides between the other two methods.
    const struct
    {
        const char* name;
        int32_t uniformComponents;
        bool uniformBuffers;
        uint32_t kind;
    } cases[] = {
        {"uniforms", uniformComponents, true, TFMethod::kUniforms},
        {"uniform buffer", 40, true, TFMethod::kUniformBuffer},
        {"texture", 40, false, TFMethod::kTexture},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        gles.maxVertexUniformComponents = c.uniformComponents;
        gles.useUniformBuffers = c.uniformBuffers;
        GPUSkinPoseBuffer* poses = device.CreateGPUSkinPoseBuffer();
        ASSERT_NE(poses, nullptr);
        device.UpdateSkinPoseBuffer(poses, bones.data(), static_cast<int32_t>(bones.size()));
        // Makes sure the case runs the method it is named after. Otherwise all three could pass
        // through the same one.
        ASSERT_EQ(static_cast<TransformFeedbackSkinPoseBuffer*>(poses)->GetMethod()->GetKind(), c.kind);
        GfxBuffer* destination = device.CreateVertexBuffer();
        // Null data reserves the 60 floats, six for each of ten vertices, without filling them.
        device.UpdateBuffer(destination, 0, 0, expected.size() * sizeof(float), nullptr, 0);

        GPUSkinningSource request;
        request.vertices = source;
        request.vertexStride = sizeof(SkinVertex);
        request.skin = skin;
        request.vertexCount = static_cast<uint32_t>(vertices.size());
        request.bonesPerVertex = 4;
        request.channelMask = GPUSkinningSource::kPosition | GPUSkinningSource::kNormal;
        // A texture the device bound on unit 0 before the skinning.
        uint32_t texture = device.GetCallLayer().CreateTexture(2, 25, 1, 4, 4, 1);
        device.BindTextureOnUnit(0, texture, 2);
        device.SkinOnGPU(request, destination, poses, true);
        // Binding it again reaches GL even where the bones took unit 0.
        device.BindTextureOnUnit(0, texture, 2);
        // The texture method puts the bones on unit 0. If the device's record still named this
        // texture afterwards, the second bind would be dropped as a repeat and the bones' texture
        // would stay on the unit.
        EXPECT_EQ(device.GetCallLayer().GetBoundTexture(0), texture);
        device.GetCallLayer().DeleteTexture(texture);

        DataBufferGLES* result = static_cast<DrawBufferGLES*>(destination)->GetDataBuffer();
        ASSERT_NE(result, nullptr);
        const auto bytes = static_cast<int32_t>(expected.size() * sizeof(float));
        // Mapping for reading makes GL finish the feedback writes first, so no extra wait is
        // needed. The pointer is good only until Unmap.
        const auto* skinned = static_cast<const float*>(result->Map(0, bytes, GL_MAP_READ_BIT));
        ASSERT_NE(skinned, nullptr);
        // The GPU may round differently from the CPU, so the values are compared within a
        // tolerance.
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(skinned[i], expected[i], 1e-5f) << i;
        result->Unmap();
        device.DeleteBuffer(destination);
        device.DeleteGPUSkinPoseBuffer(poses);
    }
    gles.maxVertexUniformComponents = uniformComponents;
    device.DeleteBuffer(source);
    device.DeleteBuffer(skin);
}

// Source buffers too small for the vertex count would let the GPU read past them.
TEST_F(TransformFeedbackSkinningDeviceTest, ARequestLargerThanItsBuffersIsSkipped)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    GfxDeviceGLES& device = real.Device();
    GPUSkinPoseBuffer* poses = device.CreateGPUSkinPoseBuffer();
    const Matrix4x4f bone = Bone(0.0f, 0.0f, 0.0f);
    device.UpdateSkinPoseBuffer(poses, &bone, 1);
    GfxBuffer* source = device.CreateVertexBuffer();
    // Room for 4 vertices of 12 bytes, while the request below asks for 400, which would need 4800
    // bytes.
    device.UpdateBuffer(source, 0, 0, 4 * 12, nullptr, 0);
    GfxBuffer* skin = device.CreateVertexBuffer();
    device.UpdateBuffer(skin, 0, 0, 4 * 4, nullptr, 0);
    // Left without an UpdateBuffer call, so it has no GL buffer of its own yet. The final check
    // depends on that.
    GfxBuffer* destination = device.CreateVertexBuffer();

    GPUSkinningSource request;
    request.vertices = source;
    request.vertexStride = 12;
    request.skin = skin;
    request.vertexCount = 400;
    device.SkinOnGPU(request, destination, poses, true);
    // Nothing ran: the destination never got a GL buffer.
    EXPECT_EQ(static_cast<DrawBufferGLES*>(destination)->GetDataBuffer(), nullptr);
    device.DeleteBuffer(destination);
    device.DeleteBuffer(source);
    device.DeleteBuffer(skin);
    device.DeleteGPUSkinPoseBuffer(poses);
}

// The colour is constant, so a frame shows where the skinned positions fall and says nothing about
// the normals. The position is a vec4 fed with three floats, and GL fills in the missing w as 1.
const char kStripProgram[] = "#version 300 es\n"
                             "#ifdef VERTEX\n"
                             "uniform mat4 glstate_matrix_mvp;\n"
                             "in vec4 in_POSITION0;\n"
                             "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"
                             "#endif\n"
                             "#ifdef FRAGMENT\n"
                             "out lowp vec4 result;\n"
                             "void main() { result = vec4(0.9, 0.7, 0.2, 1.0); }\n"
                             "#endif\n";

// The skinned vertices (position and normal, 24 bytes each) drawn as a strip.
RGBA8Image DrawSkinnedStrip(RealDevice& real, GfxBuffer* skinned)
{
    GfxDeviceGLES& device = real.Device();
    real.BeginClearedFrame(256);
    {
        // The block ends the program's life before the frame is ended.
        BoundProgram program(device, kStripProgram);
        EXPECT_TRUE(program.IsSupported());
        VertexChannelsLayout layout{};
        // Only the position is declared. The stream's stride of 24 steps over the normal that
        // follows it.
        layout.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
        const VertexStreamSource stream{skinned, 24};
        DrawBuffersRange strip;
        // A triangle strip: ten vertices give eight triangles.
        strip.topology = 1;
        strip.vertexCount = 10;
        device.DrawBuffers(nullptr, &stream, 1, &strip, 1, device.GetVertexDeclaration(layout), program.Inputs());
    }
    device.EndFrame();
    return real.ReadFrame();
}

// Adds the same clearing of the skinning programs as the fixture above to a test that also draws
// with a shader program.
class TransformFeedbackSkinningFrameTest : public ShaderRegistriesTest
{
protected:
    void TearDown() override { DeleteAllTFSkinPrograms(GetCurrentGLCallLayer()); }
};

// The strip skinned by transform feedback and the same strip skinned on the CPU draw one frame.
TEST_F(TransformFeedbackSkinningFrameTest, TheStripSkinnedOnTheGPUDrawsTheFrameOfTheCPUSkinnedOne)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    GfxDeviceGLES& device = real.Device();
    const SkinnedStrip strip;
    const std::vector<float> cpu = SkinOnCPU(strip.vertices, strip.influences, strip.bones);

    GfxBuffer* source = device.CreateVertexBuffer();
    device.UpdateBuffer(source, 0, 0, strip.vertices.size() * sizeof(SkinVertex), strip.vertices.data(), 0);
    GfxBuffer* skin = device.CreateVertexBuffer();
    device.UpdateBuffer(skin, 0, 0, strip.influences.size() * sizeof(SkinInfluence), strip.influences.data(), 0);
    GPUSkinPoseBuffer* poses = device.CreateGPUSkinPoseBuffer();
    device.UpdateSkinPoseBuffer(poses, strip.bones.data(), static_cast<int32_t>(strip.bones.size()));
    GfxBuffer* gpuSkinned = device.CreateVertexBuffer();
    // Sized from the CPU result, since both buffers have the same layout and are drawn by the same
    // function.
    device.UpdateBuffer(gpuSkinned, 0, 0, cpu.size() * sizeof(float), nullptr, 0);
    GPUSkinningSource request;
    request.vertices = source;
    request.vertexStride = sizeof(SkinVertex);
    request.skin = skin;
    request.vertexCount = static_cast<uint32_t>(strip.vertices.size());
    request.bonesPerVertex = 4;
    request.channelMask = GPUSkinningSource::kPosition | GPUSkinningSource::kNormal;
    device.SkinOnGPU(request, gpuSkinned, poses, true);
    const RGBA8Image gpuFrame = DrawSkinnedStrip(real, gpuSkinned);

    GfxBuffer* cpuSkinned = device.CreateVertexBuffer();
    device.UpdateBuffer(cpuSkinned, 0, 0, cpu.size() * sizeof(float), cpu.data(), 0);
    // Positions may differ in their last bits. The frames still match as long as no triangle edge
    // moves across a sample point.
    const RGBA8Image cpuFrame = DrawSkinnedStrip(real, cpuSkinned);
    // A flat colour: the frames are equal pixel for pixel.
    EXPECT_TRUE(ComparePixels(gpuFrame, cpuFrame, GoldenRule::kExact));
    real.RecordDriver("skinned-strip-es3");
    // The comparison of the two frames cannot see a mistake that both share, such as wrong bones
    // or a blank frame. The stored image can.
    EXPECT_TRUE(
        MatchesGolden(gpuFrame, GoldenFolderGLES() + "skinned-strip-es3.png", "skinned-strip-es3", GoldenRule::kExact));

    for (GfxBuffer* buffer : {source, skin, gpuSkinned, cpuSkinned})
        device.DeleteBuffer(buffer);
    device.DeleteGPUSkinPoseBuffer(poses);
}
}
