/*
 * Runs the buffer manager over a scripted driver, so GL calls can be counted and fences answer as
 * a test decides. A released buffer is either pooled at once or, if the GPU used it, held in
 * flight until AdvanceFrame finds its frame finished; later requests draw on the pool. The last
 * two tests go through ConstantBuffersGLES, which takes its buffers from the same shared manager.
 * That manager is destroyed after each test, so no pool or frame count carries over.
 */
#include "Runtime/GraphicsDevice/GLES/BufferManagerGLES.h"

#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GLES/ConstantBuffersGLES.h"
#include "Runtime/GraphicsDevice/GLES/DataBufferGLES.h"
#include "Tests/Runtime/GraphicsDevice/GLES/GLTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
// A manager over a scripted ES 3 driver; the fence behaviour is the case's.
class BufferManagerGLESTest : public testing::Test
{
protected:
    void SetUp() override { EnsureMemoryManagerStarted(); }
    // Runs before m_Scripted is destroyed, so the driver is still there while the manager goes
    // away.
    void TearDown() override { DestroyBufferManagerGLES(); }

    // The first flag decides whether the manager can use fences at all, the second what the driver
    // answers when one is asked.
    void UseFences(bool hasSyncObjects, bool signalled)
    {
        GetGraphicsCaps().gles.hasSyncObjects = hasSyncObjects;
        m_Scripted.Driver().Profile().fencesSignalled = signalled;
    }

    ScriptedLayer m_Scripted{MaliES3Profile(), kGfxLevelES3};
};

TEST_F(BufferManagerGLESTest, ABufferUsedThisFrameIsReusedOnlyOnceItsFrameIsFinished)
{
    struct Case
    {
        const char* name;
        bool hasSyncObjects;
        bool signalled;
        // Frames after the release at which a request of the same size gets the buffer back.
        int framesUntilReuse;
    };
    // Without fences the buffer is still in flight after advances 1 to 3 and free after the
    // fourth. With fences the first advance ends the frame that used it, and the second finds that
    // frame finished.
    const Case cases[] = {
        {"without fences the GPU is taken as four frames behind", false, false, 4},
        {"a signalled fence finishes its frame at the next frame end", true, true, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseFences(c.hasSyncObjects, c.signalled);
        BufferManagerGLES& manager = GetBufferManagerGLES();
        DataBufferGLES* buffer = manager.AcquireBuffer(256, 1, false);
        // Without this mark the release would put the buffer straight into the pool.
        buffer->MarkUsedByGPU();
        buffer->Release();
        EXPECT_EQ(manager.GetInFlightCount(), 1u);
        for (int frame = 1; frame <= c.framesUntilReuse; ++frame)
        {
            manager.AdvanceFrame();
            EXPECT_EQ(manager.GetInFlightCount(), frame < c.framesUntilReuse ? 1u : 0u) << "frame " << frame;
        }
        DataBufferGLES* again = manager.AcquireBuffer(256, 1, false);
        EXPECT_EQ(again, buffer);
        again->Release();
        // The next case needs a manager that starts with an empty pool and its own frame count.
        DestroyBufferManagerGLES();
    }
}

TEST_F(BufferManagerGLESTest, UnsignalledFencesKeepBuffersInFlight)
{
    UseFences(true, false);
    BufferManagerGLES& manager = GetBufferManagerGLES();
    DataBufferGLES* buffer = manager.AcquireBuffer(64, 0, false);
    buffer->MarkUsedByGPU();
    buffer->Release();
    // Eight frames are twice the wait used without fences, so an unsignalled fence must hold the
    // buffer however many frames pass.
    for (int frame = 0; frame < 8; ++frame)
        manager.AdvanceFrame();
    EXPECT_EQ(manager.GetInFlightCount(), 1u);
    EXPECT_EQ(manager.GetCompletedFrame(), 0);
    // One fence for each frame end.
    EXPECT_EQ(m_Scripted.Driver().Count("glFenceSync"), 8u);
}

TEST_F(BufferManagerGLESTest, RequestsReuseOnlyBuffersLessThanHalfAgainAsLarge)
{
    struct Case
    {
        int32_t pooled;
        int32_t request;
        int32_t usageOfRequest;
        bool reused;
    };
    // For a request of 1000 the limit is 1500, itself excluded: 1400 fits and 1500 doesn't. A
    // buffer of 999 is too small, and an exact size with another usage is not shared.
    const Case cases[] = {
        {1400, 1000, 1, true},
        {1500, 1000, 1, false},
        {999, 1000, 1, false},
        {1000, 1000, 2, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pooled << " for " << c.request);
        BufferManagerGLES& manager = GetBufferManagerGLES();
        DataBufferGLES* pooled = manager.AcquireBuffer(c.pooled, 1, false);
        pooled->Release();
        ASSERT_EQ(manager.GetPooledCount(), 1u) << "a buffer never used is free at once";
        DataBufferGLES* got = manager.AcquireBuffer(c.request, c.usageOfRequest, false);
        EXPECT_EQ(got == pooled, c.reused);
        got->Release();
        DestroyBufferManagerGLES();
    }
}

TEST_F(BufferManagerGLESTest, AnUnknownUsageIsRefused)
{
    ConsoleCapture console;
    // Values on both sides of the valid range give null, and no GL buffer is created for them.
    EXPECT_EQ(GetBufferManagerGLES().AcquireBuffer(16, 11, false), nullptr);
    EXPECT_EQ(GetBufferManagerGLES().AcquireBuffer(16, -1, false), nullptr);
    EXPECT_EQ(console.Count("ERROR: Invalid DataBufferGLES usage: 11"), 1);
    EXPECT_EQ(m_Scripted.Driver().Count("glGenBuffers"), 0u);
}

TEST_F(BufferManagerGLESTest, IdleBuffersAreDeletedLargeOnesFirst)
{
    UseFences(false, false);
    BufferManagerGLES& manager = GetBufferManagerGLES();
    DataBufferGLES* small = manager.AcquireBuffer(64, 1, false);
    DataBufferGLES* large = manager.AcquireBuffer(300000, 1, false);
    // Acquiring a buffer gives it no storage; this call does, so there is something for
    // glDeleteBuffers to delete.
    small->EnsureSize(64);
    large->EnsureSize(300000);
    small->Release();
    large->Release();
    m_Scripted.Driver().ClearCalls();
    // Frame 10 is the first collection: the large one has gone 10 idle frames (never used: from 0).
    while (manager.GetCurrentFrame() < 10)
        manager.AdvanceFrame();
    EXPECT_EQ(manager.GetPooledCount(), 1u);
    EXPECT_EQ(m_Scripted.Driver().Count("glDeleteBuffers"), 1u);
    // The small buffer is kept for longer than the large one but must be gone by frame 60.
    while (manager.GetCurrentFrame() < 60)
        manager.AdvanceFrame();
    EXPECT_EQ(manager.GetPooledCount(), 0u);
}

TEST_F(BufferManagerGLESTest, ALostContextForgetsBuffersWithoutGLCalls)
{
    BufferManagerGLES& manager = GetBufferManagerGLES();
    DataBufferGLES* buffer = manager.AcquireBuffer(64, 1, true);
    buffer->MarkUsedByGPU();
    buffer->Release();
    m_Scripted.Driver().ClearCalls();
    // The GL names died with their context, so the manager drops its records, even of buffers in
    // flight, without a delete call.
    manager.ForgetAll();
    EXPECT_EQ(manager.GetInFlightCount(), 0u);
    EXPECT_EQ(m_Scripted.Driver().Count("glDeleteBuffers"), 0u);
}

TEST_F(BufferManagerGLESTest, EnsureSizeNeverShrinksTheStorage)
{
    DataBufferGLES* buffer = GetBufferManagerGLES().AcquireBuffer(512, 1, false);
    EXPECT_FALSE(buffer->HasStorage());
    buffer->EnsureSize(512);
    m_Scripted.Driver().ClearCalls();
    // A smaller request keeps both the storage and the reported size of 512.
    buffer->EnsureSize(128);
    EXPECT_EQ(buffer->GetSize(), 512);
    EXPECT_EQ(m_Scripted.Driver().Count("glBufferData"), 0u);
    buffer->EnsureSize(1024);
    EXPECT_EQ(buffer->GetSize(), 1024);
    EXPECT_EQ(m_Scripted.Driver().Count("glBufferData"), 1u);
    buffer->Release();
}

TEST_F(BufferManagerGLESTest, ConstantBuffersUploadOnlyChangedValues)
{
    const FastPropertyName name(FastPropertyName::LookupOrRegister("KestrumPerDraw"));
    ConstantBuffersGLES buffers;
    buffers.Add(name, 64);
    // Adding the same name and size again finds the existing entry, so the count stays 1.
    buffers.Add(name, 64);
    ASSERT_EQ(buffers.GetCount(), 1u);
    const int32_t entry = buffers.Find(name, 3, 64);
    ASSERT_EQ(entry, 0);

    buffers.Commit();
    EXPECT_EQ(m_Scripted.Driver().Count("glBufferData"), 1u) << "a new block is uploaded once";

    const float value = 2.5f;
    buffers.SetValue(entry, 16, &value, sizeof(value));
    m_Scripted.Driver().ClearCalls();
    buffers.Commit();
    // The upload may replace the whole buffer or just a part; either way there must be exactly
    // one.
    EXPECT_EQ(m_Scripted.Driver().Count("glBufferSubData") + m_Scripted.Driver().Count("glBufferData"), 1u);

    // Setting the same bytes again must not mark the block as changed.
    buffers.SetValue(entry, 16, &value, sizeof(value));
    m_Scripted.Driver().ClearCalls();
    buffers.Commit();
    EXPECT_EQ(m_Scripted.Driver().Count("glBufferSubData") + m_Scripted.Driver().Count("glBufferData"), 0u)
        << "an unchanged value is not uploaded";
    buffers.Clear();
}

TEST_F(BufferManagerGLESTest, AChangedBlockInFlightGoesIntoAFreshBuffer)
{
    const FastPropertyName name(FastPropertyName::LookupOrRegister("KestrumPerCamera"));
    ConstantBuffersGLES buffers;
    buffers.Add(name, 32);
    const int32_t entry = buffers.Find(name, 0, 32);
    buffers.Commit();
    const DataBufferGLES* first = buffers.GetBuffer(entry);
    // From here the buffer counts as read by draws of this frame. Writing into it would change
    // what they see, so the next commit takes another buffer and the old one goes in flight.
    buffers.MarkUsed();
    const float value = 1.0f;
    buffers.SetValue(entry, 0, &value, sizeof(value));
    buffers.Commit();
    EXPECT_NE(buffers.GetBuffer(entry), first);
    EXPECT_EQ(GetBufferManagerGLES().GetInFlightCount(), 1u);
    buffers.Clear();
}
}
