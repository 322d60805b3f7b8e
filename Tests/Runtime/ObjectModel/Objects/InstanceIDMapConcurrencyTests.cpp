#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/EditorExtension.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <thread>
#include <vector>

namespace
{
// A loading thread makes objects (IDs under the object lock, creation for a load) and hands them
// to the main thread, which registers them, looks them up without the lock and deletes some, while
// the loading thread keeps looking objects up and walking the map under the lock.
TEST(InstanceIDMapConcurrencyTest, LoadingThreadCreatesWhileTheMainThreadLooksUp)
{
    kestrum::test::EnsureObjectModelStarted();
    constexpr int kObjectCount = 3000;

    Mutex handOverLock;
    std::deque<Object*> handedOver;
    std::atomic<bool> done{false};

    std::thread loader([&] {
        std::vector<int32_t> ids;
        for (int i = 0; i < kObjectCount; ++i)
        {
            LockObjectCreation();
            const int32_t instanceID = AllocateRuntimeInstanceID();
            UnlockObjectCreation();
            Object* object = ClassRegistry::Produce(EditorExtension::kClassID, instanceID, MemoryLabel::BaseObject,
                                                    kCreateObjectFromNonMainThread);
            ids.push_back(instanceID);
            {
                ScopedMutexLock lock(handOverLock);
                handedOver.push_back(object);
            }
            // Lookups of the loading thread take the lock.
            InstanceIDToObjectForLoading(ids[ids.size() / 2], InstanceIDLookupLock::kLocked);
            if (i % 256 == 0)
            {
                dynamic_array<int32_t> found;
                FindInstanceIDsOfClass(EditorExtension::kClassID, found, FoundObjectOrder::kUnsorted);
            }
        }
        done.store(true, std::memory_order_release);
    });

    std::vector<Object*> registered;
    int found = 0;
    for (;;)
    {
        Object* object = nullptr;
        {
            ScopedMutexLock lock(handOverLock);
            if (!handedOver.empty())
            {
                object = handedOver.front();
                handedOver.pop_front();
            }
        }
        if (object == nullptr)
        {
            if (done.load(std::memory_order_acquire))
            {
                ScopedMutexLock lock(handOverLock);
                if (handedOver.empty())
                    break;
            }
            std::this_thread::yield();
            continue;
        }
        // Integration on the main thread: the map changes here only.
        Object::RegisterInstanceID(object);
        registered.push_back(object);
        for (size_t i = registered.size() > 8 ? registered.size() - 8 : 0; i < registered.size(); ++i)
            found += InstanceIDToObject(registered[i]->GetInstanceID()) == registered[i] ? 1 : 0;
        if (registered.size() % 3 == 0)
        {
            Object* victim = registered[registered.size() / 2];
            registered.erase(registered.begin() + static_cast<std::ptrdiff_t>(registered.size() / 2));
            DeleteObjectImmediately(victim);
        }
    }
    loader.join();

    for (Object* object : registered)
        EXPECT_EQ(InstanceIDToObject(object->GetInstanceID()), object);
    EXPECT_GT(found, 0);
    for (Object* object : registered)
        DeleteObjectImmediately(object);
}
}
