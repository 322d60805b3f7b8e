/*
 * Forwards the script API's particle system calls to the engine's ParticleSystem, one small
 * function per call. Each function turns the script object into a native pointer through one of
 * two helpers, which differ in what a missing system leads to, and then makes a single call on it.
 * The table pairs the script-side names with the function addresses, and GetParticleSystemNatives
 * hands it out as a family.
 */
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Natives/NativeFamilies.h"

// The script API's ParticleSystem: playback, emission and the two module flags. A null or destroyed
// system raises the null-reference exception, except in the two module calls, which ignore it.
// Named, so that the helpers stay apart from those of the other natives compiled in one batch.
namespace particle_system_natives
{
ParticleSystem* Receiver(ScriptingObjectPtr self)
{
    return RequireNativeObject<ParticleSystem>(self);
}

// Gives the cached pointer as it is, null included, so callers test it before use.
ParticleSystem* ReceiverIfAlive(ScriptingObjectPtr self)
{
    return static_cast<ParticleSystem*>(ScriptingObjectGetCachedPtr(self));
}

void EmissionSetEnabled(ScriptingObjectPtr self, bool enabled)
{
    if (ParticleSystem* system = ReceiverIfAlive(self))
        system->SetEmissionEnabled(enabled);
}

bool SubEmittersGetEnabled(ScriptingObjectPtr self)
{
    const ParticleSystem* system = ReceiverIfAlive(self);
    // False also stands for a system that is gone.
    return system != nullptr && system->GetSubEmittersEnabled();
}

bool get_isPlaying(ScriptingObjectPtr self)
{
    return Receiver(self)->IsPlaying();
}

void set_enableEmission(ScriptingObjectPtr self, bool enabled)
{
    Receiver(self)->SetEmissionEnabled(enabled);
}

int32_t get_maxParticles(ScriptingObjectPtr self)
{
    return Receiver(self)->GetMaxParticles();
}

bool Internal_Play(ScriptingObjectPtr self)
{
    Receiver(self)->Play();
    // A constant, as in Stop and Clear: it tells nothing about what the system did.
    return false;
}

bool Internal_Stop(ScriptingObjectPtr self)
{
    Receiver(self)->Stop();
    return false;
}

bool Internal_Clear(ScriptingObjectPtr self)
{
    Receiver(self)->Clear(true, false);
    return false;
}

void INTERNAL_CALL_Emit(ScriptingObjectPtr self, int32_t count)
{
    Receiver(self)->Emit(count);
}

// One token gives both the script name and the address, so renaming a function also changes the
// name it is bound by: get_isPlaying becomes "KestrumEngine.ParticleSystem::get_isPlaying".
#define KS_PARTICLE_NATIVE(name)                                                                                       \
    {                                                                                                                  \
        "KestrumEngine.ParticleSystem::" #name, reinterpret_cast<const void*>(&name)                                   \
    }
// The casts drop the signatures, so parameter and return types have to be kept in step with the
// script declarations by hand.
const InternalCallEntry kParticleSystemNatives[] = {
    {"KestrumEngine.ParticleSystem/EmissionModule::SetEnabled", reinterpret_cast<const void*>(&EmissionSetEnabled)},
    {"KestrumEngine.ParticleSystem/SubEmittersModule::GetEnabled",
     reinterpret_cast<const void*>(&SubEmittersGetEnabled)},
    KS_PARTICLE_NATIVE(get_isPlaying),
    KS_PARTICLE_NATIVE(set_enableEmission),
    KS_PARTICLE_NATIVE(get_maxParticles),
    KS_PARTICLE_NATIVE(Internal_Play),
    KS_PARTICLE_NATIVE(Internal_Stop),
    KS_PARTICLE_NATIVE(Internal_Clear),
    KS_PARTICLE_NATIVE(INTERNAL_CALL_Emit),
};
#undef KS_PARTICLE_NATIVE
}

InternalCallFamily GetParticleSystemNatives()
{
    return MakeInternalCallFamily(particle_system_natives::kParticleSystemNatives);
}
