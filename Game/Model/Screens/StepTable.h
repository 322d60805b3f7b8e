#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"

namespace KestrumEngine
{
class Object;
}

// Maps a number to a value through ascending thresholds, one value per threshold: by the floor
// step (the last threshold at most the number, the first one never compared) or by the ceiling
// step (one step further once the number reaches the floor step's threshold).
class StepTable : public corvane::Object
{
    CORVANE_CLASS(StepTable, corvane::Object)

public:
    // The last i with x at least thresholds[i], from i = 1; 0 below thresholds[1].
    static int32_t FloorIndex(corvane::Array<double>* thresholds, double x);
    // The floor index, one further when x reaches its threshold and it is not the last.
    static int32_t CeilingIndex(corvane::Array<double>* thresholds, double x);

    int32_t GetIndex(double x) { return useFloor ? FloorIndex(thresholds, x) : CeilingIndex(thresholds, x); }
    double Evaluate(double x) { return (*values)[GetIndex(x)]; }

    // Kept with the table's data; the steps do not read it.
    corvane::String* name = nullptr;
    bool useFloor = false;
    corvane::Array<double>* thresholds = nullptr;
    corvane::Array<double>* values = nullptr;
};

// A step table whose values are objects.
class ObjectStepTable : public corvane::Object
{
    CORVANE_CLASS(ObjectStepTable, corvane::Object)

public:
    int32_t GetIndex(double x)
    {
        return useFloor ? StepTable::FloorIndex(thresholds, x) : StepTable::CeilingIndex(thresholds, x);
    }
    KestrumEngine::Object* Evaluate(double x) { return (*values)[GetIndex(x)]; }

    corvane::String* name = nullptr;
    bool useFloor = false;
    corvane::Array<double>* thresholds = nullptr;
    corvane::Array<KestrumEngine::Object*>* values = nullptr;
};
