/*
 * Registers the generic definition that each EnumEqualityComparer instance names as its origin.
 */
#include "Game/Model/Creatures/Common/EnumComparers.h"

CORVANE_DEFINE_CLASS(EnumEqualityComparerDefinition, GameAssembly, "", "EnumEqualityComparer`1",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::GenericDefinition(1))
