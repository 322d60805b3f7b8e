/*
 * Sets up a running engine with the game's scripts for each test and takes it down again. Set-up
 * notes which game objects already exist, and tear-down destroys the rest while the script manager
 * and the loop are still there, then drops the stores and collects the script heap. In between,
 * tests run frames of the loop and read results from two records: the log entries and the notes
 * that the back ends take of their saves.
 */
#include "Tests/Support/GameFixture.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Views/Services/CoroutineRunner.h"
#include "Platform/Keychain/Keychain.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/Scripts/CorvaneManager.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/ScriptApiTestSupport.h"

namespace kestrum::test
{
namespace
{
KeyValueStore* NewDictionaryStore(int32_t number)
{
    return KeyValueStore::New(NotingDictionaryBackend::New(number));
}
}

NotingDictionaryBackend* NotingDictionaryBackend::New(int32_t number)
{
    auto* backend =
        static_cast<NotingDictionaryBackend*>(corvane::NewObject(corvane::ClassOf<NotingDictionaryBackend>()));
    backend->m_Entries = Entries::New();
    backend->m_Number = number;
    return backend;
}

bool NotingDictionaryBackend::Save()
{
    // Nothing is written to storage; the note is the whole effect. It is taken before the result
    // is chosen, so a failed save is listed like any other.
    s_Saves.push_back({m_Number, FakePlayerLoop::Where()});
    return !m_FailSaves;
}

void GameFixture::SetUp()
{
    CorvaneTest::SetUp();
    // The folder exists before the variable points to it, and both come before any script code
    // runs that might open the keychain.
    m_KeychainHome = std::make_unique<TemporaryFolder>();
    m_KeychainEnvironment =
        std::make_unique<ScopedEnvironment>(keychain::Keychain::kIsolatedHomeVariable, m_KeychainHome->Path().c_str());
    EnsureObjectModelStarted();
    EnsureSceneGraphStarted();
    m_Manager = static_cast<CorvaneManager*>(
        ClassRegistry::Produce(CorvaneManager::kClassID, 0, MemoryLabel::ScriptManager, kCreateObjectDefault));
    // The names are in the list before AwakeFromLoad, as they would be for a manager loaded with
    // its fields.
    for (const char* name : {"KestrumEngine.dll", "KestrumWidgets.dll", "Game.dll"})
        m_Manager->GetAssemblyNames().emplace_back(name);
    m_Manager->AwakeFromLoad(0);
    dynamic_array<int32_t> alive;
    // Keeps instance IDs and not pointers, so the list can still be compared after some of these
    // objects are gone.
    FindInstanceIDsOfClass(Kestrum::GameObject::kClassID, alive, FoundObjectOrder::kUnsorted);
    m_GameObjectsBefore = std::set<int32_t>(alive.begin(), alive.end());
    RegisterAllInternalCalls();
    // A wrapper bound to an earlier test's stand-in native binds the engine's again.
    KestrumEngine::ForgetBoundInternalCalls();
    // Prefabs the game instantiates keep their script fields, as in the player.
    RegisterScriptFieldTransfers();
    m_Loop = std::make_unique<FakePlayerLoop>();
    m_Log = std::make_unique<LogEntryRecorder>();
    CoroutineRunner::s_Instance = nullptr;
    StoreRegistry::Clear();
    // The numbers 0 to 3 are used again by each test, so notes left from an earlier test would be
    // taken for saves of this one's stores.
    NotingDictionaryBackend::s_Saves.clear();
    m_WalletStore = NewDictionaryStore(0);
    m_ProgressStore = NewDictionaryStore(1);
    m_ExtraStore = NewDictionaryStore(2);
    m_LocalStore = NewDictionaryStore(3);
}

void GameFixture::TearDown()
{
    // Game objects go first, while the script manager, the loop and the log still exist for
    // whatever their destruction runs.
    DestroyCoroutineRunner();
    DestroyGameObjectsMadeByTheTest();
    // The registry and the fixture's own pointers let go of the stores before the collection, so
    // that neither keeps them alive through it. The loop and the log are dropped after it, so
    // finalizers still find both.
    StoreRegistry::Clear();
    m_WalletStore = m_ProgressStore = m_ExtraStore = m_LocalStore = nullptr;
    CollectEverything();
    m_Loop.reset();
    m_Log.reset();
    DeleteObjectImmediately(m_Manager);
    m_Manager = nullptr;
    FreeCoreScriptingClasses();
    RemoveUnhandledExceptionCatcher();
    // The variable is restored before its folder is removed, so it never names a folder that is
    // gone.
    m_KeychainEnvironment.reset();
    m_KeychainHome.reset();
}

void GameFixture::DestroyCoroutineRunner()
{
    // The runner may never have been made, or a test may have destroyed it already; then just the
    // static is cleared.
    if (KestrumEngine::Object::op_Implicit(CoroutineRunner::s_Instance))
    {
        const int32_t id = CoroutineRunner::s_Instance->get_gameObject()->GetInstanceID();
        // The native object is looked up by ID, and nothing is destroyed when it is no longer
        // registered.
        if (auto* gameObject = static_cast<Kestrum::GameObject*>(FindRegisteredObjectOnMainThread(id)))
            DestroyGameObjectHierarchy(*gameObject);
    }
    CoroutineRunner::s_Instance = nullptr;
}

void GameFixture::DestroyGameObjectsMadeByTheTest()
{
    dynamic_array<int32_t> alive;
    // Sorted by ID, which gives the destruction a settled order. The list in SetUp needs none,
    // since it goes into a set.
    FindInstanceIDsOfClass(Kestrum::GameObject::kClassID, alive, FoundObjectOrder::kByInstanceID);
    for (const int32_t id : alive)
    {
        if (m_GameObjectsBefore.count(id) != 0)
            continue;
        // A child goes with its parent: only what is still registered is destroyed.
        if (auto* gameObject = static_cast<Kestrum::GameObject*>(FindRegisteredObjectOnMainThread(id)))
            DestroyGameObjectHierarchy(*gameObject);
    }
    m_GameObjectsBefore.clear();
}

std::set<std::string> GameFixture::KeysOf(KeyValueStore* store)
{
    std::set<std::string> keys;
    // The names are copied out as UTF-8, so the result does not depend on the script strings
    // staying alive.
    for (corvane::String* key : BackendOf(store)->get_Entries()->get_Keys())
        keys.insert(key->ToUtf8());
    return keys;
}

NotingDictionaryBackend* GameFixture::BackendOf(KeyValueStore* store)
{
    // The cast is unchecked: it holds for stores made over a noting back end, as the fixture's
    // four are.
    return static_cast<NotingDictionaryBackend*>(store->get_ActiveBackend());
}

std::vector<std::string> GameFixture::SavesOf(KeyValueStore* store)
{
    std::vector<std::string> saves;
    for (const NotingDictionaryBackend::SaveNote& note : NotingDictionaryBackend::s_Saves)
    {
        // All back ends share one list, so a store's saves are picked out by number and keep their
        // order. With notes from back ends 0, 1 and 0, the wallet store has two saves and the
        // progress store one.
        if (note.backend == BackendOf(store)->m_Number)
            saves.push_back(note.where);
    }
    return saves;
}

int GameFixture::ErrorsContaining(const std::string& fragment) const
{
    int count = 0;
    for (const LogEntryRecorder::Entry& entry : m_Log->Entries())
    {
        // The mode is a set of bits, and either error bit is enough. An entry with neither is
        // counted by EntriesContaining but not here.
        const bool error = (entry.mode & (kLogModeError | kLogModeScriptingError)) != 0;
        if (error && entry.message.find(fragment) != std::string::npos)
            ++count;
    }
    return count;
}

int GameFixture::EntriesContaining(const std::string& fragment) const
{
    int count = 0;
    for (const LogEntryRecorder::Entry& entry : m_Log->Entries())
        count += entry.message.find(fragment) != std::string::npos ? 1 : 0;
    return count;
}

bool GameFixture::RunFramesUntil(const std::function<bool()>& done, int maxFrames,
                                 const std::function<void()>& beforeEachFrame)
{
    // The predicate is asked before each frame, so no frame runs if it already holds.
    for (int frame = 0; frame < maxFrames && !done(); ++frame)
    {
        if (beforeEachFrame)
            beforeEachFrame();
        m_Loop->RunFrame();
    }
    // Asked once more, because the last allowed frame may be the one that fulfils it: with
    // maxFrames 3 and a condition met in the third frame, the loop ends on the count and this
    // still returns true. The predicate should therefore bear being called again.
    return done();
}

void GameFixture::CollectEverything()
{
    ClearStaleStack();
    CollectScriptHeapUntilSettled();
}
}

// The number and the failure flag are declared as script fields. The save notes are not: they sit
// in a native static, so they outlast the collection of the back ends that made them.
CORVANE_DEFINE_CLASS(kestrum::test::NotingDictionaryBackend, GameAssembly, "Tests", "NotingDictionaryBackend",
                     corvane::kClassPublic, CORVANE_FIELD(m_Number, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_FailSaves, corvane::kFieldPrivate))
