/*
 * Starts and stops the realtime GI module, whose lifetime hangs on engine callbacks. Start-up
 * installs the kit allocator, builds the manager on top of it, then registers the cleanup callback
 * and the frame hook; cleanup undoes this in reverse, so the manager is gone before its allocator.
 * The manager pointer doubles as the started flag, which makes a repeated start or cleanup do
 * nothing.
 */
#include "Runtime/GI/Enlighten/GIModule.h"

#include "Platform/Enlighten/KitMemory.h"
#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/RealtimeGIUpdate.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"

namespace
{
EnlightenRuntimeManager* s_Manager = nullptr;
gikit::Allocator* s_KitAllocator = nullptr;

// Fits InitializeGIModule to the callback signature; the argument is unused.
void InitializeGIModuleAtStartup(void*)
{
    InitializeGIModule();
}

// A start-up step only: the module goes down with the player's release of resources.
const int s_GIModuleRegistered =
    RegisterRuntimeInitializeAndCleanupAt<int>(0, &InitializeGIModuleAtStartup, nullptr, 0, nullptr);
}

void InitializeGIModule()
{
    if (s_Manager != nullptr)
        return;
    // Installed before the manager is built, so that kit memory taken during its construction
    // comes from this allocator.
    s_KitAllocator = new gikit::Allocator();
    gikit::InstallAllocator(s_KitAllocator);
    s_Manager = new EnlightenRuntimeManager();
    SetEnlightenRuntimeManager(s_Manager);
    // Before the remaining objects are destroyed: the manager's textures are among them.
    GetEngineCallbackRegistry().beforeDestroyRemainingObjects.Register(&CleanupGIModule);
    GetPlayerLoopHooks().globalIlluminationUpdate = &GIModuleFrameUpdate;
}

void CleanupGIModule()
{
    if (s_Manager == nullptr)
        return;
    GetPlayerLoopHooks().globalIlluminationUpdate = nullptr;
    GetEngineCallbackRegistry().beforeDestroyRemainingObjects.Unregister(&CleanupGIModule);
    // Cleared only if it is still this module's manager; one set by other code stays.
    if (GetEnlightenRuntimeManager() == s_Manager)
        SetEnlightenRuntimeManager(nullptr);
    // Deleted while the allocator is still installed, since kit memory must go back to the
    // allocator it came from.
    delete s_Manager;
    s_Manager = nullptr;
    if (gikit::GetInstalledAllocator() == s_KitAllocator)
        gikit::UninstallAllocator();
    delete s_KitAllocator;
    s_KitAllocator = nullptr;
}

bool HasEnlightenRuntimeManager()
{
    return s_Manager != nullptr;
}

EnlightenRuntimeManager* GetGIModuleManager()
{
    return s_Manager;
}

void GIModuleFrameUpdate()
{
    if (s_Manager != nullptr)
        UpdateRealtimeGI(*s_Manager);
}
