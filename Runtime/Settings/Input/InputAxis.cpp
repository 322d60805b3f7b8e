#include "Runtime/Settings/Input/InputAxis.h"

#include "Runtime/CoreServices/Hashing/StringHash.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/StreamedWriter.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeBuilder.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeConvertingReader.h"
#include "Runtime/Settings/Input/InputKeys.h"
#include "Runtime/Settings/Input/InputManager.h"

#include <algorithm>
#include <cmath>

namespace
{
// A dead zone of 1 or more would divide by zero or a negative number when the reading is rescaled.
constexpr float kMaxDeadZone = 0.999f;

float ClampDeadZone(float dead)
{
    return std::clamp(dead, 0.0f, kMaxDeadZone);
}

float ScaleJoystickReading(float v, float dead)
{
    if (v > 1.0f)
        return 1.0f;
    if (v < -1.0f)
        return -1.0f;
    if (-dead < v && v < dead)
        return 0.0f;
    return std::copysign((std::fabs(v) - dead) / (1.0f - dead), v);
}

float MouseReading(const InputManager& input, int32_t axis)
{
    switch (axis)
    {
    case 0: return input.mouseDelta.x;
    case 1: return input.mouseDelta.y;
    case 3: return input.scrollDelta.x;
    default: return input.scrollDelta.y;
    }
}
}

InputAxis::InputAxis() : m_NameHash(ComputeStringHash("")) {}

InputAxis::InputAxis(const char* name)
{
    SetName(name);
}

void InputAxis::SetName(const char* name)
{
    m_Name = name;
    m_NameHash = ComputeStringHash(m_Name.c_str());
}

void InputAxis::Update(const InputManager& input, float dt)
{
    // The value kept from the last frame is stored inverted.
    if (invert)
        value = -value;
    switch (type)
    {
    case kInputAxisJoystick:
        rawValue = input.GetJoystickAxis(joyNum, axis);
        value = ScaleJoystickReading(sensitivity * rawValue, ClampDeadZone(dead));
        break;
    case kInputAxisMouseMovement:
        rawValue = MouseReading(input, axis);
        value = sensitivity * rawValue;
        break;
    case kInputAxisKeys: UpdateKeys(input, dt); break;
    default: break;
    }
    if (invert)
    {
        value = -value;
        rawValue = -rawValue;
    }
}

void InputAxis::UpdateKeys(const InputManager& input, float dt)
{
    const bool positive = input.GetKey(positiveKey) || input.GetKey(altPositiveKey);
    const bool negative = input.GetKey(negativeKey) || input.GetKey(altNegativeKey);
    rawValue = 0.0f;
    if (positive && negative)
        return;
    if (positive)
    {
        if (snap && value < 0.0f)
        {
            value = 0.0f;
        }
        else
        {
            value += dt * sensitivity;
            if (value < 0.0f)
                value += dt * gravity;
        }
        value = std::min(value, 1.0f);
        rawValue = 1.0f;
    }
    else if (negative)
    {
        if (snap && value > 0.0f)
        {
            value = 0.0f;
        }
        else
        {
            value -= dt * sensitivity;
            if (value > 0.0f)
                value -= dt * gravity;
        }
        value = std::max(value, -1.0f);
        rawValue = -1.0f;
    }
    else if (gravity != 0.0f)
    {
        const float step = dt * gravity;
        if (value > 0.0f)
            value = std::max(value - step, 0.0f);
        else if (value < 0.0f)
            value = std::min(value + step, 0.0f);
    }
}

template<class TransferFunction>
void InputAxis::TransferKey(TransferFunction& transfer, int32_t& key, const char* name)
{
    // Keys are stored by name. A name that older data lacks leaves the key as it was.
    CoreString keyName = KeyToString(key);
    transfer.Transfer(keyName, name, kMetaDebugProperty);
    if constexpr (TransferFunction::kIsConvertingReader)
    {
        if (!transfer.DidReadLastField())
            return;
    }
    if constexpr (TransferFunction::kIsReading)
        key = StringToKey(keyName);
}

template<class TransferFunction>
void InputAxis::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(descriptiveName, "descriptiveName");
    transfer.Transfer(descriptiveNegativeName, "descriptiveNegativeName");
    TransferKey(transfer, negativeKey, "negativeButton");
    TransferKey(transfer, positiveKey, "positiveButton");
    TransferKey(transfer, altNegativeKey, "altNegativeButton");
    TransferKey(transfer, altPositiveKey, "altPositiveButton");
    transfer.Transfer(gravity, "gravity");
    transfer.Transfer(dead, "dead");
    transfer.Transfer(sensitivity, "sensitivity", kMetaDebugProperty);
    transfer.Transfer(snap, "snap");
    transfer.Transfer(invert, "invert");
    transfer.Align();
    transfer.Transfer(type, "type", kMetaDebugProperty);
    transfer.Transfer(axis, "axis");
    transfer.Transfer(joyNum, "joyNum");
    if constexpr (TransferFunction::kIsReading)
        dead = ClampDeadZone(dead);
    m_NameHash = ComputeStringHash(m_Name.c_str());
}

template void InputAxis::Transfer<TypeTreeBuilder>(TypeTreeBuilder&);
template void InputAxis::Transfer<TypeTreeConvertingReader>(TypeTreeConvertingReader&);
template void InputAxis::Transfer<StreamedReader>(StreamedReader&);
template void InputAxis::Transfer<SwappedStreamedReader>(SwappedStreamedReader&);
template void InputAxis::Transfer<StreamedWriter>(StreamedWriter&);
