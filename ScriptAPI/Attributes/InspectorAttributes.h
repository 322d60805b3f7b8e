#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/BaseTypes.h"

#include <cstdint>

namespace corvane
{
class String;
}

// Attributes that tell a field inspector how to show a script field. They carry data only: the
// player reads none of them.
namespace KestrumEngine
{
// Keeps a serialized field out of the inspector.
class HideInInspector : public System::Attribute
{
    CORVANE_CLASS(HideInInspector, System::Attribute)
};

// The base of the attributes that change how the inspector draws one field.
class FieldInspectorAttribute : public System::Attribute
{
    CORVANE_CLASS(FieldInspectorAttribute, System::Attribute)
    void Construct() {}
};

// A section title shown above the field.
class InspectorLabelAttribute : public FieldInspectorAttribute
{
    CORVANE_CLASS(InspectorLabelAttribute, FieldInspectorAttribute)
    void Construct(corvane::String* text) { label = text; }
    corvane::String* label = nullptr;
};

// One number for the field's drawer.
class InspectorNumberAttribute : public FieldInspectorAttribute
{
    CORVANE_CLASS(InspectorNumberAttribute, FieldInspectorAttribute)
    void Construct(int32_t value) { number = value; }
    int32_t number = 0;
};

// Two numbers for the field's drawer, in constructor order.
class InspectorNumberPairAttribute : public FieldInspectorAttribute
{
    CORVANE_CLASS(InspectorNumberPairAttribute, FieldInspectorAttribute)
    void Construct(int32_t firstValue, int32_t secondValue)
    {
        first = firstValue;
        second = secondValue;
    }
    int32_t first = 0;
    int32_t second = 0;
};

// Limits a number field to [min, max].
class NumericRangeAttribute : public FieldInspectorAttribute
{
    CORVANE_CLASS(NumericRangeAttribute, FieldInspectorAttribute)
    void Construct(float minimum, float maximum)
    {
        min = minimum;
        max = maximum;
    }
    float min = 0.0f;
    float max = 0.0f;
};

// Empty space above the field.
class InspectorGapAttribute : public FieldInspectorAttribute
{
    CORVANE_CLASS(InspectorGapAttribute, FieldInspectorAttribute)
    static constexpr float kDefaultHeight = 8.0f;
    void Construct() { height = kDefaultHeight; }
    void Construct(float gapHeight) { height = gapHeight; }
    float height = kDefaultHeight;
};

// A hint text shown when the pointer rests on the field.
class InspectorHintAttribute : public FieldInspectorAttribute
{
    CORVANE_CLASS(InspectorHintAttribute, FieldInspectorAttribute)
    void Construct(corvane::String* text) { hint = text; }
    corvane::String* hint = nullptr;
};
}
