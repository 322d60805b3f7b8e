/*
 * Turns a number into an index over ascending thresholds. CeilingIndex builds on FloorIndex, and
 * both table classes use the chosen index to read their values.
 */
#include "Game/Model/Screens/StepTable.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Objects/Object.h"

int32_t StepTable::FloorIndex(corvane::Array<double>* thresholds, double x)
{
    const int32_t last = thresholds->get_Length() - 1;
    int32_t i = 0;
    // Stopping at last keeps i + 1 inside the array. With thresholds 0, 10, 20, x = 10 gives 1 and
    // x = 25 gives 2.
    while (i < last && x >= (*thresholds)[i + 1])
        ++i;
    return i;
}

int32_t StepTable::CeilingIndex(corvane::Array<double>* thresholds, double x)
{
    const int32_t floor = FloorIndex(thresholds, x);
    // With the same thresholds, 5 gives 1, 10 gives 2 and -5 stays at 0; 25 stays at 2, as there
    // is no further step.
    if (x >= (*thresholds)[floor] && floor < thresholds->get_Length() - 1)
        return floor + 1;
    return floor;
}

CORVANE_DEFINE_CLASS(StepTable, GameAssembly, "", "StepTable", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(name, corvane::kFieldPublic), CORVANE_FIELD(useFloor, corvane::kFieldPublic),
                     CORVANE_FIELD(thresholds, corvane::kFieldPublic), CORVANE_FIELD(values, corvane::kFieldPublic),
                     CORVANE_METHOD(FloorIndex), CORVANE_METHOD(CeilingIndex), CORVANE_METHOD(GetIndex),
                     CORVANE_METHOD(Evaluate))
CORVANE_DEFINE_CLASS(ObjectStepTable, GameAssembly, "", "ObjectStepTable",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(name, corvane::kFieldPublic),
                     CORVANE_FIELD(useFloor, corvane::kFieldPublic), CORVANE_FIELD(thresholds, corvane::kFieldPublic),
                     CORVANE_FIELD(values, corvane::kFieldPublic), CORVANE_METHOD(GetIndex), CORVANE_METHOD(Evaluate))
