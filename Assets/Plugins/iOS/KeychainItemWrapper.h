#pragma once

#include "Platform/Keychain/Keychain.h"

#include <string>

// The attributes of a generic-password item the wrapper holds.
enum class KeychainAttribute
{
    kGeneric,
    kAccount,
    kLabel,
    kDescription,
    kValueData,
};

// One generic-password item of the keychain, found by its generic attribute. The item is read once
// when the wrapper is made; it is written only when a changed value is set. A keychain that could
// not be read is remembered as such (get_ReadStatus), never taken for an empty one.
class KeychainItemWrapper
{
public:
    explicit KeychainItemWrapper(const std::string& identifier);

    // What reading the item answered: kSuccess (found), kItemNotFound, or the error met.
    keychain::KeychainStatus get_ReadStatus() const { return m_ReadStatus; }
    bool IsReadable() const;

    // A null value, or one equal to the held value, writes nothing and succeeds; otherwise the
    // value is held and the item written, and the write's success is returned.
    bool SetObject(const std::string* value, KeychainAttribute key);
    const std::string& ObjectForKey(KeychainAttribute key) const;

private:
    // Empty account, label, description and value data with the generic attribute kept.
    void ResetKeychainItem();
    bool WriteToKeychain();
    std::string& Slot(KeychainAttribute key);

    keychain::KeychainItem m_ItemData;
    keychain::KeychainStatus m_ReadStatus = keychain::KeychainStatus::kItemNotFound;
};
