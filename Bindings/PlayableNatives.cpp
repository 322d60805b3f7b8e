/*
 * Lets script code create, connect, weight, time and release nodes of the engine's playable graph.
 * A script object keeps its node's address as its native record, and the node is constructed with
 * that object, so port queries can go from a node to its neighbour and back to script. Members
 * that read or change a node require the record, while connecting and disconnecting accept a
 * missing one. Nodes are given up through the playable scheduler and are not deleted here.
 */
#include "Bindings/NativeFamilies.h"
#include "Runtime/Animation/Playable.h"
#include "Runtime/Animation/Playables/PlayableScheduler.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

#include <cstdint>

// The script API's Playable: a script object that owns one node of the engine's playable graph by
// address, and is the object its neighbours hand back.
namespace
{
constexpr size_t kPlayableAlignment = 16;

// For members that use the node at once: they dereference the result without a null test of their
// own, so they must come through here and not through PlayableOrNull.
Playable* PlayableOf(ScriptingObjectPtr self)
{
    return static_cast<Playable*>(RequireNativeRecord(self, kMissingRecordMessage));
}

// For connections: a null object or an empty handle is no node.
Playable* PlayableOrNull(ScriptingObjectPtr object)
{
    return static_cast<Playable*>(GetNativeRecord(object));
}

// Lets one set of port helpers serve both directions.
enum class PortSide
{
    kInputs,
    kOutputs,
};

size_t PortCount(const Playable& playable, PortSide side)
{
    return side == PortSide::kInputs ? playable.GetInputCount() : playable.GetOutputCount();
}

// The port must already be below PortCount for the same side; no range check is made here.
ScriptingObjectPtr PortObject(const Playable& playable, PortSide side, size_t port)
{
    return Playable::GetScriptObject(side == PortSide::kInputs ? playable.GetInput(port) : playable.GetOutput(port));
}

ScriptingObjectPtr PortObjectAt(ScriptingObjectPtr self, PortSide side, int32_t index)
{
    const Playable& playable = *PlayableOf(self);
    // With two ports, 0 and 1 are answered, while -1 and 2 give null. The sign is tested before
    // the cast because a negative index would turn into a huge size_t.
    if (index < 0 || static_cast<size_t>(index) >= PortCount(playable, side))
        return nullptr;
    return PortObject(playable, side, static_cast<size_t>(index));
}

ScriptingArrayPtr PortObjects(ScriptingObjectPtr self, PortSide side)
{
    const Playable& playable = *PlayableOf(self);
    const size_t count = PortCount(playable, side);
    // The array has one slot for each port, and each object is stored at its port number, so an
    // index into the array is also a port index.
    ScriptingArrayPtr result = ScriptingArrayNew(GetCoreScriptingClasses()->playable, static_cast<int64_t>(count));
    for (size_t port = 0; port < count; ++port)
        ScriptingArraySetReference(result, port, PortObject(playable, side, port));
    return result;
}

void FillPortList(ScriptingObjectPtr self, ScriptingObjectPtr list, PortSide side)
{
    // The list is checked before the receiver.
    if (list == nullptr)
        RaiseArgumentExceptionFormat("The results list cannot be null");
    // Gathered into a script array, where the collector sees them, then copied into the list.
    ScriptingArrayPtr objects = PortObjects(self, side);
    const size_t count = ScriptingArrayLength(objects);
    // An empty array has no element 0 to take the address of, so the list is then filled from a
    // null pointer with a count of 0. Otherwise the pointer leads into the array's own storage and
    // is good only while that array is alive.
    const auto* first = count != 0 ? static_cast<const ScriptingObjectPtr*>(ScriptingArrayElementAddressChecked(
                                         objects, 0, sizeof(ScriptingObjectPtr), "The port array is empty"))
                                   : nullptr;
    FillScriptingList(list, first, count);
}

void Playable_InstantiateEnginePlayable(ScriptingObjectPtr self)
{
    // Checked here because PlayableOrNull accepts a null object, and the record could not be
    // stored on one.
    if (self == nullptr)
        RaiseNullReferenceExceptionFormat("%s", kMissingRecordMessage);
    // A node made before is not leaked.
    GetPlayableScheduler().ReleasePlayable(PlayableOrNull(self));
    // Replaces the address of the node just released. The constructor takes the script object,
    // which ties the node back to its owner.
    SetNativeRecord(self, KS_NEW_ALIGNED(Playable, MemoryLabel::Director, kPlayableAlignment)(self));
}

void Playable_ReleaseEnginePlayable(ScriptingObjectPtr self)
{
    // Only a null object is refused. An object whose node is already gone passes, and null goes to
    // the scheduler.
    if (self == nullptr)
        RaiseNullReferenceExceptionFormat("%s", kMissingRecordMessage);
    // Gone for script code at once; the scheduler destroys it at its next phase start.
    Playable* playable = PlayableOrNull(self);
    // The address is read first and cleared before the scheduler gets the node, so a second
    // release finds no record and cannot hand over the same node twice.
    SetNativeRecord(self, nullptr);
    GetPlayableScheduler().ReleasePlayable(playable);
}

intptr_t Playable_GetUniqueIDInternal(ScriptingObjectPtr self)
{
    // The id is the node's address: it tells apart nodes that exist together, but an address may
    // be used again once its node is destroyed.
    return reinterpret_cast<intptr_t>(PlayableOf(self));
}

// Takes no receiver, and its number has nothing to do with the address returned by
// GetUniqueIDInternal.
int32_t Playable_GenerateUniqueId()
{
    return GenerateUniqueId();
}

bool Playable_SetInputWeightInternal(ScriptingObjectPtr self, int32_t index, float weight)
{
    Playable::SetInputWeight(PlayableOf(self), index, weight);
    // The answer is a constant and carries nothing about the index or the weight.
    return true;
}

float Playable_GetInputWeightInternal(ScriptingObjectPtr self, int32_t index)
{
    return Playable::GetInputWeight(PlayableOf(self), index);
}

double Playable_get_time(ScriptingObjectPtr self)
{
    return PlayableOf(self)->GetTime();
}

void Playable_set_time(ScriptingObjectPtr self, double time)
{
    PlayableOf(self)->SetTime(time);
}

int32_t Playable_get_state(ScriptingObjectPtr self)
{
    return PlayableOf(self)->GetPlayState();
}

void Playable_set_state(ScriptingObjectPtr self, int32_t state)
{
    PlayableOf(self)->SetPlayState(state);
}

bool Playable_ConnectInternal(ScriptingObjectPtr source, ScriptingObjectPtr target, int32_t sourceOutputPort,
                              int32_t targetInputPort)
{
    // Missing nodes go through as null, and Playable::Connect decides the answer.
    return Playable::Connect(PlayableOrNull(source), PlayableOrNull(target), sourceOutputPort, targetInputPort);
}

void Playable_DisconnectInternal(ScriptingObjectPtr target, int32_t inputPort)
{
    Playable::Disconnect(PlayableOrNull(target), inputPort);
}

ScriptingObjectPtr Playable_GetInput(ScriptingObjectPtr self, int32_t index)
{
    return PortObjectAt(self, PortSide::kInputs, index);
}

ScriptingObjectPtr Playable_GetOutput(ScriptingObjectPtr self, int32_t index)
{
    return PortObjectAt(self, PortSide::kOutputs, index);
}

int32_t Playable_get_inputCount(ScriptingObjectPtr self)
{
    return static_cast<int32_t>(PlayableOf(self)->GetInputCount());
}

int32_t Playable_get_outputCount(ScriptingObjectPtr self)
{
    return static_cast<int32_t>(PlayableOf(self)->GetOutputCount());
}

void Playable_ClearInputs(ScriptingObjectPtr self)
{
    Playable::ClearInputs(PlayableOf(self));
}

ScriptingArrayPtr Playable_GetInputs(ScriptingObjectPtr self)
{
    return PortObjects(self, PortSide::kInputs);
}

ScriptingArrayPtr Playable_GetOutputs(ScriptingObjectPtr self)
{
    return PortObjects(self, PortSide::kOutputs);
}

void Playable_GetInputsInternal(ScriptingObjectPtr self, ScriptingObjectPtr list)
{
    FillPortList(self, list, PortSide::kInputs);
}

void Playable_GetOutputsInternal(ScriptingObjectPtr self, ScriptingObjectPtr list)
{
    FillPortList(self, list, PortSide::kOutputs);
}

// The one name makes both the script method's name and the C++ function's: get_time gives
// "Playable::get_time" and &Playable_get_time. Renaming a function therefore means renaming its
// entry, or the table no longer compiles.
#define KS_PLAYABLE_NATIVE(name)                                                                                       \
    {                                                                                                                  \
        "KestrumEngine.Experimental.Director.Playable::" #name, reinterpret_cast<const void*>(&Playable_##name)        \
    }

const InternalCallEntry kPlayableNatives[] = {
    KS_PLAYABLE_NATIVE(InstantiateEnginePlayable),
    KS_PLAYABLE_NATIVE(ReleaseEnginePlayable),
    KS_PLAYABLE_NATIVE(GetUniqueIDInternal),
    KS_PLAYABLE_NATIVE(GenerateUniqueId),
    KS_PLAYABLE_NATIVE(SetInputWeightInternal),
    KS_PLAYABLE_NATIVE(GetInputWeightInternal),
    KS_PLAYABLE_NATIVE(get_time),
    KS_PLAYABLE_NATIVE(set_time),
    KS_PLAYABLE_NATIVE(get_state),
    KS_PLAYABLE_NATIVE(set_state),
    KS_PLAYABLE_NATIVE(ConnectInternal),
    KS_PLAYABLE_NATIVE(DisconnectInternal),
    KS_PLAYABLE_NATIVE(GetInput),
    KS_PLAYABLE_NATIVE(GetOutput),
    KS_PLAYABLE_NATIVE(get_inputCount),
    KS_PLAYABLE_NATIVE(get_outputCount),
    KS_PLAYABLE_NATIVE(ClearInputs),
    KS_PLAYABLE_NATIVE(GetInputs),
    KS_PLAYABLE_NATIVE(GetOutputs),
    KS_PLAYABLE_NATIVE(GetInputsInternal),
    KS_PLAYABLE_NATIVE(GetOutputsInternal),
};
#undef KS_PLAYABLE_NATIVE
}

InternalCallFamily GetPlayableNatives()
{
    return MakeInternalCallFamily(kPlayableNatives);
}
