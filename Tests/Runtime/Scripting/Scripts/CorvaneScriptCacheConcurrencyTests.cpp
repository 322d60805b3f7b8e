// Script assets resolved on the loading thread while the main thread uses the script manager's
// cache map (no collector: its stop-the-world signals cannot run under the thread sanitizer).

#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Scripting/Scripts/CorvaneManager.h"
#include "Runtime/Scripting/Scripts/CorvaneScript.h"
#include "Runtime/Scripting/Scripts/CorvaneScriptCache.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace
{
TEST(CorvaneScriptCacheConcurrency, TheLoadingThreadResolvesScriptsWhileTheMainThreadUsesTheCacheMap)
{
    kestrum::test::EnsureObjectModelStarted();
    // Not awake: no assemblies, so every script's class is missing and shares one cache.
    CorvaneManager* manager = static_cast<CorvaneManager*>(
        ClassRegistry::Produce(CorvaneManager::kClassID, 0, MemoryLabel::ScriptManager, kCreateObjectDefault));
    ASSERT_NE(manager, nullptr);
    constexpr int kScripts = 300;
    std::vector<CorvaneScript*> scripts;
    for (int i = 0; i < kScripts; ++i)
    {
        CorvaneScript* script = static_cast<CorvaneScript*>(
            ClassRegistry::Produce(CorvaneScript::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        ASSERT_NE(script, nullptr);
        const std::string name = "Missing" + std::to_string(i);
        script->Init(CoreString(""), name.c_str(), "", "Assembly-Game.dll", false);
        scripts.push_back(script);
    }

    kestrum::test::RunWithDeadline(300, "Resolving scripts on the loading thread", [&] {
        std::atomic<bool> mainThreadBusy{false};
        std::atomic<bool> loaded{false};
        struct Load
        {
            std::vector<CorvaneScript*>* scripts;
            std::atomic<bool>* mainThreadBusy;
            std::atomic<bool>* loaded;
        } load{&scripts, &mainThreadBusy, &loaded};
        Thread loadingThread;
        ASSERT_TRUE(loadingThread.Run(
            [](void* data) -> void* {
                Load* load = static_cast<Load*>(data);
                while (!load->mainThreadBusy->load())
                    Thread::Sleep(0);
                for (CorvaneScript* script : *load->scripts)
                    script->AwakeFromLoadThreaded();
                load->loaded->store(true);
                return nullptr;
            },
            &load));
        // Meanwhile the main thread resolves and lets go of caches: of the same missing class and
        // of classes of its own, each added to the map and removed again.
        for (int round = 0; !loaded.load(); ++round)
        {
            CorvaneScriptCache* shared = CorvaneScriptCache::GetOrBuild(nullptr);
            shared->Retain();
            const CoreString key(("Main:" + std::to_string(round % 4)).c_str());
            CorvaneScriptCache* own =
                CorvaneScriptCache::Build(key, CorvaneScriptCache::HashClassKey(key), nullptr, nullptr);
            own->Retain();
            own->Release();
            shared->Release();
            mainThreadBusy.store(true);
        }
        loadingThread.WaitForExit(QuitSignal::kDontSend);
    });

    // One cache for the missing class, in the map, held by the map and every script.
    CorvaneScriptCache* shared = CorvaneScriptCache::GetOrBuild(nullptr);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(manager->GetScriptCacheCount(), 1u);
    EXPECT_EQ(shared->GetRefCount(), kScripts + 1);
    int sharing = 0;
    for (CorvaneScript* script : scripts)
        sharing += script->GetScriptKind() == kScriptKindMissing && script->GetScriptClass() == nullptr;
    EXPECT_EQ(sharing, kScripts);
    for (CorvaneScript* script : scripts)
        DeleteObjectImmediately(script);
    EXPECT_EQ(manager->GetScriptCacheCount(), 0u);
    DeleteObjectImmediately(manager);
}
}
