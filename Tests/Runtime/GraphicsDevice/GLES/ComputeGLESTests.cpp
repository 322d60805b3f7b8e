/*
 * Runs compute kernels on a real device and checks what they leave in buffers, uniforms and the
 * frame. The usual path is to create a kernel and buffers, hand the bindings to
 * UpdateComputeResources, dispatch, and read back with GetComputeBufferData. Between those steps
 * the barrier state decides which GL memory barriers are still owed, and one test drives that
 * bookkeeping alone, without a device. The closing test feeds counts written by a kernel into an
 * indirect draw.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/ComputeResourceBindings.h"
#include "Runtime/GraphicsDevice/ComputeUniformParam.h"
#include "Runtime/GraphicsDevice/GLES/ComputeBufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLEntryPoints.h"
#include "Runtime/GraphicsDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GraphicsDevice/GLES/GraphicsCapsGLES.h"
#include "Runtime/GraphicsDevice/GLES/MemoryBarriersGLES.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Tests/Runtime/GraphicsDevice/GLES/ComputeDeviceGLES.h"
#include "Tests/Runtime/Shaders/ShaderTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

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

// Relies on the GL program name being the first 32 bits of the object behind the handle, so the
// handle must be valid.
uint32_t ProgramName(ComputeProgramHandle program)
{
    return *reinterpret_cast<const uint32_t*>(program.object);
}

using ComputeGLESTest = OnComputeDevice<testing::Test>;

TEST_F(ComputeGLESTest, RandomWriteIndicesBeyondTheLastAreRefusedAndTheHighestIsKept)
{
    GfxDeviceGLES& device = Device();
    LogEntryRecorder log;
    // Indices 0 to 7 exist. One past the end and a negative one are each refused with a message,
    // and neither leaves a target behind.
    device.SetRandomWriteTargetTexture(8, TextureID{5});
    device.SetRandomWriteTargetBuffer(-1, 3);
    ASSERT_EQ(log.Count(), 2);
    EXPECT_EQ(log.Entries()[0].message, "Random write target index out of bounds");
    // The mode is a set of bits, so only the warning bit is compared.
    EXPECT_EQ(log.Entries()[0].mode & kLogModeWarning, kLogModeWarning);
    EXPECT_FALSE(device.HasRandomWriteTargets());

    device.SetRandomWriteTargetTexture(7, TextureID{5});
    device.SetRandomWriteTargetTexture(2, TextureID{6});
    // Index 2 was set after index 7, so the value is a maximum and not the index last used.
    EXPECT_EQ(device.GetStateCache().highestRandomWriteTarget, 7);
    // A buffer at an index replaces the texture there.
    device.SetRandomWriteTargetBuffer(7, 3);
    EXPECT_EQ(device.GetStateCache().randomWriteTargets[7].texture.value, 0u);
    EXPECT_EQ(device.GetStateCache().randomWriteTargets[7].buffer, 3u);
    EXPECT_TRUE(device.HasRandomWriteTargets());
    device.ClearRandomWriteTargets();
    EXPECT_FALSE(device.HasRandomWriteTargets());
    // Clearing must reach the lower slots too, not just the highest one.
    EXPECT_EQ(device.GetStateCache().randomWriteTargets[2].texture.value, 0u);
}

TEST_F(ComputeGLESTest, KernelUniformsTakeTheirShapeAndNeverReadPastTheData)
{
    GfxDeviceGLES& device = Device();
    ComputeProgramHandle kernel = CreateKernel(device, kKernel);
    ASSERT_TRUE(kernel.IsValid());
    const GLEntryPoints& gl = device.GetCallLayer().gl;
    const uint32_t program = ProgramName(kernel);

    // The parameter carries the shape the shader declared; the device compares the byte count of
    // the data with it. A mat4 takes 16 floats, or 64 bytes.
    ComputeUniformParam matrix;
    matrix.location = gl.glGetUniformLocation(program, "transform");
    matrix.rows = 4;
    matrix.columns = 4;
    ComputeUniformParam vector;
    vector.location = gl.glGetUniformLocation(program, "offset");
    vector.rows = 4;
    // Twenty floats, so that a full matrix can also be taken from values + 4, with contents that
    // differ from the first upload.
    float values[20];
    for (int i = 0; i < 20; ++i)
        values[i] = static_cast<float>(i + 1);
    // The device never reads uniforms back; the test asks the driver itself.
    const auto getUniform = reinterpret_cast<PFNGLGETUNIFORMFVPROC>(GetGLProcAddress("glGetUniformfv"));
    ASSERT_NE(getUniform, nullptr);
    const auto read = [&](int32_t location, int count) {
        // The driver writes as many floats as the uniform has, whatever count says, so the array
        // has room for a whole matrix.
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
    // The call states 80 bytes, which is 20 floats, while only 16 follow values + 4. The device
    // must therefore stop at the 16 the matrix takes, which then holds 5 to 20.
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "ComputeShader: Trying to set uniform with 20 elements whereas only 16 were "
                                        "expected. The excess data is being discarded.");
    EXPECT_EQ(read(matrix.location, 16), std::vector<float>(values + 4, values + 20));

    // Too little data sets nothing.
    device.SetComputeUniform(kernel, vector, 8, values);
    // Eight bytes are two floats where the vector needs four. Setting part of it would leave a
    // mixed value, so the call is refused as an error.
    ASSERT_EQ(log.Count(), 2);
    EXPECT_EQ(log.Entries()[1].message,
              "ComputeShader: Trying to set uniform with 2 elements whereas 4 were expected. Could not set uniform.");
    EXPECT_EQ(log.Entries()[1].mode & kLogModeError, kLogModeError);
    // Uniforms are zero after linking, so zeros here show that nothing was written.
    EXPECT_EQ(read(vector.location, 4), std::vector<float>(4, 0.0f));
    device.SetComputeUniform(kernel, vector, 16, values);
    EXPECT_EQ(read(vector.location, 4), std::vector<float>(values, values + 4));

    device.DestroyComputeProgram(kernel);
    EXPECT_FALSE(kernel.IsValid());
    // The first destroy has already made the handle invalid, so this repeats the call with a
    // handle that names no program.
    device.DestroyComputeProgram(kernel);
}

TEST_F(ComputeGLESTest, AKernelThatDoesNotCompileGivesNoProgram)
{
    // The call to an undeclared function fails to compile, and the failure reaches the caller as
    // an invalid handle.
    EXPECT_FALSE(CreateKernel(Device(), "#version 310 es\nvoid main() { undefined(); }\n").IsValid());
}

// Orders of writes and reads, and the barriers each step issues (GL bits).
TEST(MemoryBarriersGLESTest, EachWriteIsWaitedForOnceByEachKindThatReadsIt)
{
    // No device is needed: the object only keeps counters and bits, and Flush returns the GL bits
    // the caller would have to issue.
    MemoryBarriersGLES barriers;
    // A kernel writes a texture (stamped counter + 1); two draws sample it.
    const uint64_t written = barriers.GetCounter() + 1;
    barriers.AddPendingIfNeeded(MemoryBarriersGLES::kTextureFetch, written);
    EXPECT_EQ(barriers.Flush(), static_cast<uint32_t>(GL_TEXTURE_FETCH_BARRIER_BIT));
    // The stamp is the same as before, and a texture fetch barrier has been issued since that
    // write, so nothing becomes pending.
    barriers.AddPendingIfNeeded(MemoryBarriersGLES::kTextureFetch, written);
    EXPECT_EQ(barriers.Flush(), 0u);

    // A dispatch lets only what kernels read through: a pending command barrier waits for a draw
    // that reads its arguments from a buffer.
    const uint64_t arguments = barriers.GetCounter() + 1;
    barriers.AddPendingIfNeeded(MemoryBarriersGLES::kCommand, arguments);
    // Allow limits which pending bits the next flushes may issue. The others are held back, not
    // dropped, as the pending mask shows.
    barriers.Allow(MemoryBarriersGLES::kDispatchAllowed);
    EXPECT_EQ(barriers.Flush(), 0u);
    EXPECT_EQ(barriers.GetPending(), static_cast<uint32_t>(GL_COMMAND_BARRIER_BIT));
    barriers.Allow(MemoryBarriersGLES::kIndirectDrawAllowed);
    EXPECT_EQ(barriers.Flush(), static_cast<uint32_t>(GL_COMMAND_BARRIER_BIT));

    // A readback after a write waits at once, a second one does not.
    const uint64_t buffer = barriers.GetCounter() + 1;
    barriers.Flush();
    // WaitFor returns the bit for this one kind at once and doesn't go through the pending mask.
    // The second call finds the write already covered.
    EXPECT_EQ(barriers.WaitFor(MemoryBarriersGLES::kBufferUpdate, buffer),
              static_cast<uint32_t>(GL_BUFFER_UPDATE_BARRIER_BIT));
    EXPECT_EQ(barriers.WaitFor(MemoryBarriersGLES::kBufferUpdate, buffer), 0u);
    // Nothing pending: a flush changes nothing.
    const uint64_t counter = barriers.GetCounter();
    EXPECT_EQ(barriers.Flush(), 0u);
    // Writes are stamped relative to this counter, so a flush that issues nothing must not move
    // it.
    EXPECT_EQ(barriers.GetCounter(), counter);
}

// One group is 64 invocations, so a single dispatch fills elements 0 to 63 with 1, 3, 5 and so on
// up to 127.
const char kFillKernel[] = "#version 310 es\n"
                           "layout(local_size_x = 64) in;\n"
                           "layout(std430, binding = 2) buffer Values { uint values[]; };\n"
                           "void main() { values[gl_GlobalInvocationID.x] = gl_GlobalInvocationID.x * 2u + 1u; }\n";

// A kernel fills a buffer it writes as a random-write target; the readback waits for it once and
// copies no more than the buffer holds.
TEST_F(ComputeGLESTest, AKernelFillsABufferThatIsReadBackExactly)
{
    GfxDeviceGLES& device = Device();
    ComputeProgramHandle kernel = CreateKernel(device, kFillKernel);
    ASSERT_TRUE(kernel.IsValid());
    const uint32_t buffer = device.CreateComputeBufferID();
    device.CreateComputeBuffer(buffer, 64, 4, 0);
    // Binding 2 matches the shader's layout. The bindings hold a pointer to this local, so it must
    // live until UpdateComputeResources has returned.
    const ComputeResourceBindings::RandomWrite write{buffer, 2, {}};
    ComputeResourceBindings bindings;
    bindings.randomWrites = &write;
    bindings.randomWriteCount = 1;
    device.UpdateComputeResources(bindings);
    device.DispatchComputeProgram(kernel, 1, 1, 1);

    const MemoryBarriersGLES& barriers = device.GetStateCache().barriers;
    // Read after the dispatch and before the readback, so an increase can come only from the
    // readback itself.
    const uint64_t before = barriers.GetLastBarrier(MemoryBarriersGLES::kBufferUpdate);
    // Sixteen elements more than the buffer has, filled with a marker. The request is for 320
    // bytes, but the buffer holds 256.
    std::vector<uint32_t> values(80, 0xAAAAAAAAu);
    device.GetComputeBufferData(buffer, values.data(), values.size() * 4);
    EXPECT_GT(barriers.GetLastBarrier(MemoryBarriersGLES::kBufferUpdate), before);
    const uint64_t waited = barriers.GetLastBarrier(MemoryBarriersGLES::kBufferUpdate);
    device.GetComputeBufferData(buffer, values.data(), 4);
    // The kernel's write was already waited for, so a second readback must not issue another
    // barrier.
    EXPECT_EQ(barriers.GetLastBarrier(MemoryBarriersGLES::kBufferUpdate), waited);
    for (uint32_t i = 0; i < 64; ++i)
        EXPECT_EQ(values[i], i * 2 + 1) << i;
    // The marker must survive past element 63, which shows that the copy was cut to the buffer's
    // size.
    for (size_t i = 64; i < values.size(); ++i)
        EXPECT_EQ(values[i], 0xAAAAAAAAu) << i;

    // An upload replaces the contents for the next readback.
    const uint32_t uploaded[2] = {7, 9};
    device.SetComputeBufferData(buffer, uploaded, sizeof(uploaded));
    device.GetComputeBufferData(buffer, values.data(), sizeof(uploaded));
    EXPECT_EQ(values[0], 7u);
    EXPECT_EQ(values[1], 9u);
    device.DestroyComputeBuffer(buffer);
    device.DestroyComputeProgram(kernel);
}

// Each dispatch of one group adds 1 to four elements, so the result tells how many steps saw the
// output of the one before.
const char kIncrementKernel[] = "#version 310 es\n"
                                "layout(local_size_x = 4) in;\n"
                                "layout(std430, binding = 0) readonly buffer Source { uint source[]; };\n"
                                "layout(std430, binding = 1) buffer Result { uint result[]; };\n"
                                "void main() { uint i = gl_GlobalInvocationID.x; result[i] = source[i] + 1u; }\n";

// Each kernel of a chain reads what the one before wrote. The barrier sent before a kernel runs
// must not count as covering that kernel's own writes.
TEST_F(ComputeGLESTest, EachKernelOfAChainWaitsForTheWriteBeforeIt)
{
    GfxDeviceGLES& device = Device();
    ComputeProgramHandle kernel = CreateKernel(device, kIncrementKernel);
    ASSERT_TRUE(kernel.IsValid());
    // Three steps need four buffers: step n reads buffer n and writes buffer n + 1.
    uint32_t buffers[4];
    for (uint32_t& buffer : buffers)
    {
        buffer = device.CreateComputeBufferID();
        device.CreateComputeBuffer(buffer, 4, 4, 0);
    }
    const uint32_t start[4] = {10, 20, 30, 40};
    device.SetComputeBufferData(buffers[0], start, sizeof(start));
    const MemoryBarriersGLES& barriers = device.GetStateCache().barriers;
    for (int step = 0; step < 3; ++step)
    {
        const ComputeResourceBindings::Buffer read{buffers[step], 0, {}};
        const ComputeResourceBindings::RandomWrite write{buffers[step + 1], 1, {}};
        ComputeResourceBindings bindings;
        bindings.buffers = &read;
        bindings.bufferCount = 1;
        bindings.randomWrites = &write;
        bindings.randomWriteCount = 1;
        device.UpdateComputeResources(bindings);
        // Step 0 reads data uploaded by the CPU, so no kernel write is behind it. From step 1 on
        // the source is the previous kernel's result.
        if (step > 0)
        {
            // Checked after the resources are bound and before the dispatch, because the dispatch
            // issues what is pending.
            EXPECT_NE(barriers.GetPending() & GL_SHADER_STORAGE_BARRIER_BIT, 0u) << "kernel " << step;
        }
        device.DispatchComputeProgram(kernel, 1, 1, 1);
    }
    uint32_t result[4] = {};
    device.GetComputeBufferData(buffers[3], result, sizeof(result));
    // 10 and 40, each raised by three steps. A step that read its source too early would give a
    // smaller or arbitrary number.
    EXPECT_EQ(result[0], 13u);
    EXPECT_EQ(result[3], 43u);
    for (uint32_t buffer : buffers)
        device.DestroyComputeBuffer(buffer);
    device.DestroyComputeProgram(kernel);
}

TEST_F(ComputeGLESTest, ABufferWhoseSizeWrapsOrIsEmptyIsRefused)
{
    GfxDeviceGLES& device = Device();
    LogEntryRecorder log;
    const uint32_t wrapping = device.CreateComputeBufferID();
    // 2^33 elements of 2^31 bytes wrap to 0 in 64 bits.
    device.CreateComputeBuffer(wrapping, uint64_t(1) << 33, uint64_t(1) << 31, 0);
    const uint32_t empty = device.CreateComputeBufferID();
    device.CreateComputeBuffer(empty, 0, 16, 0);
    EXPECT_EQ(log.Count(), 2);
    uint32_t untouched = 0x12345678u;
    // Neither ID has a buffer behind it, so a readback must leave the caller's memory alone.
    device.GetComputeBufferData(wrapping, &untouched, sizeof(untouched));
    device.GetComputeBufferData(empty, &untouched, sizeof(untouched));
    EXPECT_EQ(untouched, 0x12345678u);
}

// The block is a single uvec4, 16 bytes in std140, which is the size given to the constant buffer
// in the test.
const char kSumKernel[] = "#version 310 es\n"
                          "layout(local_size_x = 1) in;\n"
                          "layout(std140, binding = 1) uniform Params { uvec4 terms; };\n"
                          "layout(std430, binding = 0) buffer Sum { uint sum; };\n"
                          "void main() { sum = terms.x + terms.y + terms.z + terms.w; }\n";

// Constant buffers reach the kernel at their bind points; one that is not dirty keeps its values.
TEST_F(ComputeGLESTest, ConstantBuffersFeedTheKernelAtTheirBindPoints)
{
    GfxDeviceGLES& device = Device();
    ComputeProgramHandle kernel = CreateKernel(device, kSumKernel);
    ASSERT_TRUE(kernel.IsValid());
    const uint32_t sizes[1] = {16};
    uint32_t constants[1] = {};
    device.CreateComputeConstantBuffers(1, sizes, constants);
    // A created constant buffer gets a non-zero ID.
    ASSERT_NE(constants[0], 0u);
    const uint32_t sum = device.CreateComputeBufferID();
    device.CreateComputeBuffer(sum, 1, 4, 0);
    const ComputeResourceBindings::RandomWrite write{sum, 0, {}};
    ComputeResourceBindings bindings;
    bindings.randomWrites = &write;
    bindings.randomWriteCount = 1;

    // The offset of 4 bytes skips the first 99, so the kernel gets 1, 2, 3 and 4. Starting one
    // element early would give 105, and one late 108, instead of 10.
    const uint32_t terms[6] = {99, 1, 2, 3, 4, 99};
    const uint32_t offsets[1] = {4};
    const int32_t bindPoints[1] = {1};
    uint32_t result = 0;
    // Bit n of the mask says that buffer n has new data. The second pass has no bit set, so the
    // kernel must get the values from the first pass, still bound at point 1.
    for (uint32_t dirty : {1u, 0u})
    {
        SCOPED_TRACE(dirty);
        device.UpdateComputeConstantBuffers(1, constants, dirty, reinterpret_cast<const uint8_t*>(terms), sizes,
                                            offsets, bindPoints);
        // The random-write target is bound again in each pass, ahead of the dispatch that writes
        // the sum.
        device.UpdateComputeResources(bindings);
        device.DispatchComputeProgram(kernel, 1, 1, 1);
        device.GetComputeBufferData(sum, &result, sizeof(result));
        EXPECT_EQ(result, 10u);
    }
    device.DestroyComputeConstantBuffers(1, constants);
    device.DestroyComputeBuffer(sum);
    device.DestroyComputeProgram(kernel);
}

// One invocation per item: each takes the next number of the buffer's counter.
const char kAppendKernel[] = "#version 310 es\n"
                             "layout(local_size_x = 1) in;\n"
                             "layout(binding = 0, offset = 0) uniform atomic_uint count;\n"
                             "layout(std430, binding = 1) buffer Items { uint items[]; };\n"
                             "void main() { uint i = atomicCounterIncrement(count); if (i < 16u) items[i] = 1u; }\n";

// Two append buffers take turns in the same counter slot; each keeps its own count.
TEST_F(ComputeGLESTest, AppendBuffersSharingACounterSlotKeepTheirOwnCounts)
{
    GfxDeviceGLES& device = Device();
    ComputeProgramHandle kernel = CreateKernel(device, kAppendKernel);
    ASSERT_TRUE(kernel.IsValid());
    const uint32_t first = device.CreateComputeBufferID();
    device.CreateComputeBuffer(first, 16, 4, ComputeBufferGLES::kAppend);
    const uint32_t second = device.CreateComputeBufferID();
    device.CreateComputeBuffer(second, 16, 4, ComputeBufferGLES::kAppend);
    // Two 32-bit words that receive the counts, one at byte 0 and one at byte 4.
    const uint32_t counts = device.CreateComputeBufferID();
    device.CreateComputeBuffer(counts, 2, 4, 0);

    // The kernel has one invocation per group, so dispatching a number of groups appends exactly
    // that many items.
    const auto append = [&](uint32_t buffer, uint32_t items, bool reset) {
        ComputeResourceBindings::RandomWrite write{buffer, 1, {}};
        // Binding 0 and offset 0 are where the shader declares its atomic counter, and both append
        // buffers use that same slot.
        write.counter.binding = 0;
        write.counter.offset = 0;
        // With reset the count starts again at 0; without it the buffer carries on from the count
        // it had when it was last bound.
        write.counter.reset = reset;
        ComputeResourceBindings bindings;
        bindings.randomWrites = &write;
        bindings.randomWriteCount = 1;
        device.UpdateComputeResources(bindings);
        device.DispatchComputeProgram(kernel, items, 1, 1);
    };
    append(first, 3, true);
    append(second, 5, true);
    // The slot holds 5 from the other buffer at this point. The first buffer's own count of 3 has
    // to be put back before the kernel runs, so that it ends at 5, and the second likewise goes
    // from 5 to 6.
    append(first, 2, false);
    append(second, 1, false);

    // The current count may still sit in the shared slot or already be kept with its buffer; the
    // copy must give the right number in both cases.
    device.CopyComputeBufferCount(first, counts, 0);
    device.CopyComputeBufferCount(second, counts, 4);
    uint32_t result[2] = {};
    device.GetComputeBufferData(counts, result, sizeof(result));
    EXPECT_EQ(result[0], 5u);
    EXPECT_EQ(result[1], 6u);

    // A reset at another offset starts the new slot and the buffer's own counter at 0.
    ComputeResourceBindings::RandomWrite moved{first, 1, {}};
    moved.counter.binding = 0;
    // A different offset in the same counter binding, so this is not the slot the earlier
    // dispatches counted in.
    moved.counter.offset = 8;
    moved.counter.reset = true;
    ComputeResourceBindings bindings;
    bindings.randomWrites = &moved;
    bindings.randomWriteCount = 1;
    device.UpdateComputeResources(bindings);
    // No kernel has run since the reset, so the zero must come from binding alone and replace the
    // earlier count of 5.
    device.CopyComputeBufferCount(first, counts, 0);
    device.GetComputeBufferData(counts, result, sizeof(result));
    EXPECT_EQ(result[0], 0u);

    // A count copied past the end of its destination is refused.
    LogEntryRecorder log;
    // Four bytes from offset 6 would end at 10, but the destination has only 8.
    device.CopyComputeBufferCount(second, counts, 6);
    EXPECT_EQ(log.Count(), 1);
    device.DestroyComputeBuffer(first);
    device.DestroyComputeBuffer(second);
    device.DestroyComputeBuffer(counts);
    device.DestroyComputeProgram(kernel);
}

// A triangle made from nothing but the vertex index, its vertex count read from a buffer that a
// kernel wrote.
const char kIndexedTriangleProgram[] =
    "#version 310 es\n"
    "#ifdef VERTEX\n"
    "void main() {\n"
    "  vec2 corners[3] = vec2[3](vec2(-0.8, -0.8), vec2(0.0, 0.8), vec2(0.8, -0.8));\n"
    "  gl_Position = vec4(corners[gl_VertexID], 0.0, 1.0);\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "out lowp vec4 result;\n"
    "void main() { result = vec4(1.0, 0.5, 0.0, 1.0); }\n"
    "#endif\n";

// The first two words of the draw arguments are the vertex count and the instance count: three
// vertices, drawn once.
const char kArgumentsKernel[] = "#version 310 es\n"
                                "layout(local_size_x = 1) in;\n"
                                "layout(std430, binding = 0) buffer Arguments { uint arguments[4]; };\n"
                                "void main() { arguments[0] = 3u; arguments[1] = 1u; }\n";

// Program creation registers the program's names: the registries run fresh.
using ComputeDrawGLESTest = OnComputeDevice<ShaderRegistriesTest>;

TEST_F(ComputeDrawGLESTest, AnIndirectDrawTakesTheCountsAKernelWrote)
{
    GfxDeviceGLES& device = Device();
    ComputeProgramHandle kernel = CreateKernel(device, kArgumentsKernel);
    ASSERT_TRUE(kernel.IsValid());
    const uint32_t arguments = device.CreateComputeBufferID();
    // The buffer needs the indirect flag as well as a random-write binding: the kernel writes it
    // and the draw reads its counts from it.
    device.CreateComputeBuffer(arguments, 4, 4, ComputeBufferGLES::kIndirectArguments);
    const ComputeResourceBindings::RandomWrite write{arguments, 0, {}};
    ComputeResourceBindings bindings;
    bindings.randomWrites = &write;
    bindings.randomWriteCount = 1;
    device.UpdateComputeResources(bindings);
    // The dispatch must come before the draw, which has to wait for this write before it fetches
    // its arguments.
    device.DispatchComputeProgram(kernel, 1, 1, 1);

    GpuProgramCreationOutput output;
    InitProgramCreationOutput(output);
    // The output must have its parameters before the program is created, because creation receives
    // it.
    GetOrCreateProgramParameters(output);
    GpuProgram* program =
        CreateGlslGpuProgramGLES(GlslGpuProgramGLES::kImplementationKind, kIndexedTriangleProgram, output);
    ASSERT_TRUE(program->IsSupported());
    device.BeginFrame();
    device.SetViewport(RectInt{0, 0, 256, 256});
    device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    // The cast holds because the program was created with GlslGpuProgramGLES's own implementation
    // kind. The GL program is used directly, without setting shaders and their values.
    device.UseInternalProgram(static_cast<GlslGpuProgramGLES*>(program)->GetBuild().program);
    // No vertex data is bound, since the corners come from gl_VertexID. If the counts were not
    // visible to the draw, the sampled pixel would keep the black clear colour.
    device.DrawNullGeometryIndirect(0, arguments, 0);
    device.EndFrame();
    const RGBA8Image frame = Real().ReadFrame();
    // The triangle's centre, rows top-down.
    const uint8_t* centre = &frame.pixels[static_cast<size_t>(140 * 256 + 128) * 4];
    EXPECT_EQ(centre[0], 255);
    // The shader's 0.5 becomes 127.5 in eight bits and rounds to 128.
    EXPECT_EQ(centre[1], 128);
    EXPECT_EQ(centre[2], 0);
    KS_DELETE(program, MemoryLabel::Shader);
    DestroyProgramCreationOutput(output);
    device.DestroyComputeBuffer(arguments);
    device.DestroyComputeProgram(kernel);
}
}
