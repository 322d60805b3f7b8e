// The bundle registry: its name and scene tables, the dependency-aware preload collection, the
// pending loads, and the background job queue.

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/AssetBundles/BackgroundJobQueue.h"
#include "Runtime/CoreServices/Jobs/WorkerJobQueue.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Serialization/Lifetime/UnloadUnusedAssets.h"
#include "Runtime/Serialization/Loading/LoadSceneOperation.h"
#include "Runtime/Serialization/Persistence/PathNamePersistentManager.h"
#include "Tests/Support/AssetBundleTestSupport.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/PersistentManagerTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// As small as the loading thread's.
constexpr size_t kLoadingThreadStackSize = 128 * 1024;

// Gives each test registered bundles built in memory, with no archive behind them. The registry
// belongs to the whole process, so whatever a test registers has to leave it again before the
// bundle is destroyed.
class AssetBundleManagerTest : public ::testing::Test
{
public:
    ~AssetBundleManagerTest() override
    {
        for (AssetBundle* bundle : m_Bundles)
        {
            // Unregistered first, so the registry does not keep a pointer to a destroyed bundle. A
            // test may have unregistered the bundle already, so doing it twice must be harmless.
            GetAssetBundleManager().UnregisterAssetBundle(*bundle);
            DeleteObjectImmediately(bundle);
        }
    }

    // A registered bundle of the content; references name instance IDs directly.
    AssetBundle* Register(const BundleContent& content)
    {
        AssetBundle* bundle = ProduceManager<AssetBundle>();
        // Reading fills in the name and tables, so it comes before the registration that uses
        // them.
        ReadObject(*bundle, StreamAssetBundle(content));
        GetAssetBundleManager().RegisterAssetBundle(*bundle);
        m_Bundles.push_back(bundle);
        return bundle;
    }

    AssetBundle* Found(const char* name)
    {
        AssetBundleManager& registry = GetAssetBundleManager();
        // The entry is read under the registry's lock, and just the bundle pointer leaves it; a
        // missing name gives null.
        ScopedMutexLock lock(registry.GetMutex());
        const auto entry = registry.FindAssetBundle(name);
        return entry != registry.NameTableEnd() ? entry->bundle : nullptr;
    }

    // Runs the preload collection and returns its result. CollectPreloadData works on the list in
    // place: it takes the wanted IDs from it and leaves the expanded, sorted ones there.
    std::vector<int32_t> Collect(const std::vector<std::string>& dependencies, std::vector<int32_t> ids,
                                 AssetBundle* bundle = nullptr, int32_t mode = kCollectAllObjects)
    {
        std::vector<InternedString> names;
        for (const std::string& name : dependencies)
            names.emplace_back().SetText(name.c_str(), MemoryLabel::String);
        dynamic_array<int32_t> list(MemoryLabel::DynamicArray);
        for (int32_t id : ids)
            list.push_back(id);
        GetAssetBundleManager().CollectPreloadData(bundle, names, mode, list);
        return std::vector<int32_t>(list.begin(), list.end());
    }

    static BundleReference Ref(int32_t instanceID) { return BundleReference{instanceID, 0}; }

    PersistentManagerScope m_Scope;
    std::vector<AssetBundle*> m_Bundles;
};

// Two bundles share a name, one has another and one has none. The later registration wins the
// name, and the bundle without a name cannot be looked up.
TEST_F(AssetBundleManagerTest, TheNameTableKeepsTheLatestBundleOfAName)
{
    BundleContent named;
    named.assetBundleName = "heroes";
    AssetBundle* first = Register(named);
    AssetBundle* second = Register(named);
    BundleContent other;
    other.assetBundleName = "alpha";
    AssetBundle* alpha = Register(other);
    BundleContent unnamed;
    Register(unnamed);

    EXPECT_EQ(Found("heroes"), second);
    EXPECT_EQ(Found("alpha"), alpha);
    EXPECT_EQ(Found(""), nullptr);
    // One character too few and one too many: the whole name has to match.
    EXPECT_EQ(Found("hero"), nullptr);
    EXPECT_EQ(Found("heroesz"), nullptr);

    // Unregistering either bundle of the name removes the name.
    GetAssetBundleManager().UnregisterAssetBundle(*first);
    // The name led to second, which is still registered; it goes all the same when first is
    // unregistered.
    EXPECT_EQ(Found("heroes"), nullptr);
    EXPECT_EQ(Found("alpha"), alpha);
}

TEST_F(AssetBundleManagerTest, WithoutDependenciesTheListIsOnlySorted)
{
    const int32_t a2 = m_Scope.manager->GetInstanceIDFromPathAndFileID("a.assets", 2);
    const int32_t a1 = m_Scope.manager->GetInstanceIDFromPathAndFileID("a.assets", 1);
    const int32_t b1 = m_Scope.manager->GetInstanceIDFromPathAndFileID("b.assets", 1);
    // The list goes in as b1, a2, a1, a2. Sorting brings the IDs of one file together, in order of
    // identifier, and the repeated a2 stays, since duplicates are not removed here.
    EXPECT_EQ(Collect({}, {b1, a2, a1, a2}), (std::vector<int32_t>{a1, a2, a2, b1}));
    EXPECT_EQ(Collect({"missing"}, {}), std::vector<int32_t>());
}

TEST_F(AssetBundleManagerTest, DependenciesExpandOnceEvenInACycle)
{
    const int32_t hero = m_Scope.manager->GetInstanceIDFromPathAndFileID("heroes", 5);
    const int32_t texture = m_Scope.manager->GetInstanceIDFromPathAndFileID("base", 3);
    const int32_t shader = m_Scope.manager->GetInstanceIDFromPathAndFileID("base", 1);
    const int32_t mesh = m_Scope.manager->GetInstanceIDFromPathAndFileID("heroes", 2);

    // heroes -> base -> heroes: the hero needs the texture, the texture the shader and the hero.
    BundleContent heroes;
    heroes.assetBundleName = "heroes";
    heroes.dependencies = {"base"};
    heroes.preloadTable = {Ref(texture), Ref(mesh)};
    // The 0 and 2 pick a run of the preload table, its start and length: the hero needs texture
    // and mesh.
    heroes.container = {{"hero", 0, 2, Ref(hero)}};
    Register(heroes);
    BundleContent base;
    base.assetBundleName = "base";
    base.dependencies = {"heroes"};
    base.preloadTable = {Ref(shader), Ref(hero)};
    base.container = {{"texture", 0, 2, Ref(texture)}};
    Register(base);

    // By file, then by identifier in the file.
    const std::vector<int32_t> all{mesh, hero, shader, texture};
    // The hero's run adds texture and mesh. The texture is looked up in base, a dependency of
    // heroes, and adds shader and hero. The hero was already expanded, so the walk ends with four
    // IDs. The file heroes sorts before base, so the order of files is not alphabetical.
    EXPECT_EQ(Collect({"heroes"}, {hero}), all);
    // The hero is known only to a dependency of the texture's bundle.
    EXPECT_EQ(Collect({"base"}, {texture}), all);
    // The base bundle does not list the hero itself.
    EXPECT_EQ(Collect({"base"}, {hero}), (std::vector<int32_t>{hero}));
    // A bundle no name reaches expands nothing; unknown IDs are still returned.
    EXPECT_EQ(Collect({"nobody"}, {hero, -7}), (std::vector<int32_t>{-7, hero}));
}

// A scene's preload list goes through the same expansion on its way to the loading thread.
TEST_F(AssetBundleManagerTest, AScenesPreloadListExpandsThroughTheBundlesItNames)
{
    const int32_t hero = m_Scope.manager->GetInstanceIDFromPathAndFileID("heroes", 5);
    const int32_t mesh = m_Scope.manager->GetInstanceIDFromPathAndFileID("heroes", 2);
    BundleContent heroes;
    heroes.assetBundleName = "heroes";
    heroes.preloadTable = {Ref(mesh), Ref(hero)};
    heroes.container = {{"hero", 0, 2, Ref(hero)}};
    Register(heroes);

    const ScenePreloadExpansion expand = GetScenePreloadExpansion();
    ASSERT_NE(expand, nullptr);
    std::vector<InternedString> names(1);
    names[0].SetText("heroes", MemoryLabel::String);
    dynamic_array<int32_t> list(MemoryLabel::DynamicArray);
    list.push_back(hero);
    expand(names, list);
    EXPECT_EQ(std::vector<int32_t>(list.begin(), list.end()), (std::vector<int32_t>{mesh, hero}));
}

TEST_F(AssetBundleManagerTest, LoadedObjectsStayButAreNotExpanded)
{
    StoredObject* loaded = ProduceManager<StoredObjectOf<kStoredAssetClassID>>();
    ASSERT_NE(loaded, nullptr);
    const int32_t hidden = m_Scope.manager->GetInstanceIDFromPathAndFileID("x", 9);
    BundleContent content;
    content.assetBundleName = "set";
    content.preloadTable = {Ref(hidden)};
    // Its run names hidden, which would show up in the result if the loaded object were expanded.
    content.container = {{"loaded", 0, 1, Ref(loaded->GetInstanceID())}};
    Register(content);
    EXPECT_EQ(Collect({"set"}, {loaded->GetInstanceID()}), (std::vector<int32_t>{loaded->GetInstanceID()}));
    DeleteObjectImmediately(loaded);
}

// A chain as long as a downloaded table can make it must not exhaust the loading thread's stack.
TEST_F(AssetBundleManagerTest, ALongChainOfRunsIsWalkedWithoutRecursion)
{
    // The stack is 128 * 1024 = 131072 bytes, under 7 bytes for each of 20000 links, so one nested
    // call per link cannot fit.
    constexpr int32_t kLength = 20000;
    BundleContent chain;
    chain.assetBundleName = "chain";
    std::vector<int32_t> ids;
    // One ID more than there are links: the last object has no container entry and ends the chain.
    // Identifiers rise with i, so the sorted result equals ids.
    for (int32_t i = 0; i <= kLength; ++i)
        ids.push_back(m_Scope.manager->GetInstanceIDFromPathAndFileID("chain", i + 1));
    for (int32_t i = 0; i < kLength; ++i)
    {
        // Entry i owns a run of one at index i, which names the next object: entry 0 leads to
        // ids[1], entry 1 to ids[2].
        chain.preloadTable.push_back(Ref(ids[i + 1]));
        chain.container.push_back({"k" + std::to_string(i), i, 1, Ref(ids[i])});
    }
    Register(chain);
    std::vector<int32_t> collected;
    Thread thread;
    struct Job
    {
        AssetBundleManagerTest* test;
        std::vector<int32_t>* out;
        int32_t first;
    } job{this, &collected, ids[0]};
    thread.Run(
        [](void* data) -> void* {
            Job& job = *static_cast<Job*>(data);
            *job.out = job.test->Collect({"chain"}, {job.first});
            return nullptr;
        },
        &job, kLoadingThreadStackSize);
    // collected is written by the worker, so it may be read after this wait, not before.
    thread.WaitForExit();
    EXPECT_EQ(collected, ids);
}

// A pending load whose state the test sets by hand. It appends to the lists it is given and leaves
// what they hold.
class FakePendingLoad final : public PendingAssetBundleLoad
{
public:
    bool IsDone() override { return done; }
    void GetLoadedInstanceIDs(dynamic_array<int32_t>& requested, dynamic_array<int32_t>& loaded) override
    {
        for (int32_t id : requestedIDs)
            requested.push_back(id);
        for (int32_t id : loadedIDs)
            loaded.push_back(id);
    }
    bool done = false;
    std::vector<int32_t> requestedIDs;
    std::vector<int32_t> loadedIDs;
};

TEST_F(AssetBundleManagerTest, PendingLoadsGiveTheObjectsOfDoneLoadsAscending)
{
    dynamic_array<int32_t> roots(MemoryLabel::DynamicArray);
    roots.push_back(99);
    GetAssetBundleManager().CollectPendingLoadObjects(roots);
    // With no load registered the list keeps just the 99 it came with.
    EXPECT_EQ(roots.size(), 1u);

    FakePendingLoad done;
    done.done = true;
    done.requestedIDs = {8, 3};
    done.loadedIDs = {3, 5};
    FakePendingLoad running;
    running.requestedIDs = {1};
    GetAssetBundleManager().AddPendingLoad(&done);
    GetAssetBundleManager().AddPendingLoad(&running);
    GetAssetBundleManager().CollectPendingLoadObjects(roots);
    // The done load gives 8, 3 and 3, 5, which become 3, 5, 8 without the duplicate. They go after
    // the 99, which is not sorted in, and the running load's 1 is left out.
    EXPECT_EQ(std::vector<int32_t>(roots.begin(), roots.end()), (std::vector<int32_t>{99, 3, 5, 8}));
    // The registry was given pointers to these local objects, so they must be taken out before the
    // test returns.
    GetAssetBundleManager().RemovePendingLoad(&done);
    GetAssetBundleManager().RemovePendingLoad(&running);
}

// The unused-asset collection keeps what a finished bundle asset load holds, and only while the
// load is registered; a load still running keeps nothing.
TEST(AssetBundlePendingLoadTest, TheUnusedAssetCollectionKeepsWhatDoneLoadsHold)
{
    EnsureSceneGraphStarted();
    EnsureStoredObjectClassesRegistered();
    // Returns the ID and nothing that holds the object, so a pending load is what has to keep it
    // alive.
    const auto newAsset = [] {
        return ClassRegistry::Produce(kStoredAssetClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault)
            ->GetInstanceID();
    };
    const int32_t held = newAsset();
    const int32_t requested = newAsset();
    const int32_t running = newAsset();
    FakePendingLoad done;
    done.done = true;
    done.loadedIDs = {held};
    done.requestedIDs = {requested};
    FakePendingLoad stillLoading;
    stillLoading.loadedIDs = {running};
    GetAssetBundleManager().AddPendingLoad(&done);
    GetAssetBundleManager().AddPendingLoad(&stillLoading);
    const auto alive = [](int32_t id) { return FindRegisteredObjectOnMainThread(id) != nullptr; };
    {
        ConsoleCapture console;
        UnloadUnusedAssets(0);
    }
    EXPECT_TRUE(alive(held));
    EXPECT_TRUE(alive(requested));
    // Listed by a load that is not done, so the collection destroyed it.
    EXPECT_FALSE(alive(running));

    GetAssetBundleManager().RemovePendingLoad(&done);
    GetAssetBundleManager().RemovePendingLoad(&stillLoading);
    {
        ConsoleCapture console;
        UnloadUnusedAssets(0);
    }
    EXPECT_FALSE(alive(held));
    EXPECT_FALSE(alive(requested));
}

TEST(BackgroundJobQueueTest, CallbacksRunOnTheNextDrainInOrder)
{
    BackgroundJobQueue queue;
    ASSERT_TRUE(queue.IsStarted());
    EXPECT_STREQ(queue.GetWorkers()->GetQueueName(), "Background Workers");
    EXPECT_STREQ(queue.GetWorkers()->GetWorkerName(), "BackgroundWorker");
    // The callbacks capture nothing, so they reach the queue and the record of calls through the
    // data pointer.
    struct Context
    {
        BackgroundJobQueue* queue;
        std::vector<int> calls;
    } context{&queue, {}};
    // Draining an empty queue does nothing.
    queue.ExecuteMainThreadCallbacks();
    queue.QueueMainThreadCallback(
        [](void* data) {
            auto& context = *static_cast<Context*>(data);
            context.calls.push_back(1);
            // Queued while draining: waits for the next drain.
            context.queue->QueueMainThreadCallback(
                [](void* inner) { static_cast<Context*>(inner)->calls.push_back(3); }, &context);
        },
        &context);
    queue.QueueMainThreadCallback([](void* data) { static_cast<Context*>(data)->calls.push_back(2); }, &context);
    queue.ExecuteMainThreadCallbacks();
    // 1 queues 3 while the drain runs, and 2 still follows 1: the drain handles what was waiting
    // when it began.
    EXPECT_EQ(context.calls, (std::vector<int>{1, 2}));
    queue.ExecuteMainThreadCallbacks();
    EXPECT_EQ(context.calls, (std::vector<int>{1, 2, 3}));
    queue.Shutdown();
    EXPECT_FALSE(queue.IsStarted());
    // Stopped, it drains nothing.
    queue.QueueMainThreadCallback([](void* data) { static_cast<Context*>(data)->calls.push_back(4); }, &context);
    queue.ExecuteMainThreadCallbacks();
    // Still 1, 2, 3: the callback queued after Shutdown did not run.
    EXPECT_EQ(context.calls.size(), 3u);
}
}
