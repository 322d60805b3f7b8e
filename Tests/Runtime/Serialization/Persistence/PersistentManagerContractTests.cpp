#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Serialization/Persistence/PathNamePersistentManager.h"
#include "Tests/Support/FakePersistentManager.h"
#include "Tests/Support/PersistentManagerTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace kestrum::test;

// What the object model relies on, checked on the persistent manager and on its test double.
namespace
{
// Objects stored in a file read by the persistent manager.
class RealManagerHarness
{
public:
    IPersistentManager& Manager() { return *m_Scope.manager; }
    // Stored objects of the classes; their instance IDs, in order.
    std::vector<int32_t> Store(const std::vector<int32_t>& classIDs)
    {
        std::vector<StoredEntry> entries;
        for (size_t i = 0; i < classIDs.size(); ++i)
            entries.push_back({static_cast<int64_t>(i + 1), static_cast<int32_t>(i + 1), classIDs[i]});
        const std::string path = m_Scope.WriteStored("stored" + std::to_string(m_Files++), entries);
        std::vector<int32_t> ids;
        for (size_t i = 0; i < classIDs.size(); ++i)
            ids.push_back(m_Scope.manager->GetInstanceIDFromPathAndFileID(path.c_str(), static_cast<int64_t>(i + 1)));
        return ids;
    }

private:
    PersistentManagerScope m_Scope;
    int m_Files = 0;
};

// Objects the double produces on demand.
class FakeManagerHarness
{
public:
    FakeManagerHarness()
    {
        EnsureStoredObjectClassesRegistered();
        StoredObjectAwakes().clear();
    }
    ~FakeManagerHarness() { DestroyFileObjects(); }
    IPersistentManager& Manager() { return m_Manager; }
    std::vector<int32_t> Store(const std::vector<int32_t>& classIDs)
    {
        std::vector<int32_t> ids;
        for (const int32_t classID : classIDs)
        {
            ids.push_back(m_NextID);
            m_Manager.AddStoredObject(m_NextID, classID);
            m_NextID += 2;
        }
        return ids;
    }

private:
    FakePersistentManager m_Manager;
    int32_t m_NextID = 50002;
};

template<class Harness>
class PersistentManagerContract : public ::testing::Test
{
protected:
    Harness harness;
};

typedef ::testing::Types<RealManagerHarness, FakeManagerHarness> Implementations;
TYPED_TEST_SUITE(PersistentManagerContract, Implementations);

TYPED_TEST(PersistentManagerContract, ALoadedObjectIsRegisteredPersistentAndAwokenOnce)
{
    const int32_t id = this->harness.Store({kStoredAssetClassID})[0];
    IPersistentManager& manager = this->harness.Manager();
    Object* object = manager.LoadObject(id);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetInstanceID(), id);
    EXPECT_EQ(object->GetClassID(), kStoredAssetClassID);
    EXPECT_TRUE(object->IsPersistent());
    EXPECT_EQ(InstanceIDToObjectForLoading(id, InstanceIDLookupLock::kLocked), object);
    ASSERT_EQ(StoredObjectAwakes().size(), 1u);
    EXPECT_EQ(StoredObjectAwakes()[0].substr(StoredObjectAwakes()[0].size() - 2), " 3");
    EXPECT_EQ(manager.LoadObject(90002), nullptr);
}

TYPED_TEST(PersistentManagerContract, OnlyStoredObjectsOfConcreteClassesAreAvailable)
{
    const std::vector<int32_t> ids = this->harness.Store({kStoredAssetClassID, kStoredAbstractClassID});
    IPersistentManager& manager = this->harness.Manager();
    EXPECT_TRUE(manager.IsObjectAvailable(ids[0]));
    EXPECT_FALSE(manager.IsObjectAvailable(ids[1]));
    EXPECT_FALSE(manager.IsObjectAvailable(90002));
    EXPECT_EQ(manager.LocalSerializedObjectIdentifierToInstanceID(0, 0), 0);
}

TYPED_TEST(PersistentManagerContract, AThreadedReadStaysOutOfTheMapUntilTheMainThreadTakesItOver)
{
    const int32_t id = this->harness.Store({kStoredAssetClassID})[0];
    IPersistentManager& manager = this->harness.Manager();
    Object* read = nullptr;
    Object* foundThere = nullptr;
    std::thread loader([&] {
        read = manager.ReadObjectThreaded(id);
        foundThere = InstanceIDToObjectForLoading(id, InstanceIDLookupLock::kLocked);
    });
    loader.join();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(foundThere, read);
    EXPECT_EQ(manager.FindLoadedThreadedObject(id), read);
    EXPECT_TRUE(StoredObjectAwakes().empty());
    EXPECT_EQ(manager.LoadObject(id), read) << "handed over, not produced again";
    EXPECT_EQ(StoredObjectAwakes().size(), 1u);
}

TYPED_TEST(PersistentManagerContract, AnObjectMadeUnpersistentForGoodIsNoLongerAvailable)
{
    const std::vector<int32_t> ids = this->harness.Store({kStoredAssetClassID, kStoredAssetClassID});
    IPersistentManager& manager = this->harness.Manager();
    Object* object = manager.LoadObject(ids[0]);
    ASSERT_NE(object, nullptr);
    manager.MakeObjectUnpersistent(ids[0], UnpersistMode::kDestroyStoredObject);
    EXPECT_FALSE(object->IsPersistent());
    EXPECT_FALSE(manager.IsObjectAvailable(ids[0]));
    EXPECT_TRUE(manager.IsObjectAvailable(ids[1]));
}

TYPED_TEST(PersistentManagerContract, RaisingTheFloorsLowersTheRunTimeCounter)
{
    this->harness.Manager().RaiseInstanceIDFloors();
    Object* object = ClassRegistry::Produce(kStoredAssetClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    EXPECT_LE(object->GetInstanceID(), -10002);
    DeleteObjectImmediately(object);
}
}
