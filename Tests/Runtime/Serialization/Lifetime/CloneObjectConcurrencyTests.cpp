#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Serialization/Lifetime/CloneObject.h"
#include "Runtime/Serialization/Persistence/PathNamePersistentManager.h"
#include "Tests/Support/FakeScriptComponentServices.h"
#include "Tests/Support/FakeScriptingRuntime.h"
#include "Tests/Support/PersistentManagerTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace
{
using Kestrum::Component;
using Kestrum::GameObject;
using kestrum::test::TestScriptBehaviour;

// Ends the process when the guarded work has not finished in time: a deadlock cannot be undone.
class Watchdog
{
public:
    explicit Watchdog(std::chrono::seconds limit)
        : m_Thread([this, limit] {
              std::unique_lock<std::mutex> lock(m_Mutex);
              if (!m_Done.wait_for(lock, limit, [this] { return m_Finished; }))
              {
                  std::fprintf(stderr, "Cloning did not finish: the locks were taken in opposite orders.\n");
                  std::_Exit(1);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Finished = true;
        }
        m_Done.notify_one();
        m_Thread.join();
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Done;
    bool m_Finished = false;
    std::thread m_Thread;
};

// A script constructor that reaches the persistent manager runs while the loading thread holds the
// manager's main lock and then wants the object lock: the clone's script must be given after the
// object lock is released, or the two threads wait for each other.
TEST(CloneObjectConcurrencyTest, ScriptsReachClonesAfterTheObjectLockIsReleased)
{
    kestrum::test::EnsureStoredObjectClassesRegistered();
    kestrum::test::EnsureSceneGraphStarted();
    kestrum::test::PersistentManagerScope scope;
    kestrum::test::FakeScriptingRuntime runtime;
    kestrum::test::FakeScriptComponentServices services;
    GameObject* source = kestrum::test::NewGameObject("Source");
    auto* behaviour = kestrum::test::AddNewComponent<TestScriptBehaviour>(*source);
    services.behaviourClasses[behaviour->GetInstanceID()] = runtime.NewClass("Loading", nullptr);

    std::atomic<bool> loaderHoldsManager{false};
    std::atomic<bool> inScriptConstructor{false};
    std::thread loader([&] {
        scope.manager->Lock();
        loaderHoldsManager = true;
        while (!inScriptConstructor)
            std::this_thread::yield();
        // Registering what it read: the object lock, inside the manager's lock.
        LockObjectCreation();
        UnlockObjectCreation();
        scope.manager->Unlock();
    });
    while (!loaderHoldsManager)
        std::this_thread::yield();
    services.onScriptConstructor = [&](Component&) {
        inScriptConstructor = true;
        scope.manager->Lock();
        scope.manager->Unlock();
    };

    Object* clone = nullptr;
    {
        Watchdog watchdog(std::chrono::seconds(30));
        clone = CloneSingle(*behaviour);
    }
    loader.join();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(services.GetBehaviourScriptClass(static_cast<Component&>(*clone)),
              services.GetBehaviourScriptClass(*behaviour));
    kestrum::test::DestroyHierarchy(static_cast<Component*>(clone)->GetGameObjectPtr());
    kestrum::test::DestroyHierarchy(source);
}
}
