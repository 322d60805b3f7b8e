#pragma once

#include "Game/Base/Services/ParameterizedAsset.h"

// The base of the assets that hold a value and compare an operand with it; the typed layers over
// it keep the value and supply the comparison.
class ValueSourceAsset : public ParameterizedAsset
{
    CORVANE_CLASS(ValueSourceAsset, ParameterizedAsset)

    // Starts with an empty value label, then runs the parameterized asset's constructor.
    void Construct();

    // The value, boxed for value types.
    virtual corvane::Object* GetValue() = 0;
    virtual void SetValue(corvane::Object* value) = 0;
    // The default of the value's type, boxed for value types, null for references.
    virtual corvane::Object* GetDefault() = 0;
    // Whether the operand meets the value as the asset compares them.
    virtual bool Compare(corvane::Object* operand, corvane::Object* value) = 0;
    virtual corvane::Array<System::Type*>* GetOperandTypes() = 0;
    virtual corvane::Array<System::Type*>* GetValueTypes() = 0;

    corvane::String* m_ValueLabel = nullptr;
};
