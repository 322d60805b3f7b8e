// Installs the platform layer's services behind the interfaces through which the layers below it
// reach them: the core's identifiers, randomness, user defaults, preferences and processor count, and the file
// systems' folders and backup flags. Installed by static initialisation, so they are there before main runs.

#include "Classes/Kestrum/PlatformFolders.h"
#include "Classes/Kestrum/PlatformIdentifiers.h"
#include "Classes/Kestrum/PlatformPaths.h"
#include "Classes/Kestrum/PlatformServices.h"
#include "Classes/Kestrum/UserDefaults.h"
#include "Classes/PlayerPrefs.h"
#include "Runtime/CoreServices/Utilities/CorePlatform.h"
#include "Runtime/FileSystems/FileSystemPlatform.h"

namespace
{
// Forwards each call to a free function, mostly of the same name. The leading :: is needed there:
// inside the class the plain name finds the member first, so the call would recurse or fail to
// compile.
class HostCorePlatform final : public ICorePlatform
{
public:
    std::string GetBundleIdentifier(std::string& storedIdentifier) override
    {
        return ::GetBundleIdentifier(storedIdentifier);
    }
    bool QueryAdvertisingIdentifier(std::string& identifier, bool& trackingEnabled) override
    {
        return ::QueryAdvertisingIdentifier(identifier, trackingEnabled);
    }
    bool CreateGUID(uint8_t (&bytes)[16]) override { return ::CreateGUID(bytes); }
    std::string GetUserDefaultString(const std::string& key, const std::string& defaultValue) override
    {
        return ::GetUserDefaultString(key, defaultValue);
    }
    bool SetUserDefaultString(const std::string& key, const std::string& value) override
    {
        return ::SetUserDefaultString(key, value);
    }
    // Integers come from PlayerPrefs, while the string calls above use the user defaults
    // functions.
    int32_t GetPreferenceInt(const char* key, int32_t defaultValue) override
    {
        return PlayerPrefs::GetInt(key, defaultValue);
    }
    int GetProcessorCount() override { return ::GetProcessorCount(); }
};

class HostFileSystemPlatform final : public IFileSystemPlatform
{
public:
    std::string GetBundlePath() override { return ::GetBundlePath(); }
    std::string GetDocumentsFolder() override { return ::GetDocumentsFolder(); }
    std::string GetCachesFolder() override { return ::GetCachesFolderPath(); }
    // The free function reports a missing folder as null, from which a std::string must not be
    // built, so null becomes an empty string here.
    std::string GetLibraryFolder() override
    {
        const char* library = ::GetLibraryFolderPath();
        return library != nullptr ? library : std::string();
    }
    bool SetFileFlags(const char* path, uint32_t mask, uint32_t value) override
    {
        return SetPlatformFileFlags(path, mask, value);
    }
};

// constinit makes the compiler reject any initialiser that would have to run at start-up. Both
// objects are therefore complete before dynamic initialisation begins, and the pointers handed out
// below refer to finished objects.
constinit HostCorePlatform s_CorePlatform;
constinit HostFileSystemPlatform s_FileSystemPlatform;

// The value is unused; its initialiser does the installing when this file's static initialisation
// runs. The interfaces receive pointers to objects of static storage, so there is nothing to free.
const bool s_Installed = [] {
    SetCorePlatform(&s_CorePlatform);
    SetFileSystemPlatform(&s_FileSystemPlatform);
    return true;
}();
}
