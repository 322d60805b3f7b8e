#pragma once

#include <cstdint>
#include <string>

// Small typed values under text keys, kept across runs in the user-defaults store: 32-bit
// integers, 32-bit floats and texts, each read only as its own kind. Before every use a key has
// each "@" replaced by "_", so the two spellings name one entry; keys and texts end at their first
// NUL. A read that finds nothing, or a value of another kind, gives the caller's default. Values
// registered as fallbacks (UserDefaultsRegistration.h) are read like stored ones.
class PlayerPrefs
{
public:
    // Each replaces what the key held, of any kind. False, with a logged error, only when there is
    // no store (no configuration folder); a store that cannot keep anything takes the value in
    // memory (UserDefaults.h). The change reaches the disk with Sync, or by itself within a second; only
    // Sync reports that it did, so the game's save data is never reported saved when it was not.
    static bool SetInt(const char* key, int32_t value);
    static bool SetFloat(const char* key, float value);
    static bool SetString(const char* key, const char* value);

    // The stored integer (its low 32 bits), also of a number stored by other code with any integer
    // type code ("cCiIsSlLqQ"); else the default.
    static int32_t GetInt(const char* key, int32_t defaultValue);
    // A number stored as "f" or "d"; an integer under the key gives the default, not its value.
    static float GetFloat(const char* key, float defaultValue);
    static std::string GetString(const char* key, const char* defaultValue);

    // True when the key has a value of any kind.
    static bool HasKey(const char* key);
    // False, with a logged error, when there is no store.
    static bool DeleteKey(const char* key);
    // Removes every value the application stored; registered fallbacks stay readable.
    static bool DeleteAll();

    // Makes what was stored so far durable on disk. False when it could not (the store logs the
    // first failure with its reason; the changes stay in memory and are tried again) or the store
    // keeps nothing.
    static bool Sync();
};
