/*
 * Keeps the fallback values in one process-wide map behind one mutex. Registering and clearing
 * change the map, while a lookup reaches it only after FindUserDefault has found nothing.
 */
#include "Classes/Kestrum/UserDefaultsRegistration.h"

#include "Runtime/CoreServices/Threads/Mutex.h"

#include <map>

namespace
{
Mutex& RegistrationMutex()
{
    static Mutex mutex;
    return mutex;
}

std::map<std::string, UserDefaultValue>& RegisteredValues()
{
    static std::map<std::string, UserDefaultValue> values;
    return values;
}
}

void RegisterUserDefault(const std::string& key, const UserDefaultValue& value)
{
    ScopedMutexLock lock(RegistrationMutex());
    RegisteredValues()[key] = value;
}

void ClearRegisteredUserDefaults()
{
    ScopedMutexLock lock(RegistrationMutex());
    RegisteredValues().clear();
}

bool FindUserDefaultInAnyDomain(const std::string& key, UserDefaultValue& value)
{
    // Runs before the lock is taken, so the registration mutex is not held during this first
    // lookup.
    if (FindUserDefault(key, value))
        return true;
    ScopedMutexLock lock(RegistrationMutex());
    const auto found = RegisteredValues().find(key);
    if (found == RegisteredValues().end())
        return false;
    value = found->second;
    return true;
}
