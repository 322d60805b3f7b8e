// A bundle in use by a preload collection on the loading thread is not unloaded under it.

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Tests/Support/AssetBundleTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace kestrum::test;

namespace
{
using AssetBundleConcurrencyTest = AssetBundleTestBase;

TEST_F(AssetBundleConcurrencyTest, UnloadWaitsForACollectionThatHoldsTheBundle)
{
    AssetBundleLoadFromStreamAsyncOperation* operation = Stream(Archive(BundleContent()), false);
    AssetBundle* bundle = Integrate(*operation);
    ASSERT_NE(bundle, nullptr) << operation->GetErrorMessage();

    struct Collection
    {
        AssetBundle* bundle;
        std::atomic<bool> started{false};
        std::atomic<bool> finished{false};
    } collection{bundle};
    // The hold is taken here, before the worker starts, so the Unload below cannot get in ahead of
    // it.
    bundle->RetainForCollection();
    Thread thread;
    thread.Run(
        [](void* data) -> void* {
            auto& collection = *static_cast<Collection*>(data);
            collection.started = true;
            // The collection reads the bundle's tables a while longer.
            Thread::Sleep(0.05);
            EXPECT_GE(collection.bundle->m_Container.size(), 1u);
            // Set before the release: an Unload that waits for the release can then return only
            // after this is true.
            collection.finished = true;
            collection.bundle->ReleaseFromCollection();
            return nullptr;
        },
        &collection);
    // Waits until the worker runs, so that Unload overlaps its 50 ms sleep and has something to
    // wait for.
    while (!collection.started)
        Thread::Sleep(0.001);
    bundle->Unload(true);
    // An Unload that did not wait would return during the sleep and read false here.
    EXPECT_TRUE(collection.finished);
    m_Loaded.clear();
    thread.WaitForExit();
    Drop(operation);
}
}
