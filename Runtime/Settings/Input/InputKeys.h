#pragma once

#include "Runtime/CoreServices/Strings/CoreString.h"

#include <cstdint>

// Keys are numbered 0..569 by a fixed table of names; 0 and every number without a name mean no key.
constexpr int32_t kKeyCount = 570;
// Mouse button n (0..6) is key kFirstMouseButtonKey + n.
constexpr int32_t kFirstMouseButtonKey = 323;
constexpr int32_t kMouseButtonCount = 7;

// The key's name, or "" for numbers without one (and those outside 0..569).
const char* GetKeyName(int32_t key);
// 0 for the empty string or a name not in the table, else the key number.
int32_t StringToKey(const char* name);
inline int32_t StringToKey(const CoreString& name)
{
    return StringToKey(name.c_str());
}
CoreString KeyToString(int32_t key);

// Builds the lookup from names to numbers (a second call does nothing) and frees it; lookups
// build it on demand when it is missing.
void InitializeKeyNameLookup();
void CleanupKeyNameLookup();
