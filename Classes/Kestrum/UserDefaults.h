#pragma once

#include <cstdint>
#include <string>

// The user-defaults store of this host: texts and numbers by key in a small file,
// "UserDefaults.txt" in $XDG_CONFIG_HOME (else $HOME/.config) followed by the bundle identifier.
// The file is private to the user (mode 0600).

// One stored value: a text, or a number that keeps the type code it was stored with ("c", "C",
// "i", "I", "s", "S", "l", "L", "q", "Q" for integers, "f" and "d" for floating point).
struct UserDefaultValue
{
    enum class Kind : uint8_t
    {
        kText,
        kNumber,
    };

    static UserDefaultValue Text(const std::string& text);
    static UserDefaultValue Integer(char typeCode, int64_t value);
    static UserDefaultValue Real(char typeCode, double value);
    // True for the ten integer type codes.
    bool IsInteger() const;

    Kind kind = Kind::kText;
    char typeCode = 0;
    int64_t integer = 0;
    double real = 0.0;
    std::string text;
};

// The text stored for the key, else the default (also when a number is stored there).
std::string GetUserDefaultString(const std::string& key, const std::string& defaultValue);
// Stores the text for the key. False when the store could not be written.
bool SetUserDefaultString(const std::string& key, const std::string& value);
// The value stored for the key, of any kind; false when there is none.
bool FindUserDefault(const std::string& key, UserDefaultValue& value);
// Replaces whatever is stored for the key. False when the store could not be written.
bool SetUserDefault(const std::string& key, const UserDefaultValue& value);

// Makes every change stored so far durable: each write already replaces the file through a
// synced temporary file, and this syncs the folder that holds the file, so that the last rename
// survives a crash of the machine. True when there is no store yet; false when the folder cannot
// be synced.
bool SynchronizeUserDefaults();

// The file that holds the store (looked up afresh at each call).
std::string GetUserDefaultsPath();

// Removes the key's entry (nothing to do when there is none). False when the store could not be
// written.
bool RemoveUserDefault(const std::string& key);
// Removes every entry in one write. False when the store could not be written.
bool RemoveAllUserDefaults();
