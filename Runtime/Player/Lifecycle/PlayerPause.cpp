/*
 * Keeps the player's pause state and applies a change of it to audio, time, the cursor and the
 * platform. SetPlayerPause makes the full switch and can tell the engine's callbacks, while
 * SetPlayerStateWithoutEffects stores the value alone. The table of platform hooks also lives
 * here; its entries start null, so a hook is tested before it is called.
 */
#include "Runtime/Player/Lifecycle/PlayerPause.h"

#include "Runtime/CoreServices/Lifecycle/PlayerPlatformHooks.h"
#include "Runtime/CoreServices/Modules/IAudio.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/CoreServices/Utilities/NumberConversion.h"
#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/ScreenManager.h"

namespace
{
// Data built by this engine version or older never gets the focus message.
constexpr const char* kLastVersionWithoutFocusMessage = "2.6.1f3";

PlayerState s_PlayerState = kPlayerRunning;
PlayerPlatformHooks s_PlatformHooks = {};
}

PlayerPlatformHooks& GetPlayerPlatformHooks()
{
    return s_PlatformHooks;
}

void SetAudioPaused(PlayerState state)
{
    if (IAudio* audio = GetAudioModule())
        audio->SetPlayerPause(state != kPlayerRunning);
}

void SetPlayerPause(PlayerState state, bool notify)
{
    // Pausing may go on to paused, but a player already paused can leave here only for running. A
    // refused call returns before audio or time hears of it.
    if (state == s_PlayerState || (state == kPlayerPausing && s_PlayerState == kPlayerPaused))
        return;
    if (!HasManagerInSlot(kBuildSettingsSlot))
        return;
    SetAudioPaused(state);
    if (TimeManager* time = GetTimeManagerIfAny())
        time->NotifyPauseChanged();
    // The passing state kPlayerPausing gets the audio and time steps above, but no cursor change,
    // resume hook or callbacks.
    if (state == kPlayerPaused)
    {
        if (ScreenManager* screen = GetScreenManager())
        {
            screen->SetCursorInsideWindow(false);
            screen->SetAllowCursorLock(false);
        }
    }
    else if (state == kPlayerRunning && s_PlatformHooks.resume != nullptr)
    {
        s_PlatformHooks.resume();
    }
    // Stored after the steps above, so GetPlayerPause still gives the old state during the resume
    // hook and the new one in the callbacks below.
    s_PlayerState = state;
    if (state != kPlayerPausing && notify)
        GetEngineCallbackRegistry().playerPaused.Invoke(state == kPlayerPaused);
}

PlayerState GetPlayerPause()
{
    return s_PlayerState;
}

void SetPlayerStateWithoutEffects(PlayerState state)
{
    s_PlayerState = state;
}

void SetPlayerFocus(bool focused)
{
    const BuildSettings* build = GetBuildSettingsIfAny();
    if (build == nullptr)
        return;
    // The build's version is fixed for the run, so this answers the same every time.
    if (ParseVersionNumber(kLastVersionWithoutFocusMessage) >= build->GetNumericVersion())
        return;
    MessageData data;
    data.parameterType = kOnApplicationFocus.parameterType;
    data.value.boolValue = focused;
    SendMessageToAllActiveGameObjects(kOnApplicationFocus, data);
}
