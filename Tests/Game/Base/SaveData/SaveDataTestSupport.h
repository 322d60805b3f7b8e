#pragma once

#include "Game/Base/SaveData/IKeyValueBackend.h"
#include "Tests/Support/FakeNatives.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <map>
#include <string>
#include <variant>
#include <vector>

class KeyValueStore;
namespace KestrumEngine
{
class Object;
}

namespace savedata::test
{
// The engine's preferences as script code reaches them, held in memory: the preference natives
// are registered over this store, so every call is recorded ("SetInt gems=3", "Save").
class MemoryPlayerPrefs
{
public:
    using Value = std::variant<int32_t, float, std::string>;

    static MemoryPlayerPrefs& Get();
    // Puts the natives in place of the engine's (before any wrapper resolves them) and empties
    // the store and the call record.
    void Install();
    // Gives the names back to the engine's natives and empties the store, for the tests after.
    void Uninstall();

    std::map<std::string, Value> values;
    std::vector<std::string> calls;
    // While set, every write is refused; every save, while refuseSaves is.
    bool refuseWrites = false;
    bool refuseSaves = false;
    // Spans of one update now open, and closed so far.
    int openUpdates = 0;
    int closedUpdates = 0;
    // Writes made while no span was open.
    int writesOutsideUpdates = 0;
};

// A back end over a plain map that records every call in order, prefixed by its name.
class RecordingBackend : public IKeyValueBackend
{
    CORVANE_CLASS(RecordingBackend, IKeyValueBackend)

    // The calls and values live outside the collected object, in a table the test reads.
    struct Log
    {
        std::vector<std::string> calls;
        std::map<std::string, std::string> values;
    };
    static RecordingBackend* New();
    Log& GetLog();
    // Every call of every recording back end in the order made, each led by its back end's index.
    static std::vector<std::string>& Journal();

    int32_t GetInt(corvane::String* key, int32_t defaultValue) override;
    float GetFloat(corvane::String* key, float defaultValue) override;
    corvane::String* GetString(corvane::String* key, corvane::String* defaultValue) override;
    bool GetBool(corvane::String* key, bool defaultValue) override;
    void SetInt(corvane::String* key, int32_t value) override;
    void SetFloat(corvane::String* key, float value) override;
    void SetString(corvane::String* key, corvane::String* value) override;
    void SetBool(corvane::String* key, bool value) override;
    void DeleteKey(corvane::String* key) override;
    // Not recorded: a query the store makes of its own.
    bool HasKey(corvane::String* key) override;
    bool Save() override;

    int32_t m_Index = 0;

private:
    void Record(const std::string& call);
};

// Every recorded back end's log is cleared between tests.
void ResetRecordingBackends();

corvane::String* Text(const char* text);
std::string Utf8(corvane::String* text);

// Script runtime, natives and the memory preferences.
class SaveDataTest : public kestrum::test::ScriptMathTest
{
protected:
    void SetUp() override;
    void TearDown() override;
};

// A store over two recording back ends, in this order; the first is active.
class TwoBackendStoreTest : public SaveDataTest
{
public:
    // A live engine object (its native side stands in), registered with the store under the id
    // (the same object for the same id); "KestrumEngine.Object::get_name()" answers "object <id>".
    KestrumEngine::Object* RegisteredObject(const char* id);
    // A live engine object in no registry of the store.
    KestrumEngine::Object* UnregisteredObject(const char* name);

protected:
    void SetUp() override;
    RecordingBackend::Log& First() { return m_First->GetLog(); }
    RecordingBackend::Log& Second() { return m_Second->GetLog(); }
    void ClearCalls();

    RecordingBackend* m_First = nullptr;
    RecordingBackend* m_Second = nullptr;
    KeyValueStore* m_Store = nullptr;
    // The stand-in objects' names, for this test only: the engine's native comes back after it.
    kestrum::test::FakeNatives m_ObjectNames;
};
}
