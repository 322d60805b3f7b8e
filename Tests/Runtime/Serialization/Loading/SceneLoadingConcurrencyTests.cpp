/*
 * Queues two stored scenes back to back and runs preload frames on the test thread until both
 * loads are done, then checks the number of awakes and the state of both scenes. The files are
 * written first and both loads are queued before any frame runs. The test holds a reference to
 * each returned operation and releases it before the preload manager goes.
 */
#include "Runtime/CoreServices/Threads/AsyncOperation.h"
#include "Runtime/ObjectModel/Scenes/RuntimeSceneManager.h"
#include "Runtime/Serialization/Loading/PreloadManager.h"
#include "Tests/Support/PersistentManagerTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/SceneManagerTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using kestrum::test::StoredEntry;
using kestrum::test::StoredObjectAwakes;

// Builds count entries with file IDs from 1 and values from firstValue: Entries(3, 1000) gives (1,
// 1000), (2, 1001) and (3, 1002).
std::vector<StoredEntry> Entries(int count, int firstValue)
{
    std::vector<StoredEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back(StoredEntry{i + 1, firstValue + i});
    return entries;
}

// Two scenes with large shared files load one behind the other: the main thread integrates the
// first file's assets under the try-lock while the loading thread still reads, retrying next frame
// whenever the lock is busy, and every object is awoken exactly once.
TEST(SceneLoadingConcurrencyTest, AssetsIntegrateWhileTheLoadingThreadStillReads)
{
    kestrum::test::EnsureStoredObjectClassesRegistered();
    kestrum::test::EnsureSceneGraphStarted();
    kestrum::test::PersistentManagerScope scope;
    kestrum::test::ScopedEmptySceneManager scenes;
    StoredObjectAwakes().clear();
    const std::string level0 = scope.WriteStored("level0", Entries(150, 0));
    const std::string shared0 = scope.WriteStored("sharedobjects0.assets", Entries(300, 1000));
    const std::string level1 = scope.WriteStored("level1", Entries(150, 2000));
    const std::string shared1 = scope.WriteStored("sharedobjects1.assets", Entries(300, 3000));

    Scene* first = nullptr;
    Scene* second = nullptr;
    AsyncOperation* firstLoad = scenes.Get().CreateSceneForLoading(
        level0.c_str(), level0.c_str(), shared0.c_str(), SceneIdentifier{}, 0, kSceneLoadFirst, false, &first);
    AsyncOperation* secondLoad = scenes.Get().CreateSceneForLoading(
        level1.c_str(), level1.c_str(), shared1.c_str(), SceneIdentifier{}, 1, kSceneLoadAdditive, false, &second);
    // The bound turns a load that never ends into a failed assertion, and the short pause lets
    // many frames fall into the time the thread is reading.
    for (int frame = 0; frame < 20000 && !(firstLoad->IsDone() && secondLoad->IsDone()); ++frame)
    {
        GetPreloadManager().UpdatePreloading();
        Thread::Sleep(0.0002);
    }
    ASSERT_TRUE(firstLoad->IsDone());
    ASSERT_TRUE(secondLoad->IsDone());
    // The files hold 150 + 300 + 150 + 300 objects; a missed or an extra awake changes the sum.
    EXPECT_EQ(StoredObjectAwakes().size(), 900u);
    EXPECT_EQ(first->GetLoadState(), SceneLoadState::kLoaded);
    EXPECT_EQ(second->GetLoadState(), SceneLoadState::kLoaded);
    firstLoad->Release();
    secondLoad->Release();
    ReleasePreloadManager();
}
}
