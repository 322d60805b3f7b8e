#pragma once

#include "Platform/Corvane/DeclarationKit.h"

// A stage: its group (0 is the main sequence) and its number within the group, from 1.
struct StageRef
{
    CORVANE_VALUE_TYPE(StageRef)
    int32_t group;
    int32_t number;
};
