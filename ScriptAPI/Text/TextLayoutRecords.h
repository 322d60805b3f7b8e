#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Vector2.h"

#include <cstdint>

namespace KestrumEngine
{
// One character of a text layout: where the cursor stood before it and how far it advanced.
struct UICharInfo
{
    CORVANE_VALUE_TYPE(UICharInfo)
    Vector2 cursorPos;
    float charWidth;
};

// One line of a text layout: its first character, its height and the y of its top.
struct UILineInfo
{
    CORVANE_VALUE_TYPE(UILineInfo)
    int32_t startCharIdx;
    int32_t height;
    float topY;
};
}
