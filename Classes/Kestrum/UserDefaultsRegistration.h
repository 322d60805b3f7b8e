#pragma once

#include "Classes/Kestrum/UserDefaults.h"

#include <string>

// The registration domain of the user-defaults store: fallback values that code registers at
// start-up. It is read-only to the preferences: a key finds its registered value only while the
// application's own entries have none, nothing of it is ever written to disk, and removing the
// application's entries leaves it readable.

// Registers (or replaces) the fallback value of the key.
void RegisterUserDefault(const std::string& key, const UserDefaultValue& value);
// Forgets every registered value.
void ClearRegisteredUserDefaults();
// The application's own value of the key, else its registered one; false when there is neither.
bool FindUserDefaultInAnyDomain(const std::string& key, UserDefaultValue& value);
