#pragma once

#include <cstdint>
#include <string>

// The user-defaults store of this host: texts and numbers by key in a small file,
// "UserDefaults.txt" in $XDG_CONFIG_HOME (else $HOME/.config) followed by the bundle identifier.
// The file is private to the user (mode 0600). The values are held in memory; changes reach the
// file through SynchronizeUserDefaults, or by themselves at most a second after they were made.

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
// Stores the text for the key. False, with nothing changed, when there is no store or its folder
// cannot be made or written to.
bool SetUserDefaultString(const std::string& key, const std::string& value);
// The value stored for the key, of any kind; false when there is none.
bool FindUserDefault(const std::string& key, UserDefaultValue& value);
// Replaces whatever is stored for the key. False as SetUserDefaultString is.
bool SetUserDefault(const std::string& key, const UserDefaultValue& value);

// Makes every change stored so far durable: the file is replaced as a whole and synced, with its
// folder, so that after a crash at any instant it holds one complete state. True when there is
// nothing to write or no store; false when the file could not be written (the changes stay in
// memory, and the next Sync or the timer tries again).
bool SynchronizeUserDefaults();

// Writes out what is unwritten, then forgets the values held in memory, so that the next use
// reads the file again (after another program wrote it). False, with nothing forgotten, when the
// unwritten changes could not be written.
bool ReloadUserDefaults();

// The file that holds the store (looked up afresh at each call).
std::string GetUserDefaultsPath();

// Removes the key's entry (nothing to do when there is none). False as SetUserDefaultString is.
bool RemoveUserDefault(const std::string& key);
// Removes every entry. False as SetUserDefaultString is.
bool RemoveAllUserDefaults();
