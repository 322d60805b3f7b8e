#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Serialization/Persistence/PathNamePersistentManager.h"
#include "Tests/Support/PersistentManagerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace kestrum::test;

namespace
{
class PersistentManagerConcurrencyTest : public PersistentManagerTestBase
{
};

TEST_F(PersistentManagerConcurrencyTest, ThreadedAndMainThreadLoadsOfOverlappingObjectsProduceEachOnce)
{
    // A chain of objects, each pointing at the next one, so that reads also produce objects for
    // references while the two threads load.
    constexpr int kObjects = 120;
    std::vector<StoredEntry> entries;
    for (int i = 1; i <= kObjects; ++i)
        entries.push_back({i, i, kStoredAssetClassID, {0, (i % 7) + 1}, {0, i < kObjects ? i + 1 : 0}});
    const std::string path = WriteStored("assets", entries);
    std::vector<int32_t> ids;
    for (int i = 1; i <= kObjects; ++i)
        ids.push_back(IDOf(path, i));
    std::vector<int32_t> loaderOrder = ids;
    std::shuffle(loaderOrder.begin(), loaderOrder.end(), std::mt19937(7));
    const int constructedBefore = StoredObject::s_Constructed.load();

    std::atomic<bool> loaderDone{false};
    std::thread loader([&] {
        // In small lists, as load operations would.
        for (size_t first = 0; first < loaderOrder.size(); first += 10)
            m_Manager->LoadObjectsThreaded(loaderOrder.data() + first, 10, nullptr);
        loaderDone.store(true);
    });

    std::mt19937 random(11);
    dynamic_array<int32_t> loading;
    while (!loaderDone.load())
    {
        // Loads by reference on the main thread, and the time-sliced hand-over.
        const size_t index = random() % ids.size();
        auto* object = static_cast<StoredObject*>(InstanceIDToObject(ids[index]));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->value, static_cast<int32_t>(index + 1));
        if (m_Manager->TryLockIntegration())
        {
            loading.clear();
            m_Manager->GetLoadingInstanceIDs(loading);
            m_Manager->IntegrateThreadedObject(loading.empty() ? 0 : loading[0]);
        }
    }
    loader.join();
    m_Manager->IntegrateAllThreadedObjects();

    EXPECT_EQ(StoredObject::s_Constructed.load() - constructedBefore, kObjects);
    EXPECT_EQ(StoredObjectAwakes().size(), static_cast<size_t>(kObjects));
    for (int i = 1; i <= kObjects; ++i)
    {
        auto* object =
            static_cast<StoredObject*>(InstanceIDToObjectForLoading(ids[i - 1], InstanceIDLookupLock::kLocked));
        ASSERT_NE(object, nullptr) << i;
        EXPECT_EQ(object->value, i);
        EXPECT_EQ(object->threadedAwakes.load(), 1);
        EXPECT_EQ(object->direct.GetInstanceID(), i < kObjects ? ids[i] : 0);
    }
}
}
