/*
 * Brings engine state back in order after a scene load. The load operation gets there through
 * PlayerSceneLoadSteps, which the runtime start-up table installs, while PlayerAfterSceneLoad
 * first runs the callbacks and syncs particle jobs itself. Both end in
 * ResetEngineStateAfterSceneLoad and differ in who wakes the physics manager.
 */
#include "Runtime/Player/Lifecycle/SceneSwitch.h"

#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Lifecycle/PlayerPlatformHooks.h"
#include "Runtime/CoreServices/Logging/LogOnce.h"
#include "Runtime/CoreServices/Modules/IParticleSystem.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/ObjectModel/Managers/DelayedCallManager.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "Runtime/Serialization/Loading/LoadSceneOperation.h"
#include "Runtime/Settings/QualitySettings.h"

namespace
{
// The delayed calls that wait for a scene load.
constexpr int32_t kDelayedCallsAfterSceneLoad = 16;
// Every pooled render texture not used in the current frame.
constexpr int32_t kUnusedThisFrame = 0;

class PlayerSceneLoadSteps : public SceneLoadPlayerSteps
{
public:
    void NotifySceneChange() override
    {
        if (GetPlayerPlatformHooks().sceneChange != nullptr)
            GetPlayerPlatformHooks().sceneChange();
    }
    // The load operation wakes the physics manager itself right after this step.
    void ResetRenderingAfterLevelLoad() override { ResetEngineStateAfterSceneLoad(PhysicsWake::kByCaller); }
};

// Registered by address, so it is a static that lasts for the whole run; no one deletes it.
PlayerSceneLoadSteps s_Steps;

void InstallSceneLoadSteps(void*)
{
    SetSceneLoadPlayerSteps(&s_Steps);
}

void RemoveSceneLoadSteps(void*)
{
    SetSceneLoadPlayerSteps(nullptr);
}

// Runs as a static initializer, so the pair is in the table before RuntimeInitialize executes it.
// RuntimeCleanup later puts the null back.
const int s_Registration =
    RegisterRuntimeInitializeAndCleanupAt<int>(0, &InstallSceneLoadSteps, &RemoveSceneLoadSteps, 2, nullptr);
}

void PlayerAfterSceneLoad()
{
    GetEngineCallbackRegistry().afterReplacingLoad.Invoke();
    if (IParticleSystem* particles = GetParticlesModule())
        particles->SyncJobs();
    ResetEngineStateAfterSceneLoad(PhysicsWake::kHere);
}

void ResetEngineStateAfterSceneLoad(PhysicsWake physicsWake)
{
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    if (hooks.releaseTemporaryRenderTextures != nullptr)
        hooks.releaseTemporaryRenderTextures(kUnusedThisFrame);
    if (GfxDevice* device = GetGfxDevice())
        device->InvalidateState();
    ClearLogOnceMessages();
    CollectScriptHeap();
    // Renderers that came with the new scene enter the renderer scene now, without waiting for the
    // next frame's update.
    if (hooks.renderersUpdate != nullptr)
        hooks.renderersUpdate();
    // With kByCaller this is skipped, or the physics manager would be woken twice for one load.
    if (physicsWake == PhysicsWake::kHere)
    {
        if (Object* physics = GetManagerInSlotIfAny(kPhysicsManagerSlot))
            physics->AwakeFromLoad(0);
    }
    // Runs just the calls that wait for a load; calls with other modes stay queued for the player
    // loop.
    if (Object* delayedCalls = GetManagerInSlotIfAny(kDelayedCallManagerSlot))
        static_cast<DelayedCallManager*>(delayedCalls)->Update(kDelayedCallsAfterSceneLoad);
    if (QualitySettings* quality = GetQualitySettingsIfAny())
        quality->ApplySettings(-1, ScreenCheck::kOff);
}
