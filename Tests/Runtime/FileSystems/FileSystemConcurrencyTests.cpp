#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/FileSystems/FileSystemHandler.h"
#include "Tests/Support/FakeFileSystemHandler.h"
#include "Tests/Support/FileSystemTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// Paths are resolved on several threads while another mounts and unmounts a handler, as the
// loading threads do while the bundle handler comes and goes: every lookup sees either the mounted
// handler or the root handler, and the ThreadSanitizer build sees no race on the mounted list.
TEST(FileSystemConcurrencyTest, LookupsRunWhileHandlersAreMounted)
{
    kestrum::test::ScopedFileSystem scopedFileSystem;
    FileSystem& fileSystem = *GetFileSystem();
    kestrum::test::FakeFileSystemHandler archive("archive:/");
    kestrum::test::FakeFileSystemHandler memory("mem:/");
    FileSystemHandler* root = fileSystem.GetRootHandler();

    std::atomic<bool> stop{false};
    std::atomic<int> unexpected{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
    {
        readers.emplace_back([&] {
            while (!stop.load(std::memory_order_acquire))
            {
                FileEntry entry("archive:/ARC-1/ARC-1.resS");
                if (entry.GetHandler() != &archive && entry.GetHandler() != root)
                    unexpected.fetch_add(1);
                FileEntry local("/tmp/level0");
                if (local.GetHandler() != root)
                    unexpected.fetch_add(1);
            }
        });
    }
    fileSystem.Mount(&memory);
    for (int round = 0; round < 2000; ++round)
    {
        fileSystem.Mount(&archive);
        fileSystem.Unmount(&archive);
    }
    stop.store(true, std::memory_order_release);
    for (std::thread& reader : readers)
        reader.join();
    fileSystem.Unmount(&memory);

    EXPECT_EQ(unexpected.load(), 0);
    EXPECT_EQ(FileEntry("archive:/x").GetHandler(), root);
}
}
