#include "Bindings/NativeFamilies.h"
#include "Classes/Kestrum/UserDefaults.h"
#include "Classes/PlayerPrefs.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"

// The script API's PlayerPrefs. A null key or text is the empty text; keys and texts end at their
// first NUL. The setters answer false when the value could not be stored, which the script API
// raises as its preferences exception; Save answers whether what was stored is durable.
namespace
{
std::string Text(ScriptingStringPtr text)
{
    return ScriptStringArg(text).ToUTF8();
}

bool TrySetInt(ScriptingStringPtr key, int32_t value)
{
    return PlayerPrefs::SetInt(Text(key).c_str(), value);
}

bool TrySetFloat(ScriptingStringPtr key, float value)
{
    return PlayerPrefs::SetFloat(Text(key).c_str(), value);
}

bool TrySetSetString(ScriptingStringPtr key, ScriptingStringPtr value)
{
    return PlayerPrefs::SetString(Text(key).c_str(), Text(value).c_str());
}

int32_t GetInt(ScriptingStringPtr key, int32_t defaultValue)
{
    return PlayerPrefs::GetInt(Text(key).c_str(), defaultValue);
}

float GetFloat(ScriptingStringPtr key, float defaultValue)
{
    return PlayerPrefs::GetFloat(Text(key).c_str(), defaultValue);
}

ScriptingStringPtr GetString(ScriptingStringPtr key, ScriptingStringPtr defaultValue)
{
    const std::string value = PlayerPrefs::GetString(Text(key).c_str(), Text(defaultValue).c_str());
    return ScriptingStringNewLength(value.data(), value.size());
}

bool HasKey(ScriptingStringPtr key)
{
    return PlayerPrefs::HasKey(Text(key).c_str());
}

void DeleteKey(ScriptingStringPtr key)
{
    PlayerPrefs::DeleteKey(Text(key).c_str());
}

void DeleteAll()
{
    PlayerPrefs::DeleteAll();
}

bool Save()
{
    return PlayerPrefs::Sync();
}

// Several changes that make one update of the game's save data (a list, a record) reach the file
// together or not at all.
void BeginUpdate()
{
    HoldUserDefaultsWriteOut();
}

void EndUpdate()
{
    ReleaseUserDefaultsWriteOut();
}

const InternalCallEntry kPlayerPrefsNatives[] = {
    {"KestrumEngine.PlayerPrefs::TrySetInt", reinterpret_cast<const void*>(&TrySetInt)},
    {"KestrumEngine.PlayerPrefs::TrySetFloat", reinterpret_cast<const void*>(&TrySetFloat)},
    {"KestrumEngine.PlayerPrefs::TrySetSetString", reinterpret_cast<const void*>(&TrySetSetString)},
    {"KestrumEngine.PlayerPrefs::GetInt", reinterpret_cast<const void*>(&GetInt)},
    {"KestrumEngine.PlayerPrefs::GetFloat", reinterpret_cast<const void*>(&GetFloat)},
    {"KestrumEngine.PlayerPrefs::GetString", reinterpret_cast<const void*>(&GetString)},
    {"KestrumEngine.PlayerPrefs::HasKey", reinterpret_cast<const void*>(&HasKey)},
    {"KestrumEngine.PlayerPrefs::DeleteKey", reinterpret_cast<const void*>(&DeleteKey)},
    {"KestrumEngine.PlayerPrefs::DeleteAll", reinterpret_cast<const void*>(&DeleteAll)},
    {"KestrumEngine.PlayerPrefs::Save", reinterpret_cast<const void*>(&Save)},
    {"KestrumEngine.PlayerPrefs::BeginUpdate", reinterpret_cast<const void*>(&BeginUpdate)},
    {"KestrumEngine.PlayerPrefs::EndUpdate", reinterpret_cast<const void*>(&EndUpdate)},
};
}

InternalCallFamily GetPlayerPrefsNatives()
{
    return MakeInternalCallFamily(kPlayerPrefsNatives);
}
