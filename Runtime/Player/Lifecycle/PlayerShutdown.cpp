/*
 * Takes the player down in the reverse sense of its start-up, so that what a later step still uses
 * is there when it runs. CleanupPlayer tells the scripts of the quit, then has CleanupEngine
 * delete the objects and stop the engine's threads, and ends the scripting runtime and the
 * persistent manager after that. RuntimeCleanup follows as a separate call and removes the file
 * system and allocators beneath it all. DestroyAllObjectsAtShutdown does the deleting in passes,
 * alternating between the object lock and the persistent manager, whose locks must be taken in a
 * fixed order.
 */
#include "Runtime/Player/Lifecycle/PlayerShutdown.h"

#include "Runtime/AssetBundles/AssetBundleFileSystem.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Lifecycle/GraphicsCleanupCallbacks.h"
#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Lifecycle/PlayerPlatformHooks.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Modules/IAudio.h"
#include "Runtime/CoreServices/Modules/ModuleCallbacks.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Managers/GameManager.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/ObjectModel/Objects/BatchDelete.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Player/BuildModuleList.h"
#include "Runtime/Player/Lifecycle/HardwareInfoReporter.h"
#include "Runtime/Player/Lifecycle/PlayerPause.h"
#include "Runtime/Player/Lifecycle/PlayerStartup.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "Runtime/Serialization/Loading/PreloadManager.h"
#include "Runtime/Serialization/Persistence/PersistentManager.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/Settings/CursorState.h"
#include "Runtime/Settings/Input/InputManager.h"
#include "Runtime/Settings/ScreenManager.h"

namespace
{
// Hide flag 4 keeps an object through the first pass of each kind.
constexpr int32_t kKeptHideFlag = 4;
// Every pooled render texture, whatever its age.
constexpr int32_t kAnyAge = -1;

// The flag delays deletion and does not prevent it: each first pass skips such objects, and the
// pass after it drops this test.
bool IsKept(const Object& object)
{
    return (object.GetHideFlags() & kKeptHideFlag) != 0;
}

// Destroys, with their hierarchies, the live game objects the filter accepts.
template<class Filter>
void DestroyGameObjectsWhere(Filter accept)
{
    // The ids are gathered before anything is destroyed, and each is looked up again when its turn
    // comes. If the list holds a parent and its child, destroying the parent takes the child too;
    // the child's id then finds nothing, or an object already being destroyed, and is skipped.
    // Keeping pointers instead would leave some of them dangling.
    dynamic_array<int32_t> ids(MemoryLabel::TempAlloc);
    FindInstanceIDsOfClass(Kestrum::GameObject::kClassID, ids, FoundObjectOrder::kUnsorted);
    for (int32_t instanceID : ids)
    {
        Object* object = FindRegisteredObjectOnMainThread(instanceID);
        if (object == nullptr || !accept(*object))
            continue;
        Kestrum::GameObject& gameObject = static_cast<Kestrum::GameObject&>(*object);
        if (!gameObject.IsDestroying())
            DestroyGameObjectHierarchy(gameObject);
    }
}

// Deletes at once the live objects the filter accepts; the caller holds the object lock.
template<class Filter>
void DeleteObjectsWhere(Filter accept)
{
    dynamic_array<int32_t> ids(MemoryLabel::TempAlloc);
    FindInstanceIDsOfClass(Object::kClassID, ids, FoundObjectOrder::kUnsorted);
    // Game objects go last: a component's clean-up may still look at its game object (a stored
    // prefab's behaviour unhooks itself from the camera beside it).
    for (const bool gameObjects : {false, true})
    {
        // The same list serves both rounds. An id deleted in the first, or removed by another
        // object's clean-up, is found null in the second and passed over.
        for (int32_t instanceID : ids)
        {
            Object* object = FindRegisteredObjectOnMainThread(instanceID);
            if (object != nullptr && (object->GetClassID() == Kestrum::GameObject::kClassID) == gameObjects &&
                accept(*object))
                DeleteObjectUnlocked(object);
        }
    }
}

bool IsManager(const Object& object)
{
    return ClassRegistry::IsDerivedFrom(object.GetClassID(), GameManager::kClassID);
}
}

void NotifyPlayerQuit()
{
    // An empty player settings slot means the managers were not loaded, so there is no one to
    // tell.
    if (!HasManagerInSlot(kPlayerSettingsSlot))
        return;
    // Set before the message goes out, so a script that handles the quit already finds the flag
    // up.
    if (InputManager* input = GetInputManagerIfAny())
        input->quitRequested = true;
    MessageData data;
    data.parameterType = kOnApplicationQuit.parameterType;
    SendMessageToAllActiveGameObjects(kOnApplicationQuit, data);
    if (IAudio* audio = GetAudioModule())
        audio->MediaOnQuit();
    NotifyNetworkManagersOfQuit();
    if (ScreenManager* screen = GetScreenManager())
    {
        screen->SetShowCursor(true);
        screen->SetCursorInsideWindow(false);
        screen->SetCursorLockMode(0);
        screen->SetAllowCursorLock(false);
    }
    // Queued loads must end here, because CleanupPlayer releases the preload manager right after
    // this function. The test avoids asking for a manager that was not created.
    if (IsPreloadManagerCreated())
        GetPreloadManager().WaitForAllAsyncOperationsToComplete();
}

void DestroyAllObjectsAtShutdown()
{
    GetEngineCallbackRegistry().beforeDestroyRemainingObjects.Invoke();
    // A kept object under a parent that is not kept still goes in this pass, because whole
    // hierarchies are destroyed. Persistent game objects are left by both passes and fall to the
    // general deletion further down.
    DestroyGameObjectsWhere([](const Object& object) { return !IsKept(object) && !object.IsPersistent(); });
    DestroyGameObjectsWhere([](const Object& object) { return !object.IsPersistent(); });

    // The object lock keeps other threads from making or finding objects while they are deleted;
    // it is let go around the persistent manager, whose lock ranks before it.
    LockObjectCreation();
    if (GetPlayerLoopHooks().releaseTemporaryRenderTextures != nullptr)
        GetPlayerLoopHooks().releaseTemporaryRenderTextures(kAnyAge);
    // Managers are left out of both passes, so they still stand in their slots while the clean-up
    // of other objects runs.
    DeleteObjectsWhere([](const Object& object) { return !IsManager(object) && !IsKept(object); });
    DeleteObjectsWhere([](const Object& object) { return !IsManager(object); });
    UnlockObjectCreation();
    // Slot 0 (the player settings) goes last, with whatever is left.
    PersistentManager* persistent = GetPersistentManager();
    // Runs downwards, 26, 25 and so on to 1 for a table of 27 slots. Empty slots are skipped.
    for (int slot = kManagerSlotCount - 1; slot >= 1; --slot)
    {
        Object* manager = GetManagerInSlotIfAny(slot);
        if (manager == nullptr)
            continue;
        if (persistent != nullptr)
            persistent->MakeObjectUnpersistent(manager->GetInstanceID(), UnpersistMode::kForgetBinding);
        // The slot is emptied before the manager is deleted, so a lookup during the deletion gets
        // null and not a pointer to a half-destroyed object.
        SetManagerInSlot(slot, nullptr);
        LockObjectCreation();
        DeleteObjectUnlocked(manager);
        UnlockObjectCreation();
    }
    // This clears the slot but deletes nothing. The settings object is still registered, so the
    // pass below, which accepts everything, finds and deletes it.
    SetManagerInSlot(kPlayerSettingsSlot, nullptr);
    LockObjectCreation();
    DeleteObjectsWhere([](const Object&) { return true; });
    UnlockObjectCreation();
}

void CleanupEngineGraphics()
{
    // Does nothing if InitializeEngineGraphics never finished or this has already run. Clearing
    // the flag at the end lets the graphics part be started again.
    if (!IsEngineGraphicsInitialized())
        return;
    GetGraphicsCleanupCallbacks().Invoke();
    UnloadBuiltinResources();
    ClearEngineGraphicsInitialized();
}

void CleanupEngine()
{
    // Rendering is finished first, since the next step deletes the objects that frames are drawn
    // from.
    if (GfxDevice* device = GetGfxDevice())
        device->FinishRendering();
    DestroyAllObjectsAtShutdown();
    ClassRegistry::CallCleanupCallbacks();
    ModuleCallbacks& modules = GetModuleCallbacks();
    ModuleCallbacks::RunInitializeOnce(modules, &RegisterAllModules);
    modules.cleanup.Invoke();
    MessageHandler::Cleanup();
    CleanupEngineGraphics();
    // The helper threads stop after the objects, classes and modules have been cleaned up, so work
    // those steps hand over still has a thread to run on.
    StopBatchDeleteThread();
    if (JobQueueExists())
        DestroyJobQueue();
    CleanupCursorState();
    DestroyDisplayStates();
    // The screen manager lives outside the slot table, so the object passes do not remove it. The
    // global pointer is cleared before the delete, and the label must be the one the platform's
    // factory allocated with.
    if (ScreenManager* screen = GetScreenManager())
    {
        SetScreenManager(nullptr);
        KS_DELETE(screen, MemoryLabel::Manager);
    }
}

void CleanupPlayer()
{
    // Set ahead of the quit message, so scripts that handle it find the player paused, with no
    // pause callbacks run.
    SetPlayerStateWithoutEffects(kPlayerPaused);
    NotifyPlayerQuit();
    ReleasePreloadManager();
    GetHardwareInfoReporter().ShutdownHardwareReporter();
    // The reference stays good across CleanupEngine, because the table is a static and not an
    // engine object.
    const PlayerPlatformHooks& platform = GetPlayerPlatformHooks();
    if (platform.writeUserDefaults != nullptr)
        platform.writeUserDefaults();
    CleanupEngine();
    CleanupScriptingRuntime();
    if (platform.cleanup != nullptr)
        platform.cleanup();
    // Comes last because DestroyAllObjectsAtShutdown still needs the persistent manager to unbind
    // the managers.
    CleanupPersistentManager();
}

void RuntimeCleanup()
{
    if (!IsRuntimeInitialized())
        return;
    // Cleared before the work starts, so a call made from within one of the clean-ups returns at
    // once.
    ClearRuntimeInitialized();
    ExecuteRuntimeCleanups();
    // Nothing reads a bundle's files any more: the redirect of "archive:/" goes before the file
    // system it was mounted in.
    AssetBundleFileSystem::Destroy();
    DestroyFileSystem();
    FileSystem::SetCurrentDirectory("");
    GetMemoryLabelManager().FrameMaintenance(FrameMaintenanceMode::kCleanup);
    SetConsoleHook(nullptr);
    GetMemoryLabelManager().ThreadCleanup();
}
