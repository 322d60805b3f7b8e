/*
 * Maps typed preferences onto the user-defaults store. Writes wrap the value with a type code or
 * as text and pass through Store; reads pass through Find and then check the kind before
 * converting. Both convert the key the same way, as removal does, so an entry is found under the
 * spelling it was written with.
 */
#include "Classes/PlayerPrefs.h"

#include "Classes/Kestrum/UserDefaults.h"
#include "Classes/Kestrum/UserDefaultsRegistration.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

namespace
{
// Integers are stored widened to 64 bits.
constexpr char kIntegerTypeCode = 'q';
constexpr char kFloatTypeCode = 'f';

// A null key becomes the empty key; "a@b" becomes "a_b".
std::string ConvertKey(const char* key)
{
    std::string converted = key != nullptr ? key : "";
    for (char& c : converted)
    {
        if (c == '@')
            c = '_';
    }
    return converted;
}

bool Store(const char* key, const UserDefaultValue& value)
{
    const std::string converted = ConvertKey(key);
    // The log names the converted key, which is the one to look for in the store.
    KS_ERROR_RETURN_IF(!SetUserDefault(converted, value), false, "Could not store the preference '%s' in '%s'",
                       converted.c_str(), GetUserDefaultsPath().c_str());
    return true;
}

// Searches the registered fallbacks as well as stored values, so HasKey is true for a key that has
// only a fallback.
bool Find(const char* key, UserDefaultValue& value)
{
    return FindUserDefaultInAnyDomain(ConvertKey(key), value);
}
}

bool PlayerPrefs::SetInt(const char* key, int32_t value)
{
    return Store(key, UserDefaultValue::Integer(kIntegerTypeCode, value));
}

bool PlayerPrefs::SetFloat(const char* key, float value)
{
    return Store(key, UserDefaultValue::Real(kFloatTypeCode, value));
}

bool PlayerPrefs::SetString(const char* key, const char* value)
{
    // A null text is stored as an empty one; it does not remove the key.
    return Store(key, UserDefaultValue::Text(value != nullptr ? value : ""));
}

int32_t PlayerPrefs::GetInt(const char* key, int32_t defaultValue)
{
    UserDefaultValue value;
    if (!Find(key, value) || !value.IsInteger())
        return defaultValue;
    // Keeps the low 32 bits: a stored -1 comes back as -1, while 4294967297 (2^32 + 1) gives 1.
    return static_cast<int32_t>(static_cast<uint64_t>(value.integer));
}

float PlayerPrefs::GetFloat(const char* key, float defaultValue)
{
    UserDefaultValue value;
    if (!Find(key, value) || value.kind != UserDefaultValue::Kind::kNumber ||
        (value.typeCode != 'f' && value.typeCode != 'd'))
        return defaultValue;
    // A value stored as "d" is narrowed here and may lose precision.
    return static_cast<float>(value.real);
}

std::string PlayerPrefs::GetString(const char* key, const char* defaultValue)
{
    UserDefaultValue value;
    if (!Find(key, value) || value.kind != UserDefaultValue::Kind::kText)
        return defaultValue != nullptr ? defaultValue : "";
    return value.text;
}

bool PlayerPrefs::HasKey(const char* key)
{
    UserDefaultValue value;
    return Find(key, value);
}

bool PlayerPrefs::DeleteKey(const char* key)
{
    const std::string converted = ConvertKey(key);
    KS_ERROR_RETURN_IF(!RemoveUserDefault(converted), false, "Could not remove the preference '%s' from '%s'",
                       converted.c_str(), GetUserDefaultsPath().c_str());
    return true;
}

bool PlayerPrefs::DeleteAll()
{
    KS_ERROR_RETURN_IF(!RemoveAllUserDefaults(), false, "Could not remove the preferences from '%s'",
                       GetUserDefaultsPath().c_str());
    return true;
}

bool PlayerPrefs::Sync()
{
    // The store logs a failing write itself, once until writing works again.
    return SynchronizeUserDefaults();
}
