/*
 * Wraps an engine playable in a script object, guards the changes to its graph and forwards the
 * rest to the engine. Construct asks for the engine side, m_Ptr shows whether it is there, and
 * Release, reached from Dispose or the finalizer, ends it and clears the pointer. Liveness runs
 * through CompareIntPtr, where null and released count as the same; Equals and the validity check
 * build on it. Connect, Disconnect and the weight methods check ports against the current inputs
 * and raise a System exception before the engine is asked to act.
 */
#include "ScriptAPI/Playables/Playable.h"

#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Bindings/FinalizerChain.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

#include <string>

namespace KestrumEngine::Experimental::Director
{
namespace
{
constexpr char kInvalidPrefix[] = "Playable '";
constexpr char kInvalidSuffix[] = "' is null or has been released";
constexpr char kNegativeIndexMessage[] = "Index must be a positive integer or -1 to accept any port";
// Joined with two numbers: index 3 on a playable with 2 inputs gives "Index 3 is out of range: the
// playable has 2 inputs".
constexpr char kRangeStart[] = "Index ";
constexpr char kRangeMiddle[] = " is out of range: the playable has ";
constexpr char kRangeEnd[] = " inputs";

// Being noreturn, it lets CheckInputBounds, which returns bool, end in a call to it without a
// return statement.
[[noreturn]] void RaiseSystem(const char* name, const std::string& message)
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", name, message.c_str());
}

// Puts the class prefix on by joining adjacent string literals, so name must be a literal and not
// a variable.
#define KS_PLAYABLE_CALL(name, ...) KS_INTERNAL_CALL("KestrumEngine.Experimental.Director.Playable::" name, __VA_ARGS__)
}

Playable* Playable::New()
{
    auto* made = static_cast<Playable*>(corvane::NewObject(corvane::ClassOf<Playable>()));
    made->Construct(true);
    return made;
}

// m_Ptr is cleared before the engine call, since clearing it afterwards would wipe a pointer
// stored by that call. With createNative false it stays null, and the playable counts as released
// until it is set.
void Playable::Construct(bool createNative)
{
    m_Ptr = nullptr;
    m_UniqueId = GenerateUniqueId();
    if (createNative)
        InstantiateEnginePlayable();
}

void Playable::InstantiateEnginePlayable()
{
    KS_PLAYABLE_CALL("InstantiateEnginePlayable()", void(Playable*))(this);
}

void Playable::ReleaseEnginePlayable()
{
    KS_PLAYABLE_CALL("ReleaseEnginePlayable()", void(Playable*))(this);
}

// The engine is handed the object itself, so m_Ptr keeps its value until that call is over.
// Clearing it then makes IsNativePlayableAlive false for whoever still holds the object.
void Playable::Release()
{
    ReleaseEnginePlayable();
    m_Ptr = nullptr;
}

void Playable::Dispose()
{
    Release();
    // Without this the finalizer would later call Release a second time.
    corvane::SuppressFinalize(this);
}

// The fallback for a playable that was dropped without Dispose.
void Playable::Finalize()
{
    FinalizeThenBase(*this, [this] { Release(); });
}

int32_t Playable::GenerateUniqueId()
{
    return KS_PLAYABLE_CALL("GenerateUniqueId()", int32_t())();
}

intptr_t Playable::GetUniqueIDInternal()
{
    return KS_PLAYABLE_CALL("GetUniqueIDInternal()", intptr_t(Playable*))(this);
}

bool Playable::IsNativePlayableAlive(Playable* playable)
{
    return corvane::Required(playable).m_Ptr != nullptr;
}

// Two playables that are null or released are equal, and one of them never equals a live one. The
// null tests stand before IsNativePlayableAlive, which needs an object, and the engine is asked
// for ids only when both are live.
bool Playable::CompareIntPtr(Playable* first, Playable* second)
{
    const bool firstNull = first == nullptr || !IsNativePlayableAlive(first);
    const bool secondNull = second == nullptr || !IsNativePlayableAlive(second);
    if (firstNull || secondNull)
        return firstNull == secondNull;
    // The whole address: its low half alone could be shared by two live playables.
    return first->GetUniqueIDInternal() == second->GetUniqueIDInternal();
}

// The class test has to come before the static_cast, which checks nothing itself. An object of
// another class is compared as null, so it is unequal to a live playable.
bool Playable::Equals(corvane::Object* other)
{
    Playable* playable = other != nullptr && other->GetClass().IsSubclassOf(corvane::ClassOf<Playable>(), false)
                             ? static_cast<Playable*>(other)
                             : nullptr;
    return CompareIntPtr(this, playable);
}

// Comparing with null catches a missing and a released playable in one test. Failure raises, so
// true is the one value returned and callers can ignore it.
bool Playable::CheckPlayableValidity(Playable* playable, const char* name)
{
    if (CompareIntPtr(playable, nullptr))
        RaiseSystem("NullReferenceException", std::string(kInvalidPrefix) + name + kInvalidSuffix);
    return true;
}

// With 2 inputs, 0 and 1 pass and 2 raises. -1 passes when acceptAny is set, before the inputs are
// fetched, and otherwise raises as -2 does.
bool Playable::CheckInputBounds(int32_t inputIndex, bool acceptAny)
{
    if (inputIndex == -1 && acceptAny)
        return true;
    if (inputIndex < 0)
        RaiseSystem("IndexOutOfRangeException", kNegativeIndexMessage);
    // Holding the count in 64 bits makes the comparison widen inputIndex instead of narrowing the
    // length.
    const int64_t count = corvane::Required(GetInputs()).get_Length();
    if (inputIndex < count)
        return true;
    RaiseSystem("IndexOutOfRangeException",
                kRangeStart + std::to_string(inputIndex) + kRangeMiddle + std::to_string(count) + kRangeEnd);
}

// Passing -1 for both ports gets through CheckInputBounds as "any port" and leaves the choice to
// the engine.
bool Playable::Connect(Playable* source, Playable* target)
{
    return Connect(source, target, -1, -1);
}

// The checks run before ConnectInternal, so when one raises the graph stays as it was. The source
// is validated first because CheckInputBounds is then called on it. The returned bool is the
// engine's own answer.
bool Playable::Connect(Playable* source, Playable* target, int32_t sourceOutputPort, int32_t targetInputPort)
{
    CheckPlayableValidity(source, kSourceParameter);
    // The source's output port is held against the source's inputs, as the engine counts ports.
    source->CheckInputBounds(sourceOutputPort, true);
    corvane::Required(target).CheckInputBounds(targetInputPort, true);
    return ConnectInternal(source, target, sourceOutputPort, targetInputPort);
}

void Playable::Disconnect(Playable* target, int32_t inputPort)
{
    CheckPlayableValidity(target, kTargetParameter);
    target->CheckInputBounds(inputPort);
    DisconnectInternal(target, inputPort);
}

bool Playable::ConnectInternal(Playable* source, Playable* target, int32_t sourceOutputPort, int32_t targetInputPort)
{
    return KS_PLAYABLE_CALL("ConnectInternal(KestrumEngine.Experimental.Director.Playable,KestrumEngine.Experimental."
                            "Director.Playable,System.Int32,System.Int32)",
                            bool(Playable*, Playable*, int32_t, int32_t))(source, target, sourceOutputPort,
                                                                          targetInputPort);
}

void Playable::DisconnectInternal(Playable* target, int32_t inputPort)
{
    KS_PLAYABLE_CALL("DisconnectInternal(KestrumEngine.Experimental.Director.Playable,System.Int32)",
                     void(Playable*, int32_t))
    (target, inputPort);
}

// The index check fetches the whole input array from the engine on each call, a cost to bear in
// mind in a loop over many inputs.
float Playable::GetInputWeight(int32_t inputIndex)
{
    CheckInputBounds(inputIndex);
    return GetInputWeightInternal(inputIndex);
}

void Playable::SetInputWeight(int32_t inputIndex, float weight)
{
    CheckInputBounds(inputIndex);
    SetInputWeightInternal(inputIndex, weight);
}

// The engine function returns a bool, and the function type has to say so, though the value is
// dropped here.
void Playable::SetInputWeightInternal(int32_t inputIndex, float weight)
{
    KS_PLAYABLE_CALL("SetInputWeightInternal(System.Int32,System.Single)", bool(Playable*, int32_t, float))
    (this, inputIndex, weight);
}

float Playable::GetInputWeightInternal(int32_t inputIndex)
{
    return KS_PLAYABLE_CALL("GetInputWeightInternal(System.Int32)", float(Playable*, int32_t))(this, inputIndex);
}

double Playable::get_time()
{
    return KS_PLAYABLE_CALL("get_time()", double(Playable*))(this);
}

void Playable::set_time(double time)
{
    KS_PLAYABLE_CALL("set_time(System.Double)", void(Playable*, double))(this, time);
}

// The state crosses to the engine as an int32_t here and in set_state, so renumbering PlayState
// would change what both mean.
PlayState Playable::get_state()
{
    return static_cast<PlayState>(KS_PLAYABLE_CALL("get_state()", int32_t(Playable*))(this));
}

void Playable::set_state(PlayState state)
{
    KS_PLAYABLE_CALL("set_state(KestrumEngine.Experimental.Director.PlayState)", void(Playable*, int32_t))
    (this, static_cast<int32_t>(state));
}

Playable* Playable::GetInput(int32_t inputPort)
{
    return KS_PLAYABLE_CALL("GetInput(System.Int32)", Playable * (Playable*, int32_t))(this, inputPort);
}

Playable* Playable::GetOutput(int32_t outputPort)
{
    return KS_PLAYABLE_CALL("GetOutput(System.Int32)", Playable * (Playable*, int32_t))(this, outputPort);
}

corvane::Array<Playable*>* Playable::GetInputs()
{
    return KS_PLAYABLE_CALL("GetInputs()", corvane::Array<Playable*> * (Playable*))(this);
}

corvane::Array<Playable*>* Playable::GetOutputs()
{
    return KS_PLAYABLE_CALL("GetOutputs()", corvane::Array<Playable*> * (Playable*))(this);
}

// Refills the caller's list instead of returning an array. Clearing comes first so that entries
// from an earlier query don't stay. The engine parameter is a plain System.Object, so it is the
// PlayableList type in this signature that keeps other objects out.
void Playable::GetInputs(PlayableList* inputList)
{
    corvane::Required(inputList).Clear();
    KS_PLAYABLE_CALL("GetInputsInternal(System.Object)", void(Playable*, corvane::Object*))(this, inputList);
}

void Playable::GetOutputs(PlayableList* outputList)
{
    corvane::Required(outputList).Clear();
    KS_PLAYABLE_CALL("GetOutputsInternal(System.Object)", void(Playable*, corvane::Object*))(this, outputList);
}

int32_t Playable::get_inputCount()
{
    return KS_PLAYABLE_CALL("get_inputCount()", int32_t(Playable*))(this);
}

int32_t Playable::get_outputCount()
{
    return KS_PLAYABLE_CALL("get_outputCount()", int32_t(Playable*))(this);
}

void Playable::ClearInputs()
{
    KS_PLAYABLE_CALL("ClearInputs()", void(Playable*))(this);
}
}

using KestrumEngine::Experimental::Director::FrameData;
using KestrumEngine::Experimental::Director::Playable;
using KestrumEngine::Experimental::Director::PlayState;

// These definitions stand outside the namespace, so the using lines above supply the bare names
// and the assembly is written out in full. The static Connect overloads are cast to plain function
// pointers, the GetInputs and GetOutputs overloads to member pointers. Both Construct overloads
// are registered as .ctor, and internal helpers such as ConnectInternal are left out of the list.
CORVANE_DEFINE_ENUM(PlayState, KestrumEngine::KestrumEngineAssembly, "KestrumEngine.Experimental.Director", "PlayState",
                    corvane::kClassPublic, CORVANE_ENUM_VALUE(Paused), CORVANE_ENUM_VALUE(Playing))
CORVANE_DEFINE_VALUE_TYPE(FrameData, 32, KestrumEngine::KestrumEngineAssembly, "KestrumEngine.Experimental.Director",
                          "FrameData", corvane::kClassPublic, CORVANE_FIELD(frameId, corvane::kFieldPublic),
                          CORVANE_FIELD(time, corvane::kFieldPublic),
                          CORVANE_FIELD(previousTime, corvane::kFieldPublic),
                          CORVANE_FIELD(timeScale, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(
    Playable, KestrumEngine::KestrumEngineAssembly, "KestrumEngine.Experimental.Director", "Playable",
    corvane::kClassPublic, corvane::WithFinalizer(), CORVANE_FIELD(m_Ptr, corvane::kFieldPrivate),
    CORVANE_FIELD(m_UniqueId, corvane::kFieldPrivate),
    CORVANE_METHOD_NAMED(".ctor", static_cast<void (Playable::*)()>(&Playable::Construct)),
    CORVANE_METHOD_NAMED(".ctor", static_cast<void (Playable::*)(bool)>(&Playable::Construct)), CORVANE_METHOD(Dispose),
    CORVANE_METHOD(GenerateUniqueId),
    CORVANE_METHOD_NAMED("Connect", static_cast<bool (*)(Playable*, Playable*)>(&Playable::Connect)),
    CORVANE_METHOD_NAMED("Connect", static_cast<bool (*)(Playable*, Playable*, int32_t, int32_t)>(&Playable::Connect)),
    CORVANE_METHOD(Disconnect), CORVANE_METHOD(GetInputWeight), CORVANE_METHOD(SetInputWeight),
    CORVANE_METHOD(get_time), CORVANE_METHOD(set_time), CORVANE_METHOD(get_state), CORVANE_METHOD(set_state),
    CORVANE_METHOD(GetInput), CORVANE_METHOD(GetOutput),
    CORVANE_METHOD_NAMED("GetInputs", static_cast<corvane::Array<Playable*>* (Playable::*)()>(&Playable::GetInputs)),
    CORVANE_METHOD_NAMED("GetInputs", static_cast<void (Playable::*)(Playable::PlayableList*)>(&Playable::GetInputs)),
    CORVANE_METHOD_NAMED("GetOutputs", static_cast<corvane::Array<Playable*>* (Playable::*)()>(&Playable::GetOutputs)),
    CORVANE_METHOD_NAMED("GetOutputs", static_cast<void (Playable::*)(Playable::PlayableList*)>(&Playable::GetOutputs)),
    CORVANE_METHOD(get_inputCount), CORVANE_METHOD(get_outputCount), CORVANE_METHOD(ClearInputs),
    CORVANE_METHOD(op_Equality), CORVANE_METHOD(op_Inequality), CORVANE_METHOD(op_Implicit),
    CORVANE_METHOD(CompareIntPtr), CORVANE_METHOD(IsNativePlayableAlive), CORVANE_METHOD(PrepareFrame),
    CORVANE_METHOD(ProcessFrame), CORVANE_METHOD(OnSetTime), CORVANE_METHOD(OnSetPlayState))
