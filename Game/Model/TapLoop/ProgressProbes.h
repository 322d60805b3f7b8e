#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

// One integer in a box, for code that passes a value by reference through callbacks.
class IntBox : public corvane::Object
{
    CORVANE_CLASS(IntBox, corvane::Object)

    static IntBox* New(int32_t value = 0);
    int32_t get_Value() { return value; }
    void set_Value(int32_t newValue) { value = newValue; }

    int32_t value = 0;
};

// Probes of the running progress for the debug log.
class ProgressProbes : public corvane::Object
{
    CORVANE_CLASS(ProgressProbes, corvane::Object)

    // Reads the first keyed count; the check it once made is retired, so it answers false.
    static bool CheckFirstCount();
    // Logs how many milestones lie at or below the current stage.
    static void LogStageMilestones();
    static void CountMilestones(int32_t stage);

    static constexpr char kMilestonesBefore[] = "Stage milestones: ";
    static constexpr char kMilestonesMiddle[] = " reached by stage ";
    static constexpr char kMilestonesAfter[] = ".";
};
