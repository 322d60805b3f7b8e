/*
 * Takes the engine through its life on behalf of the shell: command line, start without graphics,
 * graphics, first scene, then frames with input, focus and pause changes until the clean-up. The
 * order matters, as the parsed arguments feed the scripting runtime and the start without graphics
 * installs hooks for the player loop. A failed start step ends in ExitWithStartupFailure with its
 * own code, while a missing graphics device is replaced by a null one. The keyboard and input
 * callbacks are shared by the whole process and may be null.
 */
#include "Classes/Kestrum/EnginePlayerEntryPoints.h"

#include "Classes/Kestrum/DeviceFacts.h"
#include "Classes/Kestrum/FramePolicy.h"
#include "Classes/Kestrum/GameCenterPlatform.h"
#include "Classes/Kestrum/GlesHelper.h"
#include "Classes/Kestrum/HostFontServices.h"
#include "Classes/Kestrum/KestrumAppController.h"
#include "Classes/Kestrum/RenderingAPISelection.h"
#include "Classes/Kestrum/ShellStartup.h"
#include "Classes/MotionSensors.h"
#include "Classes/PlatformEventFlags.h"
#include "Classes/PlayerPrefs.h"
#include "Classes/ScreenManagerIPhone.h"
#include "Classes/TouchInput.h"
#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Lifecycle/PlayerPlatformHooks.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Utilities/CommandLine.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/NullGfxDevice.h"
#include "Runtime/IMGUI/GUIStyleFieldCommands.h"
#include "Runtime/Player/Lifecycle/PlayerLoop.h"
#include "Runtime/Player/Lifecycle/PlayerPause.h"
#include "Runtime/Player/Lifecycle/PlayerShutdown.h"
#include "Runtime/Player/Lifecycle/PlayerStartup.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "Runtime/Settings/Input/InputManager.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/TextRendering/InstalledFontServices.h"

namespace
{
DeferredKeyboardShow s_DeferredKeyboardShow = nullptr;
FrameInputStep s_FrameInputStep = nullptr;
}

void SetDeferredKeyboardShow(DeferredKeyboardShow show)
{
    s_DeferredKeyboardShow = show;
}

void SetFrameInputStep(FrameInputStep step)
{
    s_FrameInputStep = step;
}

EnginePlayerEntryPoints::EnginePlayerEntryPoints() = default;

EnginePlayerEntryPoints::~EnginePlayerEntryPoints()
{
    // A process that never reached the clean-up (a failed start, a test) still leaves no device set.
    DestroyGfxDevice();
}

void EnginePlayerEntryPoints::DestroyGfxDevice()
{
    // The member is cleared after the delete, so the destructor finds nothing left to free once
    // PlayerCleanup has run.
    if (m_GfxDevice == nullptr)
        return;
    // The global pointer is unset first so that it does not outlive the device; a different device
    // set there is left alone.
    if (GetGfxDevice() == m_GfxDevice)
        SetGfxDevice(nullptr);
    KS_DELETE(m_GfxDevice, MemoryLabel::GfxDevice);
    m_GfxDevice = nullptr;
}

void EnginePlayerEntryPoints::PlayerParseCommandLine(int argumentCount, const char* const* arguments)
{
    RuntimeInitialize();
    ParseCommandLine(argumentCount, arguments);
    // The array is kept by pointer and not copied, so it has to stay valid until
    // PlayerInitNoGraphics has passed it on.
    m_ArgumentCount = argumentCount;
    m_Arguments = arguments;
}

void EnginePlayerEntryPoints::PlayerInitNoGraphics(const char* bundlePath)
{
    // A data folder set beforehand wins, and bundlePath is then not read. Otherwise a bundle
    // "/app" leads to "/app/Data" and "/app/Data/Managed".
    const std::string bundle = m_DataFolder.empty() ? std::string(bundlePath) : GetParentFolder(m_DataFolder);
    const std::string dataFolder = m_DataFolder.empty() ? PlayerDataFolder(bundle) : m_DataFolder;
    const std::string managedFolder = AppendPathName(dataFolder, "Managed");
    // Script code sees the player's own options ("-verbose" among them).
    const char* const noArguments[] = {""};
    // Without a parsed command line the runtime gets a count of 1 and the placeholder array
    // instead of a null pointer.
    const bool parsed = m_Arguments != nullptr && m_ArgumentCount > 0;
    if (!InitializeScriptingRuntime(managedFolder.c_str(), managedFolder.c_str(), parsed ? m_ArgumentCount : 1,
                                    parsed ? m_Arguments : noArguments))
        ExitWithStartupFailure(kScriptingStartupFailure);
    RegisterGUIStyleFieldCommands();
    MountAssetCatalogHandler();
    // The factory and the hooks go in before PlayerInitEngineNoGraphics, so they are already in
    // place while the engine starts.
    SetScreenManagerFactory(&CreateScreenManagerIPhone);
    // The deferred platform events are served once per frame, after input and time.
    GetPlayerLoopHooks().deliverPlatformNotifications = &ProcessPlatformEventFlags;
    // At most one Game Center result reaches scripts per frame, after the present.
    GetPlayerLoopHooks().deliverGameCenterCallback = &ProcessGameCenterCallbacks;
    SetTargetFrameRateListener(&ShellNotifyFramerateChange);
    SetInstalledFontServices(&GetHostFontServices());
    // The engine's shutdown writes the preferences out too.
    GetPlayerPlatformHooks().writeUserDefaults = [] { PlayerPrefs::Sync(); };
    if (!PlayerInitEngineNoGraphics(dataFolder.c_str()))
        ExitWithStartupFailure(kEngineStartupFailure);
    if (ScreenManager* screen = GetScreenManager())
        ApplyPlayerOrientationSettings(*screen, GetPlayerSettings());
}

void EnginePlayerEntryPoints::PlayerInitGraphics()
{
    // Set before InitializeGfxDevice, so the choice of API can be asked for while the device is
    // created.
    SetSelectedRenderingAPIQuery(&KestrumSelectedRenderingAPI);
    // A batch run draws nothing: it keeps the null device and leaves the GPU alone.
    if (!IsBatchMode())
    {
        SetPlatformContextGLES(&GetMainPlatformContextGLES());
        InstallGfxDeviceGLES();
    }
    m_GfxDevice = InitializeGfxDevice(0);
    if (m_GfxDevice == nullptr)
    {
        LogStringF("No graphics device for rendering API %d; running without one", KestrumSelectedRenderingAPI());
        // The null device is owned through m_GfxDevice like a real one, so DestroyGfxDevice frees
        // either kind.
        m_GfxDevice = KS_NEW(NullGfxDevice, MemoryLabel::GfxDevice)();
        SetGfxDevice(m_GfxDevice);
    }
    GetGraphicsCaps().ComputeRenderingPathSupport(GetPhysicalMemoryMB());
    ShellNotifyGfxInited();
    if (!PlayerInitEngineGraphics())
        ExitWithStartupFailure(kGfxStartupFailure);
    StartMotionSensors();
    InitTouchInput();
}

void EnginePlayerEntryPoints::PlayerLoadFirstScene()
{
    if (!PlayerStartFirstScene())
        ExitWithStartupFailure(kFirstSceneStartupFailure);
    if (GfxDevice* device = GetGfxDevice())
        device->ResetFrameStats();
}

void EnginePlayerEntryPoints::PlayerLoopTick()
{
    PlayerLoopAndCheckQuit(false);
}

// A running frame passes false and true to PlayerLoop, a running batch frame true and true, and a
// paused frame true and false.
void EnginePlayerEntryPoints::PlayerLoopAndCheckQuit(bool paused)
{
    // A batch-mode run updates the cameras without drawing.
    PlayerLoop(paused || IsBatchMode(), !paused);
    // The flag is read after the loop, so a quit requested during this frame is acted on in the
    // same call. The clean-up comes before the shell's quit, while the process is still there to
    // do it.
    const InputManager* input = GetInputManagerIfAny();
    if (input != nullptr && input->quitRequested)
    {
        PlayerCleanup();
        ShellQuitApplication();
    }
}

void EnginePlayerEntryPoints::PlayerUpdateInput()
{
    // While the player is paused the step is skipped, so input is not advanced for frames that do
    // not run.
    if (s_FrameInputStep != nullptr && GetPlayerPause() == kPlayerRunning)
        s_FrameInputStep();
}

void EnginePlayerEntryPoints::PlayerSetFocus(bool focused)
{
    SetPlayerFocus(focused);
    // A player that lost focus may be killed without another word: its preferences go to disk now.
    if (!focused)
        PlayerPrefs::Sync();
}

void EnginePlayerEntryPoints::PlayerSetPaused(bool paused)
{
    // Runs before the new state is stored, so GetPlayerPause still gives the old state during the
    // delivery.
    DeliverUnannouncedPauseChange(paused);
    SetPlayerPause(paused ? kPlayerPaused : kPlayerRunning, true);
    PlayerPrefs::Sync();
}

bool EnginePlayerEntryPoints::PlayerIsPaused()
{
    return GetPlayerPause() == kPlayerPaused;
}

// The leading :: picks the global function of the same name; without it the method would call
// itself without end.
void EnginePlayerEntryPoints::PlayerWillPause()
{
    ::PlayerWillPause();
}

void EnginePlayerEntryPoints::PlayerWillResume()
{
    ::PlayerWillResume();
}

int32_t EnginePlayerEntryPoints::PlayerGetRenderingAPIs(int32_t capacity, int32_t* apis)
{
    return ::PlayerGetRenderingAPIs(capacity, apis);
}

void EnginePlayerEntryPoints::PlayerCleanup()
{
    UnmountAssetCatalogHandler();
    // The flag is set before the shutdown work, so a second call, such as one after a quit from
    // the loop, does not tear the engine down twice.
    if (m_CleanedUp)
        return;
    m_CleanedUp = true;
    // The writeUserDefaults hook must still be installed here, because the engine's shutdown saves
    // the preferences through it; it is cleared further down.
    CleanupPlayer();
    // Touch and motion stop in the reverse of the order PlayerInitGraphics started them.
    ShutdownTouchInput();
    StopMotionSensors();
    // Everything that drew is gone: the device goes too, so its buffers do not outlive the engine.
    SetGfxDevice(nullptr);
    DestroyGfxDevice();
    GetPlayerLoopHooks().deliverPlatformNotifications = nullptr;
    GetPlayerLoopHooks().deliverGameCenterCallback = nullptr;
    SetTargetFrameRateListener(nullptr);
    GetPlayerPlatformHooks().writeUserDefaults = nullptr;
    RuntimeCleanup();
}

int32_t EnginePlayerEntryPoints::PlayerGetTargetFrameRate()
{
    // The shell gets a rate from 1 to 60: a target of -1 becomes 30, and 120 becomes 60.
    return ClampTargetFrameRate(GetTargetFrameRate());
}

void EnginePlayerEntryPoints::PlayerRunDeferredKeyboardShow()
{
    if (s_DeferredKeyboardShow != nullptr)
        s_DeferredKeyboardShow();
}

int32_t EnginePlayerEntryPoints::PlayerGetAppBackgroundBehavior()
{
    return GetPlayerSettings().iosAppInBackgroundBehavior;
}
