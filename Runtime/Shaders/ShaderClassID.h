#pragma once

#include "Runtime/ObjectModel/Objects/PPtr.h"

#include <cstdint>

// The shader asset's class ID, for references to shaders from headers that need no more of it.
class Shader;
template<>
struct PPtrClassIDOf<Shader>
{
    static constexpr int32_t value = 48;
};
