/*
 * Eight threads ask for the same table at once and then read a cell by column name. Each stores
 * what it saw in its own slot, and the slots are compared after all threads are joined.
 */
#include "DataTable13.gen.h"
#include "Platform/Corvane/Domain.h"
#include "Platform/Corvane/Threads.h"
#include "Tests/Support/DataTableTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
using GameDataTables::DataTable13;
using GameDataTables::DataTable13Row;

class DataTableConcurrencyTest : public kestrum::test::DataTableTest
{
};

TEST_F(DataTableConcurrencyTest, ThreadsAskingAtOnceShareOneTableAndOneEqualColumnMap)
{
    constexpr int kThreads = 8;
    // The vectors have their full size before any thread starts, and each thread writes only at
    // its own index, so the slots need no lock.
    std::vector<DataTable13*> tables(kThreads, nullptr);
    std::vector<std::string> cells(kThreads);
    std::vector<const GameDataTables::DataTableColumnIndex*> maps(kThreads, nullptr);
    std::atomic<int> waiting{kThreads};
    std::vector<std::thread> threads;
    for (int at = 0; at < kThreads; ++at)
        threads.emplace_back([&, at] {
            corvane::Thread* attached = corvane::AttachThread(corvane::GetDomain());
            // A start gate: each thread counts itself in and then yields until the count reaches
            // 0, so the calls below overlap as far as possible.
            waiting.fetch_sub(1);
            while (waiting.load() > 0)
                std::this_thread::yield();
            tables[at] = DataTable13::get_Instance();
            cells[at] = tables[at]->rows->get_Item(8)->GetCellText(corvane::String::New("featured"))->ToUtf8();
            maps[at] = DataTable13Row::columnIndexByName.load();
            corvane::DetachThread(attached);
        });
    for (auto& thread : threads)
        thread.join();
    for (int at = 0; at < kThreads; ++at)
    {
        EXPECT_EQ(tables[at], tables[0]);
        EXPECT_EQ(cells[at], "True");
        ASSERT_NE(maps[at], nullptr);
        // Compares the maps' contents, not their addresses.
        EXPECT_EQ(*maps[at], *maps[0]) << "every map a thread saw was complete";
    }
    EXPECT_EQ(tables[0]->rows->get_Count(), 57);
    EXPECT_TRUE(LoggedLines().empty());
}
}
