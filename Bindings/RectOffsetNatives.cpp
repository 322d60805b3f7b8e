/*
 * Backs a script object with a native record of four integer borders. Init attaches a new record
 * and Cleanup detaches and frees it; between the two, accessors look the record up on each call
 * and work on it in place. Totals stay in integers and wrap, while shrinking a rectangle is done
 * in floats.
 */
#include "Bindings/NativeFamilies.h"
#include "Bindings/NativeRecords.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/RectOffset.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/IMGUI/GUIStyleRecords.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

// The script API's RectOffset: a script object owning four int32 borders by address.
namespace
{
// The reference leads into the record itself, so it must not be kept past a Cleanup or Init of the
// same object.
RectOffset& OffsetOf(ScriptingObjectPtr self)
{
    return *static_cast<RectOffset*>(RequireNativeRecord(self, kMissingRecordMessage));
}

// The records are listed with the GUI's own, so the GUI module's close frees those still held.
void RectOffset_Cleanup(ScriptingObjectPtr self)
{
    auto* record = static_cast<RectOffset*>(GetNativeRecord(self));
    // An object without a record is left alone, so Cleanup can run twice and Init can call it on a
    // new object.
    if (record == nullptr)
        return;
    // Detached before it is freed, so the object never holds the address of a deleted record.
    SetNativeRecord(self, nullptr);
    DeleteRectOffsetRecord(record);
}

void RectOffset_Init(ScriptingObjectPtr self)
{
    // Frees the record of an earlier Init, which the next line would otherwise overwrite and leak.
    RectOffset_Cleanup(self);
    SetNativeRecord(self, NewRectOffsetRecord());
}

// Script ints wrap on overflow, so sums are taken in unsigned arithmetic.
int32_t WrappingSum(int32_t a, int32_t b)
{
    // Signed overflow is undefined in C++, while unsigned sums wrap: 2147483647 plus 1 gives
    // -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t RectOffset_get_left(ScriptingObjectPtr self)
{
    return OffsetOf(self).left;
}
int32_t RectOffset_get_right(ScriptingObjectPtr self)
{
    return OffsetOf(self).right;
}
int32_t RectOffset_get_top(ScriptingObjectPtr self)
{
    return OffsetOf(self).top;
}
int32_t RectOffset_get_bottom(ScriptingObjectPtr self)
{
    return OffsetOf(self).bottom;
}
void RectOffset_set_left(ScriptingObjectPtr self, int32_t value)
{
    // Stored as given, negatives included. A left border of -5 makes Remove move the left edge out
    // by 5 and widen the rectangle by 5.
    OffsetOf(self).left = value;
}
void RectOffset_set_right(ScriptingObjectPtr self, int32_t value)
{
    OffsetOf(self).right = value;
}
void RectOffset_set_top(ScriptingObjectPtr self, int32_t value)
{
    OffsetOf(self).top = value;
}
void RectOffset_set_bottom(ScriptingObjectPtr self, int32_t value)
{
    OffsetOf(self).bottom = value;
}
int32_t RectOffset_get_horizontal(ScriptingObjectPtr self)
{
    const RectOffset& offset = OffsetOf(self);
    return WrappingSum(offset.left, offset.right);
}
int32_t RectOffset_get_vertical(ScriptingObjectPtr self)
{
    const RectOffset& offset = OffsetOf(self);
    return WrappingSum(offset.top, offset.bottom);
}

// The rectangle shrunk by the borders.
void RectOffset_INTERNAL_CALL_Remove(ScriptingObjectPtr self, const Rectf* rect, Rectf* result)
{
    const RectOffset& offset = OffsetOf(self);
    // Borders of left 2, right 3, top 4 and bottom 5 turn a rectangle at (10, 10) sized 100 by 50
    // into one at (12, 14) sized 95 by 41. The size is not clamped, so borders wider than the
    // rectangle give a negative width. Each border is converted and subtracted separately, which
    // keeps the wrapping of the integer totals out of the result.
    const float left = static_cast<float>(offset.left);
    const float top = static_cast<float>(offset.top);
    *result = Rectf(rect->x + left, rect->y + top, rect->width - left - static_cast<float>(offset.right),
                    rect->height - top - static_cast<float>(offset.bottom));
}

const InternalCallEntry kRectOffsetNatives[] = {
    {"KestrumEngine.RectOffset::Init", reinterpret_cast<const void*>(&RectOffset_Init)},
    {"KestrumEngine.RectOffset::Cleanup", reinterpret_cast<const void*>(&RectOffset_Cleanup)},
    {"KestrumEngine.RectOffset::get_left", reinterpret_cast<const void*>(&RectOffset_get_left)},
    {"KestrumEngine.RectOffset::get_right", reinterpret_cast<const void*>(&RectOffset_get_right)},
    {"KestrumEngine.RectOffset::get_top", reinterpret_cast<const void*>(&RectOffset_get_top)},
    {"KestrumEngine.RectOffset::get_bottom", reinterpret_cast<const void*>(&RectOffset_get_bottom)},
    {"KestrumEngine.RectOffset::set_left", reinterpret_cast<const void*>(&RectOffset_set_left)},
    {"KestrumEngine.RectOffset::set_right", reinterpret_cast<const void*>(&RectOffset_set_right)},
    {"KestrumEngine.RectOffset::set_top", reinterpret_cast<const void*>(&RectOffset_set_top)},
    {"KestrumEngine.RectOffset::set_bottom", reinterpret_cast<const void*>(&RectOffset_set_bottom)},
    {"KestrumEngine.RectOffset::get_horizontal", reinterpret_cast<const void*>(&RectOffset_get_horizontal)},
    {"KestrumEngine.RectOffset::get_vertical", reinterpret_cast<const void*>(&RectOffset_get_vertical)},
    {"KestrumEngine.RectOffset::INTERNAL_CALL_Remove", reinterpret_cast<const void*>(&RectOffset_INTERNAL_CALL_Remove)},
};
}

InternalCallFamily GetRectOffsetNatives()
{
    return MakeInternalCallFamily(kRectOffsetNatives);
}
