/*
 * Reads and writes a controller's float, integer and bool parameters by ID, and copies curve
 * results into the float ones. The six accessors share one lookup, which turns an ID into a slot
 * among the values of one kind or into the status that refuses the request; they touch the value
 * array only when that status is kDone. The lookup takes the parameter layout from the instance's
 * constant and the live values from its memory. Curve results go straight into the same array,
 * past the setters' refusal of driven parameters.
 */
#include "Runtime/Animation/Playables/ControllerParameters.h"

#include "Runtime/Animation/Playables/ControllerInstance.h"

#include <algorithm>

using namespace halvorn;

namespace
{
// Values of the three kinds lie in separate arrays, each with its own count, so the kind decides
// both which types are accepted and which array a slot indexes.
enum class ParameterKind
{
    kFloat,
    kInteger,
    kBool,
};

bool IsParameterOfKind(uint32_t type, ParameterKind kind)
{
    switch (kind)
    {
    case ParameterKind::kFloat: return type == kFloatValueType;
    case ParameterKind::kInteger: return type == kIntValueType;
    // Triggers are stored among the bools, so the bool accessors take both types.
    case ParameterKind::kBool: return type == kBoolValueType || type == kTriggerValueType;
    }
    return false;
}

uint32_t CountParameterSlotsOfKind(const ValueArray& values, ParameterKind kind)
{
    switch (kind)
    {
    case ParameterKind::kFloat: return values.m_FloatCount;
    case ParameterKind::kInteger: return values.m_IntCount;
    case ParameterKind::kBool: return values.m_BoolCount;
    }
    return 0;
}

// The parameter is a position in the description, not a slot among the values of its kind. A
// negative entry, or a position at or past parameterCurveCount, means that no curve drives it.
bool IsDrivenByCurve(const ControllerInstance& instance, int32_t parameter)
{
    return instance.parameterCurves != nullptr && static_cast<uint32_t>(parameter) < instance.parameterCurveCount &&
           instance.parameterCurves[parameter] >= 0;
}

// The slot of the parameter among the values of its kind, or the status that refuses it.
struct ParameterSlot
{
    ControllerParameterStatus status;
    uint32_t index;
};

ParameterSlot FindParameterSlot(const ControllerInstance& instance, uint32_t id, ParameterKind kind, bool forWriting)
{
    if (instance.constant == nullptr || instance.memory == nullptr || instance.memory->m_Values.IsNull())
        return {ControllerParameterStatus::kNotValid, 0};
    const ValueArrayConstant* description = instance.constant->m_Values.Get();
    const int32_t found = FindValueIndex(description, id);
    if (found < 0)
        return {ControllerParameterStatus::kMissing, 0};
    // Getters skip this test and may read a driven parameter. As it precedes the type test,
    // setting a driven float as a bool gives kDrivenByCurve, not kTypeMismatch.
    if (forWriting && IsDrivenByCurve(instance, found))
        return {ControllerParameterStatus::kDrivenByCurve, 0};
    const ValueConstant& parameter = description->m_ValueArray[found];
    if (!IsParameterOfKind(parameter.m_Type, kind))
        return {ControllerParameterStatus::kTypeMismatch, 0};
    // The index comes from the file: one past the values of its kind names no value at all.
    if (parameter.m_Index >= CountParameterSlotsOfKind(*instance.memory->m_Values, kind))
        return {ControllerParameterStatus::kMissing, 0};
    // With three float values, a float parameter of index 2 gets slot 2, while index 3 was refused
    // above as kMissing.
    return {ControllerParameterStatus::kDone, parameter.m_Index};
}

bool IsParameterSlotDone(const ParameterSlot& slot)
{
    return slot.status == ControllerParameterStatus::kDone;
}
}

ControllerParameterStatus GetControllerFloat(const ControllerInstance& instance, uint32_t id, float& value)
{
    const ParameterSlot slot = FindParameterSlot(instance, id, ParameterKind::kFloat, false);
    value = IsParameterSlotDone(slot) ? instance.memory->m_Values->m_FloatValues[slot.index] : 0.0f;
    return slot.status;
}

ControllerParameterStatus SetControllerFloat(ControllerInstance& instance, uint32_t id, float value)
{
    const ParameterSlot slot = FindParameterSlot(instance, id, ParameterKind::kFloat, true);
    if (IsParameterSlotDone(slot))
        instance.memory->m_Values->m_FloatValues[slot.index] = value;
    return slot.status;
}

ControllerParameterStatus GetControllerInteger(const ControllerInstance& instance, uint32_t id, int32_t& value)
{
    const ParameterSlot slot = FindParameterSlot(instance, id, ParameterKind::kInteger, false);
    value = IsParameterSlotDone(slot) ? instance.memory->m_Values->m_IntValues[slot.index] : 0;
    return slot.status;
}

ControllerParameterStatus SetControllerInteger(ControllerInstance& instance, uint32_t id, int32_t value)
{
    const ParameterSlot slot = FindParameterSlot(instance, id, ParameterKind::kInteger, true);
    if (IsParameterSlotDone(slot))
        instance.memory->m_Values->m_IntValues[slot.index] = value;
    return slot.status;
}

ControllerParameterStatus GetControllerBool(const ControllerInstance& instance, uint32_t id, bool& value)
{
    const ParameterSlot slot = FindParameterSlot(instance, id, ParameterKind::kBool, false);
    value = IsParameterSlotDone(slot) ? instance.memory->m_Values->m_BoolValues[slot.index] : false;
    return slot.status;
}

ControllerParameterStatus SetControllerBool(ControllerInstance& instance, uint32_t id, bool value)
{
    const ParameterSlot slot = FindParameterSlot(instance, id, ParameterKind::kBool, true);
    if (IsParameterSlotDone(slot))
        instance.memory->m_Values->m_BoolValues[slot.index] = value;
    return slot.status;
}

// Walks the parameters by position: parameterCurves[i] names a float in evaluated, and the
// parameter's m_Index names the slot to fill. With parameterCurves[4] = 7 and a float parameter 4
// of index 1, evaluated float 7 lands in float slot 1.
void CopyParameterCurveValues(const ValueArray& evaluated, ControllerInstance& instance)
{
    if (instance.constant == nullptr || instance.memory == nullptr || instance.memory->m_Values.IsNull() ||
        instance.parameterCurves == nullptr)
        return;
    const ValueArrayConstant* description = instance.constant->m_Values.Get();
    ValueArray& values = *instance.memory->m_Values;
    const uint32_t count = description != nullptr ? std::min(description->m_Count, instance.parameterCurveCount) : 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        // Clip curves that drive parameters are float curves: only float parameters take them.
        const int32_t source = instance.parameterCurves[i];
        const ValueConstant& parameter = description->m_ValueArray[i];
        // The two bounds belong to different arrays: source indexes the evaluated floats, m_Index
        // the controller's own. A parameter that fails a test keeps the value it had.
        if (source < 0 || parameter.m_Type != kFloatValueType ||
            static_cast<uint32_t>(source) >= evaluated.m_FloatCount || parameter.m_Index >= values.m_FloatCount)
            continue;
        values.m_FloatValues[parameter.m_Index] = evaluated.m_FloatValues[source];
    }
}
