#pragma once

#include "Runtime/Animation/Core/StateMachineRecords.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

class BlobWriter;

// What each instance of a controller keeps: the memory that lasts from frame to frame (state
// machines, layer weights, parameter values), a workspace of scratch records reused every frame,
// and the small input record the animator fills.
namespace halvorn
{
enum ControllerFirstEval : uint32_t
{
    kControllerNotEvaluated = 0,
    kControllerFirstEvaluation = 1,
    kControllerEvaluatedBefore = 2,
};

struct ControllerMemory
{
    uint32_t m_StateMachineCount;
    OffsetPtr<OffsetPtr<StateMachineMemory>> m_StateMachineMemory;
    uint32_t m_LayerCount;
    OffsetPtr<float> m_LayerWeights;
    OffsetPtr<ValueArray> m_Values;
    uint32_t m_FirstEval;
    // While set the controller playable leaves the state machines alone: the memory came from a
    // recorded frame.
    bool m_InPlayback;
};

struct ControllerWorkspace
{
    StateMachineWorkspace** m_StateMachineWorkspace;
    StateMachineOutput** m_StateMachineOutput;
    // One byte per bool or trigger parameter; null when there is none.
    uint8_t* m_TriggerResets;
    uint32_t m_StateMachineCount;
    // As many as the largest motion set count of the state machines.
    float* m_MotionSetWeights;
    uint32_t m_MotionSetWeightCount;
    bool m_IKOnFeet;
};

struct ControllerInput
{
    float m_Speed;
    // One per layer; null without layers.
    GotoStateInfo* m_GotoStateInfos;
    uint32_t m_LayerCount;
};

// Null when the allocator fails; nothing is kept then.
ControllerMemory* CreateControllerMemory(const ControllerConstant& constant, memory::Allocator& allocator);
void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator);
ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& constant, memory::Allocator& allocator);
void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator);
ControllerInput* CreateControllerInput(const ControllerConstant& constant, memory::Allocator& allocator);
void DestroyControllerInput(ControllerInput* input, memory::Allocator& allocator);

// The whole memory as one relocatable buffer: the record, the state machine memories with their
// auto weights, the layer weights, the parameter values.
void FlattenControllerMemory(BlobWriter& writer, const ControllerMemory& memory);
// A flattened memory copied into one allocation of allocator, usable where it lies; it is freed
// as that one allocation. Null when the allocator fails.
ControllerMemory* RestoreControllerMemory(const dynamic_array<uint8_t>& flattened, memory::Allocator& allocator);
}
