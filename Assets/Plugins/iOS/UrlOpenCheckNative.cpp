#include "Assets/Plugins/iOS/UrlOpenCheckNative.h"

#include "Platform/Shell/UrlOpener.h"

#include <string>

extern "C" int NativeCanOpenUrl(const char* url)
{
    // The same check as the social plug-in's: the shell's opener answers for every caller.
    return url != nullptr && shell::CanOpenUrl(std::string(url)) ? 1 : 0;
}
