/*
 * Drives a key-value store whose back end notes the frame position of each save, so a test can
 * check both how many saves ran and when. The fixture clears the static save list and the cached
 * coroutine runner, then builds the back end and a store on top of it. Tests ask for delayed
 * saves, step the player loop and read the list, or store engine object references through a
 * registry. Teardown destroys a surviving runner, drops the references and collects before the
 * base fixture closes down.
 */
#include "Game/Base/SaveData/DictionaryBackend.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/ObjectRegistry.h"
#include "Game/Views/Services/CoroutineRunner.h"
#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/String.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Runtime/Scripting/ObjectServiceTestSupport.h"
#include "Tests/Support/CorvaneTestSupport.h"
#include "Tests/Support/FakePlayerLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Delayed saves of the key-value store on the game's coroutine runner, and references to engine
// objects, over a player loop.

namespace SaveDataFixtures
{
// A dictionary back end that notes where in the frame each save happened.
class NotingBackend : public DictionaryBackend
{
    CORVANE_CLASS(NotingBackend, DictionaryBackend)
    static NotingBackend* New()
    {
        // Allocation and set-up are separate steps: the entries dictionary is assigned here,
        // before a store can read or write a key through the back end.
        auto* backend = static_cast<NotingBackend*>(corvane::NewObject(corvane::ClassOf<NotingBackend>()));
        backend->m_Entries = Entries::New();
        return backend;
    }
    bool Save() override
    {
        // Nothing is persisted; the save only leaves the loop's current position, such as "f4
        // endofframe", and reports success.
        s_Saves.push_back(kestrum::test::FakePlayerLoop::Where());
        return true;
    }
    // Static, so it outlives the fixture object; without the clearing in SetUp, the counts would
    // include saves of earlier tests.
    static inline std::vector<std::string> s_Saves;
};
}

CORVANE_DEFINE_CLASS(SaveDataFixtures::NotingBackend, EngineApiFixture::EngineAssembly, "Tests", "NotingBackend",
                     corvane::kClassPublic)

namespace
{
using SaveDataFixtures::NotingBackend;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

class SaveDataOverEngineObjectsTest : public ObjectServiceTest
{
protected:
    void SetUp() override
    {
        ObjectServiceTest::SetUp();
        RegisterAllInternalCalls();
        NotingBackend::s_Saves.clear();
        CoroutineRunner::s_Instance = nullptr;
        m_Backend = NotingBackend::New();
        m_Store = KeyValueStore::New(m_Backend);
    }
    void TearDown() override
    {
        // The conversion is false for null and for a twin whose engine object is gone, so a runner
        // that a test already destroyed is not destroyed again here.
        if (KestrumEngine::Object::op_Implicit(CoroutineRunner::s_Instance))
            DestroyGameObjectHierarchy(*EngineGameObject(CoroutineRunner::s_Instance->get_gameObject()));
        CoroutineRunner::s_Instance = nullptr;
        // Nothing holds the delayed saves' coroutine handles: the collector finalizes them, which
        // releases their native records.
        m_Store = nullptr;
        m_Backend = nullptr;
        kestrum::test::ClearStaleStack();
        for (int i = 0; i < 3; ++i)
        {
            // Collecting and finalizing take turns because objects released by a finalizer can
            // only be reclaimed by a later collection.
            corvane::Collect();
            corvane::RunPendingFinalizers();
        }
        ObjectServiceTest::TearDown();
    }
    static Kestrum::GameObject* EngineGameObject(KestrumEngine::GameObject* twin)
    {
        // Goes from the twin to the engine object by instance id. Callers dereference the result,
        // so the twin's engine object must still exist.
        return static_cast<Kestrum::GameObject*>(FindRegisteredObjectOnMainThread(twin->GetInstanceID()));
    }

    NotingBackend* m_Backend = nullptr;
    KeyValueStore* m_Store = nullptr;
};

TEST_F(SaveDataOverEngineObjectsTest, RequestsWhileOneIsPendingGiveOneSaveAtTheEarliestTime)
{
    m_Store->SaveWithin(5.0f);
    // The shorter request pulls the pending save forward from 5 seconds to 1, and the 3 second
    // request after it must not push it back.
    m_Store->SaveWithin(1.0f);
    m_Store->SaveWithin(3.0f);
    EXPECT_TRUE(m_Store->get_SavePending());
    // Two frames are half a second, which is short of the earliest deadline.
    m_Loop->RunFrames(2);
    EXPECT_THAT(NotingBackend::s_Saves, IsEmpty());
    m_Loop->RunFrames(10);
    // One second of game time in frames of a quarter second.
    ASSERT_EQ(NotingBackend::s_Saves.size(), 1u);
    // One second is four frames of 0.25 seconds; the check also accepts the frame after that.
    EXPECT_TRUE(NotingBackend::s_Saves[0] == "f4 endofframe" || NotingBackend::s_Saves[0] == "f5 endofframe")
        << NotingBackend::s_Saves[0];
    EXPECT_FALSE(m_Store->get_SavePending());
    EXPECT_EQ(m_Store->get_SaveDelay(), 0.0f);

    // A zero delay still goes through the loop. 2 + 10 = 12 frames have run by now, so the next
    // one is f13.
    m_Store->SaveWithin(0.0f);
    m_Loop->RunFrame();
    EXPECT_EQ(NotingBackend::s_Saves.size(), 2u);
    EXPECT_EQ(NotingBackend::s_Saves.back(), "f13 endofframe") << "the end of the frame it was asked in";
}

TEST_F(SaveDataOverEngineObjectsTest, WithoutARunnerTheStoreSavesAtOnce)
{
    CoroutineRunner* runner = CoroutineRunner::GetInstance();
    ASSERT_TRUE(KestrumEngine::Object::op_Implicit(runner));
    DestroyGameObjectHierarchy(*EngineGameObject(runner->get_gameObject()));
    m_Store->SaveWithin(5.0f);
    // The save happened inside the call, whatever delay was asked for: no frame has run, so the
    // position is still the one from set-up.
    EXPECT_THAT(NotingBackend::s_Saves, ElementsAre("f0 setup"));
    EXPECT_FALSE(m_Store->get_SavePending()) << "nothing is left waiting for a save that never comes";
    // With nothing pending there is nothing to merge with, so this request makes a second save of
    // its own.
    m_Store->SaveWithin(1.0f);
    EXPECT_EQ(NotingBackend::s_Saves.size(), 2u);
}

TEST_F(SaveDataOverEngineObjectsTest, ReferencesAreWrittenAsRegistryIdsAndADestroyedObjectAsEmptyText)
{
    Kestrum::GameObject& kept = MakeObject("Kept");
    Kestrum::GameObject& doomed = MakeObject("Doomed");
    auto* keptTwin = static_cast<KestrumEngine::GameObject*>(GetScriptingWrapper(&kept));
    auto* doomedTwin = static_cast<KestrumEngine::GameObject*>(GetScriptingWrapper(&doomed));
    auto* registry = KestrumEngine::ScriptableObject::CreateInstance<ObjectRegistry>();
    ASSERT_TRUE(KestrumEngine::Object::op_Implicit(registry));
    m_Objects.push_back(registry->GetInstanceID());
    registry->m_Entries = corvane::Array<ObjectRegistryEntry*>::New(2);
    // An entry pairs an id with a twin and is used both ways: Set turns the twin into "kept", and
    // Get turns "kept" back into the same twin.
    registry->m_Entries->UncheckedAt(0) = ObjectRegistryEntry::New(Text("kept"), keptTwin);
    registry->m_Entries->UncheckedAt(1) = ObjectRegistryEntry::New(Text("doomed"), doomedTwin);
    auto* registries = corvane::Array<ObjectRegistry*>::New(1);
    registries->UncheckedAt(0) = registry;
    m_Store->SetRegistries(registries);

    m_Store->Set<KestrumEngine::GameObject*>(Text("hero"), keptTwin);
    EXPECT_EQ(m_Backend->GetString(Text("hero"), nullptr)->ToUtf8(), "kept");
    EXPECT_EQ(m_Store->Get<KestrumEngine::GameObject*>(Text("hero")), keptTwin);
    // The stored id leads to a GameObject, so asking for another class raises instead of answering
    // null.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { m_Store->Get<ObjectRegistry*>(Text("hero")); }),
              "InvalidCastException");

    DestroyGameObjectHierarchy(doomed);
    // Only the engine object is gone; the twin pointer and its registry entry are both still
    // there. Reading the key back then gives the default passed to Get.
    m_Store->Set<KestrumEngine::GameObject*>(Text("boss"), doomedTwin);
    EXPECT_EQ(m_Backend->GetString(Text("boss"), nullptr)->ToUtf8(), "");
    EXPECT_EQ(m_Store->Get<KestrumEngine::GameObject*>(Text("boss"), keptTwin), keptTwin);
}
}
