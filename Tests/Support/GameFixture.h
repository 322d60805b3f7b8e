#pragma once

#include "Tests/Support/CorvaneTestSupport.h"
#include "Tests/Support/FakePlayerLoop.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/TemporaryFolder.h"

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "Game/Base/SaveData/DictionaryBackend.h"

#include <vector>

class CorvaneManager;
class KeyValueStore;

namespace kestrum::test
{
// A dictionary back end that notes each save: its own number and where in the frame it happened.
// A back end told to fail saves notes them too and answers false.
class NotingDictionaryBackend : public DictionaryBackend
{
    CORVANE_CLASS(NotingDictionaryBackend, DictionaryBackend)

    struct SaveNote
    {
        int32_t backend;
        std::string where;
    };
    static NotingDictionaryBackend* New(int32_t number);
    bool Save() override;

    static inline std::vector<SaveNote> s_Saves;
    int32_t m_Number = 0;
    bool m_FailSaves = false;
};

// Tests of the game's script code over a running engine: the object model and scene graph, a
// script manager with the engine's and the game's assemblies, every internal call, a player loop
// on a virtual clock (the game's coroutines run on it), a recorder of log entries and four stores
// over noting dictionary back ends of their own (numbered 0 to 3: wallet, progress, extra, local). The coroutine runner and the store registry are cleared
// before and after each test.
class GameFixture : public CorvaneTest
{
public:
    using Stores = std::array<KeyValueStore*, 4>;

protected:
    void SetUp() override;
    void TearDown() override;

    // Wallet, progress, extra and local store.
    Stores AllStores() const { return {m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore}; }
    // The saves of the store's back end, each as where in the frame it happened.
    static std::vector<std::string> SavesOf(KeyValueStore* store);
    // Every key the store's back end holds.
    static std::set<std::string> KeysOf(KeyValueStore* store);
    static NotingDictionaryBackend* BackendOf(KeyValueStore* store);
    // Error entries logged since the test began whose message contains the fragment.
    int ErrorsContaining(const std::string& fragment) const;
    // Entries of any kind logged since the test began whose message contains the fragment.
    int EntriesContaining(const std::string& fragment) const;
    // Runs frames of the loop, each after the hook when one is given, until the predicate holds or
    // maxFrames have run; whether it held.
    bool RunFramesUntil(const std::function<bool()>& done, int maxFrames,
                        const std::function<void()>& beforeEachFrame = nullptr);
    // Collects until finalizers stop running, with the stack's stale pointers cleared first.
    static void CollectEverything();

    std::unique_ptr<FakePlayerLoop> m_Loop;
    std::unique_ptr<LogEntryRecorder> m_Log;
    KeyValueStore* m_WalletStore = nullptr;
    KeyValueStore* m_ProgressStore = nullptr;
    KeyValueStore* m_ExtraStore = nullptr;
    KeyValueStore* m_LocalStore = nullptr;

private:
    void DestroyCoroutineRunner();
    // Destroys the game objects the test made, so that no camera, collider or raycaster of one
    // test is found by the tests after it in the same program.
    void DestroyGameObjectsMadeByTheTest();
    CorvaneManager* m_Manager = nullptr;
    // The game objects alive when the test began.
    std::set<int32_t> m_GameObjectsBefore;
    // Each test's keychain is a folder of its own, removed after it.
    std::unique_ptr<TemporaryFolder> m_KeychainHome;
    std::unique_ptr<ScopedEnvironment> m_KeychainEnvironment;
};
}
