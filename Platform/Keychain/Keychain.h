#pragma once

#include <cstdint>
#include <string>

namespace keychain
{
// What a keychain call ends with. A missing item and a keychain that could not be read are told
// apart: only the first means there is nothing stored.
enum class KeychainStatus : int32_t
{
    kSuccess = 0,
    kItemNotFound = -25300,
    kDuplicateItem = -25299,
    // The store could not be read or written (file, permissions, damaged or foreign seal).
    kIOError = -36,
    // The keychain declined the write (locked, full, not allowed).
    kWriteRefused = -25308,
};

// One generic-password item. Items are found by their generic attribute alone.
struct KeychainItem
{
    std::string generic;
    std::string account;
    std::string label;
    std::string description;
    std::string valueData;
};

// Faults a test asks the keychain to show, each until it is cleared.
struct KeychainFaults
{
    // Every search and fetch answers kIOError.
    bool readError = false;
    // Every add and update answers kWriteRefused and changes nothing.
    bool writeRefused = false;
    // A search finds the item's attributes, but fetching its value data answers kIOError.
    bool fetchFails = false;
};

// The device keychain of this host: every item in one file under "$XDG_DATA_HOME/kestrum-keychain/"
// ("~/.local/share" when the variable is unset), outside any application's container, so an item
// outlives a reinstall. The folder is 0700, the files 0600. The items are sealed with AES-256-GCM
// under a random key kept in a file of its own; a write goes through a temporary file that is synced
// and renamed into place, and the folder is synced. Nothing here logs: values never leave the calls.
class Keychain
{
public:
    // The attributes of the item whose generic attribute is the text (its value data is not filled).
    static KeychainStatus Find(const std::string& generic, KeychainItem& attributes);
    // The value data of that item.
    static KeychainStatus FetchData(const std::string& generic, std::string& valueData);
    // kDuplicateItem when an item with the same generic attribute exists.
    static KeychainStatus Add(const KeychainItem& item);
    // Replaces the attributes and data of the item found by the generic attribute.
    static KeychainStatus Update(const std::string& generic, const KeychainItem& item);
    static KeychainStatus Delete(const std::string& generic);

    // The folder of the items; a test run names another base folder in kIsolatedHomeVariable.
    static std::string Folder();
    static constexpr char kIsolatedHomeVariable[] = "KESTRUM_KEYCHAIN_HOME";
    static std::string ItemsPath();
    static std::string KeyPath();

    static void SetFaults(const KeychainFaults& faults);
    static KeychainFaults GetFaults();
};
}
