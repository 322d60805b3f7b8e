#include "Runtime/Animation/Playables/ControllerParameters.h"

#include "Runtime/Animation/Playables/ControllerInstance.h"

#include <algorithm>

using namespace halvorn;

namespace
{
// Where the parameters of one value type live, and which kinds of parameter they are.
template<class T>
struct ParameterKind;

template<>
struct ParameterKind<float>
{
    static bool Accepts(uint32_t type) { return type == kFloatValueType; }
    static uint32_t Count(const ValueArray& values) { return values.m_FloatCount; }
    static float* Values(ValueArray& values) { return values.m_FloatValues.Get(); }
};

template<>
struct ParameterKind<int32_t>
{
    static bool Accepts(uint32_t type) { return type == kIntValueType; }
    static uint32_t Count(const ValueArray& values) { return values.m_IntCount; }
    static int32_t* Values(ValueArray& values) { return values.m_IntValues.Get(); }
};

// A trigger is a bool that its transition clears.
template<>
struct ParameterKind<bool>
{
    static bool Accepts(uint32_t type) { return type == kBoolValueType || type == kTriggerValueType; }
    static uint32_t Count(const ValueArray& values) { return values.m_BoolCount; }
    static bool* Values(ValueArray& values) { return values.m_BoolValues.Get(); }
};

bool IsDrivenByCurve(const ControllerInstance& instance, int32_t parameter)
{
    return instance.parameterCurves != nullptr && static_cast<uint32_t>(parameter) < instance.parameterCurveCount &&
           instance.parameterCurves[parameter] >= 0;
}

// The parameter's value among the values of its kind, or the status that refuses it (null then).
template<class T>
T* FindParameterValue(const ControllerInstance& instance, uint32_t id, bool forWriting,
                      ControllerParameterStatus& status)
{
    if (instance.constant == nullptr || instance.memory == nullptr || instance.memory->m_Values.IsNull())
    {
        status = ControllerParameterStatus::kNotValid;
        return nullptr;
    }
    const ValueArrayConstant* description = instance.constant->m_Values.Get();
    const int32_t found = FindValueIndex(description, id);
    const ValueConstant* parameter = found >= 0 ? &description->m_ValueArray[found] : nullptr;
    ValueArray& values = *instance.memory->m_Values;
    if (parameter == nullptr)
        status = ControllerParameterStatus::kMissing;
    else if (forWriting && IsDrivenByCurve(instance, found))
        status = ControllerParameterStatus::kDrivenByCurve;
    else if (!ParameterKind<T>::Accepts(parameter->m_Type))
        status = ControllerParameterStatus::kTypeMismatch;
    // The index comes from the file: one past the values of its kind names no value at all.
    else if (parameter->m_Index >= ParameterKind<T>::Count(values))
        status = ControllerParameterStatus::kMissing;
    else
    {
        status = ControllerParameterStatus::kDone;
        return &ParameterKind<T>::Values(values)[parameter->m_Index];
    }
    return nullptr;
}

template<class T>
ControllerParameterStatus ReadParameter(const ControllerInstance& instance, uint32_t id, T& value)
{
    ControllerParameterStatus status;
    const T* found = FindParameterValue<T>(instance, id, false, status);
    value = found != nullptr ? *found : T{};
    return status;
}

template<class T>
ControllerParameterStatus WriteParameter(ControllerInstance& instance, uint32_t id, T value)
{
    ControllerParameterStatus status;
    if (T* found = FindParameterValue<T>(instance, id, true, status))
        *found = value;
    return status;
}
}

ControllerParameterStatus GetControllerFloat(const ControllerInstance& instance, uint32_t id, float& value)
{
    return ReadParameter(instance, id, value);
}

ControllerParameterStatus SetControllerFloat(ControllerInstance& instance, uint32_t id, float value)
{
    return WriteParameter(instance, id, value);
}

ControllerParameterStatus GetControllerInteger(const ControllerInstance& instance, uint32_t id, int32_t& value)
{
    return ReadParameter(instance, id, value);
}

ControllerParameterStatus SetControllerInteger(ControllerInstance& instance, uint32_t id, int32_t value)
{
    return WriteParameter(instance, id, value);
}

ControllerParameterStatus GetControllerBool(const ControllerInstance& instance, uint32_t id, bool& value)
{
    return ReadParameter(instance, id, value);
}

ControllerParameterStatus SetControllerBool(ControllerInstance& instance, uint32_t id, bool value)
{
    return WriteParameter(instance, id, value);
}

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
        if (source < 0 || parameter.m_Type != kFloatValueType ||
            static_cast<uint32_t>(source) >= evaluated.m_FloatCount || parameter.m_Index >= values.m_FloatCount)
            continue;
        values.m_FloatValues[parameter.m_Index] = evaluated.m_FloatValues[source];
    }
}
