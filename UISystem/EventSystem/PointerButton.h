#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

// The mouse button a pointer record stands for; touches always use Left.
enum class PointerButton : int32_t
{
    Left = 0,
    Right = 1,
    Middle = 2,
};
CORVANE_DECLARE_ENUM(PointerButton)
