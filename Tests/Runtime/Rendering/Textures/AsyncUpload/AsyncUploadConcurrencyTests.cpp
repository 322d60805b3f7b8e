/*
 * One thread queues 200 upload records while a second thread steps the same manager, and the test
 * then checks that the device saw the textures once each and in queue order. The reader functions
 * touch no disk: a requested command is parked in s_Pending, and the stepping thread marks it done
 * on its next turn, before it steps again. A release/acquire flag tells the stepping thread that
 * the queue will not grow, so it can stop once the manager counts nothing enqueued and nothing
 * issued.
 */
#include "Runtime/Rendering/Textures/AsyncUpload/AsyncUploadManager.h"

#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using namespace kestrum::test;

namespace
{
// Reads requested by the stepping thread, completed by it on its next turn.
std::vector<AsyncReadCommand*> s_Pending;

void RequestRead(AsyncReadCommand& command)
{
    command.status.store(AsyncReadCommand::kQueued);
    s_Pending.push_back(&command);
}

// Nothing completes a command while this runs, so one that is still queued is turned into a
// failure instead of being waited for.
void WaitDone(AsyncReadCommand& command)
{
    if (command.GetStatus() == AsyncReadCommand::kQueued)
        command.status.store(AsyncReadCommand::kFailed);
}
}

TEST(AsyncUploadConcurrencyTest, RecordsQueuedFromALoadingThreadAreEachUploadedOnceInOrder)
{
    EnsureMemoryManagerStarted();
    constexpr int kRecords = 200;
    s_Pending.clear();
    AsyncUploadManager manager(AsyncUploadManager::ReadFunctions{&RequestRead, &WaitDone});
    RecordingGfxDevice device;
    // Sized before the threads start, so the loader assigns elements in place and the vector does
    // not reallocate.
    std::vector<AsyncUploadHandle> handles(kRecords);
    std::atomic<bool> loaderDone{false};

    RunWithDeadline(60.0, "uploads from a loading thread", [&] {
        RunThreads(2, [&](int index) {
            if (index == 0)
            {
                for (int i = 0; i < kRecords; ++i)
                {
                    AsyncUploadRecord* record = manager.AcquireRecord();
                    record->owningFilePath = "Data/level0";
                    record->path = "level0.resS";
                    // Sizes cycle through 8, 12, 16, 20 and 24 bytes, so neighbouring records take
                    // different amounts of the ring.
                    record->imageSize = 8 + static_cast<uint64_t>(i % 5) * 4;
                    record->texture.value = static_cast<uint32_t>(i + 1);
                    record->packed = 2u << AsyncUploadRecord::kDimensionShift;
                    handles[i] = manager.QueueRecord(record);
                }
                loaderDone.store(true, std::memory_order_release);
                return;
            }
            for (;;)
            {
                // Read before the step and the counters. If it is true, the last record was queued
                // before the counters are looked at, so zeros mean finished. Read after them, a
                // record queued in between could be missed and the loop would end early.
                const bool allQueued = loaderDone.load(std::memory_order_acquire);
                for (AsyncReadCommand* command : s_Pending)
                    command->status.store(AsyncReadCommand::kDone);
                s_Pending.clear();
                manager.Step(device, 1000, 1);
                if (allQueued && manager.GetEnqueued() == 0 && manager.GetIssued() == 0)
                    return;
            }
        });
    });

    std::vector<uint32_t> uploaded;
    for (const RecordingGfxDevice::Call& call : device.GetCalls())
    {
        if (call.kind == RecordingGfxDevice::CallKind::kUploadTexture2D)
            uploaded.push_back(call.texture.value);
    }
    ASSERT_EQ(uploaded.size(), static_cast<size_t>(kRecords));
    for (int i = 0; i < kRecords; ++i)
    {
        EXPECT_EQ(uploaded[i], static_cast<uint32_t>(i + 1));
        EXPECT_TRUE(AsyncUploadManager::IsUploadDone(handles[i]));
    }
}
