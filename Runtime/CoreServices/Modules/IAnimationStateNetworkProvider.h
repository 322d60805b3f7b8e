#pragma once

#include <cstdint>

class Object;

// The states of a legacy animation component as the network view exchanges them, in state order.
struct NetworkAnimationState
{
    uint8_t enabled;
    float weight;
    float time;
};

// How the legacy network view reads and writes the states of an animation component.
class IAnimationStateNetworkProvider
{
public:
    virtual ~IAnimationStateNetworkProvider() = default;
    // Builds the states when needed.
    virtual int32_t GetNetworkStateCount(Object& animation) = 0;
    virtual void RetrieveNetworkStates(Object& animation, NetworkAnimationState* states, int32_t count) = 0;
    virtual void AssignNetworkStates(Object& animation, const NetworkAnimationState* states, int32_t count) = 0;
};
