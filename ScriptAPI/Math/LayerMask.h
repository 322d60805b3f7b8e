#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

namespace corvane
{
class String;
}

namespace KestrumEngine
{
// A layer bit mask: bit n selects layer n.
struct LayerMask
{
    CORVANE_VALUE_TYPE(LayerMask)
    int32_t m_Mask;

    LayerMask() = default;
    constexpr LayerMask(int32_t mask) : m_Mask(mask) {}
    constexpr operator int32_t() const { return m_Mask; }

    // The index of the layer of that name, -1 when no layer has it.
    static int32_t NameToLayer(corvane::String* layerName);
};
}
