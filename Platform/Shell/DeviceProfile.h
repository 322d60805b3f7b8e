#pragma once

#include <string>
#include <vector>

namespace shell
{
// The facts a phone would report about itself, as this host answers them. Each comes from the
// environment when set there, else from the machine:
//   model             $KESTRUM_DEVICE_MODEL, else the kernel's machine name ("x86_64")
//   name              $KESTRUM_DEVICE_NAME, else the host name
//   systemName        $KESTRUM_SYSTEM_NAME, else the kernel's name ("Linux")
//   systemVersion     $KESTRUM_SYSTEM_VERSION, else "10.0": the feature level the shell checks its
//                     version flags against (OpenGL ES 3 from 7.0 and the like), which this host
//                     offers; the kernel's release would say nothing about those features
//   preferredLanguages  $KESTRUM_LANGUAGES (comma-separated), else $LANGUAGE, $LC_ALL,
//                     $LC_MESSAGES, $LANG in that order, "en_US.UTF-8" becoming "en-US"; the C and
//                     POSIX locales name no language
struct DeviceProfile
{
    std::string model;
    std::string name;
    std::string systemName;
    std::string systemVersion;
    std::vector<std::string> preferredLanguages;
};

// Read once per process on first use.
const DeviceProfile& GetDeviceProfile();
// The same reading made afresh, without caching.
DeviceProfile ReadDeviceProfile();

// "en_US.UTF-8" -> "en-US", "pt_BR" -> "pt-BR", "de" -> "de"; "" for "C", "POSIX" or an empty text.
std::string LocaleToLanguageTag(const std::string& locale);
}
