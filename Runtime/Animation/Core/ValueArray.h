#pragma once

#include "Runtime/Animation/Core/OffsetPtr.h"

#include <cstdint>

// The description of a clip's values: one entry per value, naming it (by id), its type name id,
// its value type and its place in the typed array of that type.
namespace halvorn
{
struct ValueConstant
{
    uint32_t m_ID;
    uint32_t m_TypeID;
    // The value type code; a new entry is 10 until it is read.
    uint32_t m_Type;
    // Position in the typed array of m_Type: the entries of each type are numbered 0, 1, 2...
    uint32_t m_Index;
};

struct ValueArrayConstant
{
    uint32_t m_Count;
    OffsetPtr<ValueConstant> m_ValueArray;
};

// True when, for every value type, the entries of that type carry the indices 0, 1, 2... in order.
bool ValidateValueArrayConstant(const ValueArrayConstant& constant);
}
