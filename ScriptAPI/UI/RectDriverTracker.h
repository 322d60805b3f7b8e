#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

namespace KestrumEngine
{
class Object;
class Transform;

// Records which rect-transform properties a layout component drives, for tools that show them as
// read-only. The player keeps nothing, so both operations do nothing.
struct RectDriverTracker
{
    CORVANE_VALUE_TYPE(RectDriverTracker)
    void Add(Object* driver, Transform* rectTransform, int32_t drivenProperties);
    void Clear();
};
using RectDriveTracker = RectDriverTracker;
}
