#include "Classes/PlayerPrefs.h"

#include "Classes/Kestrum/UserDefaults.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

#include <string>

namespace
{
// Integers are stored widened to 64 bits.
constexpr char kIntegerTypeCode = 'q';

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

}

bool PlayerPrefs::SetInt(const char* key, int32_t value)
{
    const std::string converted = ConvertKey(key);
    KS_ERROR_RETURN_IF(!SetUserDefault(converted, UserDefaultValue::Integer(kIntegerTypeCode, value)), false,
                       "Could not store the preference '%s' in '%s'", converted.c_str(), GetUserDefaultsPath().c_str());
    return true;
}

int32_t PlayerPrefs::GetInt(const char* key, int32_t defaultValue)
{
    UserDefaultValue value;
    if (!FindUserDefault(ConvertKey(key), value) || !value.IsInteger())
        return defaultValue;
    return static_cast<int32_t>(static_cast<uint64_t>(value.integer));
}

bool PlayerPrefs::Sync()
{
    KS_ERROR_RETURN_IF(!SynchronizeUserDefaults(), false, "Could not write the preferences out to '%s'",
                       GetUserDefaultsPath().c_str());
    return true;
}
