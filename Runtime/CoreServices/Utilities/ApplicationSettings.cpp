#include "Runtime/CoreServices/Utilities/ApplicationSettings.h"

#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Utilities/CorePlatform.h"

namespace
{
Mutex& ClipboardMutex()
{
    static Mutex mutex;
    return mutex;
}

std::string& ClipboardText()
{
    static std::string text;
    return text;
}

UserAuthorizationHolder s_UserAuthorization;
}

std::string ReadSettingString(const char* key)
{
    if (key == nullptr)
        return std::string();
    return GetCorePlatform().GetUserDefaultString(key, std::string());
}

bool ReadSettingBool(const char* key, bool defaultValue)
{
    const std::string value = ReadSettingString(key);
    if (value == "yes")
        return true;
    if (value == "no")
        return false;
    return defaultValue;
}

bool WriteSettingString(const char* key, const char* value)
{
    if (key == nullptr)
        return false;
    return GetCorePlatform().SetUserDefaultString(key, value != nullptr ? value : "");
}

bool WriteSettingBool(const char* key, bool value)
{
    return WriteSettingString(key, value ? "yes" : "no");
}

const char* GetSharedFolderName()
{
    return "Shared";
}

void SetClipboardText(const std::string& text)
{
    ScopedMutexLock lock(ClipboardMutex());
    ClipboardText() = text;
}

std::string GetClipboardText()
{
    ScopedMutexLock lock(ClipboardMutex());
    return ClipboardText();
}

const UserAuthorizationHolder& GetUserAuthorizationHolder()
{
    return s_UserAuthorization;
}

Behaviour* GetUserAuthorizationDialog()
{
    // Nothing on this host makes an authorization request: the pending flag stays clear and the
    // dialog reference stays 0, so there is no dialog to show and none left over to destroy.
    return nullptr;
}
