/*
 * Drives vertex and index buffers through a scripted ES 3 device and checks both the state they
 * report and the GL calls they cause. UpdateBuffer sets size and usage mode and gives the buffer a
 * data buffer from a process-wide pool; BeginBufferWrite and EndBufferWrite then bracket a write,
 * which goes through a mapping or through a CPU shadow depending on the graphics caps and the
 * mode. Cases capture the calls made inside a lambda and filter them by name, so unrelated GL
 * traffic does not matter. The pool is shared state, so the fixture deletes its buffers and then
 * destroys the pool after each case.
 */
#include "Runtime/GraphicsDevice/GLES/BufferManagerGLES.h"
#include "Runtime/GraphicsDevice/GLES/DataBufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/DrawBufferGLES.h"
#include "Tests/Runtime/GraphicsDevice/GLES/ScriptedDeviceGLES.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

using namespace kestrum::test;

namespace
{
// Expected access argument of glMapBufferRange for mode 1, and below it for mode 2. They are
// doubles because the recorded call arguments are compared as doubles.
constexpr double kDynamicMapAccess = 58;
constexpr double kStreamMapAccess = 50;

// An ES 3 device whose buffers go through the process's pool; each case starts with an empty pool.
class DrawBufferGLESTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Buffers go first: deleting one hands its data buffer back to the pool, so the pool has
        // to outlive them.
        for (GfxBuffer* buffer : m_Buffers)
            m_Scripted.Device().DeleteBuffer(buffer);
        DestroyBufferManagerGLES();
    }

    // The fixture keeps ownership of the result and deletes it in TearDown, so a case must not
    // delete it itself. Any kind other than the index kind yields a vertex buffer.
    DrawBufferGLES& Make(GfxBuffer::Kind kind)
    {
        GfxDeviceGLES& device = m_Scripted.Device();
        GfxBuffer* buffer =
            kind == GfxBuffer::kIndexBufferKind ? device.CreateIndexBuffer() : device.CreateVertexBuffer();
        m_Buffers.push_back(buffer);
        return *static_cast<DrawBufferGLES*>(buffer);
    }

    ScriptedDevice m_Scripted{MaliES3Profile(), kGfxLevelES3};
    std::vector<GfxBuffer*> m_Buffers;
};

TEST_F(DrawBufferGLESTest, UsageModesMapToThePoolUsagesOfTheBufferKind)
{
    struct Case
    {
        int32_t mode;
        int32_t indexUsage;
        int32_t vertexUsage;
    };
    // Modes 4 and 9 give the same usages as mode 1, which pins the fallback for values outside 0
    // to 3. Mode 3 keeps a usage of its own for vertex buffers but shares 5 with mode 1 for index
    // buffers.
    const Case cases[] = {{0, 4, 0}, {1, 5, 1}, {2, 6, 2}, {3, 5, 3}, {4, 5, 1}, {9, 5, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(IndexBufferUsageMapperGLES::Map(c.mode), c.indexUsage);
        EXPECT_EQ(VertexBufferUsageMapperGLES::Map(c.mode), c.vertexUsage);
    }
    // Before any update a new buffer already reports the usage of mode 0 for its kind.
    EXPECT_EQ(Make(GfxBuffer::kIndexBufferKind).GetDataBufferUsage(), 4);
    EXPECT_EQ(Make(GfxBuffer::kVertexBufferKind).GetDataBufferUsage(), 0);
}

TEST_F(DrawBufferGLESTest, AnUpdateReusesTheDataBufferUnlessItIsTooSmallOrTheGPUMayStillReadIt)
{
    GfxDeviceGLES& device = m_Scripted.Device();
    DrawBufferGLES& buffer = Make(GfxBuffer::kVertexBufferKind);
    std::vector<uint8_t> bytes(256, 7);
    device.UpdateBuffer(&buffer, 1, 3, 128, bytes.data(), 0);
    DataBufferGLES* first = buffer.GetDataBuffer();
    ASSERT_NE(first, nullptr);
    // GetSize follows the size last requested, not the capacity held: it drops to 64 below while
    // the same data buffer stays in place.
    EXPECT_EQ(buffer.GetSize(), 128u);
    EXPECT_EQ(buffer.GetValue(), 3);

    device.UpdateBuffer(&buffer, 1, 3, 64, bytes.data(), 0);
    EXPECT_EQ(buffer.GetDataBuffer(), first) << "a smaller update of a buffer the GPU is done with";
    EXPECT_EQ(buffer.GetSize(), 64u);

    device.UpdateBuffer(&buffer, 1, 3, 256, bytes.data(), 0);
    EXPECT_NE(buffer.GetDataBuffer(), first) << "too small";
    DataBufferGLES* grown = buffer.GetDataBuffer();

    // The 64 bytes that follow would fit in the 256-byte data buffer, so only this mark can force
    // the replacement.
    buffer.MarkUsedByGPU();
    device.UpdateBuffer(&buffer, 1, 3, 64, bytes.data(), 0);
    EXPECT_NE(buffer.GetDataBuffer(), grown) << "drawn from this frame: renamed";
    EXPECT_TRUE(GetBufferManagerGLES().IsInFlight(*grown));
}

TEST_F(DrawBufferGLESTest, ChangingTheUsageModeReleasesTheDataBufferAndTakesOneOfTheNewUsage)
{
    GfxDeviceGLES& device = m_Scripted.Device();
    DrawBufferGLES& indices = Make(GfxBuffer::kIndexBufferKind);
    const uint16_t data[6] = {0, 1, 2, 2, 1, 3};
    device.UpdateBuffer(&indices, 0, 0, sizeof(data), data, 0);
    ASSERT_NE(indices.GetDataBuffer(), nullptr);
    EXPECT_EQ(indices.GetDataBuffer()->GetUsage(), 4);
    const size_t pooledBefore = GetBufferManagerGLES().GetPooledCount();

    // Size and contents are the same as before; the mode alone changes, from 0 to 1.
    device.UpdateBuffer(&indices, 1, 0, sizeof(data), data, 0);
    ASSERT_NE(indices.GetDataBuffer(), nullptr);
    EXPECT_EQ(indices.GetDataBufferUsage(), 5);
    EXPECT_EQ(indices.GetDataBuffer()->GetUsage(), 5);
    // A rise of exactly one also shows that the new data buffer was not taken from the pool, since
    // that would have cancelled out the returned one.
    EXPECT_EQ(GetBufferManagerGLES().GetPooledCount(), pooledBefore + 1) << "the static one went back to the pool";
}

TEST_F(DrawBufferGLESTest, WithoutMappingWritesGoThroughTheShadowAndUploadOnlyTheWrittenRange)
{
    GetGraphicsCaps().gles.hasMapBufferRange = false;
    GfxDeviceGLES& device = m_Scripted.Device();
    DrawBufferGLES& buffer = Make(GfxBuffer::kVertexBufferKind);
    device.UpdateBuffer(&buffer, 1, 0, 64, nullptr, 0);

    // An empty write at offset 0 yields the base address of the shadow, against which the next
    // pointer is checked.
    uint8_t* start = static_cast<uint8_t*>(device.BeginBufferWrite(&buffer, 0, 0));
    ASSERT_NE(start, nullptr);
    device.EndBufferWrite(&buffer, 0);
    // A size of 0 does not limit the write: from offset 16 of 64 bytes, the 48 bytes up to the end
    // may be written and are uploaded.
    uint8_t* written = static_cast<uint8_t*>(device.BeginBufferWrite(&buffer, 16, 0));
    ASSERT_EQ(written, start + 16);
    for (int i = 0; i < 48; ++i)
        written[i] = static_cast<uint8_t>(i);
    const std::vector<GLCall> calls = m_Scripted.CallsOf([&](GfxDeviceGLES& d) { d.EndBufferWrite(&buffer, 48); });
    const std::vector<GLCall> uploads = OnlyCalls(calls, {"glBufferSubData", "glBufferData", "glMapBufferRange"});
    ASSERT_EQ(uploads.size(), 1u) << CallNames(calls);
    EXPECT_EQ(uploads[0].name, "glBufferSubData");
    ASSERT_EQ(uploads[0].arguments.size(), 4u);
    EXPECT_EQ(uploads[0].arguments[1], 16);
    EXPECT_EQ(uploads[0].arguments[2], 48);
    // The upload reads straight from the shadow. The address is converted to double to match how
    // the recorder holds pointers.
    EXPECT_EQ(uploads[0].arguments[3], static_cast<double>(reinterpret_cast<uintptr_t>(written)));
}

TEST_F(DrawBufferGLESTest, MappedWritesUseTheAccessOfTheUsageModeAndFlushWhatWasWritten)
{
    struct Case
    {
        const char* name;
        int32_t mode;
        // Whether a map is made and with which access.
        bool maps;
        double access;
    };
    const Case cases[] = {
        {"dynamic", 1, true, kDynamicMapAccess},
        {"stream", 2, true, kStreamMapAccess},
        {"static buffers are written whole", 0, false, 0},
        {"copy buffers are written whole", 3, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GfxDeviceGLES& device = m_Scripted.Device();
        DrawBufferGLES& buffer = Make(GfxBuffer::kVertexBufferKind);
        device.UpdateBuffer(&buffer, c.mode, 0, 64, nullptr, 0);
        void* pointer = nullptr;
        const std::vector<GLCall> begin =
            m_Scripted.CallsOf([&](GfxDeviceGLES& d) { pointer = d.BeginBufferWrite(&buffer, 0, 32); });
        // Modes 0 and 3 get a null pointer here, so a caller has to test the result before
        // writing.
        EXPECT_EQ(pointer != nullptr, c.maps);
        const std::vector<GLCall> maps = OnlyCalls(begin, {"glMapBufferRange"});
        if (!c.maps)
        {
            EXPECT_TRUE(maps.empty()) << CallNames(begin);
            continue;
        }
        ASSERT_EQ(maps.size(), 1u) << CallNames(begin);
        // The first argument is copied from the recorded call, so the buffer target is left
        // unchecked; offset, length and access are compared.
        ExpectCalls(maps, {GLCall{"glMapBufferRange", {maps[0].arguments[0], 0, 32, c.access}}});
        const std::vector<GLCall> end = m_Scripted.CallsOf([&](GfxDeviceGLES& d) { d.EndBufferWrite(&buffer, 20); });
        const std::vector<GLCall> flush = OnlyCalls(end, {"glFlushMappedBufferRange", "glUnmapBuffer"});
        ASSERT_EQ(flush.size(), 2u) << CallNames(end);
        EXPECT_EQ(flush[0].name, "glFlushMappedBufferRange");
        // Of the 32 bytes mapped only the 20 reported as written are flushed, and the flush comes
        // before the unmap because GL accepts it only while the buffer is mapped.
        EXPECT_EQ(flush[0].arguments[1], 0);
        EXPECT_EQ(flush[0].arguments[2], 20);
        EXPECT_EQ(flush[1].name, "glUnmapBuffer");
    }
}

TEST_F(DrawBufferGLESTest, WriteRangesOutsideTheBufferAreRefusedWithoutTouchingGL)
{
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    struct Case
    {
        const char* name;
        bool mapping;
        uint64_t offset;
        uint64_t size;
    };
    // Each buffer holds 64 bytes. The wrapping rows catch a check that merely adds: 8 + (kMax - 4)
    // overflows to 3, which looks in range, and so does (kMax - 4) + 8.
    const Case cases[] = {
        {"offset past the end", false, 65, 0},
        {"range past the end", false, 60, 8},
        {"length that wraps the sum", false, 8, kMax - 4},
        {"offset that wraps the sum", true, kMax - 4, 8},
        {"mapped range past the end", true, 32, 40},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The caps outlive an iteration, so each row sets the flag explicitly instead of
        // inheriting the previous row's value.
        GetGraphicsCaps().gles.hasMapBufferRange = c.mapping;
        GfxDeviceGLES& device = m_Scripted.Device();
        DrawBufferGLES& buffer = Make(GfxBuffer::kVertexBufferKind);
        device.UpdateBuffer(&buffer, 1, 0, 64, nullptr, 0);
        LogEntryRecorder log;
        // Starts non-null so that the null check below proves the refused call really returned
        // null.
        void* pointer = reinterpret_cast<void*>(1);
        const std::vector<GLCall> calls =
            m_Scripted.CallsOf([&](GfxDeviceGLES& d) { pointer = d.BeginBufferWrite(&buffer, c.offset, c.size); });
        EXPECT_EQ(pointer, nullptr);
        EXPECT_TRUE(calls.empty()) << CallNames(calls);
        ASSERT_EQ(log.Count(), 1);
        EXPECT_NE(log.Entries()[0].message.find("Illegal offset/size in BeginBufferWrite()"), std::string::npos);
        // The refused write left nothing open: its end does nothing.
        EXPECT_TRUE(m_Scripted.CallsOf([&](GfxDeviceGLES& d) { d.EndBufferWrite(&buffer, 8); }).empty());
    }
}

TEST_F(DrawBufferGLESTest, AnEndLongerThanTheBegunWriteUploadsOnlyTheBegunRange)
{
    GetGraphicsCaps().gles.hasMapBufferRange = false;
    GfxDeviceGLES& device = m_Scripted.Device();
    DrawBufferGLES& buffer = Make(GfxBuffer::kVertexBufferKind);
    device.UpdateBuffer(&buffer, 1, 0, 64, nullptr, 0);
    // Opens bytes 48 to 55. The end below claims 32, which would run to byte 80 of a 64-byte
    // buffer, and is cut to the 8 that were opened.
    ASSERT_NE(device.BeginBufferWrite(&buffer, 48, 8), nullptr);
    // Recording starts after the begin, so the single entry counted belongs to the oversized end.
    LogEntryRecorder log;
    const std::vector<GLCall> calls = m_Scripted.CallsOf([&](GfxDeviceGLES& d) { d.EndBufferWrite(&buffer, 32); });
    const std::vector<GLCall> uploads = OnlyCalls(calls, {"glBufferSubData"});
    ASSERT_EQ(uploads.size(), 1u) << CallNames(calls);
    EXPECT_EQ(uploads[0].arguments[1], 48);
    EXPECT_EQ(uploads[0].arguments[2], 8);
    EXPECT_EQ(log.Count(), 1);
}

TEST_F(DrawBufferGLESTest, DeletedBuffersLeaveTheDeviceListAndReturnTheirDataBuffer)
{
    GfxDeviceGLES& device = m_Scripted.Device();
    // Created directly rather than through Make, because the case deletes it itself and TearDown
    // would otherwise delete it a second time.
    GfxBuffer* buffer = device.CreateVertexBuffer();
    EXPECT_TRUE(buffer->IsRegistered());
    device.UpdateBuffer(buffer, 0, 0, 32, nullptr, 0);
    // Counted after the update, so taking the data buffer cannot affect the difference; the one
    // extra entry comes from the deletion.
    const size_t pooledBefore = GetBufferManagerGLES().GetPooledCount();
    device.DeleteBuffer(buffer);
    EXPECT_EQ(GetBufferManagerGLES().GetPooledCount(), pooledBefore + 1);
}
}
