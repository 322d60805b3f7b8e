#include "Runtime/CoreServices/Utilities/ApplicationSettings.h"

#include "Platform/Shell/ClipboardStandIn.h"
#include "Runtime/CoreServices/Utilities/CorePlatform.h"

namespace
{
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
    services::ClipboardStandIn::Get().SetText(text);
}

std::string GetClipboardText()
{
    return services::ClipboardStandIn::Get().GetText();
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
