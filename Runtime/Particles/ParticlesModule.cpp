/*
 * Registers callbacks that create one particle interface object at initialization and delete it at
 * cleanup, with the global module pointer as the only record of it.
 */
#include "Runtime/Particles/ParticlesModule.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Modules/IParticleSystem.h"
#include "Runtime/CoreServices/Modules/ModuleCallbacks.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/Particles/ParticleSystem.h"

namespace
{
class ParticlesModule final : public IParticleSystem
{
public:
    void SyncJobs() override { ParticleSystem::SyncJobs(true); }
};

// The module record's third list has nothing to do for particles.
void NothingToDo() {}
}

void RegisterParticlesModuleCallbacks(ModuleCallbacks& callbacks)
{
    callbacks.initialize.Register(&CreateParticlesModule);
    callbacks.cleanup.Register(&DestroyParticlesModule);
    callbacks.list1.Register(&NothingToDo);
}

void CreateParticlesModule()
{
    // A repeated call keeps the existing object, which would otherwise leak when the pointer was
    // replaced.
    if (GetParticlesModule() != nullptr)
        return;
    SetParticlesModule(KS_NEW_ALIGNED(ParticlesModule, MemoryLabel::Particles, 16)());
}

void DestroyParticlesModule()
{
    IParticleSystem* module = GetParticlesModule();
    // The pointer is cleared before the delete, so a lookup during destruction finds null and not
    // a dying object.
    SetParticlesModule(nullptr);
    if (module != nullptr)
        KS_DELETE(module, MemoryLabel::Particles);
}
