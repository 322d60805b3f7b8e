#pragma once

#include "Runtime/ObjectModel/Objects/PPtr.h"

#include <cstdint>

// The 2D texture's class ID, for references to textures from headers that need no more of it
// (settings that name a cursor or a splash screen).
class Texture2D;
template<>
struct PPtrClassIDOf<Texture2D>
{
    static constexpr int32_t value = 28;
};
