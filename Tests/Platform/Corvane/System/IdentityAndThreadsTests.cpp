/*
 * Covers Guid text and byte forms, weak references under collection, monitor ownership across
 * threads, and interlocked arithmetic. The collection test depends on what is still reachable, so
 * its objects are made in a separate function and the stale stack is cleared before collecting.
 * The monitor tests attach each helper thread to the domain before it touches the lock and wait
 * for its result through a future.
 */
#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/Domain.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/System/Guid.h"
#include "Platform/Corvane/System/Threading/Monitor.h"
#include "Platform/Corvane/System/WeakReference.h"
#include "Platform/Corvane/Threads.h"
#include "Tests/Platform/Corvane/System/RaisedClass.h"
#include "Tests/Platform/Corvane/TrackedObject.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <future>

namespace
{
using namespace corvane;
using CollectorFixtures::Tracked;
using kestrum::test::ClearStaleStack;
using kestrum::test::CorvaneTest;
using kestrum::test::RaisedClass;
using System::Guid;
using System::WeakReference;
using System::Threading::Interlocked;
using System::Threading::Monitor;

class IdentityAndThreads : public CorvaneTest
{
};

TEST_F(IdentityAndThreads, GuidsFormatAndParseEachWay)
{
    // The input has braces and capitals, while the formatted text is in lower case and its
    // brackets come from the format letter alone.
    const Guid guid = Guid::Parse(String::New("{0F8FAD5B-D9CB-469F-A165-70867728950E}"));
    EXPECT_EQ(guid.Format(""), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(guid.Format("N"), "0f8fad5bd9cb469fa16570867728950e");
    EXPECT_EQ(guid.Format("B"), "{0f8fad5b-d9cb-469f-a165-70867728950e}");
    EXPECT_EQ(guid.Format("P"), "(0f8fad5b-d9cb-469f-a165-70867728950e)");
    EXPECT_EQ(guid, Guid::Parse(String::New("0f8fad5bd9cb469fa16570867728950e")));
    Array<uint8_t>* bytes = guid.ToByteArray();
    EXPECT_EQ(bytes->Data()[0], 0x5B); // the first field is little-endian
    // The last eight bytes keep the order in which they are written, so byte 8 is the A1 of
    // "a165".
    EXPECT_EQ(bytes->Data()[8], 0xA1);
    // In turn: empty, one digit short, a letter that is not hexadecimal, brackets that don't
    // match, and a text with its first dash missing. That last one is 36 characters long like a
    // well-formed one, so checking the length alone would let it through.
    for (const char* bad : {"", "0f8fad5b-d9cb-469f-a165-70867728950", "0f8fad5b-d9cb-469f-a165-70867728950g",
                            "{0f8fad5b-d9cb-469f-a165-70867728950e)", "0f8fad5bd9cb-469f-a165-70867728950e0"})
    {
        SCOPED_TRACE(bad);
        EXPECT_EQ(RaisedClass([&] { Guid::Parse(String::New(bad)); }), "FormatException");
    }
    EXPECT_EQ(RaisedClass([&] { guid.Format("X"); }), "FormatException");
    const Guid made = Guid::NewGuid();
    const std::string text = made.Format("D");
    // In the dashed form, index 14 is the version digit, 4 for a random Guid, and index 19 holds
    // the variant, whose top two bits are 10: that allows 8, 9, a or b.
    EXPECT_EQ(text[14], '4');
    EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos);
    EXPECT_NE(made, Guid::NewGuid());
    EXPECT_EQ(Guid::get_Empty().Format("N"), std::string(32, '0'));
}

// Kept out of line so that the target pointers live in a frame that is gone when the collector
// runs. Inlined, they could stay on the caller's stack and keep targets alive. Both vectors are
// rooted, so the weak references and every tenth target survive.
[[gnu::noinline]] void MakeWeakReferences(RootedVector<WeakReference*>& references, RootedVector<Tracked*>& kept,
                                          int count)
{
    for (int index = 0; index < count; ++index)
    {
        Tracked* target = Tracked::New(index);
        references.push_back(WeakReference::New(target));
        if (index % 10 == 0)
            kept.push_back(target);
    }
}

TEST_F(IdentityAndThreads, WeakReferencesNeverKeepTheirTargets)
{
    constexpr int kCount = 2000;
    RootedVector<WeakReference*> references;
    RootedVector<Tracked*> kept;
    MakeWeakReferences(references, kept, kCount);
    // Wipes leftovers of the finished call from the stack; this has to come before the collections
    // to have any effect.
    ClearStaleStack();
    for (int pass = 0; pass < 3; ++pass)
        Collect();
    int alive = 0;
    for (int index = 0; index < kCount; ++index)
    {
        Object* target = references[index]->get_Target();
        if (index % 10 == 0)
        {
            // Kept targets were pushed one for every ten indexes, so index 30 is kept[3]. These
            // must still be the same objects, not merely non-null.
            EXPECT_EQ(target, kept[index / 10]) << index;
        }
        else if (target != nullptr)
            ++alive;
    }
    // The collector scans conservatively, so a stray word may keep a few; nearly all must go.
    EXPECT_LT(alive, kCount / 20);
    // Target 0 is still held in kept, so the reference stops being alive because it was cleared
    // and not because of a collection.
    references[0]->set_Target(nullptr);
    EXPECT_FALSE(references[0]->get_IsAlive());
}

TEST_F(IdentityAndThreads, MonitorsAreReentrantAndOwnerChecked)
{
    Object* gate = Tracked::New(1);
    Monitor::Enter(gate);
    // Entering twice on one thread must not block, and it takes two exits to release: after the
    // first one below, the gate is still held.
    Monitor::Enter(gate);
    EXPECT_TRUE(Monitor::IsEntered(gate));
    // Another attached thread can neither take the lock nor release it.
    auto other = std::async(std::launch::async, [gate] {
        // The thread is attached before it uses the gate and detached before it ends, with the
        // raised class carried out as plain text.
        Thread* thread = AttachThread(GetDomain());
        const bool took = Monitor::TryEnter(gate, 20);
        const std::string exitRaised = RaisedClass([gate] { Monitor::Exit(gate); });
        DetachThread(thread);
        return std::make_pair(took, exitRaised);
    });
    // Waiting here keeps the gate held for the whole of the other thread's attempt, so its timed
    // try has to fail.
    const auto [took, exitRaised] = other.get();
    EXPECT_FALSE(took);
    EXPECT_EQ(exitRaised, "SynchronizationLockException");
    Monitor::Exit(gate);
    EXPECT_TRUE(Monitor::IsEntered(gate));
    Monitor::Exit(gate);
    EXPECT_FALSE(Monitor::IsEntered(gate));
    EXPECT_EQ(RaisedClass([gate] { Monitor::Exit(gate); }), "SynchronizationLockException");
    EXPECT_EQ(RaisedClass([] { Monitor::Enter(nullptr); }), "ArgumentNullException");

    // Released, the lock passes to a waiting thread.
    Monitor::Enter(gate);
    auto waiter = std::async(std::launch::async, [gate] {
        Thread* thread = AttachThread(GetDomain());
        // A timeout of -1 waits without limit, so the result is the same whether this thread
        // arrives before or after the release.
        const bool took = Monitor::TryEnter(gate, -1);
        Monitor::Exit(gate);
        DetachThread(thread);
        return took;
    });
    // The release must come before waiter.get(), or the two threads would wait for each other
    // forever.
    Monitor::Exit(gate);
    EXPECT_TRUE(waiter.get());
}

TEST_F(IdentityAndThreads, InterlockedOperationsAreAtomicAndWrap)
{
    int32_t counter = 0;
    std::vector<std::thread> threads;
    for (int index = 0; index < 4; ++index)
        threads.emplace_back([&counter] {
            // Four threads add 10000 each to one plain integer; a lost update would leave the
            // total below 40000.
            for (int step = 0; step < 10000; ++step)
                Interlocked::Increment(counter);
        });
    // The counter is read without synchronisation afterwards, so all the threads must have
    // finished.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 40000);
    int32_t top = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(Interlocked::Increment(top), std::numeric_limits<int32_t>::min());
    int64_t wide = 5;
    // The arguments are the place, the new value and the expected one. It returns the old value
    // either way, so the 5 here doesn't show whether the swap happened; the next check does.
    EXPECT_EQ(Interlocked::CompareExchange(wide, 9, 4), 5);
    EXPECT_EQ(wide, 5);
    EXPECT_EQ(Interlocked::CompareExchange(wide, 9, 5), 5);
    EXPECT_EQ(Interlocked::Exchange(wide, 1), 9);
    // Add returns the new value, 1 - 3 = -2, whereas Exchange above returned the old one.
    EXPECT_EQ(Interlocked::Add(wide, -3), -2);
    EXPECT_EQ(Interlocked::Read(wide), -2);
}
}
