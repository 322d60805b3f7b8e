#include "Runtime/Player/Lifecycle/PlayerLoop.h"

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Jobs/WorkerJobQueue.h"
#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Modules/IAudio.h"
#include "Runtime/CoreServices/Modules/IParticleSystem.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/CoreServices/Threads/MainThreadJobQueue.h"
#include "Runtime/CoreServices/Utilities/MonotonicClock.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/ObjectModel/Managers/BehaviourManager.h"
#include "Runtime/ObjectModel/Managers/DelayedCallManager.h"
#include "Runtime/ObjectModel/Managers/GameManager.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Objects/BatchDelete.h"
#include "Runtime/Rendering/Textures/AsyncUpload/AsyncUploadManager.h"
#include "Runtime/Scripting/Behaviours/PluginMessageQueue.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Serialization/Loading/PreloadManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/Input/InputManager.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/ScreenManager.h"

#include <cmath>

namespace
{
// The delayed-call passes of a frame, by the mode bits of the calls they run.
constexpr int32_t kDelayedCallsAfterInput = 4;
constexpr int32_t kDelayedCallsInFixedStep = 1;
constexpr int32_t kDelayedCallsAfterUpdates = 2;
constexpr int32_t kDelayedCallsAtEndOfFrame = 32;
// A pooled temporary render texture is released after this many frames without use.
constexpr int32_t kTemporaryRenderTextureMaxAge = 15;
// Time scales up to this count as paused for physics.
constexpr float kPausedTimeScale = 1e-6f;

PlayerLoopHooks s_Hooks = {};
PlayerFrameTimings s_Timings = {};
bool s_InPlayerLoop = false;
bool s_FrameRendered = false;
bool s_FramePresentedOnce = false;
bool s_FramesDrawn = true;
int32_t s_TargetFrameRate = -1;
TargetFrameRateListener s_TargetFrameRateListener = nullptr;

void Call(PlayerLoopHooks::Step step)
{
    if (step != nullptr)
        step();
}

void Call(PlayerLoopHooks::DisplayStep step, int32_t displayIndex)
{
    if (step != nullptr)
        step(displayIndex);
}

// Adds the ticks spent in its scope to one field of the frame timings.
class ScopedFrameTimer
{
public:
    explicit ScopedFrameTimer(int64_t& total) : m_Total(total), m_Start(GetMonotonicTimeTicks()) {}
    ~ScopedFrameTimer() { m_Total += static_cast<int64_t>(GetMonotonicTimeTicks() - m_Start); }
    ScopedFrameTimer(const ScopedFrameTimer&) = delete;
    ScopedFrameTimer& operator=(const ScopedFrameTimer&) = delete;

private:
    int64_t& m_Total;
    uint64_t m_Start;
};

// Clears the recursion guard on every way out of the frame, an exception included.
struct PlayerLoopGuard
{
    PlayerLoopGuard() { s_InPlayerLoop = true; }
    ~PlayerLoopGuard() { s_InPlayerLoop = false; }
};

void UpdateDelayedCalls(int32_t modeMask)
{
    if (Object* manager = GetManagerInSlotIfAny(kDelayedCallManagerSlot))
        static_cast<DelayedCallManager*>(manager)->Update(modeMask);
}

void TimedDelayedCalls(int32_t modeMask)
{
    ScopedFrameTimer timer(s_Timings.delayedCallTime);
    UpdateDelayedCalls(modeMask);
}

void UpdateBehaviours(BaseBehaviourManager* manager)
{
    if (manager != nullptr)
        manager->Update();
}

// The script side's pointer messages (entered, pressed, clicked and the rest), sent only when the
// build's scripts receive any; cameras drawing into textures are left out.
void SendMouseEventsToScripts()
{
    const BuildSettings* build = GetBuildSettingsIfAny();
    const CoreScriptingClasses* classes = GetCoreScriptingClasses();
    if (build == nullptr || !build->usesOnMouseEvents || classes == nullptr || classes->doSendMouseEvents == nullptr)
        return;
    constexpr int32_t kSkipRenderTextureCameras = 1;
    ScriptingInvocation invocation(classes->doSendMouseEvents);
    invocation.arguments.AddInt(kSkipRenderTextureCameras);
    invocation.InvokeWithoutExceptionOut();
}

bool DeviceIsValid()
{
    GfxDevice* device = GetGfxDevice();
    return device != nullptr && device->IsValidState();
}

void RunFixedSteps(const PlayerLoopHooks& hooks, TimeManager* time, IAudio* audio)
{
    int32_t step = 0;
    while (time != nullptr && time->StepFixedTime())
    {
        Call(hooks.directorFixedStep);
        if (step == 0)
            Call(hooks.physicsBeforeFirstFixedStep);
        if (audio != nullptr)
            audio->FixedUpdate();
        {
            ScopedFrameTimer timer(s_Timings.fixedBehaviourTime);
            UpdateBehaviours(GetFixedBehaviourManager());
            Call(hooks.directorPhase0);
        }
        {
            ScopedFrameTimer timer(s_Timings.animationTime);
            Call(hooks.animationUpdate);
        }
        {
            ScopedFrameTimer timer(s_Timings.physicsTime);
            Call(hooks.physicsFixedUpdate);
            Call(hooks.physics2DFixedUpdate);
        }
        Call(hooks.directorPhase1);
        TimedDelayedCalls(kDelayedCallsInFixedStep);
        ++step;
    }
    s_Timings.fixedStepCount = step;
}

bool EndOfFrameCallsWait()
{
    const Object* manager = GetManagerInSlotIfAny(kDelayedCallManagerSlot);
    return manager != nullptr &&
           static_cast<const DelayedCallManager*>(manager)->HasPendingCallIn(kDelayedCallsAtEndOfFrame);
}

void RunRenderBlock(bool batchMode, bool presentsAtEndOfFrame)
{
    ScopedFrameTimer timer(s_Timings.renderTime);
    // A frame whose end a script waits for is drawn even among undrawn frames: the script may read
    // it back.
    const bool draws = !batchMode && (s_FramesDrawn || EndOfFrameCallsWait());
    if (!draws)
        Call(GetPlayerLoopHooks().updateCamerasWithoutRendering);
    else
        RenderFrame(false);
    RunEndOfFrameCallbacks();
    if (draws)
    {
        if (GfxDevice* device = GetGfxDevice())
            device->EndFrame();
        PresentIfRendered(presentsAtEndOfFrame ? 1 : 0);
    }
}
}

PlayerLoopHooks& GetPlayerLoopHooks()
{
    return s_Hooks;
}

PlayerFrameTimings* GetPlayerFrameTimings()
{
    return &s_Timings;
}

bool IsFrameRendered()
{
    return s_FrameRendered;
}

bool IsFramePresentedOnce()
{
    return s_FramePresentedOnce;
}

void SetFramesDrawn(bool drawn)
{
    s_FramesDrawn = drawn;
}

int32_t GetTargetFrameRate()
{
    return s_TargetFrameRate;
}

void SetTargetFrameRate(int32_t rate)
{
    s_TargetFrameRate = rate;
    if (s_TargetFrameRateListener != nullptr)
        s_TargetFrameRateListener(rate);
}

void SetTargetFrameRateListener(TargetFrameRateListener listener)
{
    s_TargetFrameRateListener = listener;
}

float ComputeTargetFrameRate(int32_t vSyncCount)
{
    float rate = static_cast<float>(s_TargetFrameRate);
    if (vSyncCount >= 1)
    {
        int32_t refreshRate = 0;
        if (ScreenManager* screen = GetScreenManager())
            refreshRate = screen->GetCurrentResolution().refreshRate;
        if (refreshRate <= 0)
            refreshRate = 60;
        rate = static_cast<float>(refreshRate) / static_cast<float>(vSyncCount);
    }
    if (rate <= 0.0f || rate > 1000.0f)
        rate = 1000.0f;
    return rate;
}

void ApplyTargetFrameRateAndUpdateTime()
{
    const QualitySettings* quality = GetQualitySettingsIfAny();
    const int32_t vSyncCount = quality != nullptr ? quality->GetCurrent().vSyncCount : 0;
    const float rate = ComputeTargetFrameRate(vSyncCount);
    if (TimeManager* time = GetTimeManagerIfAny())
    {
        time->SetVSyncFrameRate(vSyncCount >= 1 ? static_cast<int32_t>(rate) : 0);
        time->Update();
    }
}

void UpdateMouseInScreen()
{
    ScreenManager* screen = GetScreenManager();
    const InputManager* input = GetInputManagerIfAny();
    if (screen == nullptr || input == nullptr)
        return;
    const Vector2f& mouse = input->mousePosition;
    const bool inside = mouse.x >= 0.0f && mouse.y >= 0.0f && mouse.x <= static_cast<float>(screen->GetWidth()) &&
                        mouse.y <= static_cast<float>(screen->GetHeight());
    screen->SetCursorInsideWindow(inside);
}

void RenderFrame(bool endAndPresent)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    while (!device->IsValidState())
    {
        if (!device->HandleInvalidState())
        {
            LogStringF("Skipped rendering frame because GfxDevice is in invalid state (device lost)");
            return;
        }
    }
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    Call(hooks.renderOffscreenCameras);
    if (!device->IsInsideFrame())
        device->BeginFrame();
    // This platform renders display 0 only; the screen is told which display draws, and display 0
    // again at the end.
    constexpr int32_t kDisplay = 0;
    ScreenManager* screen = GetScreenManager();
    if (screen != nullptr)
        screen->SelectDisplay(kDisplay);
    Call(hooks.renderDisplayCameras, kDisplay);
    Call(hooks.canvasRenderDisplay, kDisplay);
    RenderOverlays(kDisplay);
    if (screen != nullptr)
        screen->SelectDisplay(0);
    device->WaitForAllGfxJobs();
    s_FrameRendered = true;
    if (endAndPresent)
    {
        device->EndFrame();
        PresentFrame();
    }
}

void RenderOverlays(int32_t displayIndex)
{
    GfxDevice* device = GetGfxDevice();
    const bool sRGBWrite = device != nullptr && device->GetSRGBWrite();
    if (device != nullptr)
        device->SetSRGBWrite(false);
    Call(GetPlayerLoopHooks().imguiRenderDisplay, displayIndex);
    if (device != nullptr)
        device->SetSRGBWrite(sRGBWrite);
}

void RunEndOfFrameCallbacks()
{
    UpdateDelayedCalls(kDelayedCallsAtEndOfFrame);
}

void PresentFrame()
{
    if (GfxDevice* device = GetGfxDevice())
    {
        device->SetInvertProjectionMatrix(false);
        device->PresentFrame();
    }
    s_FrameRendered = false;
    s_Timings = PlayerFrameTimings();
}

void PresentIfRendered(int32_t mode)
{
    if (mode == 1 || !s_FramePresentedOnce)
        PresentFrame();
    s_FramePresentedOnce = true;
}

void PlayerLoop(bool batchMode, bool renderFrame)
{
    ApplyTargetFrameRateAndUpdateTime();
    AsyncUploadStepWithQualitySettings();
    if (s_InPlayerLoop)
    {
        ErrorStringF("An abnormal situation has occurred: the PlayerLoop internal function has been called "
                     "recursively. Please contact Customer Support with a sample project so that we can reproduce "
                     "the problem and troubleshoot it.");
        return;
    }
    PlayerLoopGuard guard;
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    GfxDevice* device = GetGfxDevice();
    const bool presentsAtEndOfFrame = device == nullptr || device->IsFrameRenderable();

    Call(hooks.webRequestsUpdate);
    Call(hooks.backgroundWorkerCallbacks);
    if (!batchMode)
        UpdateMouseInScreen();
    if (!presentsAtEndOfFrame)
    {
        if (!batchMode && s_FrameRendered)
            PresentFrame();
        device->ResetFrameStats();
    }
    Call(hooks.assetBundleStreamFeeders);
    GetPreloadManager().UpdatePreloading();
    // What the cameras saw stays as the last drawn frame left it while frames run undrawn: no
    // renderer becomes invisible for want of a drawing (a particle system out of sight stops).
    if (renderFrame && s_FramesDrawn)
        Call(hooks.rendererSceneUpdateVisibility);
    if (hooks.releaseTemporaryRenderTextures != nullptr)
        hooks.releaseTemporaryRenderTextures(kTemporaryRenderTextureMaxAge);
    Call(hooks.textRenderingUpdate);
    Call(hooks.canvasBatchUpdate);

    TimeManager* time = GetTimeManagerIfAny();
    InputManager* input = GetInputManagerIfAny();
    if (input != nullptr)
        input->ProcessInput(time != nullptr ? time->GetDeltaTime() : 0.0f);
    TimedDelayedCalls(kDelayedCallsAfterInput);
    Call(hooks.deliverPlatformNotifications);
    if (MainThreadJobQueue* jobs = GetMainThreadJobQueue())
        jobs->ExecuteAll();
    Call(hooks.directorPrepareFrame);

    IAudio* audio = GetAudioModule();
    if (time != nullptr && std::fabs(time->GetTimeScale()) <= kPausedTimeScale)
        Call(hooks.physicsPaused);
    RunFixedSteps(hooks, time, audio);
    Call(hooks.physicsUpdate);
    Call(hooks.physics2DUpdate);

    const bool textFieldInputBefore = input != nullptr && input->textFieldInput;
    Call(hooks.imguiBeginFrame);
    SendMouseEventsToScripts();
    Call(hooks.speedTreeWindUpdate);
    {
        ScopedFrameTimer timer(s_Timings.behaviourTime);
        UpdateBehaviours(GetBehaviourManager());
        Call(hooks.directorPhase2);
    }
    TimedDelayedCalls(kDelayedCallsAfterUpdates);
    {
        ScopedFrameTimer timer(s_Timings.animationTime);
        Call(hooks.directorPhase3);
        Call(hooks.animationUpdate);
        Call(hooks.directorPhase4);
    }
    UpdateNetworkManagers();
    Call(hooks.particlesBeginUpdate);
    {
        ScopedFrameTimer timer(s_Timings.behaviourTime);
        UpdateBehaviours(GetLateBehaviourManager());
        Call(hooks.directorPhase5);
    }
    TimedDelayedCalls(kDelayedCallsAfterUpdates);
    Call(hooks.canvasBatchUpdate);
    Call(hooks.canvasLayoutUpdate);
    Call(hooks.canvasWillRender);
    if (audio != nullptr)
        audio->Update();
    if (renderFrame && DeviceIsValid())
        Call(hooks.physicsAfterRender);
    Call(hooks.particlesEndUpdate);
    if (IParticleSystem* particles = GetParticlesModule())
        particles->SyncJobs();
    Call(hooks.proceduralMaterialsUpdate);
    Call(hooks.renderersUpdate);
    Call(hooks.globalIlluminationUpdate);
    if (renderFrame && DeviceIsValid())
    {
        ScopedFrameTimer timer(s_Timings.skinningTime);
        Call(hooks.skinnedMeshesUpdate);
    }
    DrainPluginMessages(GetPluginMessageQueue());
    RunScriptFinalizersForFrame();
    UpdateBehaviours(GetUpdateManager());
    if (renderFrame && DeviceIsValid())
    {
        if (audio != nullptr)
            audio->MediaOnRender();
        Call(hooks.directorPhase6);
    }
    Call(hooks.canvasRenderCameras);
    if (JobQueueExists())
        GetJobQueue().ExecuteMainThreadJobs();
    Call(hooks.canvasRenderOverlay);
    if (renderFrame)
        RunRenderBlock(batchMode, presentsAtEndOfFrame);
    Call(hooks.rendererSceneEndFrame);

    if (ScreenManager* screen = GetScreenManager(); screen != nullptr && screen->UpdateRequestedResolution())
    {
        s_FrameRendered = false;
        s_FramePresentedOnce = false;
    }
    if (input != nullptr)
        input->InputEndFrame();
    GetGUIEventManager().Clear();
    Call(hooks.applyDeferredShaderChanges);
    if (input != nullptr && input->textFieldInput && !textFieldInputBefore)
        input->ResetInputAxes();
    GetMemoryLabelManager().FrameMaintenance(FrameMaintenanceMode::kFrame);
    SubmitDeleteBatches();
    Call(hooks.deliverGameCenterCallback);
    if (device != nullptr)
    {
        device->EndDynamicVBOFrame(AdvanceDynamicVBOFrame());
        if (presentsAtEndOfFrame)
            device->ResetFrameStats();
    }
}
