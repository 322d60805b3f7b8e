/*
 * Checks that a counted attach nested in a thread's own attach leaves that thread attached, and
 * that the collector still scans its stack. The worker attaches, does the nested pair, then holds
 * a string in a local variable while the main thread collects. A stage counter orders the two
 * threads, and results are checked after the join.
 */
#include "Runtime/Scripting/Bridge/ScriptingThreads.h"

#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <atomic>
#include <string>
#include <thread>

// The attach table over the real runtime, with collections running.
namespace
{
using kestrum::test::CorvaneTest;

class ScriptingThreads : public CorvaneTest
{
};

TEST_F(ScriptingThreads, ACountedAttachInsideAThreadThatAttachedItselfLeavesItAttachedAndScanned)
{
    // The worker sets 1 when the string exists; the main thread sets 2 when the collections are
    // done.
    std::atomic<int> stage{0};
    // Plain variables suffice: the worker writes them and the main thread reads them after the
    // join.
    bool gotToken = false;
    bool attachedAfterCountedDetach = false;
    bool detachedAtEnd = false;
    std::string seen;
    std::thread worker([&] {
        ScriptingThreadPtr own = ScriptingThreadAttach(ScriptingGetDomain());
        // A platform callback on this thread brackets its script call with a counted attach.
        gotToken = ScriptingThreadAttachCounted(ScriptingGetDomain()) != nullptr;
        // Must not undo the attach made above, which this counted pair didn't create.
        ScriptingThreadDetachCounted();
        attachedAfterCountedDetach = ScriptingThreadCurrent() == own;
        // The worker's stack or registers hold the sole reference, so the string survives only if
        // this thread is still scanned.
        corvane::String* held = corvane::String::New("held only by the worker");
        stage.store(1);
        while (stage.load() != 2)
            std::this_thread::yield();
        // Reading after the collections also keeps the pointer in use until then.
        seen = held->ToUtf8();
        ScriptingThreadDetach(own);
        detachedAtEnd = ScriptingThreadCurrent() == nullptr;
    });
    while (stage.load() != 1)
        std::this_thread::yield();
    for (int i = 0; i < 3; ++i)
    {
        corvane::Collect();
        // Fresh strings are meant to overwrite whatever was freed, so a wrongly collected string
        // would show changed text.
        for (int j = 0; j < 2000; ++j)
            corvane::String::New("reuses freed memory");
    }
    stage.store(2);
    worker.join();
    EXPECT_TRUE(gotToken);
    EXPECT_TRUE(attachedAfterCountedDetach);
    EXPECT_EQ(seen, "held only by the worker");
    EXPECT_TRUE(detachedAtEnd);
}
}
