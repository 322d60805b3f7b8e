#include "Runtime/Serialization/Loading/PreloadManager.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/PreloadTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using kestrum::test::OperationJournal;
using kestrum::test::RunFramesUntil;
using kestrum::test::ScriptedOperation;

// Many small operations, queued while the loading thread performs earlier ones and the main thread
// integrates: each is performed once and integrated once, in the order it was performed, and every
// queue reference is given back.
TEST(PreloadManagerConcurrencyTest, ManySmallOperationsArePerformedAndIntegratedOnceEachInOrder)
{
    kestrum::test::EnsureObjectModelStarted();
    OperationJournal journal;
    PreloadManager manager(&PreloadManager::MonotonicNanoseconds);
    std::vector<ScriptedOperation*> operations;
    constexpr int kOperationCount = 300;
    for (int i = 0; i < kOperationCount; ++i)
    {
        ScriptedOperation* operation =
            KS_NEW(ScriptedOperation, MemoryLabel::NewDelete)(journal, std::to_string(i), i % 3);
        // Every tenth one makes the loading thread wait for its integration.
        operation->continueBeforeIntegration = i % 10 != 0;
        operations.push_back(operation);
        manager.AddToQueue(operation);
        if (i % 7 == 0)
            manager.UpdatePreloading();
    }
    ASSERT_TRUE(RunFramesUntil(manager, [&] {
        for (ScriptedOperation* operation : operations)
        {
            if (!operation->IsDone())
                return false;
        }
        return true;
    }));
    EXPECT_FALSE(manager.IsLoadingOrQueued());
    const std::vector<std::string> performed = journal.EntriesStartingWith("perform ");
    EXPECT_EQ(performed.size(), size_t(kOperationCount));
    EXPECT_EQ(journal.EntriesStartingWith("integrate "), performed);
    for (ScriptedOperation* operation : operations)
    {
        EXPECT_EQ(operation->GetRefCount(), 1);
        operation->Release();
    }
}

// Stopping while the thread is busy: what it took is finished, the rest is dropped, nothing leaks.
TEST(PreloadManagerConcurrencyTest, StopWhileTheThreadIsBusyLeavesEveryOperationDoneOrDropped)
{
    kestrum::test::EnsureObjectModelStarted();
    OperationJournal journal;
    PreloadManager manager(&PreloadManager::MonotonicNanoseconds);
    std::vector<ScriptedOperation*> operations;
    for (int i = 0; i < 100; ++i)
    {
        operations.push_back(KS_NEW(ScriptedOperation, MemoryLabel::NewDelete)(journal, std::to_string(i)));
        manager.AddToQueue(operations.back());
    }
    manager.UpdatePreloading();
    manager.Stop();
    EXPECT_FALSE(manager.IsLoadingOrQueued());
    EXPECT_EQ(journal.EntriesStartingWith("perform ").size(), journal.EntriesStartingWith("integrate ").size());
    for (ScriptedOperation* operation : operations)
    {
        EXPECT_EQ(operation->GetRefCount(), 1);
        operation->Release();
    }
}
}
