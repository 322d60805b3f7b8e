/*
 * Feeds a render worker hand-written commands and checks what arrives at a device that records its
 * calls. A GfxCommandWriter puts command ids and payloads into a ring, Submit hands them over, and
 * the worker reads them back in the same order. Except in the last test, which starts a real
 * render thread, the worker runs on the test's own thread, so everything is written before
 * anything is read. Since the stream carries no framing between commands, many tests end with a
 * marker command, which arrives correctly only if the commands before it consumed exactly their
 * own bytes. A worker that has run the quit command is finished, so further commands need a new
 * one.
 */
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceWorker.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/CommandStreamBuffer.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/GraphicsDevice/Threaded/ClientRenderSurface.h"
#include "Runtime/GraphicsDevice/Threaded/DisplayListContext.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandRecords.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedBuffer.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedDisplayList.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// The real device of the worker tests: records what reaches it and the thread each call ran on.
class WorkerTestDevice : public RecordingGfxDevice
{
public:
    void InvalidateState() override
    {
        RecordingGfxDevice::InvalidateState();
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        invalidatedOn.push_back(name);
    }
    // Looks the value up during the call and keeps only the float, so the checks do not depend on
    // how long the sheet lives. The gloss name has to be initialised before the commands run.
    void ApplyShaderParameters(const GpuPropertySource& values) override
    {
        PropertySource source = 0;
        appliedGloss.push_back(values.FindFloat(gloss, &source));
    }
    // Both ways of passing a sheet end in the same vector, so appliedGloss also shows their order
    // relative to each other.
    void ApplyShaderParametersCopy(const GpuPropertySource& values) override { ApplyShaderParameters(values); }
    std::vector<std::string> invalidatedOn;
    FastPropertyName gloss;
    std::vector<float> appliedGloss;
};

// Counts entries, not occurrences: each comparison adds 0 or 1, even if the text appears twice in
// one message.
int CountWorkerLogLines(const LogEntryRecorder& log, const std::string& text)
{
    int count = 0;
    for (const LogEntryRecorder::Entry& entry : log.Entries())
        count += entry.message.find(text) != std::string::npos;
    return count;
}

// Writes the marker command, told apart by its texture number alone. If an earlier command reads
// too few or too many bytes, this id is misread and the number never reaches the device. It does
// not submit; the caller does.
void WriteTextureParams(GfxCommandWriter& writer, uint32_t texture)
{
    writer.WriteCommand<kGfxCmd_SetTextureParams>();
    GfxTextureParamsRecord record = {};
    record.texture = texture;
    writer.WriteInPlace(&record, sizeof(record));
}

// The ring and its writer last for the whole test, while StartWorker replaces the worker and the
// device. Pointers into the old device must not be used after that.
class GfxDeviceWorkerTest : public ::testing::Test
{
protected:
    static constexpr uint32_t kRingSize = 1u << 20;

    void SetUp() override
    {
        EnsureMemoryManagerStarted();
        StartWorker();
    }
    void TearDown() override { delete m_Worker; }

    // A new worker over an empty ring, with a new real device.
    void StartWorker()
    {
        // The old worker goes first, because it still holds the address of the ring that is
        // recreated next. On the first call the pointer is null and the delete does nothing.
        delete m_Worker;
        m_Stream.Create(CommandStreamBuffer::kModeThreaded, kRingSize);
        m_Stream.SetSpinCount(0);
        m_Worker = new GfxDeviceWorker(4, &m_Stream);
        m_Device = KS_NEW(WorkerTestDevice, MemoryLabel::GfxDevice)();
        m_Worker->Start(m_Device, false);
    }

    // Ends the stream with the quit command and runs it as the render thread would (once per
    // worker: a worker that quit reads nothing more).
    void RunToQuit()
    {
        m_Writer.WriteCommand<kGfxCmd_Quit>();
        m_Writer.Submit();
        // Both calls run on this thread, so the quit command has to raise the signal before the
        // wait starts. In the other order the wait would have nobody left to wake it.
        m_Worker->RunUntilQuit();
        m_Worker->WaitForSignal();
    }

    // A real buffer of 16 bytes 0..15 behind a proxy.
    ThreadedBuffer* MakeSixteenByteBuffer()
    {
        // Only writes the two commands. The proxy's m_RealBuffer can be used once the worker has
        // run them, so callers read it after RunToQuit, and the proxy must stay alive until then.
        ThreadedBuffer* proxy = KS_NEW(ThreadedBuffer, MemoryLabel::GfxThread)(GfxBuffer::kVertexBufferKind);
        m_Writer.WriteCommand<kGfxCmd_CreateVertexBuffer>();
        m_Writer.WritePointer(proxy);
        uint8_t bytes[16];
        for (uint8_t i = 0; i < 16; ++i)
            bytes[i] = i;
        GfxUpdateBufferRecord update = {proxy, 0, 0, 16, 0, 1};
        m_Writer.WriteCommand<kGfxCmd_UpdateBuffer>();
        m_Writer.WriteAligned(&update, sizeof(update));
        m_Writer.WriteBulkData(bytes, 16, false, false);
        return proxy;
    }

    // What the delete command would do, after the worker quit.
    void FreeBuffer(ThreadedBuffer* proxy)
    {
        // The real buffer is reached through the proxy, so it has to be deleted before the proxy.
        // This must also happen before StartWorker replaces m_Device.
        m_Device->DeleteBuffer(proxy->m_RealBuffer);
        KS_DELETE(proxy, MemoryLabel::GfxThread);
    }

    // Records the callback's commands into a growable stream of its own, closes it with the end
    // command and builds a list from the bytes. The callback must use the writer it is given, not
    // m_Writer, and it runs before MakeList returns, so it may capture locals by reference. The
    // list starts with one reference, which belongs to the caller.
    ThreadedDisplayList* MakeList(GfxDeviceClient& client, const std::function<void(GfxCommandWriter&)>& commands)
    {
        DisplayListContext context;
        context.m_Stream->Create(CommandStreamBuffer::kModeGrowable, 0);
        GfxCommandWriter writer(*context.m_Stream);
        commands(writer);
        writer.WriteCommand<kGfxCmd_EndDisplayList>();
        return KS_NEW_ALIGNED(ThreadedDisplayList, MemoryLabel::GfxDevice,
                              16)(client, context.m_Stream->GetBuffer(), context.m_Stream->GetCurrentSize(), context);
    }

    void WriteCall(ThreadedDisplayList* list)
    {
        // One reference per written call keeps the list alive until the worker gets to it. The
        // worker drops it after the play, so a list called three times from the main stream is
        // back at its starting count.
        list->AddRef();
        m_Writer.WriteCommand<kGfxCmd_CallDisplayList>();
        m_Writer.WritePointer(list);
    }

    // Returns the marker numbers in the order the device received them, which makes the vector a
    // trace of the execution order.
    std::vector<uint32_t> TexturesOfParamCalls() const
    {
        std::vector<uint32_t> textures;
        for (const RecordingGfxDevice::Call& call :
             m_Device->GetCallsOfKind(RecordingGfxDevice::CallKind::kSetTextureParams))
            textures.push_back(call.texture.value);
        return textures;
    }

    CommandStreamBuffer m_Stream;
    // Declared after m_Stream because it is constructed from it.
    GfxCommandWriter m_Writer{m_Stream};
    GfxDeviceWorker* m_Worker = nullptr;
    WorkerTestDevice* m_Device = nullptr;
};
}

// The size of an unknown command's payload cannot be known, so only its 4-byte id may be skipped.
// With nothing after it in the stream, any further read would go past the submitted data.
TEST_F(GfxDeviceWorkerTest, AnUnknownIdLastInTheStreamIsReportedOnceAndConsumesOnlyItsId)
{
    for (uint32_t unknown : {10002u, 10170u})
    {
        SCOPED_TRACE(unknown);
        LogEntryRecorder log;
        const uint32_t start = m_Stream.GetReadPosition();
        m_Writer.WriteCommand<kGfxCmd_InvalidateState>();
        // Written as a raw value, since the typed writer takes its id as a template argument.
        m_Stream.WriteValue(unknown);
        m_Writer.Submit();
        // RunCommand handles one command per call: the first runs InvalidateState, the second
        // meets the unknown id. Together they move the read position by two ids of 4 bytes, hence
        // start + 8.
        m_Worker->RunCommand(m_Stream);
        m_Worker->RunCommand(m_Stream);
        EXPECT_EQ(m_Stream.GetReadPosition(), start + 8);
        ASSERT_EQ(log.Count(), 1);
        // The message names the command that ran before, InvalidateState with id 10001, while
        // GetLastGfxCommand afterwards already returns the unknown id.
        EXPECT_EQ(log.Entries()[0].message,
                  "Gfx command not handled: " + std::to_string(unknown) + " (Last command: 10001)");
        EXPECT_EQ(GetLastGfxCommand(), static_cast<int32_t>(unknown));
    }
}

TEST_F(GfxDeviceWorkerTest, BufferWritesOutsideTheRealBufferAreRefusedAndLeaveItUnchanged)
{
    struct Case
    {
        uint64_t offset;
        uint64_t length;
        bool legal;
    };
    // The real buffer holds 16 bytes. {8, 16} starts inside but ends at 24, {0, 17} is one byte
    // too long and {17, 16} starts past the end. Comparing only offset + length with 16 would let
    // the last case through, because the wrapped sum of 4 looks legal.
    const Case cases[] = {
        {4, 8, true},
        {0, 16, true},
        {8, 16, false},
        {0, 17, false},
        {17, 0x10, false},
        // The sum wraps past 2^64 to 4.
        {~0ull - 3, 8, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.offset << " + " << c.length);
        // Each case ends with the quit command, so the next one needs a new worker.
        StartWorker();
        LogEntryRecorder log;
        ThreadedBuffer* proxy = MakeSixteenByteBuffer();
        // The payload is sent in full even for refused writes, as the worker still has to step
        // over it. 0xEE lies outside the original 0..15, so an overwritten byte cannot be mistaken
        // for an old one.
        std::vector<uint8_t> data(static_cast<size_t>(c.length), 0xEE);
        GfxBufferWriteRecord record = {proxy, c.offset, c.length};
        m_Writer.WriteCommand<kGfxCmd_EndBufferWrite>();
        m_Writer.WriteAligned(&record, sizeof(record));
        m_Writer.WriteBulkData(data.data(), c.length, false, false);
        // The stream stays in step: the command after it runs.
        WriteTextureParams(m_Writer, 77);
        RunToQuit();
        EXPECT_EQ(TexturesOfParamCalls(), std::vector<uint32_t>{77});
        EXPECT_EQ(CountWorkerLogLines(log, "Illegal offset/size in BeginBufferWrite()"), c.legal ? 0 : 1);
        std::vector<uint8_t> expected(16);
        // For {4, 8} bytes 4 to 11 become 0xEE and the rest keep their index as value. A refused
        // case expects all 16 unchanged.
        for (uint8_t i = 0; i < 16; ++i)
            expected[i] = c.legal && i >= c.offset && i < c.offset + c.length ? 0xEE : i;
        auto* real = static_cast<RecordingGfxDevice::Buffer*>(proxy->m_RealBuffer);
        ASSERT_NE(real, nullptr);
        EXPECT_EQ(real->bytes, expected);
        FreeBuffer(proxy);
    }
}

// A failed BeginBufferWrite leaves nothing mapped, so EndBufferWrite must not follow it.
TEST_F(GfxDeviceWorkerTest, ABufferWriteWhoseMappingFailsIsNotEnded)
{
    ThreadedBuffer* proxy = MakeSixteenByteBuffer();
    // Takes effect before any command runs, including the buffer's creation and first fill. The
    // single begin call counted below therefore belongs to the write under test; the fill does not
    // use that path.
    m_Device->SetBufferWritesFail(true);
    const uint8_t data[4] = {9, 9, 9, 9};
    GfxBufferWriteRecord record = {proxy, 0, 4};
    m_Writer.WriteCommand<kGfxCmd_EndBufferWrite>();
    m_Writer.WriteAligned(&record, sizeof(record));
    m_Writer.WriteBulkData(data, 4, false, false);
    RunToQuit();
    EXPECT_EQ(m_Device->CountCalls(RecordingGfxDevice::CallKind::kBeginBufferWrite), 1u);
    EXPECT_EQ(m_Device->CountCalls(RecordingGfxDevice::CallKind::kEndBufferWrite), 0u);
    FreeBuffer(proxy);
}

// Three commands each carry 17 entries, one over the limit. Each must log once, do nothing and
// still read its whole payload, or the marker 5 at the end would be lost.
TEST_F(GfxDeviceWorkerTest, ComputeListsOfMoreThanSixteenEntriesAreConsumedAndSkipped)
{
    LogEntryRecorder log;
    // The stream holds the addresses of these locals, so the commands have to run before the
    // function returns.
    GfxComputeConstantBufferBox boxes[17] = {};
    m_Writer.WriteCommand<kGfxCmd_CreateComputeConstantBuffers>();
    m_Writer.WriteU32(17);
    for (GfxComputeConstantBufferBox& box : boxes)
        m_Writer.WritePointer(&box);
    m_Writer.WriteCommand<kGfxCmd_UpdateComputeResources>();
    m_Writer.WriteU32(17);
    std::vector<uint8_t> entries(17 * sizeof(ComputeResourceBindings::Buffer));
    m_Writer.WriteInPlace(entries.data(), static_cast<uint32_t>(entries.size()));
    m_Writer.WriteU32(0);
    m_Writer.WriteCommand<kGfxCmd_UpdateComputeConstantBuffers>();
    m_Writer.WriteU32(17);
    m_Writer.WriteU32(0);
    for (GfxComputeConstantBufferBox& box : boxes)
    {
        m_Writer.WritePointer(&box);
        m_Writer.WriteU32(16);
        m_Writer.WriteU32(0);
        m_Writer.WriteU32(0);
    }
    // Announces the length of the data block that follows. It must equal the count given to
    // WriteStreamedData, since the worker skips by this number.
    m_Writer.WriteAligned64(8);
    const uint8_t data[8] = {};
    m_Writer.WriteStreamedData(data, 8);
    WriteTextureParams(m_Writer, 5);
    RunToQuit();
    EXPECT_EQ(CountWorkerLogLines(log, "more than 16"), 3);
    // A wrong skip would take payload bytes for command ids and show up here.
    EXPECT_EQ(CountWorkerLogLines(log, "not handled"), 0);
    EXPECT_EQ(TexturesOfParamCalls(), std::vector<uint32_t>{5});
}

TEST(GfxDeviceWorkerUploadTest, AnUploadLargerThanHalfTheRingArrivesWholeAndTheTemporaryBufferIsFreedAfter)
{
    EnsureMemoryManagerStarted();
    // Past half the ring the bytes come in chunks through the temporary buffer, else in place.
    for (uint32_t size : {4194305u, 4000u})
    {
        SCOPED_TRACE(size);
        // Declared before the worker, which holds its address, so that it is destroyed after it.
        CommandStreamBuffer ring(CommandStreamBuffer::kModeThreaded, kGfxClientRingSize);
        GfxDeviceWorker worker(4, &ring);
        worker.Start(KS_NEW(RecordingGfxDevice, MemoryLabel::GfxDevice)(), false);
        auto& device = static_cast<RecordingGfxDevice&>(*worker.GetDevice());
        std::vector<uint8_t> pixels(size);
        // The first term repeats every 256 bytes, so on its own it would hide chunks that were
        // swapped or sent twice. The second adds one per 4096 bytes: byte 0 is 0, byte 4096 is 1.
        for (uint32_t i = 0; i < size; ++i)
            pixels[i] = static_cast<uint8_t>(i * 13 + i / 4096);
        GfxTextureUploadRecord record = {};
        record.texture = 3;
        record.dimension = 2;
        // The transfer follows dataSize, not the 1 by 1 extent, which is why the extent can stay
        // tiny for both sizes.
        record.dataSize = size;
        record.width = 1;
        record.height = 1;
        GfxCommandWriter writer(ring);
        writer.WriteCommand<kGfxCmd_UploadTexture2D>();
        writer.WriteInPlace(&record, sizeof(record));
        writer.WriteBulkData(pixels.data(), size, false, false);
        writer.WriteCommand<kGfxCmd_Quit>();
        writer.Submit();
        worker.RunUntilQuit();
        worker.WaitForSignal();
        ASSERT_EQ(device.CountCalls(RecordingGfxDevice::CallKind::kUploadTexture2D), 1u);
        // The upload is expected to be the last call recorded, so the quit command must not add
        // one after it.
        EXPECT_EQ(device.GetCalls().back().data, pixels);
        EXPECT_EQ(worker.GetTempBufferCapacity(), 0u);
    }
}

// Each play gives 1 from the outer list, 2 from the inner, 3 from the outer after it resumes, then
// 4 from the main stream.
TEST_F(GfxDeviceWorkerTest, NestedListsResumeWhereTheyCalledAndTheMainStreamAfterThem)
{
    GfxDeviceClient client(false, kGfxCreateNoWorker);
    ThreadedDisplayList* inner = MakeList(client, [](GfxCommandWriter& writer) { WriteTextureParams(writer, 2); });
    ThreadedDisplayList* outer = MakeList(client, [&](GfxCommandWriter& writer) {
        WriteTextureParams(writer, 1);
        // The recorded pointer needs one reference for as long as the outer list can be played.
        // Unlike a call from the main stream, a call from inside a list does not use it up.
        inner->AddRef();
        writer.WriteCommand<kGfxCmd_CallDisplayList>();
        writer.WritePointer(inner);
        WriteTextureParams(writer, 3);
    });
    // The outer list three times: the inner list's recorded reference outlives every play.
    for (int play = 0; play < 3; ++play)
    {
        WriteCall(outer);
        WriteTextureParams(m_Writer, 4);
    }
    RunToQuit();
    EXPECT_EQ(TexturesOfParamCalls(), (std::vector<uint32_t>{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}));
    EXPECT_EQ(m_Worker->GetPlaybackDepth(), 0);
    EXPECT_EQ(outer->GetRefCount(), 1);
    // One reference from MakeList and one recorded in the outer list. Releasing the outer list
    // does not drop the latter, so the test releases the inner list twice.
    EXPECT_EQ(inner->GetRefCount(), 2);
    outer->Release(MemoryLabel::GfxDevice);
    inner->Release(MemoryLabel::GfxDevice);
    inner->Release(MemoryLabel::GfxDevice);
}

// Levels one to four print 1, 2, 3, 4 on the way in. The call to the fifth is skipped, so 5 and 14
// never appear, and the lists go on with 13, 12, 11, 10 on the way out before the main stream's
// 99.
TEST_F(GfxDeviceWorkerTest, ACallDeeperThanTheNestingLevelsIsSkippedWithAnError)
{
    LogEntryRecorder log;
    GfxDeviceClient client(false, kGfxCreateNoWorker);
    // Each list calls the next: five levels where the worker has four.
    ThreadedDisplayList* lists[5] = {};
    // Built from the innermost outwards, because each list records the pointer of the next one.
    for (int level = 4; level >= 0; --level)
        lists[level] = MakeList(client, [&](GfxCommandWriter& writer) {
            WriteTextureParams(writer, static_cast<uint32_t>(level + 1));
            if (level < 4)
            {
                lists[level + 1]->AddRef();
                writer.WriteCommand<kGfxCmd_CallDisplayList>();
                writer.WritePointer(lists[level + 1]);
            }
            WriteTextureParams(writer, static_cast<uint32_t>(10 + level));
        });
    WriteCall(lists[0]);
    WriteTextureParams(m_Writer, 99);
    RunToQuit();
    EXPECT_EQ(CountWorkerLogLines(log, "nest deeper than 4 levels"), 1);
    EXPECT_EQ(TexturesOfParamCalls(), (std::vector<uint32_t>{1, 2, 3, 4, 13, 12, 11, 10, 99}));
    EXPECT_EQ(m_Worker->GetPlaybackDepth(), 0);
    for (ThreadedDisplayList* list : lists)
    {
        // The recording's reference and, for the called ones, the one the list holds.
        EXPECT_EQ(list->GetRefCount(), list == lists[0] ? 1 : 2);
        // First drops the recorded references and leaves each list with one, so no list is
        // destroyed while others are still being checked.
        while (list->GetRefCount() > 1)
            list->Release(MemoryLabel::GfxDevice);
    }
    for (ThreadedDisplayList* list : lists)
        list->Release(MemoryLabel::GfxDevice);
}

// The same property travels in two forms: as bytes inside the stream, and as a pointer to a
// counted sheet. The two values differ, so the result shows which form was applied and in what
// order.
TEST_F(GfxDeviceWorkerTest, PropertySheetsArriveFlattenedOrAsACopyTheWorkerReleases)
{
    // The name table is shared by the process, so another test may have started it already.
    if (!AreShaderPropertyNamesRunning())
        InitializeShaderPropertyNames();
    m_Device->gloss.Init("_WorkerGloss");
    ASSERT_NE(m_Device->gloss.index, FastPropertyName::kNotInitialized);
    ShaderPropertySheet sheet(MemoryLabel::Shader);
    sheet.SetFloat(m_Device->gloss, 0.25f);
    // The size depends on the properties present, so it is taken after SetFloat.
    std::vector<uint8_t> flattened(sheet.GetFlattenedSize());
    sheet.Flatten(flattened.data());
    m_Writer.WriteCommand<kGfxCmd_ApplyShaderParameters>();
    m_Writer.WriteAligned64(flattened.size());
    m_Writer.WriteInPlace(flattened.data(), static_cast<uint32_t>(flattened.size()));
    auto* copy = KS_NEW_ALIGNED(ShaderPropertySheet, MemoryLabel::Shader, 16)(sheet, MemoryLabel::Shader);
    copy->SetFloat(m_Device->gloss, 0.5f);
    // This second reference belongs to the command. The worker drops it after applying the sheet,
    // which leaves the test's own one to check and release.
    copy->AddRef();
    m_Writer.WriteCommand<kGfxCmd_ApplyShaderParametersCopy>();
    m_Writer.WritePointer(copy);
    RunToQuit();
    EXPECT_EQ(m_Device->appliedGloss, (std::vector<float>{0.25f, 0.5f}));
    EXPECT_EQ(copy->GetRefCount(), 1);
    copy->Release(MemoryLabel::Shader);
}

TEST_F(GfxDeviceWorkerTest, NothingIsReadAfterTheQuitCommand)
{
    m_Writer.WriteCommand<kGfxCmd_InvalidateState>();
    m_Writer.WriteCommand<kGfxCmd_Quit>();
    m_Writer.WriteCommand<kGfxCmd_InvalidateState>();
    m_Writer.Submit();
    m_Worker->RunUntilQuit();
    m_Worker->WaitForSignal();
    EXPECT_TRUE(m_Worker->HasQuit());
    // Two ids of 4 bytes were read. The third command, though submitted, stays in the ring.
    EXPECT_EQ(m_Stream.GetReadPosition(), 8u);
    EXPECT_EQ(m_Device->invalidatedOn.size(), 1u);
}

TEST_F(GfxDeviceWorkerTest, TargetsWithoutARealSurfaceBindTheBackBuffer)
{
    RenderSurfaceBase backBuffer = {};
    backBuffer.width = 64;
    backBuffer.colorSurface = 1;
    m_Device->SetBackBufferColorDepthSurface(&backBuffer, nullptr);
    // Zeroed, so it names no real surface. It must resolve like the null entry beside it.
    ClientRenderSurface unmade = {};
    RenderTargetSetup setup;
    setup.colorCount = 2;
    setup.color[0] = nullptr;
    setup.color[1] = &unmade;
    m_Writer.WriteCommand<kGfxCmd_SetRenderTargets>();
    m_Writer.WriteAligned(&setup, sizeof(setup));
    RunToQuit();
    // Without this check the comparisons below would also pass if both sides were null.
    ASSERT_NE(m_Device->GetBackBufferColorSurface(), nullptr);
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(0), m_Device->GetBackBufferColorSurface());
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(1), m_Device->GetBackBufferColorSurface());
    EXPECT_EQ(m_Device->GetActiveRenderDepthSurface(), m_Device->GetBackBufferDepthSurface());
}

TEST(GfxDeviceWorkerThreadTest, TheRenderThreadRunsTheCommandsAndAnswersFencesAndQuit)
{
    EnsureMemoryManagerStarted();
    CommandStreamBuffer ring(CommandStreamBuffer::kModeThreaded, 1u << 16);
    GfxDeviceWorker worker(4, &ring);
    auto* device = KS_NEW(WorkerTestDevice, MemoryLabel::GfxDevice)();
    worker.Start(device, true);
    EXPECT_TRUE(worker.IsThreaded());
    // A fence not yet reached is never waited for here: the one already passed returns at once.
    worker.WaitOnCPUFence(0);
    GfxCommandWriter writer(ring);
    writer.WriteCommand<kGfxCmd_InvalidateState>();
    writer.WriteCommand<kGfxCmd_InsertCPUFence>();
    writer.Submit();
    // Fences count the InsertCPUFence commands run so far, so the first one is number 1. Commands
    // run in order, so the InvalidateState before it has finished as well.
    worker.WaitOnCPUFence(1);
    EXPECT_EQ(worker.GetCompletedFences(), 1);
    writer.WriteCommand<kGfxCmd_Quit>();
    writer.Submit();
    worker.WaitForSignal();
    EXPECT_TRUE(worker.HasQuit());
    // Read only after the quit was signalled, when the render thread no longer appends to the
    // vector.
    ASSERT_EQ(device->invalidatedOn.size(), 1u);
    // Linux keeps at most 15 characters of a thread name, which is the length of this string.
    EXPECT_EQ(device->invalidatedOn[0], "KestrumGfxDevic");
}
