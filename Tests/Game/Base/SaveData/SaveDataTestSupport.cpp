/*
 * Backs the save-data tests with in-memory doubles at two levels. Below the script wrappers, free
 * functions registered as native calls work on the one MemoryPlayerPrefs, which holds values, a
 * call record, counters and switches that refuse writes or saves. At store level, a
 * RecordingBackend holds just an index into a static table of logs, and what it records also goes
 * to a journal shared by all of them. The fixtures reset this static state in SetUp, before a test
 * builds its stores.
 */
#include "Tests/Game/Base/SaveData/SaveDataTestSupport.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/InternalCalls.h"
#include "Platform/Corvane/String.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace savedata::test
{
namespace
{
MemoryPlayerPrefs& Prefs()
{
    return MemoryPlayerPrefs::Get();
}

// A null key becomes the text "<null>", so a call made with one can be recorded and looked up
// without dereferencing it.
std::string Key(corvane::String* key)
{
    return key != nullptr ? key->ToUtf8() : "<null>";
}

// %g keeps six significant digits and drops trailing zeros: 3.0f gives "3" and 0.1234567f gives
// "0.123457". Expected call texts must be written in this form.
std::string FloatText(float value)
{
    char text[32];
    snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}

// The call is recorded and counted before the refusal check, so a refused write still shows in
// calls and, outside a span, in writesOutsideUpdates, while values stays as it was. T selects the
// variant's alternative, so writing a float over an int32_t replaces the type too.
template<class T>
bool Store(const char* call, corvane::String* key, T value, const std::string& shown)
{
    Prefs().calls.push_back(std::string(call) + " " + Key(key) + "=" + shown);
    if (Prefs().openUpdates == 0)
        ++Prefs().writesOutsideUpdates;
    if (Prefs().refuseWrites)
        return false;
    Prefs().values[Key(key)] = value;
    return true;
}

bool TrySetInt(corvane::String* key, int32_t value)
{
    return Store("SetInt", key, value, std::to_string(value));
}
bool TrySetFloat(corvane::String* key, float value)
{
    return Store("SetFloat", key, value, FloatText(value));
}
bool TrySetString(corvane::String* key, corvane::String* value)
{
    // A null string is stored as an empty one but recorded as "<null>", so the call record tells
    // the two apart where the stored value cannot.
    return Store("SetString", key, value != nullptr ? value->ToUtf8() : std::string(), Utf8(value));
}

// Null means that the key is absent or that it holds another type, since std::get_if checks the
// alternative. After SetFloat on "x", GetInt on "x" answers the default although HasKey is true.
template<class T>
const T* Find(corvane::String* key)
{
    auto found = Prefs().values.find(Key(key));
    return found != Prefs().values.end() ? std::get_if<T>(&found->second) : nullptr;
}

int32_t GetInt(corvane::String* key, int32_t defaultValue)
{
    const int32_t* value = Find<int32_t>(key);
    return value != nullptr ? *value : defaultValue;
}
float GetFloat(corvane::String* key, float defaultValue)
{
    const float* value = Find<float>(key);
    return value != nullptr ? *value : defaultValue;
}
corvane::String* GetString(corvane::String* key, corvane::String* defaultValue)
{
    const std::string* value = Find<std::string>(key);
    return value != nullptr ? corvane::String::New(value->c_str()) : defaultValue;
}
bool HasKey(corvane::String* key)
{
    return Prefs().values.count(Key(key)) != 0;
}
// Deletes are recorded, but they neither heed refuseWrites nor count in writesOutsideUpdates.
void DeleteKey(corvane::String* key)
{
    Prefs().calls.push_back("DeleteKey " + Key(key));
    Prefs().values.erase(Key(key));
}
void DeleteAll()
{
    Prefs().calls.push_back("DeleteAll");
    Prefs().values.clear();
}
bool Save()
{
    Prefs().calls.push_back("Save");
    return !Prefs().refuseSaves;
}
void BeginUpdate()
{
    ++Prefs().openUpdates;
}
// Spans may nest: after two begins and one end, openUpdates and closedUpdates are both 1, and a
// write still counts as inside a span.
void EndUpdate()
{
    --Prefs().openUpdates;
    ++Prefs().closedUpdates;
}

// GetLog hands out references into this table. A deque's emplace_back leaves references to earlier
// elements valid, where a growing vector could move them.
std::deque<RecordingBackend::Log>& Logs()
{
    static std::deque<RecordingBackend::Log> logs;
    return logs;
}
}

// An entry reads like "1 SetInt gems=3", which lets a test check the order of calls across back
// ends; the separate logs cannot show it.
std::vector<std::string>& RecordingBackend::Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

MemoryPlayerPrefs& MemoryPlayerPrefs::Get()
{
    static MemoryPlayerPrefs prefs;
    return prefs;
}

namespace
{
struct MemoryPrefsNative
{
    const char* name;
    const void* function;
};

// Named with their signatures, which the wrappers look up before the engine's plain names.
const MemoryPrefsNative kMemoryPrefsNatives[] = {
    {"KestrumEngine.PlayerPrefs::TrySetInt(System.String,System.Int32)", reinterpret_cast<const void*>(&TrySetInt)},
    {"KestrumEngine.PlayerPrefs::TrySetFloat(System.String,System.Single)",
     reinterpret_cast<const void*>(&TrySetFloat)},
    {"KestrumEngine.PlayerPrefs::TrySetSetString(System.String,System.String)",
     reinterpret_cast<const void*>(&TrySetString)},
    {"KestrumEngine.PlayerPrefs::GetInt(System.String,System.Int32)", reinterpret_cast<const void*>(&GetInt)},
    {"KestrumEngine.PlayerPrefs::GetFloat(System.String,System.Single)", reinterpret_cast<const void*>(&GetFloat)},
    {"KestrumEngine.PlayerPrefs::GetString(System.String,System.String)", reinterpret_cast<const void*>(&GetString)},
    {"KestrumEngine.PlayerPrefs::HasKey(System.String)", reinterpret_cast<const void*>(&HasKey)},
    {"KestrumEngine.PlayerPrefs::DeleteKey(System.String)", reinterpret_cast<const void*>(&DeleteKey)},
    {"KestrumEngine.PlayerPrefs::DeleteAll()", reinterpret_cast<const void*>(&DeleteAll)},
    {"KestrumEngine.PlayerPrefs::Save()", reinterpret_cast<const void*>(&Save)},
    {"KestrumEngine.PlayerPrefs::BeginUpdate()", reinterpret_cast<const void*>(&BeginUpdate)},
    {"KestrumEngine.PlayerPrefs::EndUpdate()", reinterpret_cast<const void*>(&EndUpdate)},
};
}

void MemoryPlayerPrefs::Install()
{
    for (const MemoryPrefsNative& native : kMemoryPrefsNatives)
        corvane::ScriptRuntimeAddInternalCall(native.name, native.function);
    // The instance is static and outlives each test, so switches and counters are put back along
    // with the contents. A leftover refuseWrites would make the next test's writes fail.
    values.clear();
    calls.clear();
    refuseWrites = false;
    refuseSaves = false;
    openUpdates = 0;
    closedUpdates = 0;
    writesOutsideUpdates = 0;
}

// Cuts the signature off each name, so "KestrumEngine.PlayerPrefs::Save()" gives
// "KestrumEngine.PlayerPrefs::Save", and registers the function found under that plain name for
// the full one. Every name in the table must contain a '(', or strchr returns null.
void MemoryPlayerPrefs::Uninstall()
{
    for (const MemoryPrefsNative& native : kMemoryPrefsNatives)
    {
        const std::string engineName(native.name, strchr(native.name, '('));
        corvane::ScriptRuntimeAddInternalCall(native.name, corvane::LookupInternalCall(engineName.c_str()));
    }
    values.clear();
    calls.clear();
}

// The index is the position of the log just added: 0 for the first back end after a reset, then 1.
// A back end made before a reset must not be used after it, because its index would point past the
// end or at another one's log.
RecordingBackend* RecordingBackend::New()
{
    auto* backend = static_cast<RecordingBackend*>(corvane::NewObject(corvane::ClassOf<RecordingBackend>()));
    Logs().emplace_back();
    backend->m_Index = static_cast<int32_t>(Logs().size() - 1);
    return backend;
}

RecordingBackend::Log& RecordingBackend::GetLog()
{
    return Logs()[static_cast<size_t>(m_Index)];
}

void RecordingBackend::Record(const std::string& call)
{
    GetLog().calls.push_back(call);
    Journal().push_back(std::to_string(m_Index) + " " + call);
}

int32_t RecordingBackend::GetInt(corvane::String* key, int32_t defaultValue)
{
    Record("GetInt " + Key(key));
    auto found = GetLog().values.find(Key(key));
    // Values are held as text and converted on reading. std::stoi throws when the text does not
    // start with a number, such as "true" left by SetBool under the same key.
    return found != GetLog().values.end() ? std::stoi(found->second) : defaultValue;
}

float RecordingBackend::GetFloat(corvane::String* key, float defaultValue)
{
    Record("GetFloat " + Key(key));
    auto found = GetLog().values.find(Key(key));
    return found != GetLog().values.end() ? std::stof(found->second) : defaultValue;
}

corvane::String* RecordingBackend::GetString(corvane::String* key, corvane::String* defaultValue)
{
    Record("GetString " + Key(key));
    auto found = GetLog().values.find(Key(key));
    return found != GetLog().values.end() ? corvane::String::New(found->second.c_str()) : defaultValue;
}

bool RecordingBackend::GetBool(corvane::String* key, bool defaultValue)
{
    Record("GetBool " + Key(key));
    auto found = GetLog().values.find(Key(key));
    // A stored text other than "true" reads as false; the default is for absent keys.
    return found != GetLog().values.end() ? found->second == "true" : defaultValue;
}

void RecordingBackend::SetInt(corvane::String* key, int32_t value)
{
    Record("SetInt " + Key(key) + "=" + std::to_string(value));
    GetLog().values[Key(key)] = std::to_string(value);
}

void RecordingBackend::SetFloat(corvane::String* key, float value)
{
    Record("SetFloat " + Key(key) + "=" + FloatText(value));
    GetLog().values[Key(key)] = FloatText(value);
}

void RecordingBackend::SetString(corvane::String* key, corvane::String* value)
{
    Record("SetString " + Key(key) + "=" + Utf8(value));
    GetLog().values[Key(key)] = Utf8(value);
}

void RecordingBackend::SetBool(corvane::String* key, bool value)
{
    Record("SetBool " + Key(key) + "=" + (value ? "true" : "false"));
    GetLog().values[Key(key)] = value ? "true" : "false";
}

void RecordingBackend::DeleteKey(corvane::String* key)
{
    Record("DeleteKey " + Key(key));
    GetLog().values.erase(Key(key));
}

bool RecordingBackend::HasKey(corvane::String* key)
{
    return GetLog().values.count(Key(key)) != 0;
}

bool RecordingBackend::Save()
{
    Record("Save");
    return true;
}

void ResetRecordingBackends()
{
    Logs().clear();
    RecordingBackend::Journal().clear();
}

corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

std::string Utf8(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : "<null>";
}

void SaveDataTest::SetUp()
{
    ScriptMathTest::SetUp();
    MemoryPlayerPrefs::Get().Install();
    ResetRecordingBackends();
    // Each test creates the stores it needs; CreateDefaultStores raises if they are already
    // registered.
    StoreRegistry::Clear();
}

namespace
{
// The native halves of the stand-in engine objects: each one's name.
std::map<const void*, std::string>& ObjectNames()
{
    static std::map<const void*, std::string> names;
    return names;
}

corvane::String* StandInObjectName(KestrumEngine::Object* object)
{
    auto found = ObjectNames().find(object->GetNativePointer());
    return corvane::String::New(found != ObjectNames().end() ? found->second.c_str() : "");
}
}

void TwoBackendStoreTest::SetUp()
{
    SaveDataTest::SetUp();
    m_ObjectNames.Add<corvane::String*(KestrumEngine::Object*)>("KestrumEngine.Object::get_name", &StandInObjectName);
    m_First = RecordingBackend::New();
    m_Second = RecordingBackend::New();
    m_Store = KeyValueStore::New(m_First);
    m_Store->AddBackend(m_Second);
}

// Stored values and the shared journal stay, so a test can prepare data first and then check just
// the calls that follow.
void TwoBackendStoreTest::ClearCalls()
{
    First().calls.clear();
    Second().calls.clear();
}

KestrumEngine::Object* TwoBackendStoreTest::UnregisteredObject(const char* name)
{
    auto* object = static_cast<KestrumEngine::Object*>(corvane::NewObject(corvane::ClassOf<KestrumEngine::Object>()));
    // Any distinct non-null address marks the object alive; nothing reads through it.
    static std::deque<int> natives;
    // A deque keeps element addresses fixed as it grows, and this one is never emptied, so no two
    // objects share a pointer and with it a name.
    object->m_CachedPtr = &natives.emplace_back();
    ObjectNames()[object->m_CachedPtr] = name;
    return object;
}

// Both maps receive the pair, so id to object and object to id agree. For a known id the lookup
// returns the earlier object and adds nothing.
KestrumEngine::Object* TwoBackendStoreTest::RegisteredObject(const char* id)
{
    KestrumEngine::Object* object = nullptr;
    if (m_Store->get_ObjectsById()->TryGetValue(Text(id), &object))
        return object;
    object = UnregisteredObject((std::string("object ") + id).c_str());
    m_Store->get_ObjectsById()->Add(Text(id), object);
    m_Store->get_ObjectToId()->Add(object, Text(id));
    return object;
}

void SaveDataTest::TearDown()
{
    StoreRegistry::Clear();
    ResetRecordingBackends();
    ScriptMathTest::TearDown();
}
}

CORVANE_DEFINE_CLASS(savedata::test::RecordingBackend, GameAssembly, "Tests", "RecordingBackend", corvane::kClassPublic,
                     CORVANE_FIELD(m_Index, corvane::kFieldPublic))
