/*
 * Ties the 2D physics manager's lifetime to the engine's initialize and cleanup callbacks; a
 * repeated create keeps the manager already in the slot.
 */
#include "Runtime/Physics2D/Physics2DModule.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Modules/ModuleCallbacks.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/Physics2D/Physics2DManager.h"

void RegisterPhysics2DModuleCallbacks(ModuleCallbacks& callbacks)
{
    callbacks.initialize.Register(&CreatePhysics2DManager);
    callbacks.cleanup.Register(&DestroyPhysics2DManager);
}

void CreatePhysics2DManager()
{
    if (GetPhysics2DManager() != nullptr)
        return;
    SetPhysics2DManager(KS_NEW(Physics2DManager, MemoryLabel::Physics2D)());
}

void DestroyPhysics2DManager()
{
    IPhysics2D* manager = GetPhysics2DManager();
    // The slot is emptied before the delete, so a lookup during destruction finds null instead of
    // a dying manager.
    SetPhysics2DManager(nullptr);
    if (manager != nullptr)
        KS_DELETE(manager, MemoryLabel::Physics2D);
}
