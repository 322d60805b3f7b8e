#pragma once

#include <cstdint>

// Small typed values under text keys, kept across runs in the user-defaults store. What is built
// so far is the 32-bit integer; values of other kinds stored by other code are kept apart from it. Before every use a key has each "@" replaced
// by "_", so the two spellings name one entry. A read that finds nothing, or a value of another
// kind, gives the caller's default. Main thread.
class PlayerPrefs
{
public:
    // Replaces what the key held, of any kind. False, with a logged error, when the store could not
    // be written.
    static bool SetInt(const char* key, int32_t value);

    // The stored integer (its low 32 bits), also of a number stored by other code with any integer
    // type; else the default.
    static int32_t GetInt(const char* key, int32_t defaultValue);

    // Makes what was stored so far durable on disk. False, with a logged error, when it could not.
    static bool Sync();
};
