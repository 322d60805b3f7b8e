#include "Bindings/NativeFamilies.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Gradient.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

#include <algorithm>
#include <cstddef>

// The script API's ParticleSystem: playback, emission, the particle array and two module settings.
// A null or destroyed system raises the null-reference exception, except in the three module
// calls, which ignore it. Every call but the sub-emitter flag first completes the frame's particle
// jobs, so script code never sees a buffer a job is writing.
// Named, so that the helpers stay apart from those of the other natives compiled in one batch.
namespace particle_system_natives
{
// The colour setting as script code passes it (its layout is script code's).
struct ScriptMinMaxGradient
{
    int32_t mode;
    ScriptingObjectPtr minGradient;
    ScriptingObjectPtr maxGradient;
    ColorRGBAf minColor;
    ColorRGBAf maxColor;
};
static_assert(offsetof(ScriptMinMaxGradient, minGradient) == 8 && offsetof(ScriptMinMaxGradient, maxGradient) == 16 &&
              offsetof(ScriptMinMaxGradient, minColor) == 24 && offsetof(ScriptMinMaxGradient, maxColor) == 40);

constexpr const char kParticleArrayMessage[] = "particles";

ParticleSystem* Receiver(ScriptingObjectPtr self)
{
    ParticleSystem* system = RequireNativeObject<ParticleSystem>(self);
    ParticleSystem::SyncJobs(true);
    return system;
}

ParticleSystem* ReceiverIfAlive(ScriptingObjectPtr self)
{
    return static_cast<ParticleSystem*>(ScriptingObjectGetCachedPtr(self));
}

// A gradient side whose script object holds no gradient keeps the module's own.
void CopyGradient(ScriptingObjectPtr source, Gradient& target)
{
    if (const auto* gradient = static_cast<const Gradient*>(GetNativeRecord(source)))
        target = *gradient;
}

void ApplyScriptGradient(const ScriptMinMaxGradient& source, MinMaxGradient& target)
{
    target.minMaxState = static_cast<int16_t>(source.mode);
    switch (source.mode)
    {
    case 0: target.maxColor = ColorRGBAfToColorRGBA32(source.maxColor); break;
    case 1: CopyGradient(source.maxGradient, target.maxGradient); break;
    case 2:
        target.minColor = ColorRGBAfToColorRGBA32(source.minColor);
        target.maxColor = ColorRGBAfToColorRGBA32(source.maxColor);
        break;
    default:
        CopyGradient(source.minGradient, target.minGradient);
        CopyGradient(source.maxGradient, target.maxGradient);
        break;
    }
}

// The records of the array, the first count of them; checked against its length.
ScriptParticle* ParticleRecords(ScriptingArrayPtr array, size_t count)
{
    if (count == 0)
        return nullptr;
    static_assert(sizeof(ScriptParticle) == 112);
    // The last element is checked too: the count never reaches past the array.
    ScriptingArrayElementAddressChecked(array, count - 1, sizeof(ScriptParticle), kParticleArrayMessage);
    return static_cast<ScriptParticle*>(
        ScriptingArrayElementAddressChecked(array, 0, sizeof(ScriptParticle), kParticleArrayMessage));
}

void EmissionSetEnabled(ScriptingObjectPtr self, bool enabled)
{
    if (ParticleSystem* system = ReceiverIfAlive(self))
    {
        ParticleSystem::SyncJobs(true);
        system->SetEmissionEnabled(enabled);
    }
}

void ColorSetColor(ScriptingObjectPtr self, const ScriptMinMaxGradient* gradient)
{
    ParticleSystem* system = ReceiverIfAlive(self);
    if (system == nullptr || gradient == nullptr)
        return;
    ParticleSystem::SyncJobs(true);
    system->GetState().externallyModified = 1;
    ApplyScriptGradient(*gradient, system->GetColorModule().gradient);
}

bool SubEmittersGetEnabled(ScriptingObjectPtr self)
{
    const ParticleSystem* system = ReceiverIfAlive(self);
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

void SetParticles(ScriptingObjectPtr self, ScriptingArrayPtr particles, int32_t size)
{
    ParticleSystem* system = Receiver(self);
    const size_t length = ScriptingArrayLength(particles);
    const size_t count = size < 0 || static_cast<size_t>(size) > length ? length : static_cast<size_t>(size);
    system->SetParticles(ParticleRecords(particles, count), count);
}

int32_t GetParticles(ScriptingObjectPtr self, ScriptingArrayPtr particles)
{
    ParticleSystem* system = Receiver(self);
    const size_t count = std::min(ScriptingArrayLength(particles), system->GetParticleCount());
    return static_cast<int32_t>(system->GetParticles(ParticleRecords(particles, count), count));
}

bool Internal_Play(ScriptingObjectPtr self)
{
    Receiver(self)->Play();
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

#define KS_PARTICLE_NATIVE(name)                                                                                       \
    {                                                                                                                  \
        "KestrumEngine.ParticleSystem::" #name, reinterpret_cast<const void*>(&name)                                   \
    }
const InternalCallEntry kParticleSystemNatives[] = {
    {"KestrumEngine.ParticleSystem/EmissionModule::SetEnabled", reinterpret_cast<const void*>(&EmissionSetEnabled)},
    {"KestrumEngine.ParticleSystem/ColorOverLifetimeModule::SetColor", reinterpret_cast<const void*>(&ColorSetColor)},
    {"KestrumEngine.ParticleSystem/SubEmittersModule::GetEnabled",
     reinterpret_cast<const void*>(&SubEmittersGetEnabled)},
    KS_PARTICLE_NATIVE(get_isPlaying),
    KS_PARTICLE_NATIVE(set_enableEmission),
    KS_PARTICLE_NATIVE(get_maxParticles),
    KS_PARTICLE_NATIVE(SetParticles),
    KS_PARTICLE_NATIVE(GetParticles),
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
