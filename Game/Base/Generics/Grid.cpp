/*
 * Registers the generic grid definition and works out the array length for Allocate.
 */
#include "Game/Base/Generics/Grid.h"

namespace GridParts
{
int32_t CellCount(int32_t width, int32_t height)
{
    // Multiplied in 64 bits, 65536 × 65536 stays 4294967296 and is refused; 32 bits would wrap it
    // to 0.
    const int64_t product = static_cast<int64_t>(width) * static_cast<int64_t>(height);
    if (product < 0 || product > INT32_MAX)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "OverflowException",
                                "Arithmetic operation resulted in an overflow.");
    return static_cast<int32_t>(product);
}
}

CORVANE_DEFINE_CLASS(GridDefinition, GameAssembly, "", "Grid`1", corvane::kClassPublic, corvane::GenericDefinition(1))
