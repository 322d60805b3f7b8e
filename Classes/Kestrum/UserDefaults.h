#pragma once

#include <cstdint>
#include <string>

// The user-defaults store of this host: texts and numbers by key in a small file,
// "UserDefaults.txt" in $XDG_CONFIG_HOME (else $HOME/.config) followed by the bundle identifier.
// The file is private to the user (mode 0600). The values are held in memory; changes reach the
// file through SynchronizeUserDefaults, or by themselves at most a second after they were made.
// A store that cannot keep anything (its file cannot be read: not a regular file, no permission,
// an I/O error; its folder cannot be written to; another process holds it) says so in one line
// and plays on in memory: changes are taken and read back, and nothing is written over the file.
// One process holds a store at a time (an advisory lock beside the file). A damaged file is read
// as far as it can be, its damaged lines are logged, and each damaged file is kept as
// "<name>.damaged-<n>" before it is first written over. A write that fails is logged once with
// the system's reason, and so is the first one that succeeds after it.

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
// Stores the text for the key. False, with nothing changed, only when there is no store (no
// configuration folder); a store that cannot keep anything takes it in memory.
bool SetUserDefaultString(const std::string& key, const std::string& value);
// The value stored for the key, of any kind; false when there is none.
bool FindUserDefault(const std::string& key, UserDefaultValue& value);
// Replaces whatever is stored for the key. False as SetUserDefaultString is.
bool SetUserDefault(const std::string& key, const UserDefaultValue& value);

// Makes every change stored so far durable: the file is replaced as a whole and synced, with its
// folder, so that after a crash at any instant it holds one complete state. True when there is
// nothing to write or no store; false when the file could not be written (the changes stay in
// memory, and the next Sync or the timer tries again) or the store cannot keep anything.
bool SynchronizeUserDefaults();

// Opens the store for this process. False when another process holds it: the store then has read
// nothing, and writes nothing, so a second player must not play on it.
bool ClaimUserDefaults();

// Writes out what is unwritten, then forgets the values held in memory and lets the store go, so
// that the next use reads the file again (after another program wrote it). False, with nothing
// forgotten, when the unwritten changes could not be written; a store that cannot keep anything
// forgets them.
bool ReloadUserDefaults();

// The file that holds the store (looked up afresh at each call).
std::string GetUserDefaultsPath();

// Removes the key's entry (nothing to do when there is none). False as SetUserDefaultString is.
bool RemoveUserDefault(const std::string& key);
// Removes every entry. False as SetUserDefaultString is.
bool RemoveAllUserDefaults();

// Marks a span in which several changes make one update (a list, a record): the timer writes
// the file out only when no span is open, so it never holds half of one. Spans nest; Sync still
// writes at once.
void HoldUserDefaultsWriteOut();
void ReleaseUserDefaultsWriteOut();
