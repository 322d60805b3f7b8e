/*
 * Registers the class of key comparers with its two getters as methods.
 */
#include "Game/Model/Creatures/Common/EnumKeyComparers.h"

CORVANE_DEFINE_CLASS(EnumKeyComparers, GameAssembly, "", "EnumKeyComparers",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(get_CurrencyId),
                     CORVANE_METHOD(get_HeroKind))
