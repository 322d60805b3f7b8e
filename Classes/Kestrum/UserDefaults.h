#pragma once

#include <string>

// The user-defaults store of this host: string values by key in a small file,
// "UserDefaults.txt" in $XDG_CONFIG_HOME (else $HOME/.config) followed by the bundle identifier.
// The file is private to the user (mode 0600).

// The value stored for the key, else the default.
std::string GetUserDefaultString(const std::string& key, const std::string& defaultValue);
// Stores the value for the key. False when the store could not be written.
bool SetUserDefaultString(const std::string& key, const std::string& value);

// The file that holds the store (looked up afresh at each call).
std::string GetUserDefaultsPath();
