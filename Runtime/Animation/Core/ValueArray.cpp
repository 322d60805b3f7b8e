#include "Runtime/Animation/Core/ValueArray.h"

#include <unordered_map>

namespace halvorn
{
bool ValidateValueArrayConstant(const ValueArrayConstant& constant)
{
    if (constant.m_Count != 0 && constant.m_ValueArray.IsNull())
        return false;
    std::unordered_map<uint32_t, uint32_t> nextIndexOfType;
    for (uint32_t i = 0; i < constant.m_Count; ++i)
    {
        const ValueConstant& value = constant.m_ValueArray[i];
        uint32_t& next = nextIndexOfType[value.m_Type];
        if (value.m_Index != next)
            return false;
        ++next;
    }
    return true;
}
}
