/*
 * Forwards particle system calls to the engine and applies play, stop and clear to a system and,
 * on request, to those below it. Each of the three fetches a delegate from a static cache, made on
 * first use from a method looked up by name, and hands it to IterateWithChildren, which invokes it
 * on this system and then walks the child transforms. The module structs hold just the system they
 * belong to and pass it to static engine calls. The definitions at the end register the classes,
 * nested types and fields, and the delegate lookup depends on them.
 */
#include "ScriptAPI/Particles/ParticleSystem.h"

#include "Platform/Corvane/Metadata.h"
#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Objects/ObjectConversions.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Gradient.h"

#include <atomic>

namespace KestrumEngine
{
bool ParticleSystem::IteratorDelegate::Invoke(ParticleSystem* system)
{
    // The call takes an array with one pointer per argument; the system is a reference, so its
    // pointer goes in directly.
    void* arguments[] = {system};
    corvane::ResultSlot result{};
    InvokeInto(arguments, &result);
    // The returned bool sits at the start of the result slot, so it is read from the first byte.
    return *reinterpret_cast<bool*>(result.bytes);
}

ParticleSystem::MinMaxGradient ParticleSystem::MinMaxGradient::FromColor(Color color)
{
    // The braces give the fields that are not assigned below their default values, so no gradient
    // field is left uninitialised.
    MinMaxGradient gradient{};
    gradient.mode = 0;
    gradient.lowColour = Color(0.0f, 0.0f, 0.0f, 1.0f);
    gradient.highColour = color;
    return gradient;
}

void ParticleSystem::EmissionModule::set_enabled(bool enabled)
{
    // The module is a small value that names its system, so a copy of it still changes the same
    // particle system.
    SetEnabled(m_ParticleSystem, enabled);
}

void ParticleSystem::EmissionModule::SetEnabled(ParticleSystem* system, bool enabled)
{
    KS_INTERNAL_CALL("KestrumEngine.ParticleSystem/EmissionModule::SetEnabled(KestrumEngine.ParticleSystem,"
                     "System.Boolean)",
                     void(ParticleSystem*, bool))
    (system, enabled);
}

void ParticleSystem::ColorOverLifetimeModule::set_color(MinMaxGradient gradient)
{
    // The engine receives the address of this by-value parameter, which is valid only until the
    // call returns.
    SetColor(m_ParticleSystem, &gradient);
}

void ParticleSystem::ColorOverLifetimeModule::SetColor(ParticleSystem* system, MinMaxGradient* gradient)
{
    KS_INTERNAL_CALL("KestrumEngine.ParticleSystem/ColorOverLifetimeModule::SetColor(KestrumEngine.ParticleSystem,"
                     "KestrumEngine.ParticleSystem/MinMaxGradient&)",
                     void(ParticleSystem*, MinMaxGradient*))
    (system, gradient);
}

bool ParticleSystem::SubEmittersModule::get_enabled()
{
    return GetEnabled(m_ParticleSystem);
}

bool ParticleSystem::SubEmittersModule::GetEnabled(ParticleSystem* system)
{
    return KS_INTERNAL_CALL("KestrumEngine.ParticleSystem/SubEmittersModule::GetEnabled(KestrumEngine.ParticleSystem)",
                            bool(ParticleSystem*))(system);
}

bool ParticleSystem::get_isPlaying()
{
    return KS_INTERNAL_CALL("KestrumEngine.ParticleSystem::get_isPlaying()", bool(ParticleSystem*))(this);
}

// Still works by forwarding to the engine; the registration below marks it obsolete with a message
// that points to the emission module.
void ParticleSystem::set_enableEmission(bool enabled)
{
    KS_INTERNAL_CALL("KestrumEngine.ParticleSystem::set_enableEmission(System.Boolean)", void(ParticleSystem*, bool))
    (this, enabled);
}

int32_t ParticleSystem::get_maxParticles()
{
    return KS_INTERNAL_CALL("KestrumEngine.ParticleSystem::get_maxParticles()", int32_t(ParticleSystem*))(this);
}

void ParticleSystem::SetParticles(corvane::Array<Particle>* particles, int32_t size)
{
    KS_INTERNAL_CALL("KestrumEngine.ParticleSystem::SetParticles(KestrumEngine.ParticleSystem/Particle[],System.Int32)",
                     void(ParticleSystem*, corvane::Array<Particle>*, int32_t))
    (this, particles, size);
}

int32_t ParticleSystem::GetParticles(corvane::Array<Particle>* particles)
{
    return KS_INTERNAL_CALL("KestrumEngine.ParticleSystem::GetParticles(KestrumEngine.ParticleSystem/Particle[])",
                            int32_t(ParticleSystem*, corvane::Array<Particle>*))(this, particles);
}

// The engine's entry is a static-style call, so the system travels as an explicit first argument.
void ParticleSystem::Emit(int32_t count)
{
    KS_INTERNAL_CALL("KestrumEngine.ParticleSystem::INTERNAL_CALL_Emit(KestrumEngine.ParticleSystem,System.Int32)",
                     void(ParticleSystem*, int32_t))
    (this, count);
}

bool ParticleSystem::Internal_Play(ParticleSystem* system)
{
    return KS_INTERNAL_CALL("KestrumEngine.ParticleSystem::Internal_Play(KestrumEngine.ParticleSystem)",
                            bool(ParticleSystem*))(system);
}

bool ParticleSystem::Internal_Stop(ParticleSystem* system)
{
    return KS_INTERNAL_CALL("KestrumEngine.ParticleSystem::Internal_Stop(KestrumEngine.ParticleSystem)",
                            bool(ParticleSystem*))(system);
}

bool ParticleSystem::Internal_Clear(ParticleSystem* system)
{
    return KS_INTERNAL_CALL("KestrumEngine.ParticleSystem::Internal_Clear(KestrumEngine.ParticleSystem)",
                            bool(ParticleSystem*))(system);
}

// Returns the delegate held in the given static field, making it on first use. The lookup asks for
// a method with one parameter and dereferences the answer, so PlayOne, StopOne and ClearOne must
// stay registered under those names with a single parameter. The null target means that the system
// reaches the method as its argument.
ParticleSystem::IteratorDelegate* ParticleSystem::CachedIterator(IteratorDelegate*& cache, const char* methodName)
{
    std::atomic_ref<IteratorDelegate*> cell(cache);
    // Acquire pairs with the release in the exchange below, so a thread that sees the pointer also
    // sees the finished delegate.
    IteratorDelegate* cached = cell.load(std::memory_order_acquire);
    if (cached != nullptr)
        return cached;
    // At this point cached is null, which is the value the exchange expects to find. If another
    // thread stored first, the exchange fails and writes that thread's delegate into cached, and
    // the one made here is dropped.
    auto* made = static_cast<IteratorDelegate*>(System::MulticastDelegate::New(
        corvane::ClassOf<IteratorDelegate>(), nullptr, *corvane::ClassOf<ParticleSystem>().FindMethod(methodName, 1)));
    // Two threads that both found it empty keep the first one stored.
    return cell.compare_exchange_strong(cached, made, std::memory_order_acq_rel) ? made : cached;
}

// Visits the direct children in index order, and each child's own children before its next
// sibling. Returns true as soon as the iterator returns true for a direct child.
bool ParticleSystem::IterateChildren(Transform* transform, IteratorDelegate* iterator)
{
    // The transform's enumerator holds nothing to dispose of.
    Transform::Enumerator* children = transform->GetEnumerator();
    while (children->MoveNext())
    {
        // The enumerator hands out plain objects, so the strict cast restores the type and would
        // raise on anything but a transform.
        auto* child = StrictCast<Transform>(children->get_Current());
        ParticleSystem* system = child->GetComponent<ParticleSystem>();
        // The truth test covers both a missing component and a destroyed one. Such a child is
        // passed over with everything below it: in system, empty child, grandchild system, the
        // grandchild is not reached.
        if (!op_Implicit(system))
            continue;
        // A true answer leaves out this child's own children as well as its remaining siblings.
        if (iterator->Invoke(system))
            return true;
        IterateChildren(child, iterator);
    }
    // Reached when no direct child's call returned true, which includes a transform without
    // children.
    return false;
}

// Runs the iterator on this system first, whatever withChildren says, and returns its answer
// combined with that of the children.
bool ParticleSystem::IterateWithChildren(IteratorDelegate* iterator, bool withChildren)
{
    bool result = iterator->Invoke(this);
    // The || evaluates its right side only when the first answer was false, so a true from this
    // system means that no child is visited.
    if (withChildren)
        result = result || IterateChildren(get_transform(), iterator);
    return result;
}

void ParticleSystem::Play(bool withChildren)
{
    // The combined answer is dropped, so callers cannot tell how far the walk went. Stop and Clear
    // do the same with their own delegates and caches.
    IterateWithChildren(CachedIterator(s_PlayIterator, "PlayOne"), withChildren);
}

void ParticleSystem::Stop(bool withChildren)
{
    IterateWithChildren(CachedIterator(s_StopIterator, "StopOne"), withChildren);
}

void ParticleSystem::Clear(bool withChildren)
{
    IterateWithChildren(CachedIterator(s_ClearIterator, "ClearOne"), withChildren);
}

namespace
{
// Attached to set_enableEmission in the class definition as the text of its obsolete attribute.
constexpr const char kEnableEmissionObsolete[] = "enableEmission property is deprecated. Use emission.enable instead.";
}

using corvane::kFieldPrivate;
using corvane::kFieldPublic;
using corvane::NestedIn;
using System::ObsoleteAttribute;
using WithChildren = void (ParticleSystem::*)(bool);
using Plain = void (ParticleSystem::*)();

// Invoke is registered without a body here; C++ callers use IteratorDelegate::Invoke above. In the
// ParticleSystem entry at the end, Play, Stop and Clear each have two overloads, and the
// WithChildren and Plain casts select which one an entry registers.
CORVANE_DEFINE_CLASS(ParticleSystem::IteratorDelegate, KestrumEngineAssembly, "KestrumEngine", "IteratorDelegate",
                     corvane::kClassNestedPublic | corvane::kClassSealed, NestedIn<ParticleSystem>(),
                     corvane::AbstractMethod<bool(ParticleSystem*)>("Invoke"))

CORVANE_DEFINE_VALUE_TYPE(ParticleSystem::Particle, 112, KestrumEngineAssembly, "KestrumEngine", "Particle",
                          corvane::kClassNestedPublic | corvane::kClassSealed, NestedIn<ParticleSystem>(),
                          CORVANE_FIELD(m_Position, kFieldPrivate), CORVANE_FIELD(m_Velocity, kFieldPrivate),
                          CORVANE_FIELD(m_AnimatedVelocity, kFieldPrivate),
                          CORVANE_FIELD(m_EmitterVelocity, kFieldPrivate),
                          CORVANE_FIELD(m_AxisOfRotation, kFieldPrivate), CORVANE_FIELD(m_Rotation, kFieldPrivate),
                          CORVANE_FIELD(m_AngularVelocity, kFieldPrivate), CORVANE_FIELD(m_Size, kFieldPrivate),
                          CORVANE_FIELD(m_Color, kFieldPrivate), CORVANE_FIELD(m_RandomSeed, kFieldPrivate),
                          CORVANE_FIELD(m_Lifetime, kFieldPrivate), CORVANE_FIELD(m_StartLifetime, kFieldPrivate),
                          CORVANE_FIELD(m_EmitAccumulator0, kFieldPrivate),
                          CORVANE_FIELD(m_EmitAccumulator1, kFieldPrivate), CORVANE_METHOD(get_position),
                          CORVANE_METHOD(set_position), CORVANE_METHOD(get_lifetime), CORVANE_METHOD(get_startLifetime))

CORVANE_DEFINE_VALUE_TYPE(ParticleSystem::MinMaxGradient, 56, KestrumEngineAssembly, "KestrumEngine", "MinMaxGradient",
                          corvane::kClassNestedPublic | corvane::kClassSealed, NestedIn<ParticleSystem>(),
                          CORVANE_FIELD(mode, kFieldPrivate), CORVANE_FIELD(m_GradientMin, kFieldPrivate),
                          CORVANE_FIELD(highGradient, kFieldPrivate), CORVANE_FIELD(lowColour, kFieldPrivate),
                          CORVANE_FIELD(highColour, kFieldPrivate), CORVANE_METHOD(FromColor))

CORVANE_DEFINE_VALUE_TYPE(ParticleSystem::EmissionModule, 8, KestrumEngineAssembly, "KestrumEngine", "EmissionModule",
                          corvane::kClassNestedPublic | corvane::kClassSealed, NestedIn<ParticleSystem>(),
                          CORVANE_FIELD(m_ParticleSystem, kFieldPrivate), CORVANE_METHOD(set_enabled),
                          CORVANE_METHOD(SetEnabled))
CORVANE_DEFINE_VALUE_TYPE(ParticleSystem::ColorOverLifetimeModule, 8, KestrumEngineAssembly, "KestrumEngine",
                          "ColorOverLifetimeModule", corvane::kClassNestedPublic | corvane::kClassSealed,
                          NestedIn<ParticleSystem>(), CORVANE_FIELD(m_ParticleSystem, kFieldPrivate),
                          CORVANE_METHOD(set_color), CORVANE_METHOD(SetColor))
CORVANE_DEFINE_VALUE_TYPE(ParticleSystem::SubEmittersModule, 8, KestrumEngineAssembly, "KestrumEngine",
                          "SubEmittersModule", corvane::kClassNestedPublic | corvane::kClassSealed,
                          NestedIn<ParticleSystem>(), CORVANE_FIELD(m_ParticleSystem, kFieldPrivate),
                          CORVANE_METHOD(get_enabled), CORVANE_METHOD(GetEnabled))

CORVANE_DEFINE_CLASS(
    ParticleSystem, KestrumEngineAssembly, "KestrumEngine", "ParticleSystem",
    corvane::kClassPublic | corvane::kClassSealed, CORVANE_STATIC_FIELD(s_PlayIterator, kFieldPrivate),
    CORVANE_STATIC_FIELD(s_StopIterator, kFieldPrivate), CORVANE_STATIC_FIELD(s_ClearIterator, kFieldPrivate),
    CORVANE_METHOD(get_isPlaying),
    CORVANE_METHOD(set_enableEmission).With(corvane::Attribute<ObsoleteAttribute>(kEnableEmissionObsolete)),
    CORVANE_METHOD(get_maxParticles), CORVANE_METHOD(SetParticles), CORVANE_METHOD(GetParticles), CORVANE_METHOD(Emit),
    CORVANE_METHOD(get_emission), CORVANE_METHOD(get_lifetimeColourModule), CORVANE_METHOD(get_subEmitterModule),
    CORVANE_METHOD_NAMED("Play", static_cast<WithChildren>(&ParticleSystem::Play)),
    CORVANE_METHOD_NAMED("Play", static_cast<Plain>(&ParticleSystem::Play)),
    CORVANE_METHOD_NAMED("Stop", static_cast<WithChildren>(&ParticleSystem::Stop)),
    CORVANE_METHOD_NAMED("Stop", static_cast<Plain>(&ParticleSystem::Stop)),
    CORVANE_METHOD_NAMED("Clear", static_cast<WithChildren>(&ParticleSystem::Clear)),
    CORVANE_METHOD_NAMED("Clear", static_cast<Plain>(&ParticleSystem::Clear)), CORVANE_METHOD(Internal_Play),
    CORVANE_METHOD(Internal_Stop), CORVANE_METHOD(Internal_Clear), CORVANE_METHOD(PlayOne), CORVANE_METHOD(StopOne),
    CORVANE_METHOD(ClearOne))
}
