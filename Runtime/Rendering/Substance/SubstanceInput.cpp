#include "Runtime/Rendering/Substance/SubstanceInput.h"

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
