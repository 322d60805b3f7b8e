#pragma once

#include "Platform/Corvane/Exceptions.h"

namespace KestrumEngine
{
// A preference the store refused to write.
class PreferencesException : public System::Exception
{
    CORVANE_CLASS(PreferencesException, System::Exception)
    static PreferencesException* New(corvane::String* message);
};

// Typed values kept across runs under keys that script code chooses.
class PlayerPrefs : public corvane::Object
{
    CORVANE_CLASS(PlayerPrefs, corvane::Object)
    // Each answers whether the store took the value.
    static bool TrySetInt(corvane::String* key, int32_t value);
    static bool TrySetFloat(corvane::String* key, float value);
    static bool TrySetSetString(corvane::String* key, corvane::String* value);
    // Each raises PreferencesException when the store refuses the value.
    static void SetInt(corvane::String* key, int32_t value);
    static void SetFloat(corvane::String* key, float value);
    static void SetString(corvane::String* key, corvane::String* value);
    // The stored value, or the default when the key is absent or holds another kind.
    static int32_t GetInt(corvane::String* key, int32_t defaultValue);
    static int32_t GetInt(corvane::String* key) { return GetInt(key, 0); }
    static float GetFloat(corvane::String* key, float defaultValue);
    static corvane::String* GetString(corvane::String* key, corvane::String* defaultValue);
    static corvane::String* GetString(corvane::String* key);
    static bool HasKey(corvane::String* key);
    static void DeleteKey(corvane::String* key);
    static void DeleteAll();
    // Writes the store to storage now; TrySave answers whether it is durable (a failure is also
    // logged).
    static void Save();
    static bool TrySave();
    // Open and close a span of changes that make one update: a write-out by the store's timer
    // never falls inside it. Spans nest.
    static void BeginUpdate();
    static void EndUpdate();
};
}
