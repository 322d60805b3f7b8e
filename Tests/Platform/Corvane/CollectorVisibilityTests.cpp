/*
 * Checks which storage places keep a collected object alive when they hold the sole reference to
 * it. Each row of a table pairs a store function with a load function, and the one test runs them
 * in turn: store a fresh object, wipe stale stack values, collect and allocate garbage, then load
 * and compare. Three attached threads allocate throughout, so the collections happen under
 * concurrent load. The strong places must give back an intact object, while the weak handle must
 * give back null.
 */
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/Domain.h"
#include "Platform/Corvane/Handle.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/ThreadStatic.h"
#include "Platform/Corvane/Threads.h"
#include "Tests/Support/CorvaneTestSupport.h"
#include "TrackedObject.h"

#include <atomic>
#include <thread>
#include <vector>

namespace VisibilityFixtures
{
// A value type with a reference among its fields.
struct Slot
{
    CORVANE_VALUE_TYPE(Slot)
    int32_t tag;
    CollectorFixtures::Tracked* item;
};
}

// The size of 16 is 4 bytes of tag, 4 bytes of padding and the 8-byte pointer.
CORVANE_DEFINE_VALUE_TYPE(VisibilityFixtures::Slot, 16, CollectorFixtures::CollectorAssembly, "Tests", "Slot",
                          corvane::kClassPublic, CORVANE_FIELD(tag, corvane::kFieldPublic),
                          CORVANE_FIELD(item, corvane::kFieldPublic))

namespace
{
using namespace corvane;
using CollectorFixtures::Tracked;
using kestrum::test::ClearStaleStack;
using kestrum::test::CorvaneTest;
using VisibilityFixtures::Slot;

// Everywhere a reference may be the only one; the places live in native memory, which the
// collector does not scan.
struct Places
{
    Handle<Tracked> handle;
    RootedVector<Tracked*> rooted;
    Handle<Array<Slot>> valueArray;
    Handle<Object> box;
    Handle<IteratorBlock> frame;
    WeakHandle<Tracked> weak;
};

thread_local ThreadStatic<Tracked*> t_Held;

// Keeps the object in a local of its frame until the second step hands it out.
Enumerator HoldInFrame(int32_t id)
{
    // The local is live across the first co_yield, so the compiler has to keep it in the coroutine
    // frame rather than on a stack.
    Tracked* local = Tracked::New(id);
    co_yield nullptr;
    co_yield local;
}

const struct Place
{
    const char* name;
    void (*store)(Places& places, int32_t id);
    Tracked* (*load)(Places& places);
    bool keepsAlive;
} kPlaces[] = {
    {"handle", [](Places& places, int32_t id) { places.handle.Reset(Tracked::New(id)); },
     [](Places& places) { return places.handle.Get(); }, true},
    {"rooted container", [](Places& places, int32_t id) { places.rooted.push_back(Tracked::New(id)); },
     [](Places& places) { return places.rooted.back(); }, true},
    {"value-type array",
     [](Places& places, int32_t id) {
         // Element 2 of 4 puts the reference in the middle of the array, at byte 40 of its
         // elements (2 * 16 + 8).
         places.valueArray.Reset(Array<Slot>::New(4));
         (*places.valueArray.Get())[2] = Slot{id, Tracked::New(id)};
     },
     [](Places& places) { return (*places.valueArray.Get())[2].item; }, true},
    {"box",
     [](Places& places, int32_t id) {
         const Slot slot{id, Tracked::New(id)};
         places.box.Reset(Box(ClassOf<Slot>(), &slot));
     },
     [](Places& places) { return static_cast<Slot*>(Unbox(places.box.Get()))->item; }, true},
    {"thread static", [](Places&, int32_t id) { t_Held = Tracked::New(id); }, [](Places&) { return t_Held.Get(); },
     true},
    {"coroutine frame",
     [](Places& places, int32_t id) {
         // The first MoveNext runs the body up to the null yield, which creates the object. The
         // load function's MoveNext then resumes it to yield the local, so each frame can be
         // loaded once.
         places.frame.Reset(HoldInFrame(id));
         places.frame->MoveNext();
     },
     [](Places& places) {
         places.frame->MoveNext();
         return static_cast<Tracked*>(places.frame->get_Current());
     },
     true},
    {"weak handle", [](Places& places, int32_t id) { places.weak.Reset(Tracked::New(id)); },
     [](Places& places) { return places.weak.Get(); }, false},
};

// In its own frame, so that no copy of the new object's address stays on the test's stack.
[[gnu::noinline]] void Store(const Place& place, Places& places, int32_t id)
{
    place.store(places, id);
}

class CollectorVisibility : public CorvaneTest
{
};

TEST_F(CollectorVisibility, TheOnlyReferenceKeepsItsObjectAliveWhileOtherThreadsAllocate)
{
    std::atomic<bool> stop{false};
    std::vector<std::thread> allocators;
    for (int t = 0; t < 3; ++t)
    {
        allocators.emplace_back([&stop] {
            Thread* thread = AttachThread(GetDomain());
            while (!stop.load(std::memory_order_relaxed))
                Tracked::New(-1)->m_Next = Tracked::New(-2);
            DetachThread(thread);
        });
    }
    auto* places = new Places;
    int32_t id = 1000;
    for (const Place& place : kPlaces)
    {
        SCOPED_TRACE(place.name);
        Store(place, *places, ++id);
        ClearStaleStack();
        // The garbage made after each collection is there to reuse freed memory. An object freed
        // too early would probably be overwritten with id -3 and then fail IsIntact.
        for (int i = 0; i < 3; ++i)
        {
            Collect();
            for (int j = 0; j < 3000; ++j)
                Tracked::New(-3);
        }
        Tracked* loaded = place.load(*places);
        if (place.keepsAlive)
        {
            ASSERT_NE(loaded, nullptr);
            EXPECT_TRUE(loaded->IsIntact(id));
        }
        else
        {
            EXPECT_EQ(loaded, nullptr);
        }
    }
    // The allocators loop until they see this flag, so it has to be set before the joins.
    stop.store(true);
    for (std::thread& allocator : allocators)
        allocator.join();
    delete places;
    // The thread static outlives the test on this thread, so it is cleared to let its object go.
    t_Held = nullptr;
}
}
