#include "Platform/Shell/DeviceProfile.h"

#include <cstdlib>
#include <sys/utsname.h>
#include <unistd.h>

namespace shell
{
namespace
{
const char* NonEmptyEnvironment(const char* name)
{
    const char* value = getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

std::string EnvironmentOr(const char* name, const std::string& fallback)
{
    const char* value = NonEmptyEnvironment(name);
    return value != nullptr ? std::string(value) : fallback;
}

std::vector<std::string> SplitList(const std::string& text, char separator)
{
    std::vector<std::string> items;
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            items.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

std::vector<std::string> ReadPreferredLanguages()
{
    if (const char* configured = NonEmptyEnvironment("KESTRUM_LANGUAGES"))
        return SplitList(configured, ',');
    // $LANGUAGE is a colon-separated priority list of its own.
    std::vector<std::string> languages;
    if (const char* list = NonEmptyEnvironment("LANGUAGE"))
    {
        for (const std::string& locale : SplitList(list, ':'))
        {
            const std::string tag = LocaleToLanguageTag(locale);
            if (!tag.empty())
                languages.push_back(tag);
        }
        if (!languages.empty())
            return languages;
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        if (const char* locale = NonEmptyEnvironment(variable))
        {
            const std::string tag = LocaleToLanguageTag(locale);
            if (!tag.empty())
                languages.push_back(tag);
            break;
        }
    }
    return languages;
}
}

std::string LocaleToLanguageTag(const std::string& locale)
{
    std::string tag = locale.substr(0, locale.find_first_of(".@"));
    if (tag == "C" || tag == "POSIX")
        return std::string();
    for (char& c : tag)
    {
        if (c == '_')
            c = '-';
    }
    return tag;
}

DeviceProfile ReadDeviceProfile()
{
    utsname system{};
    const bool haveSystem = uname(&system) == 0;
    char hostName[256] = {};
    if (gethostname(hostName, sizeof(hostName) - 1) != 0)
        hostName[0] = '\0';

    DeviceProfile profile;
    profile.model = EnvironmentOr("KESTRUM_DEVICE_MODEL", haveSystem ? system.machine : "");
    profile.name = EnvironmentOr("KESTRUM_DEVICE_NAME", hostName);
    profile.systemName = EnvironmentOr("KESTRUM_SYSTEM_NAME", haveSystem ? system.sysname : "");
    profile.systemVersion = EnvironmentOr("KESTRUM_SYSTEM_VERSION", "10.0");
    profile.preferredLanguages = ReadPreferredLanguages();
    return profile;
}

const DeviceProfile& GetDeviceProfile()
{
    static const DeviceProfile profile = ReadDeviceProfile();
    return profile;
}
}
