#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

// The positions of the battle line-up; heroes of one kind compete for one position.
enum class HeroKind : int32_t
{
    First = 0,
    Second = 1,
    Third = 2,
    Fourth = 3,
    Fifth = 4,
};
CORVANE_DECLARE_ENUM(HeroKind)
