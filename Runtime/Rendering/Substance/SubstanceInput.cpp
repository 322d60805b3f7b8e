#include "Runtime/Rendering/Substance/SubstanceInput.h"

#include <cmath>
#include <limits>

int32_t GetSubstanceComponentCount(int32_t internalType)
{
    if (internalType >= kSubstanceFloat1 && internalType <= kSubstanceFloat4)
        return internalType + 1;
    if (internalType == kSubstanceInteger1)
        return 1;
    if (internalType >= kSubstanceInteger2 && internalType <= kSubstanceInteger4)
        return internalType - kSubstanceInteger2 + 2;
    return 0;
}

bool IsSubstanceIntegerType(int32_t internalType)
{
    return internalType == kSubstanceInteger1 ||
           (internalType >= kSubstanceInteger2 && internalType <= kSubstanceInteger4);
}

int32_t SaturateSubstanceComponent(float value)
{
    if (std::isnan(value))
        return 0;
    const double truncated = std::trunc(static_cast<double>(value));
    if (truncated <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (truncated >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(truncated);
}
