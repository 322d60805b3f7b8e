#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

#include <cstdint>

// The number on the application's icon, reset through the native plugin.
class AppBadge : public corvane::Object
{
    CORVANE_CLASS(AppBadge, corvane::Object)

    static void Clear();
    // The number is not used: the badge goes to 0.
    static void Clear(int32_t ignored);
};
