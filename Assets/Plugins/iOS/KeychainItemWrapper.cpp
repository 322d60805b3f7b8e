/*
 * Mirrors one keychain item in memory and writes it back when a value changes. The constructor
 * does the single read and records its outcome, which IsReadable interprets. ObjectForKey and
 * SetObject both reach the held fields through Slot, and SetObject passes a changed value on to
 * WriteToKeychain.
 */
#include "Assets/Plugins/iOS/KeychainItemWrapper.h"

using keychain::Keychain;
using keychain::KeychainStatus;

KeychainItemWrapper::KeychainItemWrapper(const std::string& identifier)
{
    // Set before the search, so that a missing item can later be looked up and added under this
    // same generic attribute.
    m_ItemData.generic = identifier;
    keychain::KeychainItem found;
    m_ReadStatus = Keychain::Find(identifier, found);
    if (m_ReadStatus == KeychainStatus::kSuccess)
    {
        m_ItemData = found;
        // The fetch's status replaces the search's, so an item that was found can still make
        // IsReadable answer false.
        m_ReadStatus = Keychain::FetchData(identifier, m_ItemData.valueData);
        return;
    }
    ResetKeychainItem();
}

bool KeychainItemWrapper::IsReadable() const
{
    // A missing item is a definite answer from the keychain, so it counts as readable.
    return m_ReadStatus == KeychainStatus::kSuccess || m_ReadStatus == KeychainStatus::kItemNotFound;
}

void KeychainItemWrapper::ResetKeychainItem()
{
    m_ItemData.account.clear();
    m_ItemData.label.clear();
    m_ItemData.description.clear();
    m_ItemData.valueData.clear();
}

std::string& KeychainItemWrapper::Slot(KeychainAttribute key)
{
    switch (key)
    {
    case KeychainAttribute::kGeneric: return m_ItemData.generic;
    case KeychainAttribute::kAccount: return m_ItemData.account;
    case KeychainAttribute::kLabel: return m_ItemData.label;
    case KeychainAttribute::kDescription: return m_ItemData.description;
    case KeychainAttribute::kValueData: break;
    }
    return m_ItemData.valueData;
}

const std::string& KeychainItemWrapper::ObjectForKey(KeychainAttribute key) const
{
    // Slot only picks a field and changes nothing, so the cast lets one switch serve both reading
    // and writing.
    return const_cast<KeychainItemWrapper*>(this)->Slot(key);
}

bool KeychainItemWrapper::SetObject(const std::string* value, KeychainAttribute key)
{
    if (value == nullptr || *value == Slot(key))
        return true;
    Slot(key) = *value;
    return WriteToKeychain();
}

bool KeychainItemWrapper::WriteToKeychain()
{
    keychain::KeychainItem stored;
    const KeychainStatus found = Keychain::Find(m_ItemData.generic, stored);
    if (found == KeychainStatus::kItemNotFound)
        return Keychain::Add(m_ItemData) == KeychainStatus::kSuccess;
    // A keychain that cannot be searched is not written: an add could shadow the stored item.
    return found == KeychainStatus::kSuccess &&
           Keychain::Update(m_ItemData.generic, m_ItemData) == KeychainStatus::kSuccess;
}
