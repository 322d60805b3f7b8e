#pragma once

#include "Runtime/Serialization/Persistence/PPtrRemapper.h"

#include <cstdint>
#include <vector>

namespace kestrum::test
{
// Remembers every instance ID a remapper visits, in order, and maps each to ten times itself.
class RecordingIDFunctor : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
    {
        visited.push_back(instanceID);
        return instanceID * 10;
    }
    std::vector<int32_t> visited;
};
}
