/*
 * Puts the replacement category setter in force during static initialisation and remembers whether
 * that worked.
 */
#include "Assets/Plugins/iOS/CustomAudioSession.h"

#include "Platform/Shell/AudioSession.h"

#include <mutex>

namespace CustomAudioSession
{
namespace
{
// Both variables are constant-initialised, so they are ready when s_LoadHook's constructor runs
// Install.
std::once_flag s_InstallOnce;
bool s_Installed = false;

// The class-load hook: runs while the process starts, before main.
struct LoadHook
{
    LoadHook() { Install(); }
};
const LoadHook s_LoadHook;
}

bool SetCategoryMixed(shell::AudioSession&, const std::string&, uint64_t, std::string*)
{
    shell::DeviceConsole::Write(kGuardLine);
    return true;
}

bool Install()
{
    // The exchange must not run twice: a second one would swap the original setter back.
    std::call_once(s_InstallOnce, [] {
        if (!shell::AudioSession::AddMethod(kSetCategoryMixed, &SetCategoryMixed))
            return;
        s_Installed = shell::AudioSession::ExchangeImplementations(shell::AudioSession::kSetCategoryWithOptions,
                                                                   kSetCategoryMixed);
    });
    return s_Installed;
}

bool IsInstalled()
{
    return s_Installed;
}
}
