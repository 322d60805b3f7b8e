#pragma once

#include "ScriptAPI/UI/UIVertex.h"

#include <cstdint>
#include <cstring>

// The script UI vertex record, as the text and canvas natives' tests fill and read it.
namespace TextNativesTestClasses
{
using UIVertex = KestrumEngine::UIVertex;

// The colour's four bytes as the engine's packed colour word.
inline uint32_t PackedColor(const UIVertex& vertex)
{
    uint32_t packed = 0;
    std::memcpy(&packed, &vertex.color, sizeof(packed));
    return packed;
}
inline void SetPackedColor(UIVertex& vertex, uint32_t packed)
{
    std::memcpy(&vertex.color, &packed, sizeof(packed));
}
}
