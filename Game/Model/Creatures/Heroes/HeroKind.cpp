/*
 * Registers the HeroKind enumeration and its five values with the runtime's type system, under the
 * game assembly.
 */
#include "Game/Model/Creatures/Heroes/HeroKind.h"

#include "Game/Base/GameAssembly.h"

CORVANE_DEFINE_ENUM(HeroKind, GameAssembly, "", "HeroKind", corvane::kClassPublic, CORVANE_ENUM_VALUE(First),
                    CORVANE_ENUM_VALUE(Second), CORVANE_ENUM_VALUE(Third), CORVANE_ENUM_VALUE(Fourth),
                    CORVANE_ENUM_VALUE(Fifth))
