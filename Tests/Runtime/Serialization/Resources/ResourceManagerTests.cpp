// The resource table: path lookups, the stored form read back sorted, and the two-pass preload of
// dependencies through the persistent manager.

#include "Runtime/Serialization/Resources/ResourceManager.h"
#include "Tests/Support/FakePersistentManager.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
class ResourceManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureObjectModelStarted();
        m_Resources = ProduceManager<ResourceManager>();
        ASSERT_NE(m_Resources, nullptr);
        // The tests store objects by bare class number, such as 28 or 115. This hook lets the fake
        // manager turn such a number into an object when a load asks for it.
        m_Persistent.produceUnbuilt = [](int32_t classID) -> Object* { return ProduceStandIn(classID); };
    }
    // The object model is shared by the tests, and several of them use IDs such as 5000 and 5002
    // again. An object left loaded would be found by the next test and its load request would be
    // absent from the list.
    void TearDown() override
    {
        for (int32_t id : m_Stored)
            DestroyObjectFromInstanceID(id);
        DeleteObjectImmediately(m_Resources);
    }

    // The path is stored as given, without lowering, and a repeated path adds another entry
    // instead of replacing the first.
    void Add(const char* path, int32_t id) { m_Resources->m_Container.emplace(CoreString(path), PPtr<Object>(id)); }
    // Records are appended in call order, so the preload tests call SortDependentAssets before
    // they call PreloadDependencies.
    void Depends(int32_t id, std::vector<int32_t> dependencies)
    {
        ResourceManager::Dependency record;
        record.m_Object = PPtr<Object>(id);
        for (int32_t dependency : dependencies)
            record.m_Dependencies.push_back(PPtr<Object>(dependency));
        m_Resources->m_DependentAssets.push_back(record);
    }
    void Store(int32_t id, int32_t classID)
    {
        m_Persistent.AddStoredObject(id, classID);
        m_Stored.push_back(id);
    }
    // Collects the IDs of the half-open range in container order; a path with no entry yields an
    // empty list.
    std::vector<int32_t> Found(const char* path)
    {
        std::vector<int32_t> ids;
        const ResourceManager::Range range = m_Resources->GetPathRange(CoreString(path));
        for (auto entry = range.first; entry != range.second; ++entry)
            ids.push_back(entry->second.GetInstanceID());
        return ids;
    }

    FakePersistentManager m_Persistent;
    ResourceManager* m_Resources = nullptr;
    std::vector<int32_t> m_Stored;
};

// "Icons/A" is lowered to "icons/a" and finds 2 and 6. The entry stored as "icons/A" is not found,
// since keys are not lowered to match. The whole key must agree, so "icons/ab" is left out and
// "icons" finds nothing.
TEST_F(ResourceManagerTest, ALookupLowersTheQueryAndMatchesStoredKeysExactly)
{
    Add("icons/a", 2);
    Add("icons/A", 4);
    Add("icons/a", 6);
    Add("icons/ab", 8);
    EXPECT_EQ(Found("Icons/A"), (std::vector<int32_t>{2, 6}));
    EXPECT_EQ(Found("icons/a"), (std::vector<int32_t>{2, 6}));
    EXPECT_TRUE(Found("icons").empty());
}

// Equal keys keep the order they were added in, so "a" gives 2 before 10. Dependency records are
// ordered by signed ID, which puts -6 ahead of 12.
TEST_F(ResourceManagerTest, TheStoredFormReadsBackInKeyOrderWithDependenciesSorted)
{
    Add("b", 4);
    Add("a", 2);
    Add("a", 10);
    Depends(30, {2});
    Depends(-6, {4, 6});
    Depends(12, {});
    const Bytes bytes = WriteObject(*m_Resources);

    ResourceManager* copy = ProduceManager<ResourceManager>();
    ReadObject(*copy, bytes);
    std::vector<std::string> entries;
    for (const auto& [path, object] : copy->m_Container)
        entries.push_back(std::string(path.c_str()) + "=" + std::to_string(object.GetInstanceID()));
    EXPECT_EQ(entries, (std::vector<std::string>{"a=2", "a=10", "b=4"}));
    std::vector<int32_t> order;
    for (const ResourceManager::Dependency& record : copy->m_DependentAssets)
        order.push_back(record.m_Object.GetInstanceID());
    EXPECT_EQ(order, (std::vector<int32_t>{-6, 12, 30}));
    EXPECT_EQ(copy->m_DependentAssets[0].m_Dependencies.size(), 2u);
    DeleteObjectImmediately(copy);
}

// S is the only object stored with class 115. Both A and T depend on it, yet it is requested once,
// and A itself is not requested because nothing in its chain leads back to it.
TEST_F(ResourceManagerTest, ScriptsLoadInTheFirstPassAndEverythingInTheSecond)
{
    const int32_t kA = 5000, kS = 5002, kT = 5004, kU = 5006;
    Store(kA, 28);
    Store(kS, 115);
    Store(kT, 28);
    Store(kU, 28);
    Depends(kT, {kS, kU});
    Depends(kA, {kS, kT});
    m_Resources->SortDependentAssets();
    m_Resources->PreloadDependencies(kA);
    // Pass 1 loads S; pass 2 finds S loaded and loads T, then U.
    EXPECT_EQ(m_Persistent.loadRequests, (std::vector<int32_t>{kS, kT, kU}));
}

TEST_F(ResourceManagerTest, AScriptIsRecognisedBeforeAndAfterItLoads)
{
    const int32_t kA = 5000, kS = 5002, kT = 5004;
    Store(kS, 115);
    Store(kT, 28);
    Depends(kA, {kT, kS});
    m_Resources->SortDependentAssets();
    // S is loaded in advance and that request is cleared, so the list below shows only what the
    // preload asks for: T, although S is also a dependency.
    InstanceIDToObject(kS);
    m_Persistent.loadRequests.clear();
    m_Resources->PreloadDependencies(kA);
    EXPECT_EQ(m_Persistent.loadRequests, (std::vector<int32_t>{kT}));
}

// B is requested first, then its own dependencies in order. The missing ID is requested, yields
// nothing and does not stop the rest. A is requested because B names it, but its dependency B was
// already visited, so the walk goes on to C.
TEST_F(ResourceManagerTest, ACycleEndsAndMissingDependenciesAreSkipped)
{
    const int32_t kA = 5000, kB = 5002, kMissing = 5004, kC = 5006;
    Store(kA, 28);
    Store(kB, 28);
    Store(kC, 28);
    Depends(kA, {kB});
    Depends(kB, {kMissing, kA, kC});
    m_Resources->SortDependentAssets();
    m_Resources->PreloadDependencies(kA);
    EXPECT_EQ(m_Persistent.loadRequests, (std::vector<int32_t>{kB, kMissing, kA, kC}));
}

// The chain runs 2, 4, 6 and so on to 400002, and one call frame per link would need 200000 of
// them. None of these IDs is stored, so the walk follows the records even where loads fail, and it
// requests each ID after the first exactly once.
TEST_F(ResourceManagerTest, AVeryDeepChainDoesNotExhaustTheStack)
{
    constexpr int32_t kDepth = 200000;
    for (int32_t i = 0; i < kDepth; ++i)
        Depends(2 * i + 2, {2 * i + 4});
    m_Resources->SortDependentAssets();
    m_Resources->PreloadDependencies(2);
    EXPECT_EQ(m_Persistent.loadRequests.size(), static_cast<size_t>(kDepth));
}
}
